#pragma once
// KvGenelServices: what the library's widgets and dialogs need from the general component.
// Grids, filter edits, dialogs, panels, popups, the about box and the skin dialog hold a
// guarded pointer to this interface (their public GenelCmp); the general component
// TKvGenelCmp implements it. Nothing below the general component includes KvGenelU.h.
// No operation takes ownership of the objects it is given.
#include <QList>
#include <QObject>
#include <QString>

class QWidget;
class TKvBalloonHint;
class TKVRXDBGrid;

class KvGenelServices : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~KvGenelServices() override = default;

    // The text in the interface language (the text itself when there is no translation).
    virtual QString _(const QString &text) = 0;
    // Translates every text of a window and its components; null does nothing.
    virtual void ControlDilYukle(QObject *Form) = 0;
    // An information message: a message box, or a balloon hint at ACtrl (see TKvGenelCmp);
    // ACtrl may be null.
    virtual void MesajBilgi(const QString &Msg, quint16 MesajTipi, QWidget *ACtrl = nullptr) = 0;

    // Folders, each with a trailing separator.
    virtual QString ProgramDizini() = 0;
    virtual QString IniDizini() = 0;
    virtual QString GridDizini() = 0;
    // The computer's name.
    virtual QString GetMachine() = 0;

    // The balloon-hint component, owned by the general component; null when the program has none.
    virtual TKvBalloonHint *GetBalloonHint() const = 0;

    // Enables or disables the direct child controls of Container (labels stay as they are)
    // and gives input controls the matching background colour; null does nothing.
    virtual void ControlsEnabled(QWidget *Container, bool Enabled) = 0;
    // Lets each control repaint its own background over its parent's; null entries are skipped.
    virtual void PanelBackground(const QList<QWidget *> &Controls) = 0;
    // Shows Panel in a modal window of its own and gives it back to its parent afterwards;
    // the dialog's result, 0 for a null panel.
    virtual int PanelFormGoster(QWidget *Panel, const QString &Title, bool KeepSize, bool ShowHeader) = 0;
    // Drop-down handler of combo boxes (Sender): widens the list to its longest item; a sender
    // that is no combo box does nothing.
    virtual void ComboDropDown(QObject *Sender) = 0;
    // A read-only full-screen copy of the grid, shown modally; null does nothing.
    virtual void GridTamEkran(TKVRXDBGrid *Grid) = 0;
};
