// Grid tab-order files: an order read from any file (switch line, then field names) and saved
// again reads back the same, switch included; the file is written in the grid folder only.
#include "FuzzSupport.h"
#include "Application.h"
#include "KVRXDBGrid.h"
#include "KvGenelU.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Inputs longer than this are skipped before any file is written.
constexpr size_t kMaxInput = 8 * 1024;

// Built once per process and reused by every run, so the grid keeps its state from one input to
// the next.
struct Rig {
    TKvGenelCmp *genel = nullptr;
    QWidget *window = nullptr;
    TKVRXDBGrid *grid = nullptr;

    Rig()
    {
        kv::app::setProgramDir(kvfuzz::scratchFolder());
        genel = new TKvGenelCmp;
        window = new QWidget;
        window->setObjectName(QStringLiteral("FormCari"));
        grid = new TKVRXDBGrid(window);
        grid->setObjectName(QStringLiteral("GridCari"));
        // The grid is tied to the general component, in whose GridDizini folder the order's file
        // is expected to lie.
        grid->SetGenelCmp(genel);
    }
};

QString describe(const TKVRXDBGrid *grid)
{
    // Switch and field list as one text, so two readings compare as one string and show in a
    // failed check.
    return QStringLiteral("on=%1 [%2]").arg(grid->GetIsCustomTabOrder()).arg(grid->TabOrder().join(QStringLiteral("|")));
}

// Only the folder's own files are listed, hidden ones included; subfolders and anything in them
// are not.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        files << info.fileName();
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxInput)
        return 0;
    kvfuzz::ensureApplication();
    static Rig *rig = new Rig;
    // Reset on each run: the load below may change the switch, and every input should start from
    // the same state.
    rig->grid->SetKv_CustomTabOrder(true);
    const QString fileName = rig->grid->TabOrderFileName();
    kvfuzz::check(!fileName.isEmpty() && fileName.startsWith(rig->genel->GridDizini()),
                  "the order's file lies in the grid folder", rig->genel->GridDizini(), fileName);
    {
        QFile file(fileName);
        // Truncate, so no longer content from an earlier run stays behind this input's bytes.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(kvfuzz::bytes(data, size));
    }
    rig->grid->LoadTabOrder();
    const QString first = describe(rig->grid);
    const bool on = rig->grid->GetIsCustomTabOrder();
    const QStringList fields = rig->grid->TabOrder();

    // What the dialog's OK writes: the switch line, then the fields.
    rig->grid->SetTabOrder(QStringList{on ? QStringLiteral("1") : QStringLiteral("0")} + fields);
    // Saving must leave the grid's order as loaded, before the file is read again.
    rig->grid->SaveTabOrder();
    const QString second = describe(rig->grid);
    kvfuzz::check(second == first, "an order saved and read again is the same", first, second);
    rig->grid->LoadTabOrder();
    kvfuzz::check(describe(rig->grid) == first, "the saved file reads as the order", first, describe(rig->grid));

    // Any other file in the grid folder, from this run or an earlier one, fails this check.
    const QStringList files = filesBelow(rig->genel->GridDizini());
    kvfuzz::check(files == QStringList{QFileInfo(fileName).fileName()}, "only the order's file is written",
                  QFileInfo(fileName).fileName(), files.join(u' '));
    return 0;
}
