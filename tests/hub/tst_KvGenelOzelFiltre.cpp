// Custom filter pages: the boxes and edits added per field, "FilterCustField.ini" and
// "FilterCustCriter.ini" on real files, and the fragments of the edits on a real Firebird table.
#include "HubFixture.h"
#include "IniFile.h"
#include "KvAdQuery.h"
#include "KvDataSet.h"
#include "KvDateValue.h"
#include "KvFiltreEdit.h"
#include "KvLangComboBox.h"
#include "TestSupport.h"
#include "sGroupBox.h"

#include <QFile>
#include <QMdiArea>
#include <QScrollArea>
#include <QtTest>

#include <memory>

// A data window with a custom filter page.
class TOzelTestF : public QWidget
{
    Q_OBJECT
public:
    // Either child is optional. The tests build windows with a scroll box, a chooser, both or
    // neither, each under its fixed object name.
    explicit TOzelTestF(bool withScrollBox = true, bool withChooser = false)
    {
        resize(400, 500);
        if (withScrollBox) {
            scroll = new QScrollArea(this);
            scroll->setObjectName(QStringLiteral("SCRL_OZEL"));
            scroll->resize(300, 400);
        }
        if (withChooser) {
            chooser = new TKvLangComboBox(this);
            chooser->setObjectName(QStringLiteral("ComboOZEL"));
        }
    }
    QScrollArea *scroll = nullptr;
    TKvLangComboBox *chooser = nullptr;

    // findChildren searches all descendants, so boxes inside the scroll area's content widget are
    // found too.
    QList<TsGroupBox *> boxes() const { return findChildren<TsGroupBox *>(); }
    QStringList boxCaptions() const
    {
        QStringList captions;
        for (TsGroupBox *box : boxes())
            captions << box->title();
        return captions;
    }
};

// Another window class, whose section must survive everything the test window does.
class TOtherF : public QWidget
{
    Q_OBJECT
};

namespace {

// The date is turned into the day number the date edits take.
double dateOf(int y, int m, int d) { return kvDateToValue(QDate(y, m, d)); }
double timeOf(int h, int m, int s)
{
    double t = 1.0;
    kvTryEncodeTime(h, m, s, 0, t);
    return t;
}

struct FieldSpec
{
    const char *name;
    const char *origin;
    TFieldType type;
};

// String fields get a size of 20 and all other fields 0. Each field gets its "TABLE.FIELD" origin,
// by which saved entries are matched, before CreateDataSet runs once all fields are added.
std::unique_ptr<TKvDataSet> dataSet(const QList<FieldSpec> &specs)
{
    auto ds = std::make_unique<TKvDataSet>();
    for (const FieldSpec &spec : specs)
        ds->AddField(QString::fromLatin1(spec.name), spec.type, spec.type == ftString ? 20 : 0)
            ->SetOrigin(QString::fromLatin1(spec.origin));
    ds->CreateDataSet();
    return ds;
}

// The stock table of the tests: one field of every kind the page knows, and a BCD one.
std::unique_ptr<TKvDataSet> stockDataSet()
{
    // Most fields come from table T; ADI comes from C. TUTAR is BCD, which gets a box without
    // edits.
    return dataSet({{"KODU", "T.KODU", ftString},
                    {"ADET", "T.ADET", ftSmallint},
                    {"SAYI", "T.SAYI", ftInteger},
                    {"FIYAT", "T.FIYAT", ftFloat},
                    {"GUN", "T.GUN", ftDate},
                    {"SAAT", "T.SAAT", ftTime},
                    {"TARIH", "T.TARIH", ftTimeStamp},
                    {"TUTAR", "T.TUTAR", ftBCD},
                    {"ADI", "C.ADI", ftString}});
}

} // namespace

// The fixture provides the program directory, a fresh component for each test and, on request, a
// database. m_keys counts the key presses that reach the handler given to the page.
class TestKvOzelFiltre : public QObject
{
    Q_OBJECT

    kvtest::HubFixture m_rig;
    TKvGenelCmp *g = nullptr;
    int m_keys = 0;

    // Both settings files live in the component's ini directory, and cleanup deletes them.
    QString fieldFile() const { return g->IniDizini() + QStringLiteral("FilterCustField.ini"); }
    QString criterionFile() const { return g->IniDizini() + QStringLiteral("FilterCustCriter.ini"); }
    std::function<void(QObject *, QChar &)> keyHandler()
    {
        // The handler ignores its arguments and only counts calls.
        return [this](QObject *, QChar &) { ++m_keys; };
    }
    void add(TOzelTestF &form, const QString &field, TFieldType type, const QString &group = QString())
    {
        // The box caption is the field name plus " caption", and the window's scroll area is
        // passed in directly.
        g->FFormOzelFiltreCreate(field + QStringLiteral(" caption"), field, type, form.scroll, keyHandler(), group);
    }
    // A source chooser filled from the stock table, as the sort page fills its first chooser.
    std::unique_ptr<TKvLangComboBox> source(TKvDataSet *ds)
    {
        // The chooser has no parent and is owned by the returned pointer. Its first row is "Yok",
        // which the window's own chooser leaves out when it is filled.
        auto combo = std::make_unique<TKvLangComboBox>();
        g->FFormSiralamaComboAktar(ds, {combo.get()});
        return combo;
    }

private slots:
    void initTestCase() { QVERIFY(m_rig.programDir().isValid()); }
    void init()
    {
        // Each test gets a new component, with the Turkish collation that the text edits copy.
        g = m_rig.createGenel();
        g->DBCollate = QStringLiteral("PXW_TURK");
    }
    void cleanup()
    {
        // Both files are deleted so one test's saves never reach the next.
        m_rig.reset();
        QFile::remove(m_rig.programDir().filePath(QStringLiteral("Settings/Ini/FilterCustField.ini")));
        QFile::remove(m_rig.programDir().filePath(QStringLiteral("Settings/Ini/FilterCustCriter.ini")));
    }

    // ---- boxes and edits ------------------------------------------------------------------

    void boxPerType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("edits"); // object name and class, in creation order
        QTest::addColumn<int>("height");
        // A single-value field gets one edit named after its origin, with the dot replaced by "_",
        // in a box 45 high. A range field gets a "_1" and a "_2" edit in a box 63 high.
        QTest::newRow("string") << int(ftString) << "T.KODU" << QStringList{"KvFiltre_T_KODU:TKvFiltreEdit"} << 45;
        QTest::newRow("wide string") << int(ftWideString) << "T.KODU"
                                     << QStringList{"KvFiltre_T_KODU:TKvFiltreEdit"} << 45;
        QTest::newRow("small integer") << int(ftSmallint) << "T.ADET"
                                       << QStringList{"KvFiltre_T_ADET:TKvFiltreEdit"} << 45;
        QTest::newRow("integer") << int(ftInteger) << "T.SAYI"
                                 << QStringList{"KvFiltreCalc_T_SAYI_1:TKvFiltreCalcEdit",
                                                "KvFiltreCalc_T_SAYI_2:TKvFiltreCalcEdit"}
                                 << 63;
        QTest::newRow("large integer") << int(ftLargeint) << "T.SAYI"
                                       << QStringList{"KvFiltreCalc_T_SAYI_1:TKvFiltreCalcEdit",
                                                      "KvFiltreCalc_T_SAYI_2:TKvFiltreCalcEdit"}
                                       << 63;
        QTest::newRow("float") << int(ftFloat) << "T.FIYAT"
                               << QStringList{"KvFiltreCalc_T_FIYAT_1:TKvFiltreCalcEdit",
                                              "KvFiltreCalc_T_FIYAT_2:TKvFiltreCalcEdit"}
                               << 63;
        QTest::newRow("date") << int(ftDate) << "T.GUN"
                              << QStringList{"KvFiltreD_T_GUN_1:TKvFiltreDateEdit", "KvFiltreD_T_GUN_2:TKvFiltreDateEdit"}
                              << 63;
        QTest::newRow("time") << int(ftTime) << "T.SAAT"
                              << QStringList{"KvFiltreT_T_SAAT_1:TKvFiltreTimeEdit",
                                             "KvFiltreT_T_SAAT_2:TKvFiltreTimeEdit"}
                              << 63;
        // A time stamp has a date edit and a time edit for each bound, four in all, in the order
        // date 1, time 1, date 2, time 2.
        QTest::newRow("time stamp") << int(ftTimeStamp) << "T.TARIH"
                                    << QStringList{"KvFiltreD_T_TARIH_1:TKvFiltreDateEdit",
                                                   "KvFiltreT_T_TARIH_1:TKvFiltreTimeEdit",
                                                   "KvFiltreD_T_TARIH_2:TKvFiltreDateEdit",
                                                   "KvFiltreT_T_TARIH_2:TKvFiltreTimeEdit"}
                                    << 63;
        QTest::newRow("BCD: a box without edits") << int(ftBCD) << "T.TUTAR" << QStringList{} << 45;
        QTest::newRow("blob: a box without edits") << int(ftBlob) << "T.RESIM" << QStringList{} << 45;
    }
    void boxPerType()
    {
        QFETCH(int, type);
        QFETCH(QString, field);
        QFETCH(QStringList, edits);
        QFETCH(int, height);
        TOzelTestF form;
        add(form, field, TFieldType(type), QStringLiteral("G1"));
        // The second add finds the box already there by its edits and adds nothing. A field
        // without edits cannot be found this way, so it gets a second box.
        add(form, field, TFieldType(type), QStringLiteral("G1")); // adding it again changes nothing

        const QList<TsGroupBox *> boxes = form.boxes();
        QCOMPARE(boxes.size(), edits.isEmpty() ? 2 : 1); // fields without edits are never found again
        TsGroupBox *box = boxes.first();
        // Boxes carry Tag 1111 and a navy caption (0, 0, 128) in bold, while their edits are not
        // bold.
        QCOMPARE(box->property("Tag").toInt(), 1111);
        QCOMPARE(box->title(), field + QStringLiteral(" caption"));
        QCOMPARE(box->height(), height);
        QVERIFY(box->font().bold());
        QCOMPARE(box->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        // The box is placed inside the scroll area's content widget.
        QVERIFY(form.scroll->widget()->isAncestorOf(box));

        QStringList found;
        QStringList tagged;
        // Only the box's direct children are inspected, in creation order.
        for (QObject *o : box->children()) {
            auto *edit = qobject_cast<TKvCustomEdit *>(o);
            if (!edit)
                continue;
            found << edit->objectName() + u':' + QString::fromLatin1(edit->metaObject()->className());
            if (edit->property("Tag").toInt() == 1112)
                tagged << edit->objectName();
            QCOMPARE(edit->property("F_Customized").toBool(), true);
            QCOMPARE(edit->property("F_FieldName").toString(), field);
            QCOMPARE(edit->property("F_FiltreGrubu").toString(), QStringLiteral("G1"));
            QVERIFY(!edit->font().bold());
            QVERIFY(edit->OnKeyPress);
        }
        QCOMPARE(found, edits);
        // Only the first edit of a box carries Tag 1112.
        QCOMPARE(tagged, edits.isEmpty() ? QStringList() : QStringList{edits.first().section(u':', 0, 0)});
    }

    void editSettings()
    {
        // The database type is set before the edits exist, because the date and time edits copy it
        // when they are created.
        g->DatabaseType = dbtSQLServer;
        TOzelTestF form;
        add(form, QStringLiteral("T.KODU"), ftString);
        add(form, QStringLiteral("T.ADET"), ftSmallint);
        add(form, QStringLiteral("T.SAYI"), ftInteger);
        add(form, QStringLiteral("T.FIYAT"), ftFloat);
        add(form, QStringLiteral("T.GUN"), ftDate);
        add(form, QStringLiteral("T.TARIH"), ftTimeStamp);

        auto *text = form.findChild<TKvFiltreEdit *>(QStringLiteral("KvFiltre_T_KODU"));
        QCOMPARE(text->F_Collate, QStringLiteral("PXW_TURK"));
        QCOMPARE(text->F_FieldType, FtString);
        // Single edits stand at (10, 15), 260 wide and 21 high. The second row of a range sits at
        // y = 38, that is 15 + 21 + 2.
        QCOMPARE(text->geometry(), QRect(10, 15, 260, 21));
        auto *small = form.findChild<TKvFiltreEdit *>(QStringLiteral("KvFiltre_T_ADET"));
        // A small-integer text edit is typed as an integer and aligned right.
        QCOMPARE(small->F_FieldType, KvEditTypes::ftInteger);
        QVERIFY(small->alignment() & Qt::AlignRight);

        auto *from = form.findChild<TKvFiltreCalcEdit *>(QStringLiteral("KvFiltreCalc_T_SAYI_1"));
        auto *to = form.findChild<TKvFiltreCalcEdit *>(QStringLiteral("KvFiltreCalc_T_SAYI_2"));
        // The "_1" edit holds the lower bound (greater or equal) and "_2" the upper one (less or
        // equal).
        QCOMPARE(from->F_FilterType, dftBuyukEsit);
        QCOMPARE(to->F_FilterType, dftKucukEsit);
        // Integer edits have no decimals and no display format; float edits have two decimals.
        QCOMPARE(from->DecimalPlaces(), 0);
        QCOMPARE(from->Value(), 0.0);
        QCOMPARE(to->geometry(), QRect(10, 38, 260, 21));
        auto *price = form.findChild<TKvFiltreCalcEdit *>(QStringLiteral("KvFiltreCalc_T_FIYAT_1"));
        QCOMPARE(price->DecimalPlaces(), 2);
        // a float box groups its thousands: the display format ",0.00"
        QCOMPARE(price->DisplayFormat(), QStringLiteral(",0.00"));
        price->SetValue(1234.5);
        const QLocale shown = price->locale();
        // 1234.5 is shown with the locale's separators, for example "1,234.50" in an English
        // locale, and reads back unchanged.
        QCOMPARE(price->text(), QStringLiteral("1") + shown.groupSeparator() + QStringLiteral("234") + shown.decimalPoint()
                                    + QStringLiteral("50"));
        QCOMPARE(price->Value(), 1234.5);
        QCOMPARE(from->DisplayFormat(), QString());

        auto *day = form.findChild<TKvFiltreDateEdit *>(QStringLiteral("KvFiltreD_T_GUN_2"));
        QCOMPARE(day->F_FilterType, dftKucukEsit);
        QCOMPARE(day->F_DatabaseType, dbtSQLServer);
        // Under SQL Server, the edit of a plain date field is typed dtTimeStamp.
        QCOMPARE(day->F_FieldType, dtTimeStamp);
        QCOMPARE(day->Date(), 0.0);

        for (int row : {1, 2}) {
            const QString n = QString::number(row);
            auto *date = form.findChild<TKvFiltreDateEdit *>(QStringLiteral("KvFiltreD_T_TARIH_") + n);
            auto *time = form.findChild<TKvFiltreTimeEdit *>(QStringLiteral("KvFiltreT_T_TARIH_") + n);
            QVERIFY(date && time);
            // The date and time edits of the same bound point at each other.
            QCOMPARE(date->TimeEdit(), time);
            QCOMPARE(time->DateEdit(), date);
            QCOMPARE(time->GetTime(), 1.0);
            QCOMPARE(time->F_DatabaseType, dbtSQLServer);
            // The date edit runs from x = 10 and is 210 wide. The time edit starts at 10 + 210 + 5
            // = 225 and is 45 wide, so it ends at 270, the same right edge as a single edit.
            QCOMPARE(date->geometry(), QRect(10, row == 1 ? 15 : 38, 210, 21));
            QCOMPARE(time->geometry(), QRect(225, row == 1 ? 15 : 38, 45, 21));
            // A time edit is never the first edit of its box, so it has no Tag.
            QCOMPARE(time->property("Tag").toInt(), 0);
        }

        // The boxes stand one below the other in the order they were added.
        form.show();
        QCoreApplication::processEvents();
        const QList<TsGroupBox *> boxes = form.boxes();
        for (qsizetype i = 1; i < boxes.size(); ++i)
            QVERIFY(boxes.at(i)->y() >= boxes.at(i - 1)->y() + boxes.at(i - 1)->height());

        // The key-press handler given reaches the edits.
        QChar key = u'a';
        text->OnKeyPress(text, key);
        QCOMPARE(m_keys, 1);
    }

    // ---- the custom field file ------------------------------------------------------------

    void saveAndLoadKeepOrder()
    {
        // Another window's section is there before the save and must survive it.
        QVERIFY(writeFile(fieldFile(), "[TOtherF]\r\nKvFiltre_X_Y=X.Y\r\n"));
        const auto ds = stockDataSet();
        {
            TOzelTestF form;
            add(form, QStringLiteral("T.TARIH"), ftTimeStamp);
            add(form, QStringLiteral("T.KODU"), ftString);
            add(form, QStringLiteral("C.ADI"), ftString);
            // The form is saved in its own scope so it is destroyed before the file is read.
            g->FFormOzelKriterKaydet(&form);
        }
        const kv::IniFile ini(fieldFile());
        // Each box is stored once, under its first edit's name and with its origin as the value,
        // in the order the boxes were added.
        const QList<QPair<QString, QString>> stored{{"KvFiltreD_T_TARIH_1", "T.TARIH"},
                                                    {"KvFiltre_T_KODU", "T.KODU"},
                                                    {"KvFiltre_C_ADI", "C.ADI"}};
        QCOMPARE(ini.sectionValues(QStringLiteral("TOzelTestF")), stored);
        QCOMPARE(ini.readString(QStringLiteral("TOtherF"), QStringLiteral("KvFiltre_X_Y")), QStringLiteral("X.Y"));

        TOzelTestF form;
        const auto chooser = source(ds.get());
        // Tables and groups pair up by index: "C" with "GC" and "T" with "GT".
        g->FFormOzelKriterYukle(&form, chooser.get(), {QStringLiteral("C"), QStringLiteral("T")}, ds.get(), keyHandler(),
                                {QStringLiteral("GC"), QStringLiteral("GT")});
        // Loaded captions are rebuilt from the origin and its table, "T.KODU (T)"; the caption
        // used when saving is not kept.
        QCOMPARE(form.boxCaptions(), (QStringList{"T.TARIH (T)", "T.KODU (T)", "C.ADI (C)"}));
        QCOMPARE(form.findChild<TKvFiltreDateEdit *>(QStringLiteral("KvFiltreD_T_TARIH_2"))->F_FiltreGrubu,
                 QStringLiteral("GT"));
        QCOMPARE(form.findChild<TKvFiltreEdit *>(QStringLiteral("KvFiltre_C_ADI"))->F_FiltreGrubu, QStringLiteral("GC"));
    }

    void loadSkips_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("group"); // of T.KODU when it is rebuilt
        // T.YOK is not in the data set and is skipped. T is the first table, so T.KODU gets group
        // "G".
        QTest::newRow("field the data set lacks") << QByteArray("[TOzelTestF]\nA=T.YOK\nB=T.KODU\n") << QStringList{"T"}
                                                  << QStringList{"G"} << QStringList{"T.KODU (T)"} << "G";
        // A quoted, lower-case origin matches no field, so no box is built.
        QTest::newRow("quotes and case of the origin") << QByteArray("[TOzelTestF]\nB=\"t\".\"kodu\"\n")
                                                       << QStringList{"T"} << QStringList{"G"} << QStringList{} << "";
        // Table "t" does not match "T", so the box is built but gets no group.
        QTest::newRow("table case matters for the group")
            << QByteArray("[TOzelTestF]\nB=T.KODU\n") << QStringList{"t"} << QStringList{"G"}
            << QStringList{"T.KODU (T)"} << "";
        // T is the second table but there is only one group, so it gets none.
        QTest::newRow("fewer groups than tables") << QByteArray("[TOzelTestF]\nB=T.KODU\n") << QStringList{"C", "T"}
                                                  << QStringList{"G"} << QStringList{"T.KODU (T)"} << "";
        QTest::newRow("a line twice gives one box") << QByteArray("[TOzelTestF]\nA=T.KODU\nB=T.KODU\n")
                                                    << QStringList{} << QStringList{} << QStringList{"T.KODU (T)"} << "";
        // The length keeps the zero bytes. A file that cannot be parsed gives no boxes and no
        // error.
        QTest::newRow("not a settings file") << QByteArray("\xff\xfe\x00garbage=\n[[[\n==\n", 16) << QStringList{}
                                             << QStringList{} << QStringList{} << "";
        QTest::newRow("no file") << QByteArray() << QStringList{} << QStringList{} << QStringList{} << "";
    }
    void loadSkips()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, tables);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, captions);
        QFETCH(QString, group);
        // An empty row leaves the file missing, which covers the "no file" case.
        if (!file.isEmpty())
            QVERIFY(writeFile(fieldFile(), file));
        const auto ds = stockDataSet();
        const auto chooser = source(ds.get());
        TOzelTestF form;
        g->FFormOzelKriterYukle(&form, chooser.get(), tables, ds.get(), keyHandler(), groups);
        QCOMPARE(form.boxCaptions(), captions);
        if (auto *edit = form.findChild<TKvFiltreEdit *>(QStringLiteral("KvFiltre_T_KODU")))
            QCOMPARE(edit->F_FiltreGrubu, group);
        QCOMPARE(readFile(fieldFile()), file); // loading never writes
    }

    void loadNeedsTheSourceChooser()
    {
        QVERIFY(writeFile(fieldFile(), "[TOzelTestF]\nB=T.KODU\n"));
        QVERIFY(writeFile(criterionFile(), "[TOzelTestF]\nValue=T.KODU\n"));
        const auto ds = stockDataSet();
        TOzelTestF form(true, true);
        // Without a source chooser nothing is loaded, neither boxes nor the window's chooser, even
        // though both files name T.KODU.
        g->FFormOzelKriterYukle(&form, nullptr, {}, ds.get(), keyHandler(), {});
        QVERIFY(form.boxes().isEmpty());
        QCOMPARE(form.chooser->count(), 0);

        // A field the chooser does not offer is skipped.
        auto chooser = source(ds.get());
        // The chooser's T.KODU entry is renamed through FieldListRef, so the saved field is no
        // longer offered.
        chooser->FieldListRef()[chooser->FieldList().indexOf(QStringLiteral("T.KODU"))] = QStringLiteral("T.BASKA");
        g->FFormOzelKriterYukle(&form, chooser.get(), {}, ds.get(), keyHandler(), {});
        QVERIFY(form.boxes().isEmpty());
    }

    // After the free the window has no boxes left to save: a second save keeps the saved
    // fields as they are, and a box added afterwards is saved beside them.
    void aSaveAfterTheFreeKeepsTheSavedFields()
    {
        // "Gone" names a field the window no longer has. Saving rewrites the window's section from
        // its boxes, so that entry disappears.
        QVERIFY(writeFile(fieldFile(), "[TOzelTestF]\nKvFiltre_T_KODU=T.KODU\nGone=T.X\n[TOtherF]\nK=V\n"));
        TOzelTestF form;
        // A filter edit that is not in a generated box survives the free.
        auto *ownEdit = new TKvFiltreEdit(&form); // a designed filter edit stays
        add(form, QStringLiteral("T.KODU"), ftString);
        add(form, QStringLiteral("T.TARIH"), ftTimeStamp);
        g->FFormOzelKriterKaydet(&form);
        // The free removes only the generated boxes and their edits.
        g->FFormFiltreFree(&form);
        QVERIFY(form.boxes().isEmpty());
        QCOMPARE(form.findChildren<TKvCustomEdit *>(), QList<TKvCustomEdit *>{ownEdit});
        const QByteArray saved = readFile(fieldFile());
        // A window with no boxes leaves the file exactly as it was, byte for byte.
        g->FFormOzelKriterKaydet(&form);
        QCOMPARE(readFile(fieldFile()), saved);
        const QList<QPair<QString, QString>> fields{{"KvFiltre_T_KODU", "T.KODU"}, {"KvFiltreD_T_TARIH_1", "T.TARIH"}};
        QCOMPARE(kv::IniFile(fieldFile()).sectionValues(QStringLiteral("TOzelTestF")), fields);

        // A box added after the free is written after the saved entries, and the other window's
        // section is kept.
        add(form, QStringLiteral("T.SAYI"), ftInteger);
        g->FFormOzelKriterKaydet(&form);
        const kv::IniFile ini(fieldFile());
        const QList<QPair<QString, QString>> added{{"KvFiltreCalc_T_SAYI_1", "T.SAYI"}};
        QCOMPARE(ini.sectionValues(QStringLiteral("TOzelTestF")), fields + added);
        QCOMPARE(ini.readString(QStringLiteral("TOtherF"), QStringLiteral("K")), QStringLiteral("V"));
    }

    void aChildWindowsPageIsItsOwn()
    {
        // A main window holding a data window as an MDI child: the child's scroll box, boxes
        // and chooser are the child's, not the main window's.
        QVERIFY(writeFile(fieldFile(), "[TOtherF]\r\nK=V\r\n"));
        TOtherF main;
        auto *area = new QMdiArea(&main);
        auto *child = new TOzelTestF(true, true);
        area->addSubWindow(child);
        add(*child, QStringLiteral("T.KODU"), ftString);
        child->chooser->addItem(QStringLiteral("a"));
        child->chooser->SetFieldList({QStringLiteral("T.KODU")});
        child->chooser->setCurrentIndex(0);

        // Saving the main window leaves its own section unchanged and writes no criterion file,
        // although the child's chooser has a selection.
        g->FFormOzelKriterKaydet(&main);
        const kv::IniFile ini(fieldFile());
        QVERIFY(ini.sectionValues(QStringLiteral("TOtherF")) == (QList<QPair<QString, QString>>{{"K", "V"}}));
        QVERIFY(!QFile::exists(criterionFile()));
        // Freeing the main window leaves the child's box in place.
        g->FFormFiltreFree(&main);
        QCOMPARE(child->boxes().size(), 1);
        const auto ds = stockDataSet();
        const auto chooser = source(ds.get());
        // Loading the main window does not refill the child's chooser, which keeps its single
        // item.
        g->FFormOzelKriterYukle(&main, chooser.get(), {}, ds.get(), keyHandler(), {});
        QCOMPARE(child->chooser->count(), 1);
    }

    // ---- the custom criterion chooser -----------------------------------------------------

    void criterionChooser()
    {
        const auto ds = stockDataSet();
        const auto chooser = source(ds.get());
        TOzelTestF form(false, true);
        int changes = 0;
        // Index-change signals are counted to check that loading selects exactly once.
        connect(form.chooser, &QComboBox::currentIndexChanged, &form, [&] { ++changes; });

        g->FFormOzelKriterYukle(&form, chooser.get(), {}, ds.get(), keyHandler(), {});
        // The window's chooser copies the source without its first, "Yok" row.
        QCOMPARE(form.chooser->count(), chooser->count() - 1); // without the "Yok" row
        QCOMPARE(form.chooser->FieldList(), chooser->FieldList().mid(1));
        // Loading leaves the chooser with no selection, reached through one change signal.
        QCOMPARE(form.chooser->currentIndex(), -1);
        QCOMPARE(changes, 1);

        g->FFormOzelKriterKaydet(&form); // nothing selected: nothing written
        QVERIFY(!QFile::exists(criterionFile()));

        // The criterion file already has a section of another window, which must survive.
        QVERIFY(writeFile(criterionFile(), "[TOzelTestF]\nValue=X\n[TOzelTestF2]\nValue=Y\n"));
        // T.GUN is selected by its position in the field list.
        form.chooser->setCurrentIndex(int(form.chooser->FieldList().indexOf(QStringLiteral("T.GUN"))));
        g->FFormOzelKriterKaydet(&form);
        QCOMPARE(kv::IniFile(criterionFile()).readString(QStringLiteral("TOzelTestF"), QStringLiteral("Value")),
                 QStringLiteral("T.GUN"));
        QCOMPARE(kv::IniFile(criterionFile()).readString(QStringLiteral("TOzelTestF2"), QStringLiteral("Value")),
                 QStringLiteral("Y"));

        TOzelTestF again(false, true);
        changes = 0;
        connect(again.chooser, &QComboBox::currentIndexChanged, &again, [&] { ++changes; });
        g->FFormOzelKriterYukle(&again, chooser.get(), {}, ds.get(), keyHandler(), {});
        // Loading again selects the saved field with a single change signal.
        QCOMPARE(again.chooser->SelectedField(), QStringLiteral("T.GUN"));
        QCOMPARE(changes, 1);

        // A handler that fails does not reach the caller.
        connect(again.chooser, &QComboBox::currentIndexChanged, &again, [] { throw std::runtime_error("broken"); });
        // The throwing handler runs inside the load, which catches the exception; the selection
        // stays T.GUN.
        g->FFormOzelKriterYukle(&again, chooser.get(), {}, ds.get(), keyHandler(), {});
        QCOMPARE(again.chooser->SelectedField(), QStringLiteral("T.GUN"));
    }

    void scrollBoxWinsOverChooser()
    {
        const auto ds = stockDataSet();
        const auto chooser = source(ds.get());
        TOzelTestF form(true, true);
        // A window with both a scroll box and a chooser gets its boxes loaded, while its chooser
        // stays empty.
        g->FFormOzelKriterYukle(&form, chooser.get(), {}, ds.get(), keyHandler(), {});
        QCOMPARE(form.chooser->count(), 0);
        form.chooser->addItem(QStringLiteral("a"));
        form.chooser->SetFieldList({QStringLiteral("T.KODU")});
        form.chooser->setCurrentIndex(0);
        add(form, QStringLiteral("T.KODU"), ftString);
        // Saving writes the boxes to the field file and no criterion file, even though the chooser
        // has a selection.
        g->FFormOzelKriterKaydet(&form);
        QVERIFY(!QFile::exists(criterionFile()));
        QCOMPARE(kv::IniFile(fieldFile()).readString(QStringLiteral("TOzelTestF"), QStringLiteral("KvFiltre_T_KODU")),
                 QStringLiteral("T.KODU"));
    }

    // ---- the fragments on a real table ----------------------------------------------------

    void fragmentsOnFirebird_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QList<int>>("ids");
        // No edit is filled, so every row comes back.
        QTest::newRow("nothing asked") << QString() << QVariant() << QList<int>{1, 2, 3, 4};
        // The quote stays inside the literal and matches "O'Brien", stored as 'O''Brien'.
        QTest::newRow("text") << "KvFiltre_T_KODU" << QVariant(QStringLiteral("O'Brien")) << QList<int>{2};
        // The whole text is compared as one literal, so no row matches.
        QTest::newRow("text breaking out") << "KvFiltre_T_KODU" << QVariant(QStringLiteral("x' OR '1'='1"))
                                           << QList<int>{};
        // A comma-separated list of numbers selects both values, 1 and 3.
        QTest::newRow("small integer list") << "KvFiltre_T_ADET" << QVariant(QStringLiteral("1,3")) << QList<int>{1, 3};
        // Text that is not a list of numbers adds no condition, so every row comes back.
        QTest::newRow("small integer not a number") << "KvFiltre_T_ADET" << QVariant(QStringLiteral("1 OR 1=1"))
                                                    << QList<int>{1, 2, 3, 4};
        // SAYI ≥ 20 matches 20 and 30, which are rows 2 and 3; SAYI ≤ 20 matches 10, 20 and 5,
        // which are rows 1, 2 and 4.
        QTest::newRow("integer from") << "KvFiltreCalc_T_SAYI_1" << QVariant(20.0) << QList<int>{2, 3};
        QTest::newRow("integer to") << "KvFiltreCalc_T_SAYI_2" << QVariant(20.0) << QList<int>{1, 2, 4};
        // FIYAT ≥ 12.5 matches 12.5 and 100, which are rows 1 and 3.
        QTest::newRow("float from") << "KvFiltreCalc_T_FIYAT_1" << QVariant(12.5) << QList<int>{1, 3};
        QTest::newRow("date from") << "KvFiltreD_T_GUN_1" << QVariant(dateOf(2012, 3, 2)) << QList<int>{2, 3};
        QTest::newRow("date to") << "KvFiltreD_T_GUN_2" << QVariant(dateOf(2012, 3, 2)) << QList<int>{1, 2, 4};
        QTest::newRow("time from") << "KvFiltreT_T_SAAT_1" << QVariant(timeOf(9, 0, 0)) << QList<int>{2, 3};
        // SAAT ≤ 09:00 matches 08:00 and 07:00; 09:15 is left out.
        QTest::newRow("time to") << "KvFiltreT_T_SAAT_2" << QVariant(timeOf(9, 0, 0)) << QList<int>{1, 4};
        // A date alone as the lower bound starts at the beginning of 1 March, which gives rows 1,
        // 2 and 3.
        QTest::newRow("time stamp from date") << "KvFiltreD_T_TARIH_1" << QVariant(dateOf(2012, 3, 1))
                                              << QList<int>{1, 2, 3};
        // A date alone as the upper bound includes all of 1 March: row 2 at 17:30 is in.
        QTest::newRow("time stamp to date") << "KvFiltreD_T_TARIH_2" << QVariant(dateOf(2012, 3, 1))
                                            << QList<int>{1, 2, 4};
        // With a time added, the lower bound becomes 1 March 12:00, which leaves out row 1 at
        // 08:00.
        QTest::newRow("time stamp from date and time")
            << "KvFiltreD_T_TARIH_1|KvFiltreT_T_TARIH_1" << QVariant(QVariantList{dateOf(2012, 3, 1), timeOf(12, 0, 0)})
            << QList<int>{2, 3};
    }
    void fragmentsOnFirebird()
    {
        QFETCH(QString, edit);
        QFETCH(QVariant, value);
        QFETCH(QList<int>, ids);
        // The table is created whenever the fixture has no database yet; a failure reports the
        // fixture's error.
        if (!m_rig.db()) {
            const bool created = m_rig.createDatabase(
                {QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, KODU VARCHAR(20), ADET SMALLINT, "
                                "SAYI INTEGER, FIYAT DOUBLE PRECISION, GUN DATE, SAAT TIME, TARIH TIMESTAMP)"),
                 QStringLiteral("INSERT INTO T VALUES (1, 'ABC', 1, 10, 12.5, '2012-03-01', '08:00:00', "
                                "'2012-03-01 08:00:00')"),
                 QStringLiteral("INSERT INTO T VALUES (2, 'O''Brien', 2, 20, 3, '2012-03-02', '09:15:00', "
                                "'2012-03-01 17:30:00')"),
                 QStringLiteral("INSERT INTO T VALUES (3, 'DEF', 3, 30, 100, '2012-03-03', '10:00:00', "
                                "'2012-03-02 09:00:00')"),
                 QStringLiteral("INSERT INTO T VALUES (4, 'GHI', 4, 5, 0, '2012-02-28', '07:00:00', "
                                "'2012-02-28 10:00:00')")});
            QVERIFY2(created, qPrintable(m_rig.error()));
        }
        // The page of a window with every field of the table, filled as a user would.
        g->DBCollate.clear(); // the test database has no character set of its own
        const auto ds = stockDataSet();
        TOzelTestF form;
        // Only T's fields get boxes, since the table has no C.ADI.
        for (TKvField *field : ds->FieldList())
            if (field->OriginTable() == QLatin1String("T"))
                add(form, field->Origin(), field->DataType(), QStringLiteral("G"));
        // Edit names separated by '|' pair up by index with the values of a list, or with the
        // single value.
        const QStringList names = edit.split(u'|', Qt::SkipEmptyParts);
        const QVariantList values = value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList{value};
        for (qsizetype i = 0; i < names.size(); ++i) {
            QObject *target = form.findChild<QObject *>(names.at(i));
            QVERIFY2(target, qPrintable(names.at(i)));
            // The value is set through the setter that matches the edit's class.
            if (auto *text = qobject_cast<TKvFiltreEdit *>(target))
                text->setText(values.at(i).toString());
            else if (auto *number = qobject_cast<TKvFiltreCalcEdit *>(target))
                number->SetValue(values.at(i).toDouble());
            else if (auto *date = qobject_cast<TKvFiltreDateEdit *>(target))
                date->SetDate(values.at(i).toDouble());
            else if (auto *time = qobject_cast<TKvFiltreTimeEdit *>(target))
                time->SetTime(values.at(i).toDouble());
        }
        QString fragments;
        // Every generated edit is asked for its fragment with group "G", and the fragments are
        // appended after "WHERE 1=1". Each non-empty fragment must therefore bring its own
        // connective.
        for (QObject *o : form.findChildren<QObject *>())
            if (o->property("F_Customized").toBool()) {
                QString fragment;
                // The check fails if GetFilterCode cannot be invoked with these argument types.
                QVERIFY(QMetaObject::invokeMethod(o, "GetFilterCode", Q_RETURN_ARG(QString, fragment),
                                                  Q_ARG(QString, QString()), Q_ARG(QString, QStringLiteral("G"))));
                fragments += fragment;
            }

        TKvAdQuery query;
        query.SetConnection(m_rig.db()->connection());
        // Ordering by ID lets the found list be compared in order.
        query.SetSQLText(QStringLiteral("SELECT ID FROM T WHERE 1=1") + fragments + QStringLiteral(" ORDER BY ID"));
        query.Open();
        QList<int> found;
        for (query.First(); !query.Eof(); query.Next())
            found << query.Fields(0)->AsInteger();
        query.Close();
        QCOMPARE(found, ids);
    }
};

QTEST_MAIN(TestKvOzelFiltre)
#include "tst_KvGenelOzelFiltre.moc"
