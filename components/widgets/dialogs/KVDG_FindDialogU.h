#pragma once
// TKVDG_FindDialogF: the find dialog of the data grid. It searches the text cells of the grid
// for a word, forwards or backwards through columns and records, and moves the grid to the
// first cell that contains it. One shared, modeless instance stays on top while the user keeps
// working in the grid; closing only hides it. The grid opens it through its dialog set
// (KvGridDialogs), which calls ShowForGrid and CloseForGrid.
#include <QDialog>
#include <QPointer>

#include <memory>

class QAction;
class QTimer;
class TKVRXDBGrid;
class TKvDataSet;
class TKvField;
namespace Ui {
class TKVDG_FindDialogF;
}

class TKVDG_FindDialogF : public QDialog
{
    Q_OBJECT
public:
    explicit TKVDG_FindDialogF(QWidget *parent = nullptr);
    ~TKVDG_FindDialogF() override;

    // The shared instance, created on first use; never null. The application owns it: it is
    // deleted when the application quits.
    static TKVDG_FindDialogF *Shared();
    // Points the shared instance at grid (never null, not owned) and shows it without waiting.
    static void ShowForGrid(TKVRXDBGrid *grid);
    // Stops the search and closes the shared instance when it is showing for grid; nothing
    // otherwise (grid may be in its destructor).
    static void CloseForGrid(TKVRXDBGrid *grid);

    // The dialog's actions and its timer; owned by the dialog.
    QAction *FindNext;
    QAction *FindPrior;
    QAction *Kapat;
    QTimer *Timer1;

    // The grid searched (not owned; null once destroyed); the caller sets it every time it
    // shows the dialog.
    QPointer<TKVRXDBGrid> Grid;
    // The next forward search starts at the first record.
    bool NewSearch = true;
    // A search is running.
    bool Searching = false;
    // The user asked the running search to stop.
    bool StopRequested = false;

    void FormShow();
    void EditFINDChange();
    // Sender FindNext searches forwards, any other sender backwards.
    void FindNextExecute(QObject *Sender);
    void KapatExecute();
    void Timer1Timer();
    void FormClose();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString translate(const QString &text) const;
    // Whether the grid's column holds a text field whose text contains needle.
    bool columnMatches(int column, const QString &needle) const;
    // Tests the columns of the current record from first towards last (inclusive); the
    // matching column or -1.
    int testColumns(int first, int last, const QString &needle) const;
    // Whether the search may go on over dataSet after an event turn: the grid is there, still
    // shows dataSet, dataSet is there and open, and no stop was asked for.
    bool searching(const QPointer<TKvDataSet> &dataSet) const;
    bool searchForwards(const QString &needle, int &foundColumn);
    bool searchBackwards(const QString &needle, int &foundColumn);
    void centreOnMainForm();

    std::unique_ptr<Ui::TKVDG_FindDialogF> ui;
};

// The shared find dialog (see TKVDG_FindDialogF::Shared); null before its first use and after
// the application quit.
extern QPointer<TKVDG_FindDialogF> KVDG_FindDialogF;
