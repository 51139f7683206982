// Form settings files and saved filter criteria on real files: the filter types of customised
// filter edits, the steps of saving and loading a window's settings, the criteria sets, and the
// rule that a settings file which could not be read is never overwritten.
#include "FileLock.h"
#include "HubFixture.h"
#include "IniFile.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "KvAbort.h"
#include "KvDataSet.h"
#include "KvDateValue.h"
#include "KvFiltreEdit.h"
#include "KvLangComboBox.h"
#include "KvSettingsFile.h"
#include "KvSkinSetting.h"
#include "Machine.h"
#include "SaveLockSupport.h"
#include "TestSupport.h"
#include "sGroupBox.h"
#include "sSkinManagerKV.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollArea>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <memory>

// A data window: customised and plain filter edits, one of them in a frame, a time filter, a
// custom filter page, a clearing action and, when asked, a sort page.
class TAyarTestF : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool NesneOzellestirmeYuklendi MEMBER NesneOzellestirmeYuklendi)
public:
    TAyarTestF(TKvGenelCmp *genel, bool withSortPage)
    {
        resize(400, 400);
        adi = addText(this, QStringLiteral("EditADI"), QStringLiteral("T.ADI"), true);
        kodu = addText(this, QStringLiteral("EditKODU"), QStringLiteral("T.KODU"), false);
        tarih = new TKvFiltreDateEdit(this);
        tarih->setObjectName(QStringLiteral("DateTARIH"));
        tarih->F_FieldName = QStringLiteral("T.TARIH");
        tarih->F_Customized = true;
        fiyat = new TKvFiltreCalcEdit(this);
        fiyat->setObjectName(QStringLiteral("CalcFIYAT"));
        fiyat->F_FieldName = QStringLiteral("T.FIYAT");
        fiyat->F_Customized = true;
        saat = new TKvFiltreTimeEdit(this);
        saat->setObjectName(QStringLiteral("TimeSAAT"));
        saat->F_Customized = true;
        frame = new QFrame(this);
        frame->setProperty("kvFrame", true);
        inFrame = addText(frame, QStringLiteral("EditFRAME"), QStringLiteral("T.NOT"), true);
        scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("SCRL_OZEL"));
        scroll->resize(300, 200);
        auto *actions = new QObject(this);
        actions->setObjectName(QStringLiteral("ActionKS"));
        auto *clear = new QAction(actions);
        clear->setObjectName(QStringLiteral("TemizleA"));
        connect(clear, &QAction::triggered, this, [this, genel] {
            ++cleared;
            genel->FFormTemizle(this, QString());
        });
        if (withSortPage) {
            tabs = new QTabWidget(this);
            genel->CreateFilterSortPage(tabs, -1, nullptr);
        }
    }
    static TKvFiltreEdit *addText(QWidget *parent, const QString &name, const QString &field, bool customised)
    {
        auto *edit = new TKvFiltreEdit(parent);
        edit->setObjectName(name);
        edit->F_FieldName = field;
        edit->F_Customized = customised;
        return edit;
    }

    bool NesneOzellestirmeYuklendi = false;
    int cleared = 0;
    TKvFiltreEdit *adi, *kodu, *inFrame;
    TKvFiltreDateEdit *tarih;
    TKvFiltreCalcEdit *fiyat;
    TKvFiltreTimeEdit *saat;
    QFrame *frame;
    QScrollArea *scroll;
    QTabWidget *tabs = nullptr;
};

namespace {

// Something that stands under a settings file's name but cannot be read as one: a folder with
// a file in it (which must survive).
bool makeUnreadable(const QString &path)
{
    return QDir().mkpath(path) && writeFile(path + QStringLiteral("/inside"), "kept");
}

std::unique_ptr<TKvDataSet> fieldsOf(const QList<std::pair<const char *, TFieldType>> &specs)
{
    auto ds = std::make_unique<TKvDataSet>();
    for (const auto &[origin, type] : specs) {
        const QString o = QString::fromLatin1(origin);
        ds->AddField(o.section(u'.', 1), type, type == ftString ? 20 : 0)->SetOrigin(o);
    }
    ds->CreateDataSet();
    return ds;
}

} // namespace

// A window with a grid and a skin manager, and every saver of a settings file of the
// library on it: the file a saver kind writes and the save itself.
struct Savers {
    explicit Savers(TKvGenelCmp *genel) : g(genel), w(genel, true), grid(&w)
    {
        grid.setObjectName(QStringLiteral("Grid1"));
        grid.SetDataSource(ds.get());
        grid.SetGenelCmp(g);
        skins.GenelCmp = g;
        skins.SkinIniFolder = g->IniDizini();
        kv::machine::setComputerNameOverride(QStringLiteral("PC01"));
    }
    ~Savers() { kv::machine::setComputerNameOverride(QString()); }
    Savers(const Savers &) = delete;
    Savers &operator=(const Savers &) = delete;

    // Sets path to the file of kind and returns its save; a criteria save answers its
    // question with Yes from dialogs.
    std::function<void()> of(const QString &kind, ScriptedDialogs &dialogs, QString &path)
    {
        const QString iniFolder = g->IniDizini();
        if (kind == "customisation") {
            path = iniFolder + QStringLiteral("FilterCustCriter.ini");
            return [this] { g->FFormOzellestirmeKaydet(&w, QString()); };
        }
        if (kind == "criteria") {
            path = iniFolder + QStringLiteral("Kriter.ini");
            return [this, &dialogs, path] {
                dialogs.answers = {kv::dialogs::IDYES};
                g->FFormPopupKriteriKaydet(&w, path, QStringLiteral("TAyarTestF|A"));
            };
        }
        if (kind == "custom fields") {
            path = iniFolder + QStringLiteral("FilterCustField.ini");
            return [this] { g->FFormOzelKriterKaydet(&w); };
        }
        if (kind == "custom criterion") {
            path = iniFolder + QStringLiteral("FilterCustCriter.ini");
            delete w.scroll;
            auto *chooser = new TKvLangComboBox(&w);
            chooser->setObjectName(QStringLiteral("ComboOZEL"));
            chooser->addItem(QStringLiteral("Adı"));
            chooser->SetFieldList({QStringLiteral("T.ADI")});
            chooser->setCurrentIndex(0);
            return [this] { g->FFormOzelKriterKaydet(&w); };
        }
        if (kind == "sort") {
            path = iniFolder + QStringLiteral("FilterSort.Ini");
            return [this] { g->FFormAyarKaydet(&w, QString()); };
        }
        if (kind == "grid layout") {
            path = grid.LayoutFileName().replace(QStringLiteral(".ini"), QStringLiteral(".agr"));
            return [this] { grid.SaveLayout(grid.LayoutFileName()); };
        }
        if (kind == "tab order") {
            path = grid.TabOrderFileName();
            grid.SetTabOrder({QStringLiteral("1"), QStringLiteral("ADI")});
            return [this] { grid.SaveTabOrder(); };
        }
        if (kind == "memory data set") {
            path = iniFolder + QStringLiteral("Stok.ini");
            return [this, path] { g->JvMemorySaveToFile(ds.get(), path); };
        }
        if (kind == "skin") {
            path = SkinFileName(&skins);
            return [this] {
                TKvSkinSettingF form;
                form.SkinManager = &skins;
                form.SaveSkinSettings();
            };
        }
        return {};
    }

    TKvGenelCmp *g;
    TAyarTestF w;
    const std::unique_ptr<TKvDataSet> ds = fieldsOf({{"T.ADI", ftString}, {"T.FIYAT", ftFloat}});
    TKVRXDBGrid grid;
    TKvSkinManager skins;
};

class TestKvFormAyar : public QObject
{
    Q_OBJECT

    kvtest::HubFixture m_rig;
    TKvGenelCmp *g = nullptr;
    std::unique_ptr<ScriptedDialogs> m_dialogs;

    QString ini(const QString &name) const { return g->IniDizini() + name; }
    QString customisationFile() const { return ini(QStringLiteral("FilterCustCriter.ini")); }
    QString setTypesFile() const { return ini(QStringLiteral("FilterCustCriter2.ini")); }
    QString criteriaFile() const { return ini(QStringLiteral("Kriter.ini")); }

private slots:
    void init()
    {
        QDir(m_rig.programDir().filePath(QStringLiteral("Settings"))).removeRecursively();
        g = m_rig.createGenel();
        m_dialogs = std::make_unique<ScriptedDialogs>();
    }
    void cleanup()
    {
        m_dialogs.reset();
        m_rig.reset();
        QLocale::setDefault(QLocale::c());
    }

    // ---- the customisation file --------------------------------------------------------------

    void customisedEditsKeepTheirTypes()
    {
        TAyarTestF w(g, false);
        w.adi->F_FilterType = ftLike2;
        w.tarih->F_FilterType = dftKucukEsit;
        w.fiyat->F_FilterType = dftBuyuk;
        w.inFrame->F_FilterType = ftNotLike1;
        writeFile(customisationFile(), "[TOtherF]\r\nEditADI=3\r\n\r\n[TAyarTestF]\r\nValue=T.ADI\r\nGone=4\r\n");
        g->FFormOzellestirmeKaydet(&w, QString());
        g->FFormOzellestirmeKaydet(&w, QString());
        const kv::IniFile file(customisationFile());
        QCOMPARE(file.sections(), (QStringList{"TOtherF", "TAyarTestF"}));
        // The custom filter page's chosen field stays; a key of an edit no longer there goes.
        QCOMPARE(file.keys(QStringLiteral("TAyarTestF")),
                 (QStringList{"Value", "EditADI", "DateTARIH", "CalcFIYAT", "EditFRAME"}));
        QCOMPARE(file.readString("TAyarTestF", "Value"), QStringLiteral("T.ADI"));
        QCOMPARE(file.readInteger("TAyarTestF", "EditADI", -1), int(ftLike2));
        QCOMPARE(file.readInteger("TAyarTestF", "EditFRAME", -1), int(ftNotLike1));
        QCOMPARE(file.readInteger("TOtherF", "EditADI", -1), 3);

        TAyarTestF loaded(g, false);
        g->FFormOzellestirmeYukle(&loaded, QString());
        QCOMPARE(loaded.adi->F_FilterType, ftLike2);
        QCOMPARE(loaded.tarih->F_FilterType, dftKucukEsit);
        QCOMPARE(loaded.fiyat->F_FilterType, dftBuyuk);
        QCOMPARE(loaded.inFrame->F_FilterType, ftNotLike1);
    }

    void storedFilterTypes_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        // Every edit starts at 1 (ftKucuk / dftKucuk).
        QTest::newRow("text 8") << "EditADI" << "8" << 8;
        QTest::newRow("text 12") << "EditADI" << "12" << 12;
        QTest::newRow("text 10") << "EditADI" << "10" << 1;
        QTest::newRow("text 11") << "EditADI" << "11" << 1;
        QTest::newRow("text 13") << "EditADI" << "13" << 1;
        QTest::newRow("text -1") << "EditADI" << "-1" << 1;
        QTest::newRow("text no number") << "EditADI" << "x" << 0;
        QTest::newRow("date 8") << "DateTARIH" << "8" << 8;
        QTest::newRow("date 9") << "DateTARIH" << "9" << 1;
        QTest::newRow("date 12") << "DateTARIH" << "12" << 1;
        QTest::newRow("number 5") << "CalcFIYAT" << "5" << 5;
        QTest::newRow("number 9") << "CalcFIYAT" << "9" << 1;
        QTest::newRow("number 200") << "CalcFIYAT" << "200" << 1;
        QTest::newRow("plain edit too") << "EditKODU" << "2" << 2;
    }
    void storedFilterTypes()
    {
        QFETCH(QString, edit);
        QFETCH(QString, stored);
        QFETCH(int, expected);
        TAyarTestF w(g, false);
        w.adi->F_FilterType = ftKucuk;
        w.kodu->F_FilterType = ftKucuk;
        w.tarih->F_FilterType = dftKucuk;
        w.fiyat->F_FilterType = dftKucuk;
        writeFile(customisationFile(), ("[TAyarTestF]\r\n" + edit + "=" + stored + "\r\n").toUtf8());
        g->FFormOzellestirmeYukle(&w, QString());
        QObject *o = w.findChild<QObject *>(edit);
        const int type = o->property("F_FilterType").toInt();
        QCOMPARE(type, expected);
        // The edit still gives a fragment (a type it does not have would not).
        w.adi->setText(QStringLiteral("a"));
        w.kodu->setText(QStringLiteral("a"));
        w.fiyat->SetValue(3);
        w.tarih->SetDate(kvDateToValue(QDate(2024, 3, 1)));
        QVERIFY(!g->FFormSQLKodAktar(nullptr, &w, QString()).isEmpty());
    }

    void aLoadedSetKeepsTheCustomisationFile()
    {
        TAyarTestF w(g, false);
        writeFile(customisationFile(), "[TAyarTestF]\r\nEditADI=6\r\n");
        w.NesneOzellestirmeYuklendi = true;
        w.adi->F_FilterType = ftEsit;
        g->FFormOzellestirmeKaydet(&w, QString());
        QCOMPARE(readFile(customisationFile()), QByteArray("[TAyarTestF]\r\nEditADI=6\r\n"));
    }

    // ---- a window's settings -----------------------------------------------------------------

    void everyStepRunsWhenOneFails()
    {
        TAyarTestF w(g, true);
        g->FFormOzelFiltreCreate(QStringLiteral("Fiyat"), QStringLiteral("T.FIYAT"), ftFloat, w.scroll, nullptr,
                                 QString());
        w.adi->F_FilterType = ftLike1;
        const QString sortFile = ini(QStringLiteral("FilterSort.Ini"));
        QVERIFY(makeUnreadable(sortFile));
        try {
            g->FFormAyarKaydet(&w, QString());
            QFAIL("the sort file's failure was not reported");
        } catch (const EKvFileError &e) {
            QVERIFY2(e.Message().contains(sortFile), qPrintable(e.Message()));
        }
        QCOMPARE(kv::IniFile(customisationFile()).readInteger("TAyarTestF", "EditADI", -1), int(ftLike1));
        QCOMPARE(kv::IniFile(ini("FilterCustField.ini")).readString("TAyarTestF", "KvFiltreCalc_T_FIYAT_1"),
                 QStringLiteral("T.FIYAT"));
        QVERIFY(w.findChildren<TsGroupBox *>().isEmpty());
        QVERIFY(QFile::exists(sortFile + "/inside"));

        // Loading goes on past the sort file as well.
        TAyarTestF again(g, true);
        const auto ds = fieldsOf({{"T.FIYAT", ftFloat}, {"T.ADI", ftString}});
        QVERIFY_THROWS_EXCEPTION(EKvFileError,
                                 g->FFormAyarYukle(&again, {"T"}, {""}, ds.get(), nullptr, QString()));
        QVERIFY(again.findChild<TKvFiltreCalcEdit *>(QStringLiteral("KvFiltreCalc_T_FIYAT_1")));
        QCOMPARE(again.adi->F_FilterType, ftLike1);
    }

    void withoutASortPageTheCustomFiltersComeBack()
    {
        writeFile(ini("FilterCustField.ini"),
                  "[TAyarTestF]\r\nKvFiltreCalc_T_FIYAT_1=T.FIYAT\r\nKvFiltre_C_ADI=C.ADI\r\n");
        TAyarTestF w(g, false);
        const auto ds = fieldsOf({{"T.FIYAT", ftFloat}, {"C.ADI", ftString}});
        g->FFormAyarYukle(&w, {"C", "T"}, {"G1", "G2"}, ds.get(), nullptr, QString());
        auto *price = w.findChild<TKvFiltreCalcEdit *>(QStringLiteral("KvFiltreCalc_T_FIYAT_1"));
        QVERIFY(price);
        QCOMPARE(price->F_FiltreGrubu, QStringLiteral("G2"));
        QVERIFY(w.findChild<TKvFiltreEdit *>(QStringLiteral("KvFiltre_C_ADI")));
        QCOMPARE(w.findChildren<TsGroupBox *>().size(), 2);
    }

    // A second save of the same open window (a close it refused): the custom filter boxes went
    // with the first, so their fields and filter types stay as the first save left them, while
    // the designed edits are saved as they are now. The next opening has them all.
    void aSecondSaveKeepsTheCustomFilters()
    {
        TAyarTestF w(g, true);
        g->FFormOzelFiltreCreate(QStringLiteral("Fiyat"), QStringLiteral("T.FIYAT"), ftFloat, w.scroll, nullptr,
                                 QString());
        auto *from = w.findChild<TKvFiltreCalcEdit *>(QStringLiteral("KvFiltreCalc_T_FIYAT_1"));
        QVERIFY(from);
        from->F_FilterType = dftBuyuk;
        w.adi->F_FilterType = ftLike1;
        g->FFormAyarKaydet(&w, QString());
        QVERIFY(w.findChildren<TsGroupBox *>().isEmpty());
        w.adi->F_FilterType = ftLike2;
        g->FFormAyarKaydet(&w, QString());

        const kv::IniFile types(customisationFile());
        QCOMPARE(types.readInteger("TAyarTestF", "KvFiltreCalc_T_FIYAT_1", -1), int(dftBuyuk));
        QCOMPARE(types.readInteger("TAyarTestF", "KvFiltreCalc_T_FIYAT_2", -1), int(dftKucukEsit));
        QCOMPARE(types.readInteger("TAyarTestF", "EditADI", -1), int(ftLike2));
        QCOMPARE(kv::IniFile(ini("FilterCustField.ini")).readString("TAyarTestF", "KvFiltreCalc_T_FIYAT_1"),
                 QStringLiteral("T.FIYAT"));

        TAyarTestF again(g, true);
        const auto ds = fieldsOf({{"T.FIYAT", ftFloat}, {"T.ADI", ftString}});
        g->FFormAyarYukle(&again, {"T"}, {""}, ds.get(), nullptr, QString());
        auto *restored = again.findChild<TKvFiltreCalcEdit *>(QStringLiteral("KvFiltreCalc_T_FIYAT_1"));
        QVERIFY(restored);
        QCOMPARE(restored->F_FilterType, dftBuyuk);
        QCOMPARE(again.adi->F_FilterType, ftLike2);
    }

    // ---- saved criteria ------------------------------------------------------------------------

    void aNewSetIsNamedByTheUser()
    {
        TAyarTestF w(g, false);
        w.adi->setText(QStringLiteral("Kalem"));
        w.fiyat->SetValue(-12.5);
        w.tarih->SetDate(kvDateToValue(QDate(2024, 3, 5)));
        w.saat->SetTime(0.5);
        m_dialogs->inputAnswers = {QStringLiteral("Ucuz kalemler")};
        g->FFormPopupKriteriKaydet(&w, criteriaFile(), QString());
        QCOMPARE(m_dialogs->inputAsked.size(), 1);
        QCOMPARE(m_dialogs->inputAsked.first().prompt, QStringLiteral("Kayıt Adı"));
        QVERIFY(m_dialogs->inputAsked.first().value.isEmpty());
        const kv::IniFile file(criteriaFile());
        const QString set = QStringLiteral("TAyarTestF|Ucuz kalemler");
        QCOMPARE(file.sections(), QStringList{set});
        QCOMPARE(file.keys(set), (QStringList{"EditADI", "DateTARIH", "CalcFIYAT"}));
        QCOMPARE(file.readString(set, "CalcFIYAT"), QStringLiteral("-12.5"));
        QCOMPARE(file.readString(set, "DateTARIH"), QString::number(int(kvDateToValue(QDate(2024, 3, 5)))));

        TAyarTestF loaded(g, false);
        loaded.kodu->setText(QStringLiteral("old"));
        g->FFormPopupKriteriYukle(&loaded, criteriaFile(), set);
        QCOMPARE(loaded.cleared, 1);
        QVERIFY(loaded.kodu->text().isEmpty());
        QCOMPARE(loaded.adi->text(), QStringLiteral("Kalem"));
        QCOMPARE(loaded.fiyat->Value(), -12.5);
        QCOMPARE(loaded.tarih->Date(), kvDateToValue(QDate(2024, 3, 5)));
        QVERIFY(loaded.NesneOzellestirmeYuklendi);
    }

    void aCancelledNameWritesNothing()
    {
        TAyarTestF w(g, false);
        g->FFormPopupKriteriKaydet(&w, criteriaFile(), QString());
        QCOMPARE(m_dialogs->inputAsked.size(), 1);
        QVERIFY(!QFile::exists(criteriaFile()));
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void invalidNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("bracket") << "a]b";
        QTest::newRow("line feed") << "a\nb";
        QTest::newRow("carriage return") << "a\r[TOther";
    }
    void invalidNames()
    {
        QFETCH(QString, name);
        TAyarTestF w(g, false);
        m_dialogs->inputAnswers = {name};
        QVERIFY_THROWS_EXCEPTION(EKvSilentAbort, g->FFormPopupKriteriKaydet(&w, criteriaFile(), QString()));
        QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("Geçersiz kayıt adı.")});
        QVERIFY(!QFile::exists(criteriaFile()));
    }

    void overwritingASetAsksFirst()
    {
        TAyarTestF w(g, false);
        w.adi->setText(QStringLiteral("yeni"));
        const QByteArray old = "[TAyarTestF|A]\r\nEditADI=eski\r\n";
        writeFile(criteriaFile(), old);
        m_dialogs->answers = {kv::dialogs::IDNO};
        g->FFormPopupKriteriKaydet(&w, criteriaFile(), QStringLiteral("TAyarTestF|A"));
        QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("Seçilen kayıt değiştirilsin mi?")});
        QCOMPARE(readFile(criteriaFile()), old);
        m_dialogs->answers = {kv::dialogs::IDYES};
        g->FFormPopupKriteriKaydet(&w, criteriaFile(), QStringLiteral("TAyarTestF|A"));
        QCOMPARE(kv::IniFile(criteriaFile()).readString("TAyarTestF|A", "EditADI"), QStringLiteral("yeni"));
    }

    void todayAndEmptyDates()
    {
        TAyarTestF w(g, false);
        const QString sep(w.tarih->DateSeparator());
        w.tarih->setText("11" + sep + "11" + sep + "1111");
        m_dialogs->inputAnswers = {QStringLiteral("Bugün")};
        g->FFormPopupKriteriKaydet(&w, criteriaFile(), QString());
        QCOMPARE(kv::IniFile(criteriaFile()).readString("TAyarTestF|Bugün", "DateTARIH"), QStringLiteral("Date"));
        TAyarTestF loaded(g, false);
        g->FFormPopupKriteriYukle(&loaded, criteriaFile(), QStringLiteral("TAyarTestF|Bugün"));
        QCOMPARE(loaded.tarih->Date(), kvDateToValue(QDate::currentDate()));

        writeFile(criteriaFile(), "[TAyarTestF|Bos]\r\nDateTARIH=0\r\n");
        loaded.tarih->SetDate(kvDateToValue(QDate(2024, 1, 1)));
        g->FFormPopupKriteriYukle(&loaded, criteriaFile(), QStringLiteral("TAyarTestF|Bos"));
        QCOMPARE(loaded.tarih->Date(), 0.0);
    }

    void numbersAndDatesDoNotDependOnTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        TAyarTestF w(g, false);
        w.fiyat->SetValue(12.5);
        m_dialogs->inputAnswers = {QStringLiteral("A")};
        g->FFormPopupKriteriKaydet(&w, criteriaFile(), QString());
        QCOMPARE(kv::IniFile(criteriaFile()).readString("TAyarTestF|A", "CalcFIYAT"), QStringLiteral("12.5"));
        TAyarTestF loaded(g, false);
        g->FFormPopupKriteriYukle(&loaded, criteriaFile(), QStringLiteral("TAyarTestF|A"));
        QCOMPARE(loaded.fiyat->Value(), 12.5);
        // A date written by an older version in the locale's own format still reads.
        TKvFiltreDateEdit reference;
        reference.SetDate(45356.5);
        writeFile(criteriaFile(), "[TAyarTestF|Eski]\r\nDateTARIH=45356,5\r\n");
        g->FFormPopupKriteriYukle(&loaded, criteriaFile(), QStringLiteral("TAyarTestF|Eski"));
        QCOMPARE(loaded.tarih->Date(), reference.Date());
        writeFile(criteriaFile(), "[TAyarTestF|Yeni]\r\nDateTARIH=45356.5\r\n");
        loaded.tarih->SetDate(0);
        g->FFormPopupKriteriYukle(&loaded, criteriaFile(), QStringLiteral("TAyarTestF|Yeni"));
        QCOMPARE(loaded.tarih->Date(), reference.Date());
    }

    void numbersComeBackExactly_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("seventeen digits") << 7.7777777777777781e+87;
        QTest::newRow("large with cents") << -123456789012345.67;
    }
    void numbersComeBackExactly()
    {
        QFETCH(double, value);
        TAyarTestF w(g, false);
        w.fiyat->SetValue(value);
        m_dialogs->inputAnswers = {QStringLiteral("A")};
        g->FFormPopupKriteriKaydet(&w, criteriaFile(), QString());
        TAyarTestF loaded(g, false);
        g->FFormPopupKriteriYukle(&loaded, criteriaFile(), QStringLiteral("TAyarTestF|A"));
        // (QCOMPARE forgives the last digits of a double)
        QVERIFY2(loaded.fiyat->Value() == w.fiyat->Value(), qPrintable(QString::number(loaded.fiyat->Value(), 'g', 17)));
    }

    void everySetKeepsItsOwnFilterTypes()
    {
        TAyarTestF w(g, false);
        w.adi->F_FilterType = ftEsit;
        m_dialogs->inputAnswers = {QStringLiteral("A"), QStringLiteral("B")};
        g->FFormPopupKriteriKaydet(&w, criteriaFile(), QString());
        w.adi->F_FilterType = ftLike1;
        g->FFormPopupKriteriKaydet(&w, criteriaFile(), QString());
        QCOMPARE(kv::IniFile(setTypesFile()).sections(), (QStringList{"TAyarTestF|A", "TAyarTestF|B"}));

        TAyarTestF loaded(g, false);
        g->FFormPopupKriteriYukle(&loaded, criteriaFile(), QStringLiteral("TAyarTestF|A"));
        QCOMPARE(loaded.adi->F_FilterType, ftEsit);
        g->FFormPopupKriteriYukle(&loaded, criteriaFile(), QStringLiteral("TAyarTestF|B"));
        QCOMPARE(loaded.adi->F_FilterType, ftLike1);
        // Sets stored before kept one section of types per window: it still applies.
        writeFile(setTypesFile(), "[TAyarTestF]\r\nEditADI=9\r\n");
        g->FFormPopupKriteriYukle(&loaded, criteriaFile(), QStringLiteral("TAyarTestF|A"));
        QCOMPARE(loaded.adi->F_FilterType, ftNotLike2);
    }

    // A set named with a blank at its end is found under the name it was saved under, and
    // saving it again changes it instead of adding a second set (its filter types too).
    void aSetNameWithABlankAtItsEnd()
    {
        TAyarTestF w(g, false);
        w.adi->setText(QStringLiteral("bir"));
        w.adi->F_FilterType = ftEsit;
        m_dialogs->inputAnswers = {QStringLiteral("ayni ")};
        g->FFormPopupKriteriKaydet(&w, criteriaFile(), QString());
        const QString set = QStringLiteral("TAyarTestF|ayni ");
        TAyarTestF loaded(g, false);
        g->FFormPopupKriteriYukle(&loaded, criteriaFile(), set);
        QCOMPARE(loaded.adi->text(), QStringLiteral("bir"));
        QCOMPARE(loaded.adi->F_FilterType, ftEsit);

        w.adi->setText(QStringLiteral("iki"));
        w.adi->F_FilterType = ftLike1;
        m_dialogs->answers = {kv::dialogs::IDYES};
        g->FFormPopupKriteriKaydet(&w, criteriaFile(), set);
        QCOMPARE(kv::IniFile(criteriaFile()).sections(), QStringList{QStringLiteral("TAyarTestF|ayni")});
        QCOMPARE(kv::IniFile(setTypesFile()).sections(), QStringList{QStringLiteral("TAyarTestF|ayni")});
        TAyarTestF again(g, false);
        g->FFormPopupKriteriYukle(&again, criteriaFile(), set);
        QCOMPARE(again.adi->text(), QStringLiteral("iki"));
        QCOMPARE(again.adi->F_FilterType, ftLike1);
    }

    void textOutsideTheCodePageIsKept()
    {
        TAyarTestF w(g, false);
        const QString text = QStringLiteral("日本 ç €");
        w.adi->setText(text);
        m_dialogs->inputAnswers = {QStringLiteral("Ω")};
        g->FFormPopupKriteriKaydet(&w, criteriaFile(), QString());
        QVERIFY(readFile(criteriaFile()).startsWith("\xEF\xBB\xBF"));
        TAyarTestF loaded(g, false);
        g->FFormPopupKriteriYukle(&loaded, criteriaFile(), QStringLiteral("TAyarTestF|Ω"));
        QCOMPARE(loaded.adi->text(), text);
        // Text the code page holds stays 8-bit.
        w.adi->setText(QStringLiteral("çğış"));
        m_dialogs->inputAnswers = {QStringLiteral("Türkçe")};
        g->FFormPopupKriteriKaydet(&w, ini("Kriter2.ini"), QString());
        QVERIFY(!readFile(ini("Kriter2.ini")).startsWith("\xEF\xBB\xBF"));
        QVERIFY(readFile(ini("Kriter2.ini")).contains("\xE7\xF0\xFD\xFE"));
    }

    // ---- files never destroyed --------------------------------------------------------------------

    void unreadableFilesAreNeverOverwritten_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"customisation", "criteria", "custom fields", "custom criterion", "sort",
                                 "grid layout", "tab order", "memory data set", "skin"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void unreadableFilesAreNeverOverwritten()
    {
        QFETCH(QString, kind);
        Savers savers(g);
        QString path;
        const std::function<void()> save = savers.of(kind, *m_dialogs, path);
        QVERIFY(!path.isEmpty());
        QVERIFY(makeUnreadable(path));
        try {
            save();
            QFAIL("the file that could not be read was written over");
        } catch (const EKvFileError &e) {
            QVERIFY2(e.Message().contains(path), qPrintable(e.Message()));
        }
        QCOMPARE(readFile(path + QStringLiteral("/inside")), QByteArray("kept"));
    }

    // Every saver that reads its file, changes it and writes it back holds the lock beside the
    // file from the read to the write: while another program saving the file holds it past
    // the wait, the save changes nothing and says so, naming the file; then it goes through.
    void filesAnotherProgramSavesAreLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"customisation", "criteria", "custom fields", "custom criterion", "sort",
                                 "grid layout", "skin"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void filesAnotherProgramSavesAreLeftAlone()
    {
        QFETCH(QString, kind);
        Savers savers(g);
        QString path;
        const std::function<void()> save = savers.of(kind, *m_dialogs, path);
        const QByteArray before("[Other]\r\nA=1\r\n");
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(writeFile(path, before));
        kvtest::expectSaveRefusedWhileLocked(path, save);
        if (QTest::currentTestFailed())
            return;
        save();
        QVERIFY(!QFileInfo::exists(kv::FileLock::lockFileName(path)));
        if (kind != QLatin1String("sort")) // the sort file is no ini file
            QVERIFY(readFile(path).contains(before));
    }

    void aWriteThatFailsNamesTheFile()
    {
        const QString path = m_rig.programDir().filePath(QStringLiteral("missing/folder/Stok.ini"));
        try {
            kv::settings::saveText(path, QStringLiteral("[A]\r\n"), kv::IniFile::Encoding::Ansi);
            QFAIL("a file in a missing folder was reported written");
        } catch (const EKvFileError &e) {
            QVERIFY2(e.Message().contains(path), qPrintable(e.Message()));
        }
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestKvFormAyar)
#include "tst_KvGenelFormAyar.moc"
