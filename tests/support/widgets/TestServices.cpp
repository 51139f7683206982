/*
 * Answers the general component's requests for widget tests. Messages go to a balloon hint or a
 * kv::dialogs box, folders are built from kv::app::programDir and made on demand, and enabling
 * covers one level of children.
 */
#include "TestServices.h"

#include "Application.h"
#include "Dialogs.h"
#include "Machine.h"

#include <QDir>
#include <QLabel>
#include <QWidget>

namespace kvtest {

namespace {

QString made(const QString &folder)
{
    QDir().mkpath(folder); // a failure shows when a file is opened there
    return folder;
}

} // namespace

void TestServices::MesajBilgi(const QString &Msg, quint16 MesajTipi, QWidget *ACtrl)
{
    // Type 1 always gets a message box. Other types use the hint only when both a control and a
    // hint are present.
    if (MesajTipi != 1 && ACtrl && m_balloonHint) {
        m_balloonHint->ActivateHint(ACtrl, Msg, QStringLiteral("Bilgi"), 5000);
        return;
    }
    kv::dialogs::messageBox(ACtrl ? ACtrl->window() : nullptr, Msg, kv::app::title() + QStringLiteral(" - Bilgi"),
                            kv::dialogs::MB_OK | kv::dialogs::MB_ICONINFORMATION);
}

QString TestServices::ProgramDizini()
{
    QString folder = kv::app::programDir();
    // The trailing slash lets the sub-folder names be appended directly: "/tmp/x" gives
    // "/tmp/x/Settings/Ini/".
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString TestServices::IniDizini() { return made(ProgramDizini() + QStringLiteral("Settings/Ini/")); }

QString TestServices::GridDizini() { return made(IniDizini() + QStringLiteral("Grid/")); }

QString TestServices::GetMachine() { return kv::machine::computerName(); }

void TestServices::ControlsEnabled(QWidget *Container, bool Enabled)
{
    if (!Container)
        return;
    // Only direct children are changed, and deeper controls follow their parent's enabled state
    // through Qt; child windows are skipped.
    for (QWidget *w : Container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QLabel *>(w) && !w->isWindow())
            w->setEnabled(Enabled);
}

} // namespace kvtest
