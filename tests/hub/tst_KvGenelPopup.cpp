// A hidden panel lent to a modal dialog or to a drop-down popup of the general component: the
// panel dialog and popup themselves, and the panels a grid opens through them on a real
// Firebird table (the BLOB memo panel and the date panel).
#include "HubFixture.h"
#include "KVAlphaControl.h"
#include "KVFormHeader.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "K_KvRxDBGridGenelU.h"
#include "K_PanelPopupFormU.h"
#include "KvAdQuery.h"
#include "KvDBEdit.h"
#include "KvDBMemo.h"
#include "KvTextLines.h"
#include "KvWidgetTestSupport.h"
#include "TestSupport.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestKvGenelPopup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void panelDialog_data();
    void panelDialog();
    void panelPopup();
    void panelShownInASecondPopupStaysOnItsForm();
    void f2OnTimeStampOpensTheDatePanel();
    void datePanelRefusesTextThatIsNoDate();
    void memoPanelRemembersItsSize();
    void memoPanelWritesTheText();
    void memoPanelOfAReadOnlyColumn();
    void typingInTheCellEditorOpensTheDatePanel();

private:
    void openGrid(const QString &sql = QStringLiteral("SELECT ID, AD, NOTLAR, ZAMAN FROM T ORDER BY ID"));

    kvtest::HubFixture m_rig;
    kvtest::FirebirdDb *m_db = nullptr;
    KvTestWindow *m_window = nullptr;
    TKvGenelCmp *m_genel = nullptr;
    TKvAdQuery *m_query = nullptr;
    TKVRXDBGrid *m_grid = nullptr;
    // The general component of the panel tests, without a window.
    TKvGenelCmp g;
};

void TestKvGenelPopup::initTestCase()
{
    QStringList schema{QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20), "
                                      "NOTLAR BLOB SUB_TYPE TEXT, ZAMAN TIMESTAMP, KOD VARCHAR(10))")};
    const int ids[] = {2, 5, 7, 9, 12};
    for (int id : ids)
        schema << QStringLiteral("INSERT INTO T VALUES (%1, 'Ad %1', 'Not %1', '2020-01-05 09:05:00', 'K''%1')").arg(id);
    QVERIFY2(m_rig.createDatabase(schema), qPrintable(m_rig.error()));
    m_db = m_rig.db();
}

void TestKvGenelPopup::init()
{
    m_rig.createWindow();
    m_window = m_rig.window();
    m_window->resize(600, 300);
    m_window->setObjectName(QStringLiteral("ListeF"));
    m_genel = m_rig.genel();
    m_query = m_rig.query();
    m_query->setObjectName(QStringLiteral("Query1"));
    m_grid = m_rig.grid();
    m_grid->setObjectName(QStringLiteral("Grid1"));
}

void TestKvGenelPopup::cleanup() { m_rig.reset(); }

void TestKvGenelPopup::openGrid(const QString &sql)
{
    QVERIFY(m_rig.openGrid(sql));
    QVERIFY(kvFocus(m_grid));
}

void TestKvGenelPopup::panelDialog_data()
{
    QTest::addColumn<bool>("keepSize");
    QTest::addColumn<bool>("showHeader");
    QTest::newRow("left size, header") << false << true;
    QTest::newRow("kept size, no header") << true << false;
}

void TestKvGenelPopup::panelDialog()
{
    QFETCH(bool, keepSize);
    QFETCH(bool, showHeader);
    ScriptedDialogs dialogs;
    QWidget form;
    auto *panel = new QWidget(&form);
    panel->setGeometry(10, 10, 200, 100);
    panel->hide();
    int headerHeight = -1;
    dialogs.anyModal = [&](QDialog *d) {
        auto *header = KvFindFormHeader(d);
        headerHeight = header && !header->isHidden() ? header->height() : 0;
        if (panel->parentWidget() != d)
            return -1;
        d->resize(d->width() + 50, d->height() + 40);
        return 1;
    };
    QCOMPARE(g.PanelFormGoster(panel, "Başlık", keepSize, showHeader), 1);
    QCOMPARE(headerHeight > 0, showHeader);
    QCOMPARE(panel->parentWidget(), &form);
    QVERIFY(panel->isHidden());
    QCOMPARE(panel->size(), keepSize ? QSize(200, 100) : QSize(250, 140));
    QCOMPARE(panel->property("Align").toString(), QString("alNone"));
    dialogs.anyModal = [](QDialog *d) {
        d->reject(); // Esc
        return d->result();
    };
    QCOMPARE(g.PanelFormGoster(panel, "Başlık", true, showHeader), 2);
    QCOMPARE(panel->parentWidget(), &form);

    // The window the panel lives on goes while the panel is lent: the panel goes with it.
    auto *home = new QWidget;
    QPointer<QWidget> lent = new QWidget(home);
    dialogs.anyModal = [&](QDialog *d) {
        delete home;
        return d->result();
    };
    g.PanelFormGoster(lent, "Başlık", true, showHeader);
    QVERIFY(!lent);
}

void TestKvGenelPopup::panelPopup()
{
    QWidget form;
    form.resize(400, 300);
    auto *anchor = new QLineEdit(&form);
    anchor->setGeometry(10, 10, 100, 20);
    auto *panel = new QWidget(&form);
    panel->resize(180, 90);
    panel->hide();
    form.show();
    g.PanelPopupGoster(panel, anchor, "Seçim", true, false);
    QPointer<TK_PanelPopupFormF> popup = K_PanelPopupFormF.data();
    QVERIFY(popup);
    QCOMPARE(panel->parentWidget(), popup.data());
    QCOMPARE(panel->y(), KvFindFormHeader(popup.data())->height() + 1);
    QCOMPARE(KvFindFormHeader(popup.data())->GetTitle(), QString("Seçim"));
    QCOMPARE(popup->width(), 180);
    popup->Kapat->trigger(); // Esc
    QCOMPARE(panel->parentWidget(), &form);
    QVERIFY(panel->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!popup); // freed once the panel is back

    // A popup still open when the general component goes gives the panel back too.
    auto *genel = new TKvGenelCmp;
    genel->PanelPopupGoster(panel, anchor, "X", false, false);
    QCOMPARE(panel->y(), 1);
    popup = K_PanelPopupFormF.data();
    delete genel;
    QVERIFY(!popup);
    QCOMPARE(panel->parentWidget(), &form);
}

void TestKvGenelPopup::panelShownInASecondPopupStaysOnItsForm()
{
    ScriptedDialogs dialogs;
    dialogs.anyModal = [](QDialog *) { return 1; };
    QWidget form;
    form.resize(400, 300);
    auto *anchor = new QLineEdit(&form);
    anchor->setGeometry(10, 10, 100, 20);
    QPointer<QWidget> panel = new QWidget(&form);
    panel->resize(180, 90);
    panel->hide();
    form.show();

    // The panel goes from the first popup into a second one while the first is open; the
    // first one closes (it lost the activation) without taking the panel back.
    g.PanelPopupGoster(panel, anchor, "Bir", true, true);
    QPointer<TK_PanelPopupFormF> first = K_PanelPopupFormF.data();
    g.PanelPopupGoster(panel, anchor, "İki", true, true);
    QPointer<TK_PanelPopupFormF> second = K_PanelPopupFormF.data();
    QVERIFY(first != second);
    QCOMPARE(panel->parentWidget(), second.data());
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(panel);
    QCOMPARE(panel->parentWidget(), second.data());
    QVERIFY(panel->isVisible());

    // Closing the second gives it back to its form, where it stays.
    second->Kapat->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!second);
    QVERIFY(panel);
    QCOMPARE(panel->parentWidget(), &form);

    // A third showing works, and so does the panel dialog on a panel a popup holds.
    g.PanelPopupGoster(panel, anchor, "Üç", true, false);
    QPointer<TK_PanelPopupFormF> third = K_PanelPopupFormF.data();
    QCOMPARE(panel->parentWidget(), third.data());
    QCOMPARE(g.PanelFormGoster(panel, "Dört", true, true), 1);
    QCOMPARE(panel->parentWidget(), &form);
    if (third)
        third->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(panel);
    QCOMPARE(panel->parentWidget(), &form);
}

void TestKvGenelPopup::f2OnTimeStampOpensTheDatePanel()
{
    ScriptedDialogs dialogs;
    QString title;
    QString group;
    QString dateField;
    dialogs.anyModal = [&](QDialog *d) {
        title = d->findChild<TKVFormHeader *>(QStringLiteral("KvFormHeader1"))->GetTitle();
        group = d->findChild<QGroupBox *>(QStringLiteral("GroupDATE"))->title();
        dateField = d->findChild<TsDBDateEdit *>(QStringLiteral("sDBDateEdit1"))->DataField();
        return 1;
    };
    m_grid->SetTStampControlsList({QStringLiteral("zaman")}); // names as the string lists find them
    m_grid->SetColumns({{QStringLiteral("ID"), QString(), QColor(), true},
                        {QStringLiteral("ZAMAN"), QStringLiteral("Zaman"), QColor(), true}});
    openGrid();
    m_grid->SetSelectedIndex(0);
    QTest::keyClick(m_grid, Qt::Key_F2);
    QCOMPARE(dialogs.modalShown.size(), 0); // not a time-stamp field
    m_grid->SetSelectedIndex(1);
    QTest::keyClick(m_grid, Qt::Key_F2);
    QCOMPARE(dialogs.modalShown.size(), 1);
    QCOMPARE(title, QStringLiteral("Tarihi Girişi"));
    QCOMPARE(group, QStringLiteral("Zaman"));
    QCOMPARE(dateField, QStringLiteral("ZAMAN"));
    m_grid->SetReadOnly(true);
    QTest::keyClick(m_grid, Qt::Key_F2);
    QCOMPARE(dialogs.modalShown.size(), 1); // nothing on a read-only grid
}

// "Tamam" on the date panel with text that is no date: the message, the panel stays open and
// the field keeps its date and time; a date typed then is written with the time kept.
void TestKvGenelPopup::datePanelRefusesTextThatIsNoDate()
{
    ScriptedDialogs dialogs;
    QList<int> results;
    QStringList messages;
    dialogs.anyModal = [&](QDialog *d) {
        auto *date = d->findChild<TsDBDateEdit *>(QStringLiteral("sDBDateEdit1"));
        auto *ok = d->findChild<QPushButton *>(QStringLiteral("sButton1"));
        date->SetShortDateFormat(QStringLiteral("dd.MM.yyyy"));
        date->setCursorPosition(0);
        QTest::keyClicks(date, QStringLiteral("31022026"));
        ok->click();
        results << d->result();
        messages = dialogs.texts();
        date->selectAll();
        QTest::keyClicks(date, QStringLiteral("07022021"));
        ok->click();
        results << d->result();
        return d->result();
    };
    m_grid->SetTStampControlsList({QStringLiteral("ZAMAN")});
    m_grid->SetColumns({{QStringLiteral("ID"), QString(), QColor(), true},
                        {QStringLiteral("ZAMAN"), QStringLiteral("Zaman"), QColor(), true}});
    openGrid();
    m_grid->SetSelectedIndex(1);
    QCOMPARE(m_query->State(), dsBrowse);
    QTest::keyClick(m_grid, Qt::Key_F2);
    QCOMPARE(dialogs.modalShown.size(), 1);
    QCOMPARE(messages, QStringList{QStringLiteral("Invalid date")});
    QCOMPARE(results, (QList<int>{QDialog::Rejected, QDialog::Accepted}));
    QCOMPARE(m_query->FieldByName(QStringLiteral("ZAMAN"))->AsDateTime(), QDateTime(QDate(2021, 2, 7), QTime(9, 5)));
    m_query->Cancel();
}

void TestKvGenelPopup::memoPanelRemembersItsSize()
{
    ScriptedDialogs dialogs;
    QList<bool> readOnly;
    QList<QSize> sizes;
    dialogs.anyModal = [&](QDialog *d) {
        auto *memo = d->findChild<TKvDBMemo *>(QStringLiteral("MemoBLOB"));
        readOnly << memo->isReadOnly();
        sizes << memo->parentWidget()->size();
        d->resize(505, 340 + 30 + 10); // the user's size
        return 2;
    };
    m_grid->SetReadOnly(true);
    openGrid();
    m_grid->setCurrentIndex(m_grid->model()->index(1, 2));
    QTest::mouseDClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->visualRect(m_grid->currentIndex()).center());
    QCOMPARE(dialogs.modalShown.size(), 1);
    const QString sizeFile = m_genel->IniDizini() + "ListeF_Grid1_NOTLAR.ini";
    QCOMPARE(m_grid->BlobSizeFileName(QStringLiteral("NOTLAR")), sizeFile);
    QStringList lines = KvFileLines(sizeFile);
    QCOMPARE(KvValueOfName(lines, "PANELBLOB_W"), QStringLiteral("500"));
    QCOMPARE(KvValueOfName(lines, "PANELBLOB_H"), QStringLiteral("340"));
    // Next time the panel opens at that size, also after the shared form went.
    delete K_KvRxDBGridGenelF.data();
    m_grid->ShowBlobPanel();
    QCOMPARE(sizes.last(), QSize(500, 340));
    QCOMPARE(readOnly, QList<bool>({true, true}));
    // A size file without numbers keeps the current size.
    QVERIFY(writeFile(sizeFile, "PANELBLOB_W=abc\r\n"));
    delete K_KvRxDBGridGenelF.data();
    m_grid->ShowBlobPanel();
    QCOMPARE(sizes.last(), QSize(400, 250));
    // Nor does one with sizes no panel has.
    QVERIFY(writeFile(sizeFile, "PANELBLOB_W=2147483647\r\nPANELBLOB_H=-5\r\n"));
    delete K_KvRxDBGridGenelF.data();
    m_grid->ShowBlobPanel();
    QCOMPARE(sizes.last(), QSize(400, 250));
}

void TestKvGenelPopup::memoPanelWritesTheText()
{
    ScriptedDialogs dialogs;
    dialogs.anyModal = [&](QDialog *d) {
        auto *memo = d->findChild<TKvDBMemo *>(QStringLiteral("MemoBLOB"));
        if (memo->toPlainText() != QStringLiteral("Not 7"))
            return 0;
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("!"));
        return 1;
    };
    openGrid();
    m_grid->setCurrentIndex(m_grid->model()->index(2, 2));
    m_grid->ShowBlobPanel();
    QCOMPARE(dialogs.modalShown.size(), 1);
    QCOMPARE(m_query->State(), dsEdit);
    QCOMPARE(m_query->FieldByName(QStringLiteral("NOTLAR"))->AsString(), QStringLiteral("!Not 7"));
    m_grid->setCurrentIndex(m_grid->model()->index(0, 2));
    QCOMPARE(kvtest::countRows(m_db->connection(), QStringLiteral("T"), QStringLiteral("WHERE ID=7 AND NOTLAR='!Not 7'")), 1);
}

void TestKvGenelPopup::memoPanelOfAReadOnlyColumn()
{
    ScriptedDialogs dialogs;
    bool readOnly = false;
    int result = -1;
    dialogs.anyModal = [&](QDialog *d) {
        readOnly = d->findChild<TKvDBMemo *>(QStringLiteral("MemoBLOB"))->isReadOnly();
        d->findChild<TsBitBtnKV *>(QStringLiteral("BtnOK"))->click(); // "Tamam" closes the window with OK
        result = d->result();
        return result;
    };
    QList<TKvGridColumn> columns{{QStringLiteral("ID"), QString(), QColor(), true},
                                 {QStringLiteral("NOTLAR"), QString(), QColor(), true}};
    columns[1].ReadOnly = true;
    m_grid->SetColumns(columns);
    openGrid();
    m_grid->setCurrentIndex(m_grid->model()->index(1, 1));
    m_grid->ShowBlobPanel();
    QCOMPARE(dialogs.modalShown.size(), 1);
    QVERIFY(readOnly);
    QCOMPARE(result, int(QDialog::Accepted));
}

void TestKvGenelPopup::typingInTheCellEditorOpensTheDatePanel()
{
    ScriptedDialogs dialogs;
    dialogs.anyModal = [](QDialog *) { return 1; };
    m_grid->SetTStampControlsList({QStringLiteral("ZAMAN")});
    openGrid();
    m_grid->SetSelectedIndex(3);
    // The first character opens the cell's own editor, which hands its characters to the grid.
    QTest::keyClick(m_grid, Qt::Key_1);
    QCOMPARE(dialogs.modalShown.size(), 1);
    QWidget *cellEditor = m_grid->viewport()->findChild<QLineEdit *>();
    QVERIFY(cellEditor);
    QTest::keyClick(cellEditor, Qt::Key_2);
    QCOMPARE(dialogs.modalShown.size(), 2);
    QTest::keyClick(cellEditor, Qt::Key_Return); // Enter goes to the cell editor
    QCOMPARE(dialogs.modalShown.size(), 2);
}

QTEST_MAIN(TestKvGenelPopup)
#include "tst_KvGenelPopup.moc"
