/*
 * Searches the text cells of a grid's data set record by record and puts the data set back in
 * order around the search. FindNextExecute is the single entry for both directions. It detaches
 * the data set's controls and AfterScroll, then walks the records through searchForwards or
 * searchBackwards, which test each record's columns with testColumns and columnMatches. On a hit
 * the found column is selected; otherwise the data set goes back to the starting bookmark.
 * Searching, StopRequested and NewSearch are shared by the search, the Kapat action and
 * closeEvent, while KvEventTurns lets the Stop button run during the search; Timer1 brings the
 * grid's window forward afterwards.
 */
#include "KVDG_FindDialogU.h"

#include "ui_KVDG_FindDialogU.h"

#include "KVRXDBGrid.h"
#include "KvAbort.h"
#include "KvDataSet.h"
#include "KvDataSetModel.h"
#include "KvEventTurns.h"
#include "KvGenelServices.h"
#include "KvValues.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QTimer>
#include <QToolTip>

#include <functional>

QPointer<TKVDG_FindDialogF> KVDG_FindDialogF;

namespace {

// Runs a step in a window's own queue, like a posted message.
void post(QWidget *widget, void (*step)(QWidget *))
{
    // The guard skips a window that was deleted before the zero-delay call fires.
    QPointer<QWidget> target(widget);
    QTimer::singleShot(0, qApp, [target, step] {
        if (target)
            step(target);
    });
}

// Runs one step of undoing; an error in it must not keep the next steps from running.
void quietly(const std::function<void()> &step)
{
    try {
        // Every exception, of any type, is swallowed here.
        step();
    } catch (...) {
    }
}

QMainWindow *mainForm()
{
    // The first visible QMainWindow among the top-level widgets, or null when none shows.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(widget); main && main->isVisible())
            return main;
    return nullptr;
}

} // namespace

TKVDG_FindDialogF::TKVDG_FindDialogF(QWidget *parent)
    : QDialog(parent), FindNext(new QAction(QStringLiteral("Sonrakini Bul"), this)),
      FindPrior(new QAction(QStringLiteral("Öncekini Bul"), this)),
      Kapat(new QAction(QStringLiteral("Kapat"), this)), Timer1(new QTimer(this)),
      ui(std::make_unique<Ui::TKVDG_FindDialogF>())
{
    ui->setupUi(this);
    // The designed size becomes fixed, so the dialog cannot be resized.
    setFixedSize(size());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // It stays above other windows while modeless, so the user can keep working in the grid behind
    // it.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(false);

    const struct {
        QAction *action;
        const char *name;
        QKeySequence key;
    } actions[] = {{FindNext, "FindNext", QKeySequence(Qt::Key_F3)},
                   {FindPrior, "FindPrior", QKeySequence(Qt::Key_F2)},
                   {Kapat, "Kapat", QKeySequence(Qt::Key_Escape)}};
    // F3 searches forwards, F2 backwards and Esc runs Kapat; as window shortcuts they work
    // wherever focus is inside the dialog.
    for (const auto &a : actions) {
        a.action->setObjectName(QString::fromLatin1(a.name));
        a.action->setShortcut(a.key);
        a.action->setShortcutContext(Qt::WindowShortcut);
        addAction(a.action);
    }
    connect(FindNext, &QAction::triggered, this, kvGuarded([this] { FindNextExecute(FindNext); }));
    connect(FindPrior, &QAction::triggered, this, kvGuarded([this] { FindNextExecute(FindPrior); }));
    connect(Kapat, &QAction::triggered, this, kvGuarded([this] { KapatExecute(); }));
    ui->sBitBtnKV1->SetAction(FindPrior);
    ui->sBitBtnKV3->SetAction(FindNext);
    ui->sBitBtnKV2->SetAction(Kapat);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(false);
    connect(Timer1, &QTimer::timeout, this, kvGuarded([this] { Timer1Timer(); }));

    connect(ui->EditFIND, &QLineEdit::textChanged, this, kvGuarded([this] { EditFINDChange(); }));
    // The filter lets Enter in the edit start a forward search.
    ui->EditFIND->installEventFilter(this);
}

TKVDG_FindDialogF::~TKVDG_FindDialogF() = default;

TKVDG_FindDialogF *TKVDG_FindDialogF::Shared()
{
    if (!KVDG_FindDialogF) {
        // Parentless, so it is a top-level window of its own. The aboutToQuit connection uses the
        // dialog as context, so it is dropped if the dialog is deleted earlier.
        KVDG_FindDialogF = new TKVDG_FindDialogF;
        // Deleted directly: no event loop runs after quitting to honour a deleteLater.
        connect(qApp, &QCoreApplication::aboutToQuit, KVDG_FindDialogF, [] { delete KVDG_FindDialogF; });
    }
    return KVDG_FindDialogF;
}

QString TKVDG_FindDialogF::translate(const QString &text) const
{
    // Translation goes through the current grid's services; with no grid, or a grid without them,
    // the text comes back as written.
    KvGenelServices *genel = Grid ? Grid->GenelCmp() : nullptr;
    return genel ? genel->_(text) : text;
}

void TKVDG_FindDialogF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows the program asks for reset the dialog; spontaneous ones from the window system
    // leave the search state alone.
    if (!event->spontaneous())
        kvGuard([this] { FormShow(); });
}

void TKVDG_FindDialogF::closeEvent(QCloseEvent *event)
{
    if (Searching) { // the search still runs in this window's stack; stop it first
        StopRequested = true;
        // The close is refused. The search sees StopRequested at its next column test and ends,
        // and the dialog stays open until closed again.
        event->ignore();
        return;
    }
    kvGuard([this] { FormClose(); });
    QDialog::closeEvent(event);
}

bool TKVDG_FindDialogF::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->EditFIND && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and Enter are always consumed, even with FindNext disabled, so they never reach
        // the dialog's default-button handling.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (FindNext->isEnabled())
                FindNext->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TKVDG_FindDialogF::FormShow()
{
    // Every show starts over: the next forward search begins at the first record.
    NewSearch = true;
    Searching = false;
    setWindowTitle(translate(QStringLiteral("Metin Ara")));
    centreOnMainForm();
    ui->EditFIND->setFocus();
    ui->EditFIND->clear();
    // Clearing an already empty edit emits no textChanged, so the actions' enabling is set here
    // explicitly.
    EditFINDChange();
}

void TKVDG_FindDialogF::EditFINDChange()
{
    // Text of spaces only counts as empty. Any change also makes the next forward search start
    // from the first record again.
    const bool searchable = !ui->EditFIND->text().trimmed().isEmpty();
    FindNext->setEnabled(searchable);
    FindPrior->setEnabled(searchable);
    NewSearch = true;
}

bool TKVDG_FindDialogF::columnMatches(int column, const QString &needle) const
{
    TKvField *field = Grid->Model()->FieldAt(column);
    // Only string and wide-string fields are searched; a column without a field, or with any other
    // type, never matches.
    if (!field || (field->DataType() != ftString && field->DataType() != ftWideString))
        return false;
    // The current record's cell text is upper-cased with the same function as the needle in
    // FindNextExecute, so the match ignores case.
    return kv::values::upperCase(field->Text()).contains(needle);
}

int TKVDG_FindDialogF::testColumns(int first, int last, const QString &needle) const
{
    // Works in both directions: testColumns(3, 0) tests columns 3, 2, 1, 0, and equal bounds test
    // a single column.
    const int step = first <= last ? 1 : -1;
    for (int column = first; first <= last ? column <= last : column >= last; column += step) {
        // Checked before each column, so a stop takes effect without finishing the record.
        if (StopRequested)
            return -1;
        if (columnMatches(column, needle))
            return column;
    }
    return -1;
}

bool TKVDG_FindDialogF::searching(const QPointer<TKvDataSet> &dataSet) const
{
    // The data set is compared with the grid's current one by pointer, so a grid that now shows
    // another data set ends the search.
    return Grid && dataSet && Grid->DataSource() == dataSet && dataSet->Active() && !StopRequested;
}

bool TKVDG_FindDialogF::searchForwards(const QString &needle, int &foundColumn)
{
    const QPointer<TKvDataSet> ds(Grid->DataSource());
    const int lastColumn = Grid->Model()->columnCount() - 1;
    // No selected column counts as column 0.
    const int selected = qMax(Grid->SelectedIndex(), 0);
    // Example with columns 0..4 and column 2 selected: the search continues at columns 3 and 4 of
    // the current record, then tests 0..4 of each following record. A new search instead moves to
    // the first record and tests it from the selected column itself.
    int first = selected + 1;
    if (NewSearch) {
        ds->First();
        first = selected;
    }
    KvEventTurns turns; // the Stop button and repaints get their turn while the search runs
    while (true) {
        // When first is past lastColumn, as after the last column was selected, the current record
        // is skipped.
        if (first <= lastColumn && (foundColumn = testColumns(first, lastColumn, needle)) >= 0)
            return true;
        if (StopRequested)
            return false;
        ds->Next();
        // Eof after Next: the end of the data set was passed without a hit.
        if (ds->Eof())
            return false;
        // searching() is only consulted when Offer reports that events ran; it also ends the
        // search when the grid now shows another data set.
        if (turns.Offer() && !searching(ds)) // the grid or its data set went, or closed, meanwhile
            return false;
        first = 0;
    }
}

bool TKVDG_FindDialogF::searchBackwards(const QString &needle, int &foundColumn)
{
    const QPointer<TKvDataSet> ds(Grid->DataSource());
    const int lastColumn = Grid->Model()->columnCount() - 1;
    const int selected = Grid->SelectedIndex();
    // With no selected column the search starts at the current record's last column. With column 0
    // selected, first becomes -1 and the current record is skipped.
    int first = selected < 0 ? lastColumn : selected - 1;
    KvEventTurns turns; // the Stop button and repaints get their turn while the search runs
    while (true) {
        if (first >= 0 && (foundColumn = testColumns(first, 0, needle)) >= 0)
            return true;
        if (StopRequested)
            return false;
        ds->Prior();
        // Bof after Prior ends the search at the start of the data set.
        if (ds->Bof())
            return false;
        if (turns.Offer() && !searching(ds))
            return false;
        // Each earlier record is tested from its last column back to column 0.
        first = lastColumn;
    }
}

void TKVDG_FindDialogF::FindNextExecute(QObject *Sender)
{
    // Searching blocks a second search started from the event turns of a running one, for example
    // by F3.
    if (Searching || !Grid)
        return;
    TKvDataSet *ds = Grid->DataSource();
    if (!ds || !ds->Active())
        return;
    const QString stopCaption = translate(QStringLiteral("Dur"));
    // The needle keeps its spaces; only the enabling check in EditFINDChange trims them.
    const QString needle = kv::values::upperCase(ui->EditFIND->text());
    Searching = true;
    StopRequested = false;
    // While the search runs, Kapat reads Dur and stops the search instead of closing (see
    // KapatExecute).
    Kapat->setText(stopCaption);
    // Guarded pointers, because event turns during the search can destroy the grid or the data
    // set.
    const QPointer<TKVRXDBGrid> grid(Grid);
    const QPointer<TKvDataSet> dataSet(ds);

    bool found = false;
    int foundColumn = -1;
    {
        const TBookmark start = ds->GetBookmark();
        // With the controls detached and AfterScroll unhooked, stepping through records neither
        // repaints nor runs scroll handlers for each record.
        ds->DisableControls();
        const TKvDataSet::TDataSetNotifyEvent afterScroll = ds->AfterScroll;
        ds->AfterScroll = nullptr;
        // What the search set is undone on every way out of this block, an error in the search
        // included; each step by itself, so that none keeps the others from running.
        const auto undo = qScopeGuard([&] {
            if (dataSet) {
                dataSet->FreeBookmark(start);
                dataSet->AfterScroll = afterScroll;
                dataSet->EnableControls();
            }
            quietly([&] { Kapat->setText(translate(QStringLiteral("Kapat"))); });
            StopRequested = false;
            Searching = false;
            // With NewSearch false, the next forward search continues after the cell reached
            // instead of from the first record.
            NewSearch = false;
        });
        // Back to where the search began. A record still being edited there (its save failed
        // as the search moved off it) keeps its place: moving would try the save again.
        const auto goBack = [&] {
            if (dataSet && dataSet->State() == dsBrowse && dataSet->BookmarkValid(start)
                && dataSet->GetBookmark() != start)
                dataSet->GotoBookmark(start);
        };
        try {
            found = Sender == FindNext ? searchForwards(needle, foundColumn) : searchBackwards(needle, foundColumn);
            // A hit whose grid or data set went during the search counts as not found.
            found = found && grid && dataSet;
        } catch (...) {
            quietly(goBack); // the search's own error is the one reported
            throw;
        }
        if (!found) {
            goBack();
        } else if (afterScroll) {
            dataSet->AfterScroll = afterScroll;
            afterScroll(dataSet);
        }
    }

    if (found) {
        // The column is selected while the found record is already current.
        grid->SetSelectedIndex(foundColumn);
        // After 10 ms Timer1 gives the grid's window back to the user almost at once.
        Timer1->start(10);
        return;
    }
    if (grid && grid->GenelCmp())
        grid->GenelCmp()->MesajBilgi(translate(QStringLiteral("Aranan kelime bulunamadı.")), 2, this);
    // After the not-found message, the grid's window is brought forward only after 2000 ms.
    Timer1->start(2000);
}

void TKVDG_FindDialogF::KapatExecute()
{
    // During a search the button and Esc only ask it to stop; the search itself restores the
    // caption.
    if (Searching)
        StopRequested = true;
    else
        close();
}

void TKVDG_FindDialogF::Timer1Timer()
{
    // Stopped first: the timer repeats, and each start should give one call.
    Timer1->stop();
    // A dialog closed in the meantime leaves the windows as they are.
    if (!isVisible())
        return;
    if (QMainWindow *main = mainForm())
        main->activateWindow();
    if (!Grid)
        return;
    // The holder is the grid's nearest QMdiSubWindow ancestor, or its top-level window when it
    // sits in none.
    QWidget *holder = Grid->window();
    for (QWidget *w = Grid->parentWidget(); w; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
            holder = sub;
            break;
        }
    // A minimised holder is restored. Otherwise a subwindow is made active in its MDI area and a
    // plain window is activated; both are posted, so they run after the current events.
    if (holder->isMinimized())
        post(holder, [](QWidget *w) { w->showNormal(); });
    else
        post(holder, [](QWidget *w) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(w); sub && sub->mdiArea())
                sub->mdiArea()->setActiveSubWindow(sub);
            else
                w->activateWindow();
        });
}

void TKVDG_FindDialogF::FormClose()
{
    // Only with balloon hints on does closing hide a tooltip that may still show.
    if (Grid && Grid->GenelCmp() && Grid->GenelCmp()->GetBalloonHint())
        QToolTip::hideText();
}

void TKVDG_FindDialogF::centreOnMainForm()
{
    if (QMainWindow *main = mainForm())
        move(main->frameGeometry().center() - rect().center());
}

// ---- the grid's entries -----------------------------------------------------------------------

void TKVDG_FindDialogF::ShowForGrid(TKVRXDBGrid *grid)
{
    TKVDG_FindDialogF *dialog = Shared();
    // Re-pointed on every call, so the shared dialog searches the grid that asked last.
    dialog->Grid = grid;
    // A visible dialog gets no new show event, so FormShow runs directly to reset it for this
    // grid.
    if (dialog->isVisible())
        dialog->FormShow();
    else
        dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void TKVDG_FindDialogF::CloseForGrid(TKVRXDBGrid *grid)
{
    if (KVDG_FindDialogF && KVDG_FindDialogF->isVisible() && KVDG_FindDialogF->Grid == grid) {
        // Set first: while a search runs, closeEvent refuses the close and the search stops;
        // otherwise the dialog closes. A dialog showing for another grid is left alone.
        KVDG_FindDialogF->StopRequested = true;
        KVDG_FindDialogF->close();
    }
}
