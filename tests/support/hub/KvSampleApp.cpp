/*
 * Builds the sample application's windows and the rows of its STOK table. The main form records
 * itself in a file-level pointer. The list and card windows read that pointer through Instance()
 * to reach the general component and the connection; with no main form they get no connection and
 * skip every general-component call. Windows open through Genel->FormGoster into the MDI area and
 * tab bar. The list window loads its settings when it gets the prepared message, rebuilds its
 * query from BaseSQL on each filter, and saves its settings on close. The card window moves to its
 * record when prepared.
 */
#include "KvSampleApp.h"

#include "KVFormHeader.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h" // the editor types the grid header names
#include "KvAbort.h"
#include "IniFile.h"
#include "KvAdQuery.h"
#include "KvDBEdit.h"
#include "KvFiltreEdit.h"
#include "KvGenelU.h"
#include "KvJvTabMenu.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMenu>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvtest {

// Returns the CREATE TABLE statement followed by one INSERT for each ID from 1 to count; a count
// of 0 or less gives the CREATE TABLE alone.
QStringList sampleSchema(int count)
{
    QStringList schema{QStringLiteral("CREATE TABLE STOK (ID INTEGER NOT NULL PRIMARY KEY, KODU VARCHAR(20), "
                                      "ADI VARCHAR(60), FIYAT DOUBLE PRECISION, TARIH TIMESTAMP, SAAT TIME)")};
    const QStringList rows{
        QStringLiteral("1, 'S001', 'Kalem', 12.5, '2024-03-01 09:00:00', '09:00:00'"),
        QStringLiteral("2, 'S002', 'Defter', 30, '2024-03-02 10:30:00', '10:30:00'"),
        QStringLiteral("3, 'S003', 'Silgi', -4, '2024-03-03 11:00:00', '11:00:00'"),
        QStringLiteral("4, 'A001', 'Kitap', 120, '2024-03-04 12:00:00', '12:00:00'"),
        QStringLiteral("5, 'A002', 'Cetvel', 7.25, '2024-03-05 13:15:00', '13:15:00'"),
        QStringLiteral("6, 'B001', 'Çanta', 250, '2024-03-06 14:45:00', '14:45:00'"),
    };
    for (int id = 1; id <= count; ++id) {
        // IDs 1 to 6 take the fixed rows, and later IDs get a generated row. For example, id 7
        // gives KODU 'D007', ADI 'Ürün 7', FIYAT 7*3%200+0.5 = 21.5 and TARIH 2024-03-08, which is
        // 7 % 60 days after 1 March. Dates therefore repeat every 60 IDs. arg(id) fills both %1
        // markers.
        const QString values =
            id <= rows.size()
                ? rows.at(id - 1)
                : QStringLiteral("%1, 'D%2', 'Ürün %1', %3, '%4 08:00:00', '08:00:00'")
                      .arg(id)
                      .arg(id, 3, 10, QLatin1Char('0'))
                      .arg(id * 3 % 200 + 0.5)
                      .arg(QDate(2024, 3, 1).addDays(id % 60).toString(Qt::ISODate));
        schema << QStringLiteral("INSERT INTO STOK (ID, KODU, ADI, FIYAT, TARIH, SAAT) VALUES (%1)").arg(values);
    }
    return schema;
}

} // namespace kvtest

namespace {

// The main form that Instance() returns. The constructor sets it, and the destructor clears it
// only while it still points at that form, so a newer main form stays registered when an older one
// is destroyed.
TSampleAnaForm *g_mainForm = nullptr;

// Makes a fixed-size tool button owned by parent; its object name is what lets a test find it, as
// kvControl does.
QToolButton *recordButton(QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(90, 26);
    return button;
}

} // namespace

// ---- the main form ---------------------------------------------------------------------------

TSampleAnaForm::TSampleAnaForm(TKvConnection *connection, QWidget *parent)
    : QMainWindow(parent), m_connection(connection)
{
    g_mainForm = this;
    setObjectName(QStringLiteral("AnaForm"));
    setWindowTitle(QStringLiteral("Stok Örneği"));
    resize(1000, 700);
    // Genel is a child of this form and is told that this form is its main form; the list and card
    // windows reach it through Instance()->Genel.
    Genel = new TKvGenelCmp(this);
    Genel->setObjectName(QStringLiteral("KvGenelCmp1"));
    Genel->SetMainForm(this);
    Genel->FormBoyutTipi = 2; // list windows fill the main form

    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(MdiArea);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("TabBarHolder"));
    bar->setMovable(false);
    auto *tabHolder = new QWidget(bar); // the tab bar shows and hides itself inside it
    auto *tabLayout = new QHBoxLayout(tabHolder);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    TabBar = new TFormTabBar(MdiArea, tabHolder);
    tabLayout->addWidget(TabBar);
    tabLayout->addStretch();
    bar->addWidget(tabHolder);
    addToolBar(Qt::TopToolBarArea, bar);

    // This menu is handed to FormGoster when the list window opens; its two actions act on that
    // list window only.
    PopupFiltre = new QMenu(this);
    PopupFiltre->setObjectName(QStringLiteral("PopupFiltre"));
    KriterKaydet = PopupFiltre->addAction(QStringLiteral("Kriterleri Kaydet"));
    KriterKaydet->setObjectName(QStringLiteral("KriterKaydet"));
    KriterYukle = PopupFiltre->addAction(QStringLiteral("Son Kriterleri Yükle"));
    KriterYukle->setObjectName(QStringLiteral("KriterYukle"));
    // Saving does nothing while no list window is open; the criteria go to KriterDosyasi() with an
    // empty set name.
    connect(KriterKaydet, &QAction::triggered, this, kvGuarded([this] {
                if (StokListeF)
                    Genel->FFormPopupKriteriKaydet(StokListeF, KriterDosyasi(), QString());
            }));
    connect(KriterYukle, &QAction::triggered, this, kvGuarded([this] {
                if (!StokListeF)
                    return;
                // Restores the last section the criteria file lists, so sections A and B restore
                // B; a missing or empty file gives no sections and nothing happens.
                const QStringList sets = kv::IniFile(KriterDosyasi()).sections();
                if (!sets.isEmpty())
                    Genel->FFormPopupKriteriYukle(StokListeF, KriterDosyasi(), sets.last());
            }));

    // Like every other handler connected in this file, both menu actions are wrapped in kvGuarded.
    QMenu *menu = menuBar()->addMenu(QStringLiteral("&Pencereler"));
    connect(menu->addAction(QStringLiteral("Stok Listesi")), &QAction::triggered, this,
            kvGuarded([this] { StokListeGoster(); }));
    connect(menu->addAction(QStringLiteral("Yeni Stok Kartı")), &QAction::triggered, this,
            kvGuarded([this] { StokKartGoster(-1); }));
}

TSampleAnaForm::~TSampleAnaForm()
{
    if (g_mainForm == this)
        g_mainForm = nullptr;
}

TSampleAnaForm *TSampleAnaForm::Instance() { return g_mainForm; }

void TSampleAnaForm::closeEvent(QCloseEvent *e)
{
    if (Genel->ChildFormClose(this))
        e->accept();
    else
        e->ignore();
}

// The file name is appended to IniDizini() as it stands, with no separator added between them.
QString TSampleAnaForm::KriterDosyasi() const { return Genel->IniDizini() + QStringLiteral("StokKriter.ini"); }

// FormGoster either creates the list window into StokListeF or brings back the one already open.
// FormBoyutlandirA is applied only when StokListeF afterwards holds a non-null window that differs
// from its value before the call, so a window that is brought back is not resized here.
void TSampleAnaForm::StokListeGoster()
{
    const QPointer<QWidget> before = StokListeF;
    Genel->FormGoster(&TStokListeF::staticMetaObject, StokListeF, true, false, nullptr, nullptr, TabBar, false,
                      true, PopupFiltre, -1, false, this);
    if (StokListeF && StokListeF != before)
        Genel->FormBoyutlandirA(StokListeF);
}

// The id is passed narrowed to qint16 as the card's state code. The menu's new-card action passes
// -1, and no filter menu is given, unlike the list window.
void TSampleAnaForm::StokKartGoster(int id)
{
    Genel->FormGoster(&TStokKartF::staticMetaObject, StokKartF, true, true, nullptr, nullptr, TabBar, true, true,
                      nullptr, qint16(id), false, this);
}

// ---- the list window --------------------------------------------------------------------------

TStokListeF::TStokListeF(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("f_StokListe"));
    resize(760, 520);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    KvFormHeader1 = new TKVFormHeader(this);
    KvFormHeader1->setObjectName(QStringLiteral("KvFormHeader1"));
    KvFormHeader1->SetTitle(QStringLiteral("Stok Listesi"));
    KvFormHeader1->setFixedHeight(30);
    layout->addWidget(KvFormHeader1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setFixedHeight(170);
    layout->addWidget(PageControl1);

    TabGenel = new QWidget(PageControl1);
    TabGenel->setObjectName(QStringLiteral("TabGenel"));
    PageControl1->addTab(TabGenel, QStringLiteral("Genel"));
    auto *form = new QFormLayout(TabGenel);
    EditKODU = new TKvFiltreEdit(TabGenel);
    EditKODU->setObjectName(QStringLiteral("EditKODU"));
    EditKODU->F_FieldName = QStringLiteral("STOK.KODU");
    EditKODU->F_FilterType = ftLike1;
    form->addRow(QStringLiteral("Kodu"), EditKODU);
    EditADI = new TKvFiltreEdit(TabGenel);
    EditADI->setObjectName(QStringLiteral("EditADI"));
    EditADI->F_FieldName = QStringLiteral("STOK.ADI");
    EditADI->F_FilterType = ftLike2;
    // F_Customized is set on EditADI alone of the filter edits.
    EditADI->F_Customized = true; // the user may choose how the name is compared
    form->addRow(QStringLiteral("Adı"), EditADI);
    auto *prices = new QHBoxLayout;
    CalcFIYAT1 = new TKvFiltreCalcEdit(TabGenel);
    CalcFIYAT1->setObjectName(QStringLiteral("CalcFIYAT1"));
    CalcFIYAT1->F_FieldName = QStringLiteral("STOK.FIYAT");
    // CalcFIYAT1 and CalcFIYAT2 share the field STOK.FIYAT and differ only in filter type, and
    // both start at 0; the TARIH pair below is set up the same way.
    CalcFIYAT1->F_FilterType = dftBuyukEsit;
    CalcFIYAT1->SetValue(0);
    CalcFIYAT2 = new TKvFiltreCalcEdit(TabGenel);
    CalcFIYAT2->setObjectName(QStringLiteral("CalcFIYAT2"));
    CalcFIYAT2->F_FieldName = QStringLiteral("STOK.FIYAT");
    CalcFIYAT2->F_FilterType = dftKucukEsit;
    CalcFIYAT2->SetValue(0);
    prices->addWidget(CalcFIYAT1);
    prices->addWidget(CalcFIYAT2);
    form->addRow(QStringLiteral("Fiyat"), prices);
    auto *dates = new QHBoxLayout;
    DateTARIH1 = new TKvFiltreDateEdit(TabGenel);
    DateTARIH1->setObjectName(QStringLiteral("DateTARIH1"));
    DateTARIH1->F_FieldName = QStringLiteral("STOK.TARIH");
    DateTARIH1->F_FilterType = dftBuyukEsit;
    DateTARIH2 = new TKvFiltreDateEdit(TabGenel);
    DateTARIH2->setObjectName(QStringLiteral("DateTARIH2"));
    DateTARIH2->F_FieldName = QStringLiteral("STOK.TARIH");
    DateTARIH2->F_FilterType = dftKucukEsit;
    dates->addWidget(DateTARIH1);
    dates->addWidget(DateTARIH2);
    form->addRow(QStringLiteral("Tarih"), dates);
    TimeSAAT = new TKvFiltreTimeEdit(TabGenel);
    TimeSAAT->setObjectName(QStringLiteral("TimeSAAT"));
    TimeSAAT->F_FieldName = QStringLiteral("STOK.SAAT");
    TimeSAAT->F_FieldType = dtDateOrTime;
    TimeSAAT->F_FilterType = dftBuyukEsit;
    TimeSAAT->SetTime(1.0);
    form->addRow(QStringLiteral("Saat"), TimeSAAT);

    TabOzel = new QWidget(PageControl1);
    TabOzel->setObjectName(QStringLiteral("TabOzel"));
    PageControl1->addTab(TabOzel, QStringLiteral("Gider"));
    auto *ozel = new QVBoxLayout(TabOzel);
    SCRL_OZEL = new QScrollArea(TabOzel);
    SCRL_OZEL->setObjectName(QStringLiteral("SCRL_OZEL"));
    ozel->addWidget(SCRL_OZEL);

    // The actions are children of this plain QObject rather than of the window, so they are found
    // through the object named ActionKS.
    ActionKS = new QObject(this);
    ActionKS->setObjectName(QStringLiteral("ActionKS"));
    FiltreleA = new QAction(QStringLiteral("Filtrele"), ActionKS);
    FiltreleA->setObjectName(QStringLiteral("FiltreleA"));
    FiltreleA->setShortcut(QKeySequence(Qt::Key_F5));
    connect(FiltreleA, &QAction::triggered, this, kvGuarded([this] { Filtrele(); }));
    TemizleA = new QAction(QStringLiteral("Temizle"), ActionKS);
    TemizleA->setObjectName(QStringLiteral("TemizleA"));
    connect(TemizleA, &QAction::triggered, this, kvGuarded([this] {
                if (genel())
                    genel()->FFormTemizle(this, QString());
            }));
    KAYIT_SAYISI = new QAction(QStringLiteral("Kayıt Sayısı"), ActionKS);
    KAYIT_SAYISI->setObjectName(QStringLiteral("KAYIT_SAYISI"));

    // The query takes the main form's connection only when a main form exists. It is opened on
    // BaseSQL before the grid is bound to it.
    QueryListe = new TKvAdQuery(this);
    QueryListe->setObjectName(QStringLiteral("QueryListe"));
    if (TSampleAnaForm *main = TSampleAnaForm::Instance())
        QueryListe->SetConnection(main->Connection());
    QueryListe->SetSQLText(BaseSQL());
    QueryListe->Open();
    Grid1 = new TKVRXDBGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->SetDataSource(QueryListe);
    Grid1->SetKv_CustomTabOrder(true);
    layout->addWidget(Grid1, 1);

    sStatusBar1 = new QStatusBar(this);
    sStatusBar1->setObjectName(QStringLiteral("sStatusBar1"));
    sStatusBar1->setSizeGripEnabled(false);
    sStatusBar1->setFixedHeight(23);
    layout->addWidget(sStatusBar1);

    // The sort page goes after the others, as the designer of such a window puts it.
    if (TKvGenelCmp *g = genel())
        g->CreateFilterSortPage(PageControl1, -1, nullptr);
}

TStokListeF::~TStokListeF() = default;

// The general component is reached only through the main form, so this returns null without one;
// every caller in this file checks for null before use.
TKvGenelCmp *TStokListeF::genel() const
{
    TSampleAnaForm *main = TSampleAnaForm::Instance();
    return main ? main->Genel : nullptr;
}

// Ends in WHERE 1=1, a condition that is always true, so the statement already carries a WHERE
// clause.
QString TStokListeF::BaseSQL()
{
    return QStringLiteral("SELECT STOK.ID, STOK.KODU, STOK.ADI, STOK.FIYAT, STOK.TARIH, STOK.SAAT FROM STOK WHERE 1=1");
}

// The query text is reset to BaseSQL first, so each call starts from the unfiltered statement.
// Then FFormSQLKodAktar applies the window's filters and FFormSiralamaSQLAktar its sort order, in
// that order, and the query reopens. Without a main form nothing changes.
void TStokListeF::Filtrele()
{
    TKvGenelCmp *g = genel();
    if (!g)
        return;
    QueryListe->SetSQLText(BaseSQL());
    g->FFormSQLKodAktar(QueryListe, this, QString());
    g->FFormSiralamaSQLAktar(this, QueryListe, QString());
    QueryListe->Open();
}

// The three form messages are appended to Messages and consumed by returning true. Only the
// prepared message also loads the window's settings, under kvGuard, passing the table list {STOK}
// and QueryListe. Every other event goes to QWidget::event.
bool TStokListeF::event(QEvent *e)
{
    const int type = int(e->type());
    if (type == KV_MSG_FORM_PREPARED || type == KV_MSG_FORM_REACTIVATED || type == KV_MSG_FORM_SHOWN) {
        Messages << type;
        if (type == KV_MSG_FORM_PREPARED)
            kvGuard([this] {
                if (TKvGenelCmp *g = genel())
                    g->FFormAyarYukle(this, {QStringLiteral("STOK")}, {QString()}, QueryListe, nullptr, QString());
            });
        return true;
    }
    return QWidget::event(e);
}

// Settings are saved under kvGuard; once that step returns, the close is accepted whatever the
// save did.
void TStokListeF::closeEvent(QCloseEvent *e)
{
    kvGuard([this] {
        if (TKvGenelCmp *g = genel())
            g->FFormAyarKaydet(this, QString());
    });
    e->accept();
}

// ---- the card window --------------------------------------------------------------------------

TStokKartF::TStokKartF(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("StokKart"));
    resize(420, 220);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    KvFormHeader1 = new TKVFormHeader(this);
    KvFormHeader1->setObjectName(QStringLiteral("KvFormHeader1"));
    KvFormHeader1->SetTitle(QStringLiteral("Stok Kartı"));
    KvFormHeader1->setFixedHeight(30);
    layout->addWidget(KvFormHeader1);

    auto *buttons = new QHBoxLayout;
    for (const char *name : {"BtnFirst", "BtnPrior", "BtnNext", "BtnLast"})
        buttons->addWidget(recordButton(this, name));
    layout->addLayout(buttons);

    QueryKart = new TKvAdQuery(this);
    QueryKart->setObjectName(QStringLiteral("QueryKart"));
    if (TSampleAnaForm *main = TSampleAnaForm::Instance())
        QueryKart->SetConnection(main->Connection());
    // The card query reads every record, ordered by ID; the prepared message later moves it to the
    // card's record.
    QueryKart->SetSQLText(QStringLiteral("SELECT STOK.ID, STOK.KODU, STOK.ADI, STOK.TARIH FROM STOK ORDER BY STOK.ID"));
    QueryKart->Open();
    auto *fields = new QFormLayout;
    DBDateTARIH = new TsDBDateEdit(this);
    DBDateTARIH->setObjectName(QStringLiteral("DBDateTARIH"));
    DBDateTARIH->SetDataSource(QueryKart);
    DBDateTARIH->SetDataField(QStringLiteral("TARIH"));
    DBDateTARIH->SetReadOnly(true); // the form display makes it editable
    fields->addRow(new QLabel(QStringLiteral("Tarih"), this), DBDateTARIH);
    layout->addLayout(fields);
    layout->addStretch();
    sStatusBar1 = new QStatusBar(this);
    sStatusBar1->setObjectName(QStringLiteral("sStatusBar1"));
    layout->addWidget(sStatusBar1);
}

// Records and consumes the same three messages as the list window. On the prepared message, a card
// whose FormDurumKodu is positive locates the row whose ID equals it, so state code 4 moves to the
// row with ID 4. The default of -1, a new card, leaves the query where Open put it.
bool TStokKartF::event(QEvent *e)
{
    const int type = int(e->type());
    if (type == KV_MSG_FORM_PREPARED || type == KV_MSG_FORM_REACTIVATED || type == KV_MSG_FORM_SHOWN) {
        Messages << type;
        if (type == KV_MSG_FORM_PREPARED && FormDurumKodu > 0)
            kvGuard([this] {
                QueryKart->Locate(QStringLiteral("ID"), FormDurumKodu);
            });
        return true;
    }
    return QWidget::event(e);
}
