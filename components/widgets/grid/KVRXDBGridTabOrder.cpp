// The data grid's custom Enter-key order: its file in the grid folder. The dialog that edits
// it opens through TKVRXDBGrid::ExecuteTabOrderDialog (KVRXDBGridDialogs.cpp).
#include "KVRXDBGrid.h"

#include "KvAbort.h"
#include "KvGenelServices.h"
#include "KvSettingsFile.h"
#include "KvTextLines.h"
#include "KvValues.h"
#include "TextFile.h"

#include <QFileInfo>
#include <QMdiSubWindow>

namespace {

const QString kOn = QStringLiteral("1");
const QString kOff = QStringLiteral("0");

// The window that holds the grid: the first ancestor that is a window of its own or the
// content of an MDI sub-window.
const QWidget *holdingWindow(const QWidget *grid)
{
    for (const QWidget *w = grid->parentWidget(); w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow *>(w->parentWidget()))
            return w;
    return nullptr;
}

} // namespace

QString TKVRXDBGrid::TabOrderFileName() const
{
    const QWidget *owner = holdingWindow(this);
    if (!m_genelCmp || !owner)
        return QString();
    return QStringLiteral("%1%2_%3%4_TabOrder.ini")
        .arg(m_genelCmp->GridDizini(), QString::fromLatin1(owner->metaObject()->className()), objectName(),
             m_iniEkParam);
}

void TKVRXDBGrid::LoadTabOrder()
{
    m_tabOrderEnabled = false;
    m_tabOrder.clear();
    const QString fileName = TabOrderFileName();
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    m_tabOrder = KvTextLines(kv::readTextFile(fileName, kv::TextEncoding::Utf8));
    if (m_tabOrder.isEmpty())
        return;
    const QString switchLine = m_tabOrder.takeFirst();
    m_tabOrderEnabled = kv::values::textToBoolean(switchLine, kOn, kOff, false);
}

void TKVRXDBGrid::SaveTabOrder()
{
    const QString fileName = TabOrderFileName();
    if (fileName.isEmpty()) {
        // Nowhere to keep it: the order holds for this grid until a file is loaded.
        SetTabOrderLines(m_tabOrder);
        return;
    }
    QString failure;
    try {
        kv::settings::saveText(fileName, KvJoinLines(m_tabOrder), kv::TextEncoding::Utf8);
    } catch (const EKvFileError &e) {
        failure = e.Message();
    }
    // Read back in either case, so that the list never keeps the switch line.
    LoadTabOrder();
    if (!failure.isEmpty())
        throw EKvFileError(failure);
}

QString TKVRXDBGrid::tabOrderSwitchLine(bool on) const
{
    return kv::values::booleanToText(on, kOn, kOff);
}
