// The grid's find dialog over a Firebird table: text columns only, upper-case comparison,
// where forward and backward searches start, stopping, and the not-found message.
#include "GridFixture.h"
#include "KVAlphaControl.h"
#include "KVDG_FindDialogU.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "KvAdQuery.h"
#include "KvBalloonHint.h"
#include "KvDataSet.h"
#include "KvFormControls.h"
#include "KvWidgetTestSupport.h"
#include "TestServices.h"
#include "TestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

class TestFindDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showPreparesANewSearch();
    void blankTextCannotBeSearched_data();
    void blankTextCannotBeSearched();
    void search_data();
    void search();
    void nextSearchesContinueRightOfTheMatch();
    void notFoundReportsAndKeepsTheRecord();
    void enterSearchesForwards();
    void stopReturnsToTheStartingRecord();
    void dataSetGoneDuringASearchEndsIt_data();
    void dataSetGoneDuringASearchEndsIt();
    void aFailedSaveEndsTheSearch_data();
    void aFailedSaveEndsTheSearch();
    void closingTheGridClosesItsDialog();
    void noActiveDataSetShowsNothing();

private:
    void goTo(int row, int column);
    // Sets the search text (a new search) and searches in the direction given.
    void find(const QString &word, bool forwards);
    // The dialog is one shared instance held in the global pointer, not owned by the test or the
    // grid.
    TKVDG_FindDialogF *dialog() const { return KVDG_FindDialogF; }

    // Gives each test a fresh window, grid and query over the database built once in initTestCase.
    kvtest::GridFixture m_rig;
    KvTestWindow *m_window = nullptr;
    kvtest::TestServices *m_genel = nullptr;
    TKvBalloonHint *m_hint = nullptr;
    TKvAdQuery *m_query = nullptr;
    TKVRXDBGrid *m_grid = nullptr;
    // Recreated in init and dropped in cleanup, so the message texts a test sees are only its own.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void TestFindDialog::initTestCase()
{
    // Each row holds "elma" in a different text column: AD in record 1, KOD "ELMALI" in record 2
    // and KOD "Elma 2020" in record 3. Record 1 also has "kiraz" only in its memo, so the memo and
    // the numeric and date columns can be told apart by where a search lands.
    const QStringList schema{
        QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20), "
                       "NOTLAR BLOB SUB_TYPE TEXT, TARIH DATE, KOD VARCHAR(20))"),
        QStringLiteral("INSERT INTO T VALUES (10, 'Elma', 'kiraz notu', '2020-01-01', 'K10')"),
        QStringLiteral("INSERT INTO T VALUES (20, 'Armut', 'elma notu', '2020-02-02', 'ELMALI')"),
        QStringLiteral("INSERT INTO T VALUES (30, 'Kiraz', 'not', '2020-03-03', 'Elma 2020')")};
    QVERIFY2(m_rig.createDatabase(schema), qPrintable(m_rig.error()));
}

// Installing the balloon hint sends not-found messages to m_hint, where LastText records them
// instead of a message box. Each test starts with the dialog already opened on this grid.
void TestFindDialog::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_rig.createWindow();
    m_window = m_rig.window();
    m_window->resize(600, 300);
    m_genel = qobject_cast<kvtest::TestServices *>(m_rig.services());
    m_hint = new TKvBalloonHint(m_window);
    m_genel->SetBalloonHint(m_hint);
    m_query = m_rig.query();
    m_grid = m_rig.grid();
    QVERIFY(m_rig.openGrid(QStringLiteral("SELECT ID, AD, NOTLAR, TARIH, KOD FROM T ORDER BY ID")));
    m_grid->ExecuteFindDialog();
    QVERIFY(dialog());
    QVERIFY(dialog()->isVisible());
}

// The shared dialog is deleted here so that no test inherits the previous one's text or search
// state.
void TestFindDialog::cleanup()
{
    m_rig.reset();
    delete KVDG_FindDialogF;
    m_dialogs.reset();
}

// Rows and columns are zero-based, while RecNo is one-based, so goTo(2, 0) puts the query on
// record 3 and the grid on the ID column.
void TestFindDialog::goTo(int row, int column)
{
    m_query->SetRecNo(row + 1);
    m_grid->SetSelectedIndex(column);
    QCOMPARE(m_grid->SelectedIndex(), column);
}

namespace {

// The find dialog's controls, found by their component names.
struct FindControls {
    // Members are initialised in declaration order, and form comes before the control pointers, so
    // each kvControl lookup already sees the form.
    explicit FindControls(const QObject *shown) : form(shown) {}
    const QObject *form;
    QLineEdit *EditFIND = kvControl<QLineEdit>(form, "EditFIND");
    TsBitBtnKV *sBitBtnKV1 = kvControl<TsBitBtnKV>(form, "sBitBtnKV1");
    TsBitBtnKV *sBitBtnKV2 = kvControl<TsBitBtnKV>(form, "sBitBtnKV2");
    TsBitBtnKV *sBitBtnKV3 = kvControl<TsBitBtnKV>(form, "sBitBtnKV3");
};

FindControls controls(const QObject *form) { return FindControls(form); }

} // namespace

void TestFindDialog::find(const QString &word, bool forwards)
{
    controls(dialog()).EditFIND->setText(word);
    // The action passed sets the direction: FindNext searches forwards and FindPrior backwards.
    dialog()->FindNextExecute(forwards ? dialog()->FindNext : dialog()->FindPrior);
}

// The dialog stays on top and is not modal, so the grid stays usable while it is open. After a
// search, reopening it through the grid resets that same instance: NewSearch is set again and the
// text is emptied, which leaves FindNext disabled.
void TestFindDialog::showPreparesANewSearch()
{
    QCOMPARE(dialog()->windowTitle(), QStringLiteral("Metin Ara"));
    QVERIFY(dialog()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!dialog()->isModal());
    QCOMPARE(controls(dialog()).sBitBtnKV3->text(), QStringLiteral("Sonrakini Bul"));
    QCOMPARE(controls(dialog()).sBitBtnKV1->text(), QStringLiteral("Öncekini Bul"));
    QCOMPARE(controls(dialog()).sBitBtnKV2->text(), QStringLiteral("Kapat"));
    QCOMPARE(dialog()->FindNext->shortcut(), QKeySequence(Qt::Key_F3));
    QCOMPARE(dialog()->FindPrior->shortcut(), QKeySequence(Qt::Key_F2));
    QVERIFY(dialog()->NewSearch);
    find(QStringLiteral("elma"), true);
    QVERIFY(!dialog()->NewSearch);
    dialog()->hide();
    m_grid->ExecuteFindDialog(); // the same instance, emptied
    QVERIFY(dialog()->NewSearch);
    QVERIFY(controls(dialog()).EditFIND->text().isEmpty());
    QVERIFY(!dialog()->FindNext->isEnabled());
}

void TestFindDialog::blankTextCannotBeSearched_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blanks") << QStringLiteral("   ") << false;
    QTest::newRow("word") << QStringLiteral("a") << true;
    QTest::newRow("word with blanks") << QStringLiteral(" a ") << true;
}

void TestFindDialog::blankTextCannotBeSearched()
{
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    // Setting "x" first makes every row a real text change, even the empty one, so the enabling
    // rule runs each time. Only text with something besides blanks enables the actions and the
    // button.
    controls(dialog()).EditFIND->setText(QStringLiteral("x"));
    controls(dialog()).EditFIND->setText(text);
    QCOMPARE(dialog()->FindNext->isEnabled(), enabled);
    QCOMPARE(dialog()->FindPrior->isEnabled(), enabled);
    QCOMPARE(controls(dialog()).sBitBtnKV3->isEnabled(), enabled);
}

void TestFindDialog::search_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("forwards");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("foundRow");
    QTest::addColumn<int>("foundColumn"); // -1: not found, the record stays
    // Columns: 0 ID, 1 AD, 2 NOTLAR (memo), 3 TARIH, 4 KOD.
    QTest::newRow("lower case finds upper case") << 2 << 0 << true << "elma" << 0 << 1;
    // Starting in column 2, record 1's remaining columns are the memo, the date and "K10", so the
    // search goes on to "ELMALI" in KOD of record 2.
    QTest::newRow("new search keeps the column") << 2 << 2 << true << "elma" << 1 << 4;
    // "notu" appears only in the memo column, so nothing is found and the record and column stay
    // where they were.
    QTest::newRow("memo never matches") << 0 << 0 << true << "notu" << 0 << -1;
    // IDs 10 and 20 and the 2020 dates all contain "20", but only the text column KOD of record 3
    // is matched.
    QTest::newRow("numbers and dates never match") << 0 << 0 << true << "20" << 2 << 4;
    // The dotless ı upper-cases to I, so "elmalı" equals "ELMALI" under the upper-case comparison.
    QTest::newRow("Turkish upper case") << 0 << 0 << true << "elmalı" << 1 << 4;
    // The trailing blank is kept, so only "Elma 2020" matches.
    QTest::newRow("untrimmed word") << 0 << 0 << true << "elma " << 2 << 4;
    // A backward search starts left of the current column, even when the current cell itself
    // matches. From ELMALI in record 2 it skips that cell, passes "Armut" and reaches AD in record
    // 1.
    QTest::newRow("backwards starts in the record") << 1 << 4 << false << "elma" << 0 << 1;
    QTest::newRow("backwards left of the column") << 2 << 4 << false << "elma" << 1 << 4;
    // From AD of record 1, only ID lies to the left and no record comes earlier. Because the
    // search does not wrap, it never reaches "Kiraz" in record 3.
    QTest::newRow("backwards never wraps") << 0 << 1 << false << "kiraz" << 0 << -1;
}

void TestFindDialog::search()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, forwards);
    QFETCH(QString, word);
    QFETCH(int, foundRow);
    QFETCH(int, foundColumn);
    goTo(row, column);
    find(word, forwards);
    QCOMPARE(m_query->RecNo(), foundRow + 1);
    QCOMPARE(m_grid->currentIndex().row(), foundRow);
    QCOMPARE(m_grid->SelectedIndex(), foundColumn < 0 ? column : foundColumn);
    // A match leaves the hint text empty, because each test starts with a new hint.
    QCOMPARE(m_hint->LastText(), foundColumn < 0 ? QStringLiteral("Aranan kelime bulunamadı.") : QString());
    QVERIFY(!dialog()->Searching);
    QCOMPARE(dialog()->Kapat->text(), QStringLiteral("Kapat"));
}

void TestFindDialog::nextSearchesContinueRightOfTheMatch()
{
    int scrolls = 0;
    // Counts AfterScroll calls, to show that the handler is detached while records are stepped
    // through and is called only once for the match.
    m_query->AfterScroll = [&](TKvDataSet *) { ++scrolls; };
    goTo(2, 0);
    controls(dialog()).EditFIND->setText(QStringLiteral("ELMA"));
    // The first search is new and starts at record 1. Each later search continues right of the
    // last match: after AD of record 1 it passes the memo, date and "K10" to reach KOD of record
    // 2, then KOD of record 3.
    const QList<QPair<int, int>> expected{{0, 1}, {1, 4}, {2, 4}};
    for (const auto &[row, column] : expected) {
        scrolls = 0;
        dialog()->FindNextExecute(dialog()->FindNext);
        QCOMPARE(m_query->RecNo(), row + 1);
        QCOMPARE(m_grid->SelectedIndex(), column);
        QCOMPARE(scrolls, 1); // detached while searching, called once after the match
    }
    QVERIFY(m_hint->LastText().isEmpty());
    // Nothing lies right of KOD in the last record, so this search ends not found on record 3.
    dialog()->FindNextExecute(dialog()->FindNext);
    QCOMPARE(m_query->RecNo(), 3);
    QCOMPARE(m_hint->LastText(), QStringLiteral("Aranan kelime bulunamadı."));
    QCOMPARE(m_hint->LastControl(), dialog());
    // The handler the test installed is back in place after the not-found search.
    QVERIFY(m_query->AfterScroll);
}

void TestFindDialog::notFoundReportsAndKeepsTheRecord()
{
    // With no balloon hint, the not-found message goes through a message dialog, which the
    // scripted dialogs record as text.
    m_genel->SetBalloonHint(nullptr);
    goTo(1, 1);
    find(QStringLiteral("yok"), true);
    QCOMPARE(m_query->RecNo(), 2);
    QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("Aranan kelime bulunamadı.")});
    // After the not-found message, Timer1 is left running with a 2000 ms interval.
    QCOMPARE(dialog()->Timer1->interval(), 2000);
    QVERIFY(dialog()->Timer1->isActive());
}

void TestFindDialog::enterSearchesForwards()
{
    controls(dialog()).EditFIND->setText(QStringLiteral("kiraz"));
    // The record 1 "kiraz" is in the memo, so Enter's forward search lands on AD of record 3
    // instead.
    QTest::keyClick(controls(dialog()).EditFIND, Qt::Key_Return);
    QCOMPARE(m_query->RecNo(), 3);
    QCOMPARE(m_grid->SelectedIndex(), 1);
    QCOMPARE(dialog()->Timer1->interval(), 10);
    QVERIFY(dialog()->isVisible()); // Enter does not close the dialog
}

void TestFindDialog::stopReturnsToTheStartingRecord()
{
    goTo(1, 0);
    QString captionWhileSearching;
    // The search lets events run, so this single-shot fires during it. It reads the close button
    // while it shows "Dur", then asks the search to stop and tries to start a second search.
    QTimer::singleShot(0, this, [&] {
        captionWhileSearching = controls(dialog()).sBitBtnKV2->text();
        dialog()->Kapat->trigger(); // only asks the search to stop
        dialog()->FindNextExecute(dialog()->FindNext); // ignored while one runs
    });
    find(QStringLiteral("2020"), true);
    QCOMPARE(captionWhileSearching, QStringLiteral("Dur"));
    // Stopping puts the query back on the record the search started from (record 2) and still
    // reports the word as not found.
    QCOMPARE(m_query->RecNo(), 2);
    QCOMPARE(m_hint->LastText(), QStringLiteral("Aranan kelime bulunamadı."));
    QVERIFY(dialog()->isVisible());
    QCOMPARE(dialog()->Kapat->text(), QStringLiteral("Kapat"));
    // With no search running, Kapat closes the dialog.
    dialog()->Kapat->trigger();
    QVERIFY(!dialog()->isVisible());
}

void TestFindDialog::dataSetGoneDuringASearchEndsIt_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("forwards");
    QTest::newRow("deleted, forwards") << "delete" << true;
    QTest::newRow("deleted, backwards") << "delete" << false;
    QTest::newRow("closed") << "close" << true;
    QTest::newRow("grid shows another") << "other" << true;
}

void TestFindDialog::dataSetGoneDuringASearchEndsIt()
{
    QFETCH(QString, change);
    QFETCH(bool, forwards);
    // QPointer turns null if the query is deleted, which is how the checks below tell the "delete"
    // row from the others.
    QPointer<TKvAdQuery> query(m_query);
    auto *other = new TKvDataSet(m_window);
    goTo(forwards ? 0 : 2, 0);
    int scrolls = 0;
    m_query->AfterScroll = [&](TKvDataSet *) { ++scrolls; };
    // The first event turn of the search, after its first record.
    QTimer::singleShot(0, this, [&] {
        // Removes the searched data set from the search: deleted, closed, or replaced in the grid
        // by an empty TKvDataSet.
        if (change == QLatin1String("delete"))
            delete query.data();
        else if (change == QLatin1String("close"))
            query->Close();
        else
            m_grid->SetDataSource(other);
    });
    find(QStringLiteral("yok"), forwards);
    QVERIFY(!dialog()->Searching);
    QCOMPARE(dialog()->Kapat->text(), QStringLiteral("Kapat"));
    QCOMPARE(m_hint->LastText(), QStringLiteral("Aranan kelime bulunamadı."));
    if (query) { // a data set that is still there has its controls and its event back
        QCOMPARE(query->DisableCount(), 0);
        QVERIFY(query->AfterScroll);
    }
    // AfterScroll stays detached for the whole search and is not called when the search ends this
    // way.
    QCOMPARE(scrolls, 0);
}

void TestFindDialog::aFailedSaveEndsTheSearch_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("newSearch");
    QTest::newRow("duplicate key, new search") << "duplicate" << true;
    QTest::newRow("duplicate key, next search") << "duplicate" << false;
    QTest::newRow("required field") << "required" << false;
}

void TestFindDialog::aFailedSaveEndsTheSearch()
{
    QFETCH(QString, fault);
    QFETCH(bool, newSearch);
    // Starts on AD of record 1 and, for the rows without a new search, clears NewSearch so the
    // search continues from that cell.
    goTo(0, 1);
    int scrolls = 0;
    m_query->AfterScroll = [&](TKvDataSet *) { ++scrolls; };
    controls(dialog()).EditFIND->setText(QStringLiteral("kiraz"));
    if (!newSearch)
        dialog()->NewSearch = false;
    // The record the search starts on is being edited and cannot be saved.
    m_query->Edit();
    if (fault == QLatin1String("duplicate")) {
        m_query->FieldByName(QStringLiteral("ID"))->SetAsInteger(20);
    } else {
        m_query->FieldByName(QStringLiteral("KOD"))->SetRequired(true);
        m_query->FieldByName(QStringLiteral("KOD"))->Clear();
    }
    QTest::keyClick(controls(dialog()).EditFIND, Qt::Key_Return);
    // The error is shown once; the search ended and left everything as it found it.
    QCOMPARE(m_dialogs->texts().size(), 1);
    QVERIFY(!dialog()->Searching);
    QCOMPARE(controls(dialog()).sBitBtnKV2->text(), QStringLiteral("Kapat"));
    QCOMPARE(m_query->DisableCount(), 0);
    QVERIFY(m_query->AfterScroll);
    // The record stays in edit mode on record 1 with its changes, and AfterScroll was never
    // called.
    QCOMPARE(m_query->State(), dsEdit);
    QCOMPARE(m_query->RecNo(), 1);
    QCOMPARE(scrolls, 0);
    // The grid follows its data set again, and the dialog works: the record given up, the
    // next search finds, and Esc closes the dialog.
    m_query->Cancel();
    m_query->SetRecNo(2);
    QCOMPARE(m_grid->currentIndex().row(), 1);
    scrolls = 0;
    // Lands on record 3 whether or not NewSearch is set, because record 1's "kiraz" is only in the
    // memo. AfterScroll fires once for the match.
    dialog()->FindNext->trigger();
    QCOMPARE(m_query->RecNo(), 3);
    QCOMPARE(m_grid->currentIndex().row(), 2);
    QCOMPARE(scrolls, 1);
    dialog()->Kapat->trigger();
    QVERIFY(!dialog()->isVisible());
}

void TestFindDialog::closingTheGridClosesItsDialog()
{
    QPointer<TKVDG_FindDialogF> shared(dialog());
    // Deleting the window destroys the grid. The shared dialog outlives it but is hidden.
    delete m_window;
    m_window = nullptr;
    QVERIFY(shared);
    QVERIFY(!shared->isVisible());
}

void TestFindDialog::noActiveDataSetShowsNothing()
{
    dialog()->hide();
    // With the query closed there is no active data set, so ExecuteFindDialog leaves the dialog
    // hidden.
    m_query->Close();
    m_grid->ExecuteFindDialog();
    QVERIFY(!dialog()->isVisible());
}

QTEST_MAIN(TestFindDialog)
#include "tst_KVDG_FindDialogU.moc"
