// The form display: a small application (a main window with an MDI area and a tab bar, a stock
// list window and a stock card window on a real Firebird table) opened through FormGoster, and
// the companions of form display: accelerators, sizing, the header's double-click, Ctrl+Tab,
// closing the children and finding forms and components.
#include "HubFixture.h"
#include "KVFormHeader.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "K_KvRxDBGridGenelU.h"
#include "KvAdQuery.h"
#include "KvDBEdit.h"
#include "KvDateValue.h"
#include "KvFiltreEdit.h"
#include "KvJvTabMenu.h"
#include "KvLangComboBox.h"
#include "KvSampleApp.h"
#include "TestSupport.h"
#include "KvDBNavigator.h"
#include "sComboBox.h"
#include "sGroupBox.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <stdexcept>

// A window of the focused tests: a header, a status bar and, in a frame, an edit. Its name is
// given before it is made.
class TGosterTestF : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int FormDurumKodu MEMBER FormDurumKodu)
public:
    // FormGoster creates the window through this Q_INVOKABLE constructor with only an owner, so
    // the name and the window buttons are taken from the static Next members set just before the
    // call.
    Q_INVOKABLE explicit TGosterTestF(QWidget *owner = nullptr) : QWidget(owner)
    {
        setObjectName(NextName);
        if (NextButtons)
            setWindowFlags(Qt::Widget | Qt::CustomizeWindowHint | NextButtons);
        header = new TKVFormHeader(this);
        header->setObjectName(QStringLiteral("kvformheader1")); // found without regard to case
        header->SetTitle(QStringLiteral("Deneme"));
        frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("Edit1")); // a frame carrying the searched name
        frame->setProperty("kvFrame", true);
        edit = new QLineEdit(frame);
        // The edit has the same name as its frame; FindComponent must return this edit and never
        // the frame.
        edit->setObjectName(QStringLiteral("Edit1"));
        // A group box holding an edit, used by the parent searches and by FindComponent looking
        // inside containers.
        group = new QGroupBox(this);
        inner = new QLineEdit(group);
        inner->setObjectName(QStringLiteral("Inner"));
        bar = new QStatusBar(this);
        bar->setGeometry(0, 200, 400, 23);
        resize(400, 240);
    }
    // A Stubborn window refuses every close, which makes ChildFormClose give up.
    void closeEvent(QCloseEvent *e) override
    {
        if (Stubborn)
            e->ignore();
        else
            QWidget::closeEvent(e);
    }
    // When an event of type NextCloseOn arrives, the window closes itself. NextFreeOnClose decides
    // through WA_DeleteOnClose whether that close deletes the window or only hides it. The event
    // is still passed on to QWidget.
    bool event(QEvent *e) override
    {
        // A window that closes itself on one of the form display's messages.
        if (int(e->type()) == NextCloseOn) {
            setAttribute(Qt::WA_DeleteOnClose, NextFreeOnClose);
            close();
        }
        return QWidget::event(e);
    }
    static QString NextName;
    static Qt::WindowFlags NextButtons; // none: the default frame
    static int NextCloseOn;             // 0: none
    static bool NextFreeOnClose;
    bool Stubborn = false;
    // Published so it can be read and written through the property system, as the state-code
    // checks do with property("FormDurumKodu").
    int FormDurumKodu = -1;
    TKVFormHeader *header;
    QFrame *frame;
    QLineEdit *edit;
    QGroupBox *group;
    QLineEdit *inner;
    QStatusBar *bar;
};
QString TGosterTestF::NextName = QStringLiteral("Deneme");
Qt::WindowFlags TGosterTestF::NextButtons;
int TGosterTestF::NextCloseOn = 0;
bool TGosterTestF::NextFreeOnClose = false;

// A window with one component of every case the preparation knows.
class TPrepareTestF : public QWidget
{
    Q_OBJECT
public:
    // Each member stands for one case that the preparation in FormGoster handles, and is checked
    // by everyKindOfComponentIsPrepared.
    Q_INVOKABLE explicit TPrepareTestF(QWidget *owner = nullptr) : QWidget(owner)
    {
        setObjectName(QStringLiteral("f_Hazirla"));
        auto *header = new TKVFormHeader(this);
        header->setObjectName(QStringLiteral("KvFormHeader1"));
        actionList = new QObject(this);
        // The Ctrl+F action named FiltreButonuAction is expected to be created under this object.
        actionList->setObjectName(QStringLiteral("ActionKS"));
        count = new QAction(actionList);
        count->setObjectName(QStringLiteral("KAYIT_SAYISI"));
        refresh = new QAction(actionList);
        // The section [f_Hazirla] of the shortcut file matches the window's name, and gives this
        // action Ctrl+F5.
        refresh->setObjectName(QStringLiteral("Yenile"));
        frame = new QFrame(this);
        frame->setProperty("kvFrame", true);
        next = new QToolButton(frame);
        next->setObjectName(QStringLiteral("BtnNext"));
        // At 40 pixels wide, under 85, the button is expected to get icon-only style along with
        // its text and hint.
        next->resize(40, 24);
        dateFilter = new TKvFiltreDateEdit(this);
        timeFilter = new TKvFiltreTimeEdit(this);
        textFilter = new TKvFiltreEdit(frame);
        combo = new TsComboBox(this);
        plainPanel = new QFrame(this);
        boxedPanel = new QFrame(this);
        // Only the frameless panel is expected to receive SkinSection BARTITLE.
        boxedPanel->setFrameShape(QFrame::Box);
        group = new QGroupBox(this);
        // Set on so the preparation can be seen turning it off.
        group->setAutoFillBackground(true);
        grid = new TKVRXDBGrid(this);
        grid->setObjectName(QStringLiteral("GridX"));
        ownMenuGrid = new TKVRXDBGrid(this);
        // A grid that picked NoContextMenu for itself keeps it, while the other grid gets
        // CustomContextMenu.
        ownMenuGrid->setContextMenuPolicy(Qt::NoContextMenu);
        bar = new QStatusBar(this);
    }
    QObject *actionList;
    QAction *count, *refresh;
    QFrame *frame;
    QToolButton *next;
    TKvFiltreDateEdit *dateFilter;
    TKvFiltreTimeEdit *timeFilter;
    TKvFiltreEdit *textFilter;
    TsComboBox *combo;
    QFrame *plainPanel, *boxedPanel;
    QGroupBox *group;
    TKVRXDBGrid *grid, *ownMenuGrid;
    QStatusBar *bar;
};

// A window whose making fails.
class TBrokenF : public QWidget
{
    Q_OBJECT
public:
    // The exception leaves FormGoster to the caller, and the caller's variable stays empty.
    Q_INVOKABLE explicit TBrokenF(QWidget *owner = nullptr) : QWidget(owner)
    {
        throw std::runtime_error("the window cannot be made");
    }
};

// A window whose display fails half way when asked to: in its header handler (with an error or
// the silent abort), or in the preparation of its grid (a handler of the loaded layout raises).
class TFailingF : public QWidget
{
    Q_OBJECT
public:
    // Next is set before each call and read during display, both by the grid handler below and by
    // the test's header handler.
    enum Failure { None, HeaderError, HeaderAbort, GridLayout };
    Q_INVOKABLE explicit TFailingF(QWidget *owner = nullptr) : QWidget(owner)
    {
        setObjectName(QStringLiteral("Yarim"));
        auto *header = new TKVFormHeader(this);
        header->setObjectName(QStringLiteral("KvFormHeader1"));
        header->SetTitle(QStringLiteral("Yarım"));
        auto *grid = new TKVRXDBGrid(this);
        // Raising here makes the failure happen inside the grid's preparation, after the window
        // already exists.
        connect(grid, &TKVRXDBGrid::OnCustomize, this, [] {
            if (Next == GridLayout)
                throw std::runtime_error("the columns cannot be read");
        });
    }
    static Failure Next;
};
TFailingF::Failure TFailingF::Next = TFailingF::None;

namespace {

// Forces the pending deleteLater deletions through at once, so QPointers are cleared before the
// next check. It then processes the remaining events.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Null when the variable is empty or holds a window of another class.
TStokListeF *listOf(TSampleAnaForm *main) { return qobject_cast<TStokListeF *>(main->StokListeF.data()); }

QStringList tabTexts(const QTabWidget *tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

// Reads the display text of one model column across all rows.
QStringList gridColumn(TKVRXDBGrid *grid, int column)
{
    QStringList values;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        values << grid->model()->index(row, column).data().toString();
    return values;
}

// Counts only visible columns, so the result is the position among the shown columns. It is -1 for
// a field that is absent or hidden.
int columnOf(TKVRXDBGrid *grid, const QString &field)
{
    int shown = 0;
    for (const TKvGridColumn &c : grid->CurrentColumns()) {
        if (!c.Visible)
            continue;
        if (c.FieldName == field)
            return shown;
        ++shown;
    }
    return -1;
}

QStringList shownFields(TKVRXDBGrid *grid)
{
    QStringList names;
    for (const TKvGridColumn &c : grid->CurrentColumns())
        if (c.Visible)
            names << c.FieldName;
    return names;
}

double dateOf(int y, int m, int d) { return kvDateToValue(QDate(y, m, d)); }

// A right-click into the grid's cells.
void rightClick(TKVRXDBGrid *grid)
{
    // A point inside the viewport, sent synchronously to the viewport, where the grid handles its
    // context menus.
    const QPoint at(20, 20);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(grid->viewport(), &click);
}

} // namespace

class TestKvFormGoster : public QObject
{
    Q_OBJECT

    kvtest::HubFixture m_rig;
    // Records every message and input prompt that is shown, and answers input prompts from
    // inputAnswers.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TSampleAnaForm> m_main;

    TKvGenelCmp *genel() const { return m_main->Genel; }
    TStokListeF *openList()
    {
        m_main->StokListeGoster();
        return listOf(m_main.get());
    }
    // Hidden subwindows are left out, so a window that only hid itself does not count as open.
    QList<QMdiSubWindow *> children() const
    {
        QList<QMdiSubWindow *> open;
        for (QMdiSubWindow *sub : m_main->MdiArea->subWindowList())
            if (!sub->isHidden())
                open << sub;
        return open;
    }
    // Sets NextName before FormGoster creates the window, so the window is named as the test asks.
    // It returns the caller's variable as FormGoster left it.
    QWidget *showTestForm(QPointer<QWidget> &form, const QString &name, bool several, qint16 state,
                          QMenu *menu = nullptr)
    {
        TGosterTestF::NextName = name;
        genel()->FormGoster(&TGosterTestF::staticMetaObject, form, true, several, nullptr, nullptr, m_main->TabBar,
                            false, true, menu, state, false, m_main.get());
        return form;
    }
    // Closes the subwindow around the form and then flushes deletions, so variables pointing at a
    // freed window read empty.
    void closeSub(QWidget *form)
    {
        qobject_cast<QMdiSubWindow *>(form->parentWidget())->close();
        flushDeletes();
    }

private slots:
    void initTestCase() { QVERIFY2(m_rig.createDatabase(kvtest::sampleSchema()), qPrintable(m_rig.error())); }

    // Removing the Settings folder keeps layouts and criteria saved by an earlier test from coming
    // back. The main window must be active for the focus and keyboard tests.
    void init()
    {
        QDir(m_rig.programDir().filePath(QStringLiteral("Settings"))).removeRecursively();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_main = std::make_unique<TSampleAnaForm>(m_rig.db()->connection());
        m_main->show();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }

    // The main window goes first and its deferred deletions are flushed, all before the dialogs
    // and the database rig it was connected through are released.
    void cleanup()
    {
        m_main.reset();
        flushDeletes();
        m_dialogs.reset();
        m_rig.reset();
    }

    // ---- the sample application --------------------------------------------------------------

    void listWindowOpensPrepared()
    {
        TStokListeF *list = openList();
        QVERIFY(list);
        QCOMPARE(children().size(), 1);
        QCOMPARE(children().first()->widget(), list);
        QCOMPARE(list->windowTitle(), QStringLiteral("Stok Listesi"));
        QCOMPARE(m_main->TabBar->count(), 1);
        QCOMPARE(m_main->TabBar->tabText(0), QStringLiteral("Stok Listesi"));
        // PREPARED has already arrived when the call returns, while SHOWN follows later, hence the
        // waiting comparison.
        QCOMPARE(list->Messages, QList<int>{KV_MSG_FORM_PREPARED});
        QTRY_COMPARE(list->Messages, (QList<int>{KV_MSG_FORM_PREPARED, KV_MSG_FORM_SHOWN}));

        // Every sheet has its own accelerator, the sort page's included.
        QCOMPARE(tabTexts(list->PageControl1),
                 (QStringList{QStringLiteral("&Genel"), QStringLiteral("G&ider"), QStringLiteral("&Sıralama")}));
        // The filter button on the status bar, at its right edge.
        auto *button = list->sStatusBar1->findChild<QToolButton *>(QStringLiteral("Button_FiltreKaydet"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Filtreleme Seçenekleri"));
        QCOMPARE(button->toolTip(), QStringLiteral("Filtreleme Seçenekleri (Ctrl+F)"));
        // The button is 180×17 at y=3 and sits 200 pixels left of the bar's right edge. After the
        // bar grows by 50 it must still sit there.
        QCOMPARE(button->size(), QSize(180, 17));
        QCOMPARE(button->y(), 3);
        QCOMPARE(button->x(), list->sStatusBar1->width() - 200);
        QCOMPARE(button->menu(), m_main->PopupFiltre);
        QVERIFY(!button->font().bold());
        list->sStatusBar1->resize(list->sStatusBar1->width() + 50, list->sStatusBar1->height());
        QCOMPARE(button->x(), list->sStatusBar1->width() - 200);
        // The grid is linked, loaded and has the shared menu; the form got its skin provider.
        QCOMPARE(list->Grid1->GenelCmp(), genel());
        QCOMPARE(list->Grid1->contextMenuPolicy(), Qt::CustomContextMenu);
        QVERIFY(list->Grid1->TitleButtonAllowMove());
        QVERIFY(list->Grid1->horizontalHeader()->sectionsMovable());
        QVERIFY(list->findChild<QObject *>(QStringLiteral("sSkinProvider1")));
        // The date filter's field type comes from the shared FiltreTarihTipi.
        QCOMPARE(list->DateTARIH1->F_FieldType, genel()->FiltreTarihTipi);
        QVERIFY(list->KAYIT_SAYISI->isVisible());
        // Its header's double-click maximizes the child, and the next one restores it.
        QMdiSubWindow *sub = children().first();
        QTest::mouseDClick(list->KvFormHeader1, Qt::LeftButton);
        QVERIFY(sub->isMaximized());
        QTest::mouseDClick(list->KvFormHeader1, Qt::LeftButton);
        QVERIFY(!sub->isMaximized());
    }

    void secondCallOnlyBringsTheWindowBack()
    {
        TStokListeF *list = openList();
        // A card window is opened so that the list is no longer active and has to be brought back.
        m_main->StokKartGoster(7);
        QTRY_VERIFY(m_main->MdiArea->activeSubWindow() && m_main->MdiArea->activeSubWindow()->widget() != list);
        // Both first messages must have arrived before clearing, so that only the reactivation
        // message is left to compare.
        QTRY_COMPARE(list->Messages.size(), 2);
        list->Messages.clear();
        QCOMPARE(openList(), list);
        QCOMPARE(children().size(), 2);
        QTRY_COMPARE(m_main->MdiArea->activeSubWindow()->widget(), list);
        QCOMPARE(list->Messages, QList<int>{KV_MSG_FORM_REACTIVATED});
        // A minimised window comes back in its normal size.
        QMdiSubWindow *sub = children().first();
        sub->showMinimized();
        QCOMPARE(openList(), list);
        QTRY_VERIFY(!sub->isMinimized());
    }

    // StokKartGoster(-1) opens numbered windows titled (1), (2) and (3). Freeing (2) makes 2 the
    // lowest free number again.
    void numberedWindowsTakeTheLowestFreeNumber()
    {
        QStringList titles;
        QList<QPointer<QWidget>> cards;
        for (int i = 0; i < 3; ++i) {
            m_main->StokKartGoster(-1);
            cards << m_main->StokKartF;
            titles << m_main->StokKartF->windowTitle();
        }
        QCOMPARE(titles, (QStringList{"Stok Kartı (1)", "Stok Kartı (2)", "Stok Kartı (3)"}));
        closeSub(cards.at(1));
        QVERIFY(!cards.at(1));
        m_main->StokKartGoster(-1);
        QCOMPARE(m_main->StokKartF->windowTitle(), QStringLiteral("Stok Kartı (2)"));
        // -2 is no state code either: a new window, the next free number.
        genel()->FormGoster(&TStokKartF::staticMetaObject, m_main->StokKartF, true, true, nullptr, nullptr,
                            m_main->TabBar, false, true, nullptr, -2, false, m_main.get());
        // Numbers 1 to 3 are in use again at this point, so the next free one is 4.
        QCOMPARE(m_main->StokKartF->windowTitle(), QStringLiteral("Stok Kartı (4)"));
        QCOMPARE(children().size(), 4);
    }

    // A state code keeps one window per code, and asking again for 7 returns the same window. Such
    // a window's title carries no number.
    void stateCodesKeepOneWindowEach()
    {
        m_main->StokKartGoster(7);
        QPointer<QWidget> seven = m_main->StokKartF;
        QCOMPARE(seven->property("FormDurumKodu").toInt(), 7);
        QCOMPARE(seven->windowTitle(), QStringLiteral("Stok Kartı"));
        m_main->StokKartGoster(8);
        QVERIFY(m_main->StokKartF != seven);
        m_main->StokKartGoster(7);
        QCOMPARE(m_main->StokKartF, seven);
        QCOMPARE(children().size(), 2);
        QCOMPARE(genel()->FindFormClass(&TStokKartF::staticMetaObject, 8)->property("FormDurumKodu").toInt(), 8);
        // With -1 any state is accepted, and the window of state 7 is the one returned. A state
        // with no window, or a class with no window, gives null.
        QCOMPARE(genel()->FindFormClass(&TStokKartF::staticMetaObject, -1), seven.data());
        QVERIFY(!genel()->FindFormClass(&TStokKartF::staticMetaObject, 9));
        QVERIFY(!genel()->FindFormClass(&TStokListeF::staticMetaObject, -1));
    }

    void typedFiltersReachTheGrid()
    {
        TStokListeF *list = openList();
        list->EditKODU->setText(QStringLiteral("S"));
        list->Filtrele();
        // "S" in KODU leaves S001 to S003 of the six sample rows.
        QCOMPARE(gridColumn(list->Grid1, columnOf(list->Grid1, "KODU")), (QStringList{"S001", "S002", "S003"}));
        list->CalcFIYAT2->SetValue(20);
        list->DateTARIH1->SetDate(dateOf(2024, 3, 2));
        list->Filtrele();
        // CalcFIYAT2 acts as the upper price bound and appears in the SQL as STOK.FIYAT<=20.
        QVERIFY2(list->QueryListe->SQLText().contains(QStringLiteral("STOK.FIYAT<=20")),
                 qPrintable(list->QueryListe->SQLText()));
        QCOMPARE(gridColumn(list->Grid1, columnOf(list->Grid1, "KODU")), QStringList{"S003"});
        // The clearing action empties them all again.
        list->TemizleA->trigger();
        list->Filtrele();
        // After clearing, all six rows come back.
        QCOMPARE(list->Grid1->model()->rowCount(), 6);
    }

    void rightClickOpensTheGridMenu()
    {
        TStokListeF *list = openList();
        rightClick(list->Grid1);
        // The shared grid menu form is a global that is created on the right-click.
        QVERIFY(K_KvRxDBGridGenelF);
        QTRY_VERIFY(K_KvRxDBGridGenelF->PopupGrid->isVisible());
        QCOMPARE(K_KvRxDBGridGenelF->PopupComponent(), list->Grid1);
        QCOMPARE(K_KvRxDBGridGenelF->GenelCmp.data(), genel());
        QVERIFY(K_KvRxDBGridGenelF->TabloYerleiminiKaydet1->isVisible());
        K_KvRxDBGridGenelF->PopupGrid->hide();
    }

    void ctrlFDropsTheFilterMenuDown()
    {
        TStokListeF *list = openList();
        // The key goes to the focused widget, so the list must be active and its edit focused
        // before Ctrl+F is sent.
        QTRY_COMPARE(m_main->MdiArea->activeSubWindow(), children().first());
        list->EditKODU->setFocus();
        QTRY_VERIFY(list->EditKODU->hasFocus());
        QTest::keyClick(list->EditKODU, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(m_main->PopupFiltre->isVisible());
        m_main->PopupFiltre->hide();
    }

    // The sort choice, the reverse box, a custom filter, a filter type, a moved column and a tab
    // order are all expected back after the window is freed and opened again.
    void settingsComeBackOnTheNextOpening()
    {
        TStokListeF *list = openList();
        auto *sort1 = list->findChild<TKvLangComboBox *>(QStringLiteral("ComboSIRA1"));
        auto *reverse1 = list->findChild<QCheckBox *>(QStringLiteral("CheckTERS1"));
        QVERIFY(sort1 && reverse1);
        sort1->setCurrentIndex(int(sort1->FieldList().indexOf(QStringLiteral("STOK.ADI"))));
        reverse1->setChecked(true);
        // A custom float filter on STOK.FIYAT, created in the scroll box. After reopening it is
        // found as KvFiltreCalc_STOK_FIYAT_1.
        genel()->FFormOzelFiltreCreate(QStringLiteral("Fiyat"), QStringLiteral("STOK.FIYAT"), ftFloat, list->SCRL_OZEL,
                                       nullptr, QString());
        list->EditADI->F_FilterType = ftEsit;
        // A column dragged by its title, the layout saved through the grid's menu, a tab order.
        QHeaderView *header = list->Grid1->horizontalHeader();
        // Moves KODU onto FIYAT's position, so KODU ends up right after FIYAT.
        header->moveSection(columnOf(list->Grid1, "KODU"), columnOf(list->Grid1, "FIYAT"));
        const QStringList moved = shownFields(list->Grid1);
        QCOMPARE(moved.indexOf("KODU"), moved.indexOf("FIYAT") + 1);
        rightClick(list->Grid1);
        K_KvRxDBGridGenelF->TabloYerleiminiKaydet1->trigger();
        K_KvRxDBGridGenelF->PopupGrid->hide();
        // The leading "1" does not come back as a field: the restored TabOrder is only ADI and
        // KODU.
        list->Grid1->SetTabOrder({QStringLiteral("1"), QStringLiteral("ADI"), QStringLiteral("KODU")});
        list->Grid1->SaveTabOrder();

        closeSub(list);
        QVERIFY(!m_main->StokListeF);
        // Closing and saving must not show any message.
        QVERIFY(m_dialogs->shown.isEmpty());

        // The freed window opens anew through the same variable, as it was left.
        list = openList();
        QVERIFY(list);
        sort1 = list->findChild<TKvLangComboBox *>(QStringLiteral("ComboSIRA1"));
        QCOMPARE(sort1->SelectedField(), QStringLiteral("STOK.ADI"));
        QVERIFY(list->findChild<QCheckBox *>(QStringLiteral("CheckTERS1"))->isChecked());
        QVERIFY(list->findChild<TKvFiltreCalcEdit *>(QStringLiteral("KvFiltreCalc_STOK_FIYAT_1")));
        QCOMPARE(list->EditADI->F_FilterType, ftEsit);
        QCOMPARE(shownFields(list->Grid1), moved);
        QVERIFY(list->Grid1->GetIsCustomTabOrder());
        QCOMPARE(list->Grid1->TabOrder(), (QStringList{"ADI", "KODU"}));
        list->Filtrele();
        QVERIFY2(list->QueryListe->SQLText().contains(QStringLiteral("STOK.ADI DESC")),
                 qPrintable(list->QueryListe->SQLText()));
        // Sorting by ADI in reverse puts Çanta first.
        QCOMPARE(gridColumn(list->Grid1, columnOf(list->Grid1, "ADI")).first(), QStringLiteral("Çanta"));
    }

    void savedCriteriaFillTheEditsAgain()
    {
        TStokListeF *list = openList();
        list->EditKODU->setText(QStringLiteral("A"));
        list->CalcFIYAT1->SetValue(-10);
        list->DateTARIH2->SetDate(dateOf(2024, 3, 5));
        // The name asked for the saved criteria; the prompt's caption is the main window's title.
        m_dialogs->inputAnswers = {QStringLiteral("Ucuzlar")};
        m_main->KriterKaydet->trigger();
        QCOMPARE(m_dialogs->inputAsked.size(), 1);
        QCOMPARE(m_dialogs->inputAsked.first().caption, m_main->windowTitle());
        QCOMPARE(m_dialogs->inputAsked.first().prompt, QStringLiteral("Kayıt Adı"));
        list->TemizleA->trigger();
        QVERIFY(list->EditKODU->text().isEmpty());

        m_main->KriterYukle->trigger();
        QCOMPARE(list->EditKODU->text(), QStringLiteral("A"));
        // A negative value is restored as well.
        QCOMPARE(list->CalcFIYAT1->Value(), -10.0);
        QCOMPARE(list->DateTARIH2->Date(), dateOf(2024, 3, 5));
        QVERIFY(list->NesneOzellestirmeYuklendi);
        list->Filtrele();
        QCOMPARE(gridColumn(list->Grid1, columnOf(list->Grid1, "KODU")), (QStringList{"A001", "A002"}));
    }

    void aLayoutFileThatCannotBeWrittenIsReported()
    {
        // A directory with content at the layout file's path makes the write fail.
        const QString designed = genel()->GridDizini() + QStringLiteral("TStokListeF_Grid1_o.agr");
        QVERIFY(QDir().mkpath(designed + QStringLiteral("/inside")));
        TStokListeF *list = openList();
        QVERIFY(list);
        // Exactly one message, naming the path. The directory is left in place and the window
        // still shows its six rows.
        QCOMPARE(m_dialogs->shown.size(), 1);
        QVERIFY2(m_dialogs->shown.first().text.contains(designed), qPrintable(m_dialogs->shown.first().text));
        QVERIFY(QFileInfo(designed + QStringLiteral("/inside")).isDir());
        QCOMPARE(list->Grid1->model()->rowCount(), 6);
    }

    void aFreedWindowOpensAgain()
    {
        TStokListeF *list = openList();
        // Deleting the subwindow directly also frees the list, and QPointer empties the variable,
        // so the next call must create a fresh window.
        delete list->parentWidget(); // freed without the variable's knowing
        QVERIFY(!m_main->StokListeF);
        TStokListeF *again = openList();
        QVERIFY(again);
        QCOMPARE(children().size(), 1);
        QCOMPARE(children().first()->widget(), again);
    }

    void cardWindowIsPrepared()
    {
        m_main->StokKartGoster(3);
        auto *card = qobject_cast<TStokKartF *>(m_main->StokKartF.data());
        QVERIFY(card);
        auto *first = card->findChild<QToolButton *>(QStringLiteral("BtnFirst"));
        QCOMPARE(first->text(), QStringLiteral("İlk Kayıt"));
        QCOMPARE(first->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(card->findChild<QToolButton *>(QStringLiteral("BtnLast"))->text(), QStringLiteral("Son Kayıt"));
        QVERIFY(!card->DBDateTARIH->ReadOnly());
        // StokKartGoster(3) opens the card on the record with ID 3.
        QCOMPARE(card->QueryKart->FieldByName(QStringLiteral("ID"))->AsInteger(), 3);
        // Not an "f_" window: no filter button.
        QVERIFY(!card->findChild<QToolButton *>(QStringLiteral("Button_FiltreKaydet")));
    }

    // ---- FormGoster's rules -----------------------------------------------------------------

    void filterButtonOnlyOnFWindows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withMenu");
        QTest::addColumn<bool>("button");
        // The button needs a name starting with f_ or F_ and a menu given to FormGoster; either
        // one alone is not enough.
        QTest::newRow("f_") << "f_Stok" << true << true;
        QTest::newRow("F_") << "F_Stok" << true << true;
        QTest::newRow("other") << "Stok" << true << false;
        QTest::newRow("no menu") << "f_Stok" << false << false;
    }
    void filterButtonOnlyOnFWindows()
    {
        QFETCH(QString, name);
        QFETCH(bool, withMenu);
        QFETCH(bool, button);
        QPointer<QWidget> form;
        showTestForm(form, name, false, -1, withMenu ? m_main->PopupFiltre : nullptr);
        QCOMPARE(form->findChild<QToolButton *>(QStringLiteral("Button_FiltreKaydet")) != nullptr, button);
    }

    void aWindowWithoutMaximizeIconRestoresTheMaximizedChild_data()
    {
        QTest::addColumn<bool>("maximizeIcon");
        QTest::newRow("without") << false;
        QTest::newRow("with") << true;
    }
    void aWindowWithoutMaximizeIconRestoresTheMaximizedChild()
    {
        QFETCH(bool, maximizeIcon);
        openList();
        QMdiSubWindow *listSub = children().first();
        listSub->showMaximized();
        // Set before creation because the constructor reads it, and reset afterwards so later
        // windows get the default frame.
        TGosterTestF::NextButtons = Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                    | (maximizeIcon ? Qt::WindowMaximizeButtonHint : Qt::WindowFlags());
        QPointer<QWidget> form;
        showTestForm(form, "Deneme", false, -1);
        TGosterTestF::NextButtons = {};
        // With the icon the maximized state goes over to the new child, as MDI children do;
        // without it the maximized child is restored first and the new one opens normal.
        auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
        QCOMPARE(sub->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), maximizeIcon);
        QCOMPARE(sub->isMaximized(), maximizeIcon);
        QVERIFY(!listSub->isMaximized() || maximizeIcon);
    }

    void canShowFalseStopsEverything()
    {
        QPointer<QWidget> form;
        int asked = 0;
        genel()->FormGoster(
            &TGosterTestF::staticMetaObject, form, true, false,
            [&](const QMetaObject *formClass, qint16 state) {
                ++asked;
                return !(formClass == &TGosterTestF::staticMetaObject && state == 5);
            },
            nullptr, m_main->TabBar, false, true, nullptr, 5, false, m_main.get());
        QCOMPARE(asked, 1);
        QVERIFY(!form);
        QVERIFY(children().isEmpty());
    }

    void aFailingConstructorLeavesTheVariable()
    {
        QPointer<QWidget> form;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 genel()->FormGoster(&TBrokenF::staticMetaObject, form, true, false, nullptr, nullptr,
                                                     nullptr, false, true, nullptr, -1, false, m_main.get()));
        QVERIFY(!form);
        QVERIFY(children().isEmpty());
    }

    // A display that fails after the window was made frees the window and leaves the caller's
    // variable as it was (empty, or the window of an earlier call); the next call opens it.
    void aDisplayThatFailsHalfWayLeavesNothing_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<bool>("several");
        QTest::newRow("header handler raises") << int(TFailingF::HeaderError) << false;
        QTest::newRow("header handler gives up") << int(TFailingF::HeaderAbort) << false;
        QTest::newRow("grid preparation raises") << int(TFailingF::GridLayout) << false;
        QTest::newRow("second numbered window") << int(TFailingF::GridLayout) << true;
    }
    void aDisplayThatFailsHalfWayLeavesNothing()
    {
        QFETCH(int, failure);
        QFETCH(bool, several);
        QPointer<QWidget> form;
        // The header handler either raises, gives up through MesajBilgiExit, or does nothing.
        // MesajBilgiExit with a false condition lets the display go on.
        const auto show = [&] {
            genel()->FormGoster(
                &TFailingF::staticMetaObject, form, true, several, nullptr,
                [this](QObject *) {
                    if (TFailingF::Next == TFailingF::HeaderError)
                        throw std::runtime_error("the title cannot be read");
                    genel()->MesajBilgiExit(TFailingF::Next == TFailingF::HeaderAbort, QStringLiteral("yetki yok"), 1);
                },
                m_main->TabBar, false, true, nullptr, -1, false, m_main.get());
        };
        TFailingF::Next = TFailingF::None;
        // With several, an earlier window is opened first, so the failing call has to leave that
        // window and its tab untouched.
        if (several)
            show();
        const QPointer<QWidget> before = form;
        const qsizetype open = children().size();
        TFailingF::Next = TFailingF::Failure(failure);
        if (failure == TFailingF::HeaderAbort)
            QVERIFY_THROWS_EXCEPTION(EKvSilentAbort, show());
        else
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, show());
        QCOMPARE(form, before);
        // A failed window may be freed with deleteLater, so the counts are taken only after
        // flushing.
        flushDeletes();
        QCOMPARE(m_main->findChildren<TFailingF *>().size(), open);
        QCOMPARE(children().size(), open);
        QCOMPARE(m_main->TabBar->count(), open);

        TFailingF::Next = TFailingF::None;
        // After a failure the next call succeeds and yields a new window with its own subwindow
        // and tab.
        show();
        QVERIFY(form && form != before);
        QCOMPARE(children().size(), open + 1);
        QCOMPARE(children().last()->widget(), form.data());
        QCOMPARE(m_main->TabBar->count(), open + 1);
    }

    void headerIsHandedToTheCaller()
    {
        QPointer<QWidget> form;
        QObject *given = nullptr;
        genel()->FormGoster(&TGosterTestF::staticMetaObject, form, true, false, nullptr,
                            [&](QObject *header) { given = header; }, nullptr, true, false, nullptr, -1, false,
                            m_main.get());
        // The handler receives the window's header, and the window's title is taken from the
        // header's title.
        QCOMPARE(given, static_cast<TGosterTestF *>(form.data())->header);
        QCOMPARE(form->windowTitle(), QStringLiteral("Deneme"));
    }

    void everyKindOfComponentIsPrepared()
    {
        // The templates of the record buttons, the shortcut file and the database's settings.
        TKvImageList images;
        // Twelve 16×16 images for the navigator template, whose image index starts at 2.
        images.SetImages(QList<QPixmap>(12, QPixmap(16, 16)));
        TsDBNavigator nav32;
        nav32.SetImages(&images);
        nav32.SetFirstImageIndex(2);
        nav32.SetHints({"ilk", "önceki", "sonraki"});
        // Shared settings the preparation copies into the controls: database type to the date and
        // time filters, date type to the date filter, collation to the text filter.
        genel()->DBNavigator32 = &nav32;
        genel()->DatabaseType = dbtSQLServer;
        genel()->FiltreTarihTipi = dtDateOrTime;
        genel()->DBCollate = QStringLiteral("PXW_TRK");
        QDir().mkpath(genel()->KisayolDizini());
        QFile shortcuts(genel()->KisayolDizini() + QStringLiteral("ShortCuts.ini"));
        QVERIFY(shortcuts.open(QIODevice::WriteOnly));
        // One section per window name, giving an action's name and its key.
        shortcuts.write("[f_Hazirla]\r\nYenile=Ctrl+F5\r\n");
        shortcuts.close();

        QPointer<QWidget> form;
        genel()->FormGoster(&TPrepareTestF::staticMetaObject, form, true, false, nullptr, nullptr, nullptr, true,
                            false, m_main->PopupFiltre, -1, false, m_main.get());
        auto *f = qobject_cast<TPrepareTestF *>(form.data());
        QVERIFY(f);
        QVERIFY(!f->count->isVisible() && !f->count->isEnabled());
        QCOMPARE(f->refresh->shortcut(), QKeySequence(QStringLiteral("Ctrl+F5")));
        QVERIFY(f->actions().contains(f->refresh)); // its shortcut works in the window
        QCOMPARE(f->next->text(), QStringLiteral("Sonraki"));
        QCOMPARE(f->next->toolTip(), QStringLiteral("sonraki"));
        QCOMPARE(f->next->toolButtonStyle(), Qt::ToolButtonIconOnly); // narrower than 85
        QVERIFY(!f->next->icon().isNull());
        QCOMPARE(f->dateFilter->F_DatabaseType, dbtSQLServer);
        QCOMPARE(f->dateFilter->F_FieldType, dtDateOrTime);
        QCOMPARE(f->timeFilter->F_DatabaseType, dbtSQLServer);
        QCOMPARE(f->textFilter->F_Collate, QStringLiteral("PXW_TRK"));
        QVERIFY(f->combo->OnDropDown);
        QCOMPARE(f->plainPanel->property("SkinSection").toString(), QStringLiteral("BARTITLE"));
        QVERIFY(!f->boxedPanel->property("SkinSection").isValid());
        QVERIFY(!f->group->autoFillBackground());
        QVERIFY(!f->grid->KeyVK_END());
        QCOMPARE(f->grid->GenelCmp(), genel());
        QCOMPARE(f->grid->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(f->ownMenuGrid->contextMenuPolicy(), Qt::NoContextMenu); // its own choice stays
        // The Ctrl+F action joined the window's shortcut list.
        auto *ctrlF = f->actionList->findChild<QAction *>(QStringLiteral("FiltreButonuAction"));
        QVERIFY(ctrlF);
        QCOMPARE(ctrlF->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
        // nav32 is a local object, so the shared pointer must not outlive this test.
        genel()->DBNavigator32 = nullptr;
    }

    // ---- the companions -------------------------------------------------------------------------

    void pickTabAccelerator_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Genel, Gider") << QStringList{"Genel", "Gider"} << QStringList{"&Genel", "G&ider"};
        QTest::newRow("case does not matter") << QStringList{"Genel", "genel"} << QStringList{"&Genel", "g&enel"};
        QTest::newRow("Ara") << QStringList{"Ara"} << QStringList{"A&ra"};
        QTest::newRow("İade") << QStringList{"İade"} << QStringList{"İa&de"};
        QTest::newRow("own accelerator kept")
            << QStringList{"&Bilgi", "Bilgi"} << QStringList{"&Bilgi", "B&ilgi"};
        // The doubled ampersand is a literal "&" and is never taken as the accelerator, and no
        // second "&" is added.
        QTest::newRow("never a second &") << QStringList{"Alış && Satış"} << QStringList{"A&lış && Satış"};
        // When every character is taken, the second caption stays unchanged.
        QTest::newRow("no free character") << QStringList{"Ab", "Ab"} << QStringList{"A&b", "Ab"};
        // A one-character caption gets its ampersand even when the character is already taken.
        QTest::newRow("one character is not kept") << QStringList{"x", "x"} << QStringList{"&x", "&x"};
    }
    void pickTabAccelerator()
    {
        QFETCH(QStringList, captions);
        QFETCH(QStringList, expected);
        QStringList used;
        QStringList got;
        // used is shared across the calls, so each caption sees the characters taken by the
        // earlier ones.
        for (const QString &caption : captions)
            got << TKvGenelCmp::PickTabAccelerator(caption, used);
        QCOMPARE(got, expected);
    }

    void findComponentSearchesFramesByExactName()
    {
        QPointer<QWidget> form;
        auto *f = static_cast<TGosterTestF *>(showTestForm(form, "Deneme", false, -1));
        // The search matches the exact, case-sensitive name. It skips the frame that bears the
        // same name, reaches inside the group box, and gives null for an empty name.
        QCOMPARE(genel()->FindComponent(f, QStringLiteral("Edit1")), f->edit); // never the frame
        QVERIFY(!genel()->FindComponent(f, QStringLiteral("edit1")));
        QCOMPARE(genel()->FindComponent(f, QStringLiteral("Inner")), f->inner);
        QVERIFY(!genel()->FindComponent(f, QString()));
    }

    void componentParents()
    {
        QPointer<QWidget> form;
        auto *f = static_cast<TGosterTestF *>(showTestForm(form, "Deneme", false, -1));
        QCOMPARE(genel()->ComponentParentBulClass(f->inner, &QGroupBox::staticMetaObject), f->group);
        QCOMPARE(genel()->ComponentParentBulClass(f->inner, &TGosterTestF::staticMetaObject), f);
        // The upward search stops at the form: nothing beyond it is found, and starting from the
        // form itself finds nothing.
        QVERIFY(!genel()->ComponentParentBulClass(f->inner, &QMdiArea::staticMetaObject)); // not past the form
        QVERIFY(!genel()->ComponentParentBulClass(f, &QMdiSubWindow::staticMetaObject)); // a form itself
        QVERIFY(genel()->ComponentParentBulComp(f->inner, f->group));
        QVERIFY(genel()->ComponentParentBulComp(f->inner, f));
        QVERIFY(!genel()->ComponentParentBulComp(f->inner, m_main->MdiArea));
        // True only for real ancestors, so a child is never a parent of its own parent.
        QVERIFY(!genel()->ComponentParentBulComp(f->group, f->inner));
    }

    void formBoyutlandir()
    {
        QPointer<QWidget> form;
        showTestForm(form, "Deneme", false, -1);
        QWidget *sub = form->parentWidget();
        sub->setGeometry(40, 30, 300, 200);
        // Type 0 moves the subwindow to the origin and keeps its size.
        genel()->FormBoyutlandir(form, 0, false);
        QCOMPARE(sub->geometry(), QRect(0, 0, 300, 200));
        const QSize client = m_main->MdiArea->viewport()->size();
        // Type 1 fills the MDI client less 5 in width and 28 in height, and removes the maximize
        // and close buttons.
        genel()->FormBoyutlandir(form, 1, false);
        QCOMPARE(sub->pos(), QPoint(0, 0));
        QCOMPARE(sub->size(), QSize(client.width() - 5, client.height() - 28));
        QVERIFY(!sub->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!sub->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        genel()->FormBoyutTipi = 2;
        genel()->FormMaksimize = true;
        // FormBoyutlandirA uses the shared FormBoyutTipi and FormMaksimize. Type 2 with maximize
        // set restores the maximize button and maximizes the window.
        genel()->FormBoyutlandirA(form);
        QVERIFY(sub->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(sub->isMaximized());
        sub->showNormal();
        sub->resize(300, 200);
        // Type 3 fixes the current size as the minimum and drops the maximize button.
        genel()->FormBoyutlandir(form, 3, false);
        QCOMPARE(sub->minimumSize(), QSize(300, 200));
        QVERIFY(!sub->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // Without its maximize icon the header's double-click leaves it as it is.
        QTest::mouseDClick(static_cast<TGosterTestF *>(form.data())->header, Qt::LeftButton);
        QVERIFY(!sub->isMaximized());
    }

    void ctrlTabTurnsThePagesOfTheActiveChild()
    {
        TStokListeF *list = openList();
        QTRY_COMPARE(m_main->MdiArea->activeSubWindow(), children().first());
        list->EditKODU->setFocus();
        QTRY_VERIFY(list->EditKODU->hasFocus());
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
        // handled starts false so the call is seen to set it.
        bool handled = false;
        genel()->FormShortCut(&key, handled);
        QVERIFY(handled);
        QCOMPARE(list->PageControl1->currentIndex(), 1);
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        genel()->FormShortCut(&back, handled);
        genel()->FormShortCut(&back, handled);
        // Two steps back from page 1 go to 0 and then round to the last page.
        QCOMPARE(list->PageControl1->currentIndex(), list->PageControl1->count() - 1); // round the end
        QKeyEvent plain(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        handled = false;
        genel()->FormShortCut(&plain, handled);
        QVERIFY(!handled);
    }

    void aWindowThatClosesItselfLeavesNoFrame_data()
    {
        QTest::addColumn<int>("message");
        QTest::addColumn<bool>("freed");
        QTest::newRow("on 5120, freed") << int(KV_MSG_FORM_PREPARED) << true;
        QTest::newRow("on 5120, hidden") << int(KV_MSG_FORM_PREPARED) << false;
        QTest::newRow("on 5142, freed") << int(KV_MSG_FORM_SHOWN) << true;
        QTest::newRow("on 5142, hidden") << int(KV_MSG_FORM_SHOWN) << false;
    }
    void aWindowThatClosesItselfLeavesNoFrame()
    {
        QFETCH(int, message);
        QFETCH(bool, freed);
        openList();
        QCOMPARE(children().size(), 1);
        TGosterTestF::NextCloseOn = message;
        TGosterTestF::NextFreeOnClose = freed;
        // Resets NextCloseOn even when a check fails early, so later tests get a window that does
        // not close itself.
        const auto reset = qScopeGuard([] { TGosterTestF::NextCloseOn = 0; });
        QPointer<QWidget> form;
        showTestForm(form, "Kapanan", false, -1);
        // On PREPARED the window closes within the call. On SHOWN it closes later, so the test
        // waits until it is freed or hidden.
        QTRY_VERIFY(message == KV_MSG_FORM_PREPARED || !form || form->isHidden());
        flushDeletes();
        // Only the list window is left, with its own tab.
        QCOMPARE(children().size(), 1);
        QCOMPARE(children().first()->widget(), m_main->StokListeF.data());
        // A freed window also leaves no subwindow and no tab behind. A window that is only hidden
        // keeps them but is not counted by children().
        if (freed) {
            QVERIFY(!form);
            QCOMPARE(m_main->MdiArea->subWindowList().size(), 1);
            QCOMPARE(m_main->TabBar->count(), 1);
        }
        // The next call opens the window anew and shows it.
        TGosterTestF::NextCloseOn = 0;
        // The variable is emptied so that the next call creates a new window.
        form.clear();
        showTestForm(form, "Kapanan", false, -1);
        QCOMPARE(children().size(), 2);
    }

    void childFormCloseClosesEveryChild()
    {
        openList();
        m_main->StokKartGoster(1);
        m_main->StokKartGoster(2);
        QCOMPARE(children().size(), 3);
        // Closing through the main window closes all three children and returns true. Tabs and
        // variables are cleared once deletions are flushed.
        QVERIFY(genel()->ChildFormClose(m_main.get()));
        QVERIFY(children().isEmpty());
        flushDeletes();
        QCOMPARE(m_main->TabBar->count(), 0);
        QVERIFY(!m_main->StokListeF && !m_main->StokKartF);
    }

    void childFormCloseGivesUpOnAStubbornChild()
    {
        QPointer<QWidget> form;
        showTestForm(form, "Deneme", false, -1);
        static_cast<TGosterTestF *>(form.data())->Stubborn = true;
        QElapsedTimer clock;
        clock.start();
        // Here the MDI area is passed. The call keeps trying for about three seconds before giving
        // up, returns false, and leaves the window open.
        QVERIFY(!genel()->ChildFormClose(m_main->MdiArea));
        QVERIFY(clock.elapsed() >= 2900);
        QVERIFY(form);
        QCOMPARE(children().size(), 1);
        // Stubborn is turned off again so cleanup can close the window.
        static_cast<TGosterTestF *>(form.data())->Stubborn = false;
    }
};

QTEST_MAIN(TestKvFormGoster)
#include "tst_KvGenelForm.moc"
