// The sort page of data windows: the frame and its page, the field choosers, the sort
// settings file "FilterSort.Ini" on real files, and the ORDER BY line.
#include "CodePage.h"
#include "FR_FiltreSiralamaU.h"
#include "HubFixture.h"
#include "KvAbort.h"
#include "KvAdQuery.h"
#include "KvDataSet.h"
#include "KvFilterSortFile.h"
#include "KvFormControls.h"
#include "KvIBQuery.h"
#include "KvKeyPressHook.h"
#include "KvLangComboBox.h"
#include "TestSupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace kv::sortfile;

// A data window holding a sort frame.
class TSortTestF : public QWidget
{
    Q_OBJECT
public:
    // The frame is named FR_FilterSort1, the name sortPage later looks it up by.
    explicit TSortTestF(QWidget *parent = nullptr) : QWidget(parent)
    {
        frame = new TFR_FiltreSiralama(this);
        frame->setObjectName(QStringLiteral("FR_FilterSort1"));
    }
    TFR_FiltreSiralama *frame;
    // Copies the frame's choosers into a QList so tests can pass them where the genel methods take
    // a list.
    QList<TKvLangComboBox *> combos() const
    {
        const auto all = frame->Combos();
        return {all.begin(), all.end()};
    }
    QList<QCheckBox *> checks() const
    {
        const auto all = frame->Checks();
        return {all.begin(), all.end()};
    }
};

namespace {

struct FieldSpec
{
    const char *name;
    const char *origin;
    TFieldType type = ftString;
};

// String fields get size 20 and all other types size 0. Each field's origin is set before
// CreateDataSet, which runs once after every field has been added.
std::unique_ptr<TKvDataSet> dataSet(const QList<FieldSpec> &specs)
{
    auto ds = std::make_unique<TKvDataSet>();
    for (const FieldSpec &spec : specs)
        ds->AddField(QString::fromLatin1(spec.name), spec.type, spec.type == ftString ? 20 : 0)
            ->SetOrigin(QString::fromUtf8(spec.origin));
    ds->CreateDataSet();
    return ds;
}

QStringList items(const QComboBox *combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

// Selects the entry with the given origin ("" for "Yok").
void choose(TKvLangComboBox *combo, const QString &origin)
{
    // Looks up the origin in FieldList, where entry 0 is "" for "Yok". An origin that is not there
    // gives -1, which clears the selection.
    combo->setCurrentIndex(int(combo->FieldList().indexOf(origin)));
}

} // namespace

// init builds a new genel for each test, and cleanup resets the fixture and deletes
// FilterSort.Ini, so each test starts without a settings file.
class TestKvSort : public QObject
{
    Q_OBJECT

    kvtest::HubFixture m_rig;
    TKvGenelCmp *g = nullptr;

    QString sortFile() const { return g->IniDizini() + QStringLiteral("FilterSort.Ini"); }

    // A window with choosers filled from a stock table.
    std::unique_ptr<TSortTestF> filledWindow()
    {
        // All three fields come from STOK, so the captions carry no table suffix; FIYAT is a float
        // field.
        auto form = std::make_unique<TSortTestF>();
        const auto ds = dataSet({{"KODU", "STOK.KODU"}, {"ADI", "STOK.ADI"}, {"FIYAT", "STOK.FIYAT", ftFloat}});
        g->FFormSiralamaComboAktar(ds.get(), form->combos());
        return form;
    }

private slots:
    void initTestCase() { QVERIFY(m_rig.programDir().isValid()); }
    void init() { g = m_rig.createGenel(); }
    void cleanup()
    {
        m_rig.reset();
        QFile::remove(m_rig.programDir().filePath(QStringLiteral("Settings/Ini/FilterSort.Ini")));
    }

    // ---- the record layout --------------------------------------------------------------------

    void recordLayout()
    {
        // A record is 541 bytes: a key of capacity 30 (31 bytes), five fields of capacity 100
        // (5*101 = 505) and five descending bytes, so 31+505+5 = 541. Fields therefore start at
        // 31, 132, 233, 334 and 435, and the flags at 536.
        SortRecord record;
        record.key = QStringLiteral("TStokF");
        record.fields = {QStringLiteral("STOK.KODU"), QString(), QStringLiteral("ŞUBE.ADI"), QString(), QString()};
        record.descending = {true, false, false, false, true};
        const QByteArray bytes = encodeRecord(record);
        QCOMPARE(bytes.size(), 541);
        QCOMPARE(bytes.mid(0, 7), QByteArray("\x06TStokF"));
        // "\x06TStokF" fills 7 of the key's 31 bytes; the other 24 are zero.
        QCOMPARE(bytes.mid(7, 24), QByteArray(24, '\0'));
        QCOMPARE(bytes.mid(31, 10), QByteArray("\x09STOK.KODU"));
        // The empty second field is a lone zero length byte.
        QCOMPARE(bytes.at(132), '\0');
        QCOMPARE(bytes.mid(233, 9), QByteArray("\x08\xDEUBE.ADI")); // Ş in Windows-1254
        QCOMPARE(bytes.mid(536, 5), QByteArray("\x01\x00\x00\x00\x01", 5));

        const SortRecord back = decodeRecord(bytes);
        QCOMPARE(back.key, record.key);
        QCOMPARE(back.fields, record.fields);
        QCOMPARE(back.descending, record.descending);
    }

    // Text the code page can't hold is stored as three extra bytes followed by UTF-8. "表.名前" is 10
    // UTF-8 bytes, giving 3+10. The emoji is 4 bytes, so "A.😀" gives 3+6.
    void shortStrings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<int>("length");
        const QString longKey = QStringLiteral("PREFIX_TStokHareketListesiFormu");
        QTest::newRow("plain") << "STOK.KODU" << 100 << "STOK.KODU" << 9;
        QTest::newRow("turkish") << "ÇARİ.ÜNVAN" << 100 << "ÇARİ.ÜNVAN" << 10;
        QTest::newRow("empty") << "" << 100 << "" << 0;
        QTest::newRow("key cut to 30") << longKey << 30 << longKey.left(30) << 30;
        QTest::newRow("outside the code page") << "表.名前" << 100 << "表.名前" << 3 + 10;
        // Forty CJK characters of 3 bytes each in capacity 30: 3+9*3 = 30 fits, while a tenth
        // character would need 33, so 9 whole characters are kept.
        QTest::newRow("outside, cut whole characters") << QString(40, QChar(0x8868)) << 30 << QString(9, QChar(0x8868))
                                                       << 3 + 27;
        // Text that would encode to the same three leading bytes is itself stored in the marked
        // form (3+7), so reading it back can't confuse it with a marked string.
        QTest::newRow("looks like the mark") << "ï»¿X" << 100 << "ï»¿X" << 3 + 7;
        QTest::newRow("surrogate pair") << "A.😀" << 100 << "A.😀" << 3 + 6;
    }
    // Every encoded string takes exactly capacity+1 bytes, with zeros after its content.
    void shortStrings()
    {
        QFETCH(QString, text);
        QFETCH(int, capacity);
        QFETCH(QString, readBack);
        QFETCH(int, length);
        const QByteArray bytes = encodeShortString(text, capacity);
        QCOMPARE(bytes.size(), capacity + 1);
        QCOMPARE(int(uchar(bytes.at(0))), length);
        QCOMPARE(bytes.mid(1 + length), QByteArray(capacity - length, '\0'));
        QCOMPARE(decodeShortString(bytes, capacity), readBack);
    }

    // A length byte of 255 over a capacity of 30 is clamped, so decoding reads 30 characters:
    // "ABC" followed by padding.
    void corruptLengthReadsAtMostTheCapacity()
    {
        QByteArray bytes = encodeShortString(QStringLiteral("ABC"), 30);
        bytes[0] = char(255);
        QCOMPARE(decodeShortString(bytes, 30).size(), 30);
        QVERIFY(decodeShortString(bytes, 30).startsWith(QStringLiteral("ABC")));
    }

    // ---- the choosers ---------------------------------------------------------------------------

    void fieldsOfOneTable()
    {
        // Memo and blob fields are dropped, as are empty and blank origins. The quoted origin
        // shows as STOK.KODU, and the rest sort case-insensitively after "Yok". Every chooser is
        // filled but left unselected (-1).
        TSortTestF form;
        const auto ds = dataSet({{"KODU", "\"STOK\".\"KODU\""},
                                 {"ADI", "STOK.adi"},
                                 {"NOTU", "STOK.NOTU", ftMemo},
                                 {"RESIM", "STOK.RESIM", ftBlob},
                                 {"TOPLAM", ""},
                                 {"BOS", "  "},
                                 {"FIYAT", "STOK.FIYAT", ftFloat}});
        g->FFormSiralamaComboAktar(ds.get(), form.combos());
        const QStringList expected{"Yok", "STOK.adi", "STOK.FIYAT", "STOK.KODU"};
        for (TKvLangComboBox *combo : form.combos()) {
            QCOMPARE(items(combo), expected);
            // FieldList runs parallel to the items, with "" for "Yok" and the plain origins
            // otherwise.
            QCOMPARE(combo->FieldList(), QStringList{QString()} + expected.mid(1));
            QCOMPARE(combo->currentIndex(), -1);
        }
    }

    // With more than one table each caption gets " (TABLE)"; an origin without a dot gets " ()".
    // The null chooser in the middle is skipped, and combos[1] stays empty.
    void fieldsOfTwoTables()
    {
        TSortTestF form;
        const auto ds = dataSet({{"KODU", "STOK.KODU"}, {"CARI", "CARI.ADI"}, {"HESAP", "HESAP"}});
        QList<TKvLangComboBox *> combos{form.combos().at(0), nullptr, form.combos().at(2)};
        g->FFormSiralamaComboAktar(ds.get(), combos);
        const QStringList expected{"Yok", "CARI.ADI (CARI)", "HESAP ()", "STOK.KODU (STOK)"};
        QCOMPARE(items(form.combos().at(0)), expected);
        QCOMPARE(form.combos().at(0)->FieldList(), (QStringList{"", "CARI.ADI", "HESAP", "STOK.KODU"}));
        QCOMPARE(items(form.combos().at(2)), expected);
        QCOMPARE(form.combos().at(1)->count(), 0);
    }

    // "stok" and "STOK" count as two tables, so the suffix appears even though only one table
    // differs by case.
    void tableNamesInOtherLetterCaseAreOtherTables()
    {
        TSortTestF form;
        const auto ds = dataSet({{"KODU", "STOK.KODU"}, {"ADI", "stok.ADI"}});
        g->FFormSiralamaComboAktar(ds.get(), {form.combos().at(0)});
        QCOMPARE(items(form.combos().at(0)), (QStringList{"Yok", "stok.ADI (stok)", "STOK.KODU (STOK)"}));
    }

    // Captions and table names come from the .lng file; CARI.ADI has no entry and shows its
    // origin. FieldList still holds the untranslated origins, so saving and SQL are unaffected.
    void captionsAreTranslated()
    {
        QTemporaryDir dir;
        QFile lng(dir.filePath(QStringLiteral("en.lng")));
        QVERIFY(lng.open(QIODevice::WriteOnly));
        lng.write("h\nSTOK.KODU=Code\nYok=None\nSTOK=Stock\n");
        lng.close();
        TFileSearch fs;
        fs.SetFilename(lng.fileName());
        g->SetFileSearch(&fs);
        TSortTestF form;
        const auto ds = dataSet({{"KODU", "STOK.KODU"}, {"CARI", "CARI.ADI"}});
        g->FFormSiralamaComboAktar(ds.get(), {form.combos().at(0)});
        QCOMPARE(items(form.combos().at(0)), (QStringList{"None", "CARI.ADI (CARI)", "Code (Stock)"}));
        QCOMPARE(form.combos().at(0)->FieldList(), (QStringList{"", "CARI.ADI", "STOK.KODU"}));
    }

    // With a null first chooser nothing is filled, not even the non-null second one.
    void withoutTheFirstChooserNothingIsFilled()
    {
        TSortTestF form;
        const auto ds = dataSet({{"KODU", "STOK.KODU"}});
        g->FFormSiralamaComboAktar(ds.get(), {nullptr, form.combos().at(1)});
        QCOMPARE(form.combos().at(1)->count(), 0);
    }

    // Items sort case-insensitively and FieldList moves with them. Here "beta" stays ahead of
    // "Beta", matching their original order.
    void sortingIgnoresCase()
    {
        TKvLangComboBox combo;
        combo.addItems({"beta", "Alfa", "gama", "Beta"});
        combo.SetFieldList({"T.B1", "T.A", "T.G", "T.B2"});
        g->FFormSiraComboSirala(&combo);
        QCOMPARE(items(&combo), (QStringList{"Alfa", "beta", "Beta", "gama"}));
        QCOMPARE(combo.FieldList(), (QStringList{"T.A", "T.B1", "T.B2", "T.G"}));
    }

    // ---- the settings file ------------------------------------------------------------------------

    void missingFileIsCreatedAndGivesNone()
    {
        // Loading without a file creates an empty one and sets all five choosers to "Yok" (index
        // 0) with every check box off, replacing what the window held.
        auto form = filledWindow();
        form->combos().at(0)->setCurrentIndex(2);
        form->checks().at(0)->setChecked(true);
        QVERIFY(!QFileInfo::exists(sortFile()));
        g->FFormSiralamaYukle(form.get(), form->combos(), form->checks(), QString());
        QVERIFY(QFileInfo::exists(sortFile()));
        QCOMPARE(QFileInfo(sortFile()).size(), 0);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(form->combos().at(i)->currentIndex(), 0);
            QVERIFY(!form->checks().at(i)->isChecked());
        }
    }

    // One save writes one 541-byte record keyed by the window's class name. A second window of the
    // same class reads the same choices back.
    void saveAndLoad()
    {
        auto form = filledWindow();
        choose(form->combos().at(0), "STOK.KODU");
        choose(form->combos().at(2), "STOK.ADI");
        form->checks().at(0)->setChecked(true);
        form->checks().at(4)->setChecked(true);
        g->FFormSiralamaKaydet(form.get(), form->combos(), form->checks(), QString());
        QCOMPARE(QFileInfo(sortFile()).size(), 541);
        // The first byte 0x0A is the key's length, 10 for "TSortTestF".
        QCOMPARE(readFile(sortFile()).mid(0, 11), QByteArray("\x0ATSortTestF"));

        auto other = filledWindow();
        g->FFormSiralamaYukle(other.get(), other->combos(), other->checks(), QString());
        QCOMPARE(other->combos().at(0)->SelectedField(), QStringLiteral("STOK.KODU"));
        QCOMPARE(other->combos().at(1)->currentIndex(), 0); // nothing chosen there: "Yok"
        QCOMPARE(other->combos().at(2)->SelectedField(), QStringLiteral("STOK.ADI"));
        const QList<bool> expected{true, false, false, false, true};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(other->checks().at(i)->isChecked(), expected.at(i));
    }

    // Saving through the frame keys by the frame's window class, so loading through the window
    // with the same prefix finds the record.
    void theFrameKeysByItsWindow()
    {
        auto form = filledWindow();
        choose(form->combos().at(0), "STOK.FIYAT");
        g->FFormSiralamaKaydet(form->frame, form->combos(), form->checks(), QStringLiteral("A_"));
        QCOMPARE(TKvGenelCmp::SiralamaFormClassName(form->frame), QStringLiteral("TSortTestF"));
        auto other = filledWindow();
        g->FFormSiralamaYukle(other.get(), other->combos(), other->checks(), QStringLiteral("A_"));
        QCOMPARE(other->combos().at(0)->SelectedField(), QStringLiteral("STOK.FIYAT"));
    }

    // Inside an MDI subwindow, and for a frame on a created page, the window class TSortTestF is
    // found. For the tab widget and for a frame with no window, the result is the object's own
    // class.
    void windowClassOfAFrame()
    {
        QMdiArea area;
        auto *form = new TSortTestF;
        area.addSubWindow(form);
        QCOMPARE(TKvGenelCmp::SiralamaFormClassName(form->frame), QStringLiteral("TSortTestF"));
        auto *pages = new QTabWidget(form);
        QWidget *sheet = g->CreateFilterSortPage(pages, -1, {});
        QObject *frame = sheet->findChild<TFR_FiltreSiralama *>();
        QCOMPARE(TKvGenelCmp::SiralamaFormClassName(frame), QStringLiteral("TSortTestF"));
        QCOMPARE(TKvGenelCmp::SiralamaFormClassName(pages), QStringLiteral("QTabWidget"));
        TFR_FiltreSiralama alone;
        QCOMPARE(TKvGenelCmp::SiralamaFormClassName(&alone), QStringLiteral("TFR_FiltreSiralama"));
    }

    // The five saves use three distinct prefixes, so the file holds 3 records. The long prefix is
    // 34 characters, so its key is cut to its first 30 characters and the class name is lost.
    void oneRecordPerKey()
    {
        auto form = filledWindow();
        const QString longPrefix = QStringLiteral("BIR_UZUN_ONEK_OTUZ_KARAKTERI_ASAR_");
        for (const QString &prefix : {QString(), longPrefix, QString(), longPrefix, QStringLiteral("B_")})
            g->FFormSiralamaKaydet(form.get(), form->combos(), form->checks(), prefix);
        QCOMPARE(QFileInfo(sortFile()).size(), 3 * 541);

        choose(form->combos().at(3), "STOK.ADI");
        g->FFormSiralamaKaydet(form.get(), form->combos(), form->checks(), longPrefix + QStringLiteral("X"));
        QCOMPARE(QFileInfo(sortFile()).size(), 3 * 541); // the same key once cut to 30
        auto other = filledWindow();
        g->FFormSiralamaYukle(other.get(), other->combos(), other->checks(), longPrefix);
        QCOMPARE(other->combos().at(3)->SelectedField(), QStringLiteral("STOK.ADI"));
        g->FFormSiralamaYukle(other.get(), other->combos(), other->checks(), QStringLiteral("B_"));
        // The B_ record was saved before chooser 3 changed, so it still holds "Yok".
        QCOMPARE(other->combos().at(3)->SelectedField(), QString());
    }

    // 100 extra bytes make a partial record that is never read. An existing key is rewritten in
    // place, while a new key is written at the next multiple of 541, over the partial tail.
    void shortTailIsNoRecord()
    {
        auto form = filledWindow();
        choose(form->combos().at(0), "STOK.KODU");
        g->FFormSiralamaKaydet(form.get(), form->combos(), form->checks(), QString());
        const QByteArray record = readFile(sortFile());
        const QByteArray tail = record.left(100);
        QVERIFY(writeFile(sortFile(), record + tail));

        auto other = filledWindow();
        g->FFormSiralamaYukle(other.get(), other->combos(), other->checks(), QString());
        QCOMPARE(other->combos().at(0)->SelectedField(), QStringLiteral("STOK.KODU"));

        choose(form->combos().at(0), "STOK.ADI");
        g->FFormSiralamaKaydet(form.get(), form->combos(), form->checks(), QString());
        QCOMPARE(readFile(sortFile()).size(), 541 + 100); // rewritten in place, the tail kept
        QCOMPARE(readFile(sortFile()).right(100), tail);

        g->FFormSiralamaKaydet(form.get(), form->combos(), form->checks(), QStringLiteral("Y_"));
        const QByteArray now = readFile(sortFile());
        QCOMPARE(now.size(), 2 * 541); // an appended record takes the tail's place
        // 0x0C is the length of "Y_TSortTestF", the prefix plus class.
        QCOMPARE(now.mid(541, 1 + 12), QByteArray("\x0CY_TSortTestF"));
    }

    // 9*20 = 180 bytes is less than one record, so nothing is read. The choosers fall back to
    // "Yok", and the file is left exactly as it was.
    void corruptFileGivesDefaultsAndLosesNothing()
    {
        const QByteArray garbage = QByteArray("\xFF\x01garbage", 9).repeated(20);
        QVERIFY(writeFile(sortFile(), garbage));
        auto form = filledWindow();
        g->FFormSiralamaYukle(form.get(), form->combos(), form->checks(), QString());
        QCOMPARE(form->combos().at(0)->currentIndex(), 0);
        QCOMPARE(readFile(sortFile()), garbage);
    }

    // The saved STOK.FIYAT is missing in the other window, so chooser 0 ends up unselected (-1)
    // rather than "Yok". A saved origin matches a chooser entry regardless of letter case.
    void vanishedFieldLeavesNoChoice()
    {
        auto form = filledWindow();
        choose(form->combos().at(0), "STOK.FIYAT");
        g->FFormSiralamaKaydet(form.get(), form->combos(), form->checks(), QString());
        TSortTestF other;
        const auto ds = dataSet({{"KODU", "stok.kodu"}, {"ADI", "STOK.ADI"}});
        g->FFormSiralamaComboAktar(ds.get(), other.combos());
        choose(form->combos().at(0), "STOK.KODU");
        g->FFormSiralamaKaydet(form.get(), form->combos(), form->checks(), QStringLiteral("K"));
        g->FFormSiralamaYukle(&other, other.combos(), other.checks(), QString());
        QCOMPARE(other.combos().at(0)->currentIndex(), -1);
        QCOMPARE(other.combos().at(1)->currentIndex(), 0);
        g->FFormSiralamaYukle(&other, other.combos(), other.checks(), QStringLiteral("K"));
        QCOMPARE(other.combos().at(0)->SelectedField(), QStringLiteral("stok.kodu")); // case ignored
    }

    // A folder at the file's path makes both save and load throw EKvFileError. rmdir is needed
    // because the file removal in cleanup won't remove a folder.
    void fileErrorsReachTheCaller()
    {
        QDir().mkpath(sortFile()); // a folder where the file should be
        auto form = filledWindow();
        QVERIFY_THROWS_EXCEPTION(EKvFileError, g->FFormSiralamaKaydet(form.get(), form->combos(), form->checks(), {}));
        QVERIFY_THROWS_EXCEPTION(EKvFileError, g->FFormSiralamaYukle(form.get(), form->combos(), form->checks(), {}));
        QDir().rmdir(sortFile());
    }

    // ---- the ORDER BY line ----------------------------------------------------------------------

    void orderBy_data()
    {
        // Each row gives the chosen origins, the reverse check boxes to set (only as many as
        // listed) and the expected line. The line starts "ORDER BY" followed by two spaces.
        QTest::addColumn<QStringList>("chosen"); // origin per chooser, "" for "Yok"
        QTest::addColumn<QList<bool>>("reverse");
        QTest::addColumn<QString>("line");
        QTest::newRow("example") << QStringList{"STOK.KODU", "STOK.ADI"} << QList<bool>{true, false}
                                 << "ORDER BY  STOK.KODU DESC, STOK.ADI";
        // A field chosen twice is used once, with the first chooser's flag; the second chooser's
        // DESC is dropped.
        QTest::newRow("twice once") << QStringList{"STOK.ADI", "STOK.ADI"} << QList<bool>{false, true}
                                    << "ORDER BY  STOK.ADI";
        QTest::newRow("after none") << QStringList{"", "STOK.KODU"} << QList<bool>{false, false}
                                    << "ORDER BY  STOK.KODU";
        // All "Yok" yields no line even with reverse set, and the SQL keeps only its SELECT.
        QTest::newRow("none reversed") << QStringList{"", "", "", "", ""} << QList<bool>{true, true} << "";
        // ASTOK.KODU contains STOK.KODU yet both are kept, so only exact repeats are skipped.
        QTest::newRow("a field inside another")
            << QStringList{"ASTOK.KODU", "STOK.KODU"} << QList<bool>{false, false}
            << "ORDER BY  ASTOK.KODU, STOK.KODU";
        QTest::newRow("all five") << QStringList{"E.E", "D.D", "C.C", "B.B", "ASTOK.KODU"}
                                  << QList<bool>{false, true, false, true, false}
                                  << "ORDER BY  E.E, D.D DESC, C.C, B.B DESC, ASTOK.KODU";
    }
    void orderBy()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QList<bool>, reverse);
        QFETCH(QString, line);
        TSortTestF form;
        // Origins span several tables, so the captions carry suffixes; choose() matches by origin
        // and is unaffected.
        const auto ds = dataSet({{"A", "STOK.KODU"}, {"B", "STOK.ADI"}, {"C", "ASTOK.KODU"}, {"D", "B.B"},
                                 {"E", "C.C"}, {"F", "D.D"}, {"G", "E.E"}});
        g->FFormSiralamaComboAktar(ds.get(), form.combos());
        for (int i = 0; i < chosen.size(); ++i)
            choose(form.combos().at(i), chosen.at(i));
        for (int i = 0; i < reverse.size(); ++i)
            form.checks().at(i)->setChecked(reverse.at(i));
        TKvAdQuery query;
        query.SetSQLText(QStringLiteral("SELECT * FROM STOK"));
        // A chosen order adds the ORDER BY as a second line after the existing SQL text.
        g->FFormSiralamaSQLAktar(&form, &query, QString());
        const QStringList expected = line.isEmpty() ? QStringList{"SELECT * FROM STOK"}
                                                    : QStringList{"SELECT * FROM STOK", line};
        QCOMPARE(query.SQLLines(), expected);
    }

    // The choosers are found by prefix plus ComboSIRAn and CheckTERSn. TKvIBQuery and TKvAdQuery
    // receive the line, while a plain TKvDataSet gets nothing; an empty prefix finds no
    // ComboSIRA1.
    void orderByTargets()
    {
        // Choosers straight on a window with a name prefix; only the two query classes get it.
        QWidget form;
        auto *combo = new TKvLangComboBox(&form);
        combo->setObjectName(QStringLiteral("X_ComboSIRA1"));
        combo->addItems({"Yok", "Kodu"});
        combo->SetFieldList({"", "STOK.KODU"});
        combo->setCurrentIndex(1);
        auto *check = new QCheckBox(&form);
        check->setObjectName(QStringLiteral("X_CheckTERS1"));
        check->setChecked(true);

        TKvIBQuery ib;
        g->FFormSiralamaSQLAktar(&form, &ib, QStringLiteral("X_"));
        QCOMPARE(ib.SQLLines(), QStringList{"ORDER BY  STOK.KODU DESC"});
        TKvDataSet plain;
        g->FFormSiralamaSQLAktar(&form, &plain, QStringLiteral("X_"));
        QVERIFY(plain.SQLText().isEmpty());
        TKvAdQuery other;
        g->FFormSiralamaSQLAktar(&form, &other, QString()); // no "ComboSIRA1": nothing
        QVERIFY(other.SQLText().isEmpty());

        // The sort page of an MDI child is the child's, not its main window's.
        QWidget main;
        auto *area = new QMdiArea(&main);
        auto *child = new TSortTestF;
        area->addSubWindow(child);
        const auto ds = dataSet({{"A", "STOK.KODU"}});
        g->FFormSiralamaComboAktar(ds.get(), child->combos());
        choose(child->combos().at(0), QStringLiteral("STOK.KODU"));
        TKvAdQuery mainQuery, childQuery;
        // The main window's search does not reach into its MDI children, so its query stays empty.
        g->FFormSiralamaSQLAktar(&main, &mainQuery, QString());
        QVERIFY(mainQuery.SQLText().isEmpty());
        g->FFormSiralamaSQLAktar(child, &childQuery, QString());
        QCOMPARE(childQuery.SQLLines(), QStringList{"ORDER BY  STOK.KODU"});
    }

    // ---- the page -----------------------------------------------------------------------------

    void sortPage()
    {
        // The page goes in at index 1 and is named TabSIRA, with a frame named FR_FilterSort1
        // inside. With index -1 the page is appended, at index 3 here.
        QTabWidget pages;
        pages.addTab(new QWidget, QStringLiteral("Filtre"));
        pages.addTab(new QWidget, QStringLiteral("Diğer"));
        QList<QChar> seen;
        // The handler gets the key as a mutable QChar and may change it; here an apostrophe is
        // replaced with 0. Return arrives as '\r'.
        QWidget *sheet = g->CreateFilterSortPage(&pages, 1, [&](QObject *, QChar &key) {
            seen << key;
            if (key == u'\'')
                key = QChar(0);
        });
        QCOMPARE(pages.indexOf(sheet), 1);
        QCOMPARE(sheet->objectName(), QStringLiteral("TabSIRA"));
        QCOMPARE(pages.tabText(1), QStringLiteral("Sıralama"));
        auto *frame = sheet->findChild<TFR_FiltreSiralama *>(QStringLiteral("FR_FilterSort1"));
        QVERIFY(frame);
        // QTabWidget places its pages inside an inner stacked widget, so the tab widget is the
        // page's grandparent.
        QCOMPARE(g->CreateFilterSortPage(&pages, -1, {})->parentWidget()->parentWidget(), &pages);
        QCOMPARE(pages.indexOf(pages.widget(3)), 3);

        const auto *combo3 = frame->findChild<TKvLangComboBox *>(QStringLiteral("ComboSIRA3"));
        QVERIFY(combo3);
        // The chooser is 170 px wide at x 3, and the check box starts 5 px after it (3+170+5 =
        // 178). Row 3's chooser and row 4's check box are 24 px apart vertically.
        QCOMPARE(combo3->geometry(), QRect(3, 79, 170, 22));
        QCOMPARE(frame->findChild<QCheckBox *>(QStringLiteral("CheckTERS4"))->geometry(), QRect(178, 103, 60, 21));
        QCOMPARE(frame->findChild<QCheckBox *>(QStringLiteral("CheckTERS4"))->text(), QStringLiteral("Ters"));

        QCOMPARE(kvControl<QLabel>(frame, "Label16")->text(), QStringLiteral("Sıralanacak Alanlar"));
        QVERIFY(kvControl<QLabel>(frame, "Label16")->font().bold());
        QCOMPARE(frame->height(), 162);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(frame->Combos().at(i)->currentIndex(), -1);
            // Tab order runs from each chooser to its own check box.
            QCOMPARE(frame->Combos().at(i)->nextInFocusChain(), frame->Checks().at(i));
        }

        TKvLangComboBox *combo = frame->Combos().at(0);
        QTest::keyClick(combo, Qt::Key_Apostrophe);
        QTest::keyClick(frame->Checks().at(2), Qt::Key_Return);
        QCOMPARE(seen, (QList<QChar>{u'\'', u'\r'}));

        // An empty handler removes the hook, so the next key press is not seen.
        KvSetKeyPressHandler(combo, {});
        QTest::keyClick(combo, Qt::Key_A);
        QCOMPARE(seen.size(), 2); // the handler is gone

        // The popup list starts with minimum width 0 and is widened when shown, here beyond 100
        // px, so a long caption fits.
        combo->addItems({"Yok", "Çok uzun bir alan adının çevirisi (STOK)"});
        QCOMPARE(combo->view()->minimumWidth(), 0);
        combo->showPopup();
        QVERIFY(combo->view()->minimumWidth() > 100);
        combo->hidePopup();
    }
};

QTEST_MAIN(TestKvSort)
#include "tst_KvGenelSiralama.moc"
