#pragma once
// KvGenelServices for the widget tests: what a grid, an edit or a dialog asks of the general
// component, answered as the general component answers it without a language file. The
// operations that show windows of the general component's own (a panel in a window, the
// full-screen grid) show nothing here: tests of those are tests of the general component.
#include "KvBalloonHint.h"
#include "KvGenelServices.h"

#include <QPointer>

namespace kvtest {

class TestServices : public KvGenelServices
{
    Q_OBJECT

public:
    using KvGenelServices::KvGenelServices;

    // The balloon hint that MesajBilgi shows its messages in; none by default. Not owned.
    void SetBalloonHint(TKvBalloonHint *hint) { m_balloonHint = hint; }

    // The text itself: there is no language file.
    QString _(const QString &text) override { return text; }
    // Nothing to translate.
    void ControlDilYukle(QObject *) override {}
    // In the balloon hint at ACtrl when there is one and MesajTipi is not 1, otherwise in a
    // message box through kv::dialogs.
    void MesajBilgi(const QString &Msg, quint16 MesajTipi, QWidget *ACtrl = nullptr) override;

    // The program's folder (kv::app::programDir) and its "Settings/Ini/" and
    // "Settings/Ini/Grid/" folders, made when asked for.
    QString ProgramDizini() override;
    QString IniDizini() override;
    QString GridDizini() override;
    QString GetMachine() override;

    TKvBalloonHint *GetBalloonHint() const override { return m_balloonHint; }

    // Enables or disables the direct child controls of Container; labels stay as they are.
    void ControlsEnabled(QWidget *Container, bool Enabled) override;
    // Nothing to repaint offscreen.
    void PanelBackground(const QList<QWidget *> &) override {}
    // Shows nothing: the panel stays where it is and the result is 0, as for a cancelled window.
    int PanelFormGoster(QWidget *, const QString &, bool, bool) override { return 0; }
    // Nothing: the list keeps its width.
    void ComboDropDown(QObject *) override {}
    // Shows nothing.
    void GridTamEkran(TKVRXDBGrid *) override {}

private:
    QPointer<TKvBalloonHint> m_balloonHint;
};

} // namespace kvtest
