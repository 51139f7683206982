#pragma once
// TK_KvRxDBGridGenelF: the one form per process that carries what every data grid shares:
// the BLOB memo panel, the date-and-time entry panel and the grids' popup menu. The panels
// are lent to the general component's modal panel window; the form itself is never shown.
// The grid opens the panels through its dialog set (KvGridDialogs), which calls ShowBlobPanel
// and ShowDateTimePanel.
#include "KvGenelServices.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QGroupBox;
class QMenu;
class QPushButton;
class QStyle;
class TsBitBtnKV;
class TKvDBMemo;
class TKVRXDBGrid;
class TKvDBTimeEdit;
class TsDBDateEdit;

class TK_KvRxDBGridGenelF : public QWidget
{
    Q_OBJECT
public:
    // owner, when given, owns the form.
    explicit TK_KvRxDBGridGenelF(QWidget *owner = nullptr);
    ~TK_KvRxDBGridGenelF() override;

    // The panels, their controls and the menu; owned by the form (a panel lent out comes back).
    QWidget *PanelBLOB;
    TKvDBMemo *MemoBLOB;
    // "Tamam" under the memo and under the date: closes the panel's window with OK.
    TsBitBtnKV *BtnOK;
    QGroupBox *GroupDATE;
    TsDBDateEdit *sDBDateEdit1;
    TKvDBTimeEdit *KvDBTimeEdit1;
    QPushButton *sButton1;
    QMenu *PopupGrid;
    // The menu's ten icons, 32 x 32, by the entries' image indexes 0 to 9.
    QList<QIcon> sAlphaImageList1;

    // ---- popup menu entries, in menu order; owned by the menu -----------------------------------
    QAction *TabloYerleiminiKaydet1;
    QAction *KayitliTabloYerlesiminiYukle1;
    QAction *N9;
    QAction *OrjinalTabloYerleiminiYukle1;
    QAction *N12;
    QAction *ExceleAktar1;
    QAction *OpenOfficeAktar1;
    QAction *HTMLyeAktar1;
    QAction *SeciliCikti1;
    QAction *N13;
    QAction *CokluSecim1;
    QAction *Ozelletir1;
    QAction *TabCustomize1;
    QAction *N1;
    QAction *TamEkran1;
    QAction *AlanAl1;

    // ---- what the menu's handlers take from whoever runs the menu -------------------------------
    // The general component for translation, full screen and customisation; not owned.
    QPointer<KvGenelServices> GenelCmp;
    // The export password; blank exports unprotected text.
    QString ExportPassword;
    // Before a text export: may set or change the password.
    std::function<void(QObject *Sender, QWidget *Grid, QString &Password)> OnExportPassword;
    // After every popup, with PopupGrid as Sender.
    std::function<void(QObject *Sender)> OnMenuPopup;

    // The component the menu was opened on; not owned, null once it was destroyed.
    QWidget *PopupComponent() const { return m_popupComponent; }
    void SetPopupComponent(QWidget *component) { m_popupComponent = component; }
    // Opens PopupGrid for component (not owned) at the global position pos.
    void PopupFor(QWidget *component, const QPoint &pos);

    // The menu's handlers. Sender is the menu or the entry that fired (not owned). The layout
    // and export handlers pass on the EKvFileError of a file the grid cannot write.
    void PopupGridPopup(QObject *Sender);
    void TabloYerleiminiKaydet1Click(QObject *Sender);
    void KayitliTabloYerlesiminiYukle1Click(QObject *Sender);
    void OrjinalTabloYerleiminiYukle1Click(QObject *Sender);
    void ExceleAktar1Click(QObject *Sender);
    void HTMLyeAktar1Click(QObject *Sender);
    void CokluSecim1Click(QObject *Sender);
    void SeciliCikti1Click(QObject *Sender);
    void Ozelletir1Click(QObject *Sender);
    void TabCustomize1Click(QObject *Sender);
    void TamEkran1Click(QObject *Sender);
    // The developer field dump: four input boxes, then one line per field of the grid's data
    // set (the four answers, the field name and its column's title, each followed by "|")
    // written in the system code page to FieldDumpFileName of the fourth answer. A name with a
    // path separator is refused with a message and writes nothing; throws EKvFileError when
    // the file cannot be written.
    void AlanAl1Click(QObject *Sender);
    // The dump file of name: "Developer/" + name + ".txt" below the program's folder; empty
    // for a name with a path separator ("/" or "\") or without general component (not owned).
    static QString FieldDumpFileName(KvGenelServices *genel, const QString &name);
    // An input box through the modal seam (parent not owned, may be null): the text typed,
    // empty when cancelled.
    static QString InputBox(QWidget *parent, const QString &caption, const QString &prompt);
    // Esc closes the window that holds PanelBLOB; true when the key was used so.
    bool MemoBLOBKeyPress(QObject *Sender, int Key);

    // ---- the grids' panels, shown modally in the general component's panel window -----------
    // grid: never null, not owned; it may be gone when they return. The shared form is created
    // first when there is none (owned by grid then).
    // The BLOB memo panel for grid's focused field, at the size kept in grid's BlobSizeFileName
    // (written back afterwards); nothing when that is no BLOB field or grid has no data set or
    // no general component. Throws EKvFileError when the size file cannot be written.
    static void ShowBlobPanel(TKVRXDBGrid *grid);
    // The date-and-time entry panel for grid's focused field; nothing without a field, data set
    // or general component, or on a read-only column.
    static void ShowDateTimePanel(TKVRXDBGrid *grid);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // An entry with its caption (translated on every popup), the index of its icon (-1: none)
    // and its click handler.
    QAction *addEntry(const char *name, const QString &caption, int icon,
                      void (TK_KvRxDBGridGenelF::*handler)(QObject *));
    static QList<QIcon> menuIcons(const QStyle *style);
    QAction *addSeparator(const char *name);
    TKVRXDBGrid *popupGrid() const;
    // The general component of the menu, else the grid's.
    KvGenelServices *genel(TKVRXDBGrid *grid) const;
    void loadLayout(const QString &fileName);
    QString exportBase() const;

    QPointer<QWidget> m_popupComponent;
};

// The shared form while it exists; cleared when it is destroyed.
extern QPointer<TK_KvRxDBGridGenelF> K_KvRxDBGridGenelF;

// The shared form, never null: created (owned by owner) when there is none yet.
TK_KvRxDBGridGenelF *KvRxDBGridGenelForm(QWidget *owner);
