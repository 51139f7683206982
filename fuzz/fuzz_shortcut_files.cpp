// Shortcut and menu files ("MainMenu.ini", "ShortCuts.ini", "Database.ini" in the shortcut
// folder): whatever a file holds, every shortcut it gives a menu item or an action is one that
// its text form reads back as (what a shortcut editor would write), each text of the file reads
// as the same shortcut after a round through its text form, and reading writes nothing.
//
// The first input byte chooses the file (its value modulo 3); the rest is the file.
#include "FuzzSupport.h"
#include "Application.h"
#include "KvGenelU.h"
#include "KvShortCut.h"
#include "KvTextLines.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

namespace {

constexpr size_t kMaxInput = 4 * 1024;

struct Rig {
    TKvGenelCmp *genel = nullptr;
    QWidget *window = nullptr;
    QObject *actionList = nullptr;
    QMenuBar *menuBar = nullptr;
    QList<QAction *> all;

    Rig()
    {
        kv::app::setProgramDir(kvfuzz::scratchFolder());
        genel = new TKvGenelCmp;
        window = new QWidget;
        window->setObjectName(QStringLiteral("FormStok"));
        actionList = new QObject(window);
        actionList->setObjectName(QStringLiteral("ActionList1"));
        for (const char *name : {"DsPrior", "DsNext", "dsinsert", "DsDelete", "DsCancel", "DsPost", "DsRefresh",
                                 "KaydetA", "SilA", "Ara"}) {
            auto *action = new QAction(actionList);
            action->setObjectName(QLatin1String(name));
            all << action;
        }
        menuBar = new QMenuBar(window);
        auto *menu = new QMenu(QStringLiteral("Dosya"), menuBar);
        menu->menuAction()->setObjectName(QStringLiteral("MenuDosya"));
        menuBar->addAction(menu->menuAction());
        for (const char *name : {"ItemAc", "ItemKapat", "ItemYazdir"}) {
            auto *item = new QAction(QLatin1String(name), menu);
            item->setObjectName(QLatin1String(name));
            QObject::connect(item, &QAction::triggered, item, [] {});
            menu->addAction(item);
            all << item;
        }
    }
};

void checkShortCut(const QKeySequence &shortCut, const char *what)
{
    const QString text = ShortCutToText(shortCut);
    kvfuzz::check(TextToShortCut(text) == shortCut, what, shortCut.toString(),
                  text + QStringLiteral(" -> ") + TextToShortCut(text).toString());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > kMaxInput)
        return 0;
    kvfuzz::ensureApplication();
    static Rig *rig = new Rig;
    static const QStringList names{QStringLiteral("MainMenu.ini"), QStringLiteral("ShortCuts.ini"),
                                   QStringLiteral("Database.ini")};
    const int which = data[0] % 3;
    const QByteArray content = kvfuzz::bytes(data + 1, size - 1);

    const QString folder = rig->genel->KisayolDizini();
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(folder + name);
    {
        QFile file(folder + names.at(which));
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(content);
    }
    for (QAction *action : std::as_const(rig->all))
        action->setShortcut(QKeySequence());

    switch (which) {
    case 0: rig->genel->KisayolAktarAnamenu(rig->menuBar); break;
    case 1: rig->genel->KisayolAktarForm(rig->actionList); break;
    default: rig->genel->KisayolAktarNavigator(rig->actionList); break;
    }
    for (const QAction *action : std::as_const(rig->all))
        checkShortCut(action->shortcut(), "a shortcut from a file reads back from its text");

    // Every value of the file, read as a shortcut, survives its text form.
    for (const QString &line : KvTextLines(QString::fromUtf8(content)))
        checkShortCut(TextToShortCut(line.mid(line.indexOf(u'=') + 1)), "a shortcut text reads back from its text form");

    kvfuzz::check(QDir(folder).entryList(QDir::Files | QDir::Hidden) == QStringList{names.at(which)},
                  "reading shortcuts writes nothing", names.at(which),
                  QDir(folder).entryList(QDir::Files | QDir::Hidden).join(u' '));
    return 0;
}
