// Keyboard shortcuts and menus: the user's shortcuts from the shortcut folder for the main
// menu, a window's actions and the record actions; navigators dressed from the template
// navigators; the switch between the classic and the desktop menu; a menu mirrored in a tree.
#include "KvGenelU.h"

#include "CodePage.h"
#include "IniFile.h"
#include "KvAbort.h"
#include "KvDBNavigator.h"
#include "KvImageList.h"
#include "KvMenuFormlari.h"
#include "KvShortCut.h"
#include "KvStorage.h"
#include "KvTextLines.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStringDecoder>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// A record action: its name (lower case), its key in "Database.ini", its default shortcut
// and the navigator button whose hint shows its shortcut.
struct RecordAction {
    const char *name;
    const char *fileKey;
    const char *defaultShortCut;
    TNavigateBtn hintIndex;
};

constexpr RecordAction kRecordActions[] = {
    {"dsprior", "PRIOR", "PgUp", nbPrior},        {"dsnext", "NEXT", "PgDn", nbNext},
    {"dsinsert", "INSERT", "Ctrl+F2", nbInsert},  {"dsdelete", "DELETE", "Ctrl+F3", nbDelete},
    {"dscancel", "CANCEL", "F3", nbCancel},       {"dspost", "POST", "Alt+F2", nbPost},
    {"dsrefresh", "REFRESH", "", nbRefresh},
};

// Navigator buttons show their captions from this width of the first button on.
constexpr int kCaptionWidth = 85;
constexpr int kTemplate32Height = 32;
constexpr int kDesktopMenuTag = 2;

const RecordAction *recordAction(const QString &actionName)
{
    for (const RecordAction &r : kRecordActions)
        if (actionName.compare(QLatin1String(r.name), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

// The text of a shortcut file: 8-bit text in the system code page unless a preamble says
// UTF-8 or UTF-16. False when the file is missing, cannot be read or is no text at all.
bool shortcutFileText(const QString &fileName, QString &text)
{
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFE\xFF") ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
        text = decoder(bytes);
    } else if (kv::codepage::hasUtf8Bom(bytes)) {
        text = kv::codepage::decodeUtf8(bytes);
    } else {
        text = kv::codepage::decodeAnsi(bytes);
    }
    return !text.contains(QChar(0));
}

bool shortcutFileLines(const QString &fileName, QStringList &lines)
{
    QString text;
    if (!shortcutFileText(fileName, text))
        return false;
    lines = KvTextLines(text);
    return true;
}

// The values of the first section of that name in an ini shortcut file; false when the file
// is not usable or has no such section.
bool shortcutFileSection(const QString &fileName, const QString &name, QList<kv::IniSection::Entry> &values)
{
    QString text;
    if (name.isEmpty() || !shortcutFileText(fileName, text))
        return false;
    for (const kv::IniSection &section : kv::parseIniText(text))
        if (section.name.compare(name, Qt::CaseInsensitive) == 0) {
            values = section.entries;
            return true;
        }
    return false;
}

// The entry of a key (the first one, regardless of case); none when the key is not there.
const kv::IniSection::Entry *entryOf(const QList<kv::IniSection::Entry> &values, const QString &key)
{
    for (const kv::IniSection::Entry &entry : values)
        if (entry.isValue && entry.key.compare(key, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

// Whether the lines give at least one record action's shortcut: a file that names none of
// them is not a record shortcut file.
bool namesRecordActions(const QStringList &lines)
{
    for (const RecordAction &r : kRecordActions)
        if (KvIndexOfName(lines, QLatin1String(r.fileKey), Qt::CaseInsensitive) >= 0)
            return true;
    return false;
}

// The value a line list gives a name; an unnamed object has none.
QString valueOf(const QStringList &lines, const QString &name)
{
    return name.isEmpty() ? QString() : KvValueOfName(lines, name);
}

QList<QAction *> listActions(QObject *actionList)
{
    return actionList->findChildren<QAction *>(Qt::FindDirectChildrenOnly);
}

// Every item of a menu bar or menu, its sub-menus' items included, each once.
void collectItems(const QWidget *menu, QList<QAction *> &items, QSet<const QWidget *> &seenMenus)
{
    if (!menu || seenMenus.contains(menu))
        return;
    seenMenus.insert(menu);
    for (QAction *item : menu->actions()) {
        if (!items.contains(item))
            items.append(item);
        collectItems(item->menu(), items, seenMenus);
    }
}

QList<QAction *> menuItems(const QWidget *menu)
{
    QList<QAction *> items;
    QSet<const QWidget *> seenMenus;
    collectItems(menu, items, seenMenus);
    return items;
}

// The item whose sub-menu holds item; none for a top-level item.
QAction *parentItem(QAction *item)
{
    for (QObject *holder : item->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(holder))
            if (menu->menuAction() != item)
                return menu->menuAction();
    return nullptr;
}

// Reaches QObject's protected receivers() for any object.
struct SignalProbe : QObject {
    static int receiverCount(const QObject *object, const char *signal)
    {
        return (object->*(&SignalProbe::receivers))(signal);
    }
};

// The widgets that show an item listen to its triggered signal themselves (menus, menu bars
// and tool buttons, once each), and so does its action group; a handler of the item's own is
// any further connection.
bool triggeredHandler(const QAction *item)
{
    int ownListeners = item->actionGroup() ? 1 : 0;
    for (const QObject *shownIn : item->associatedObjects())
        if (qobject_cast<const QMenu *>(shownIn) || qobject_cast<const QMenuBar *>(shownIn)
            || qobject_cast<const QToolButton *>(shownIn))
            ++ownListeners;
    return SignalProbe::receiverCount(item, SIGNAL(triggered(bool))) > ownListeners;
}

// Nothing of Qt's listens to toggled or to a group's triggered: every connection is a handler.
bool toggledHandler(const QAction *item) { return SignalProbe::receiverCount(item, SIGNAL(toggled(bool))) > 0; }

bool groupHandler(const QAction *item)
{
    const QActionGroup *group = item->actionGroup();
    return group && SignalProbe::receiverCount(group, SIGNAL(triggered(QAction *))) > 0;
}

// Whether an item has a click handler: on its triggered or toggled signal, or on its group's
// triggered signal (which hands on the item).
bool hasClickHandler(const QAction *item)
{
    return triggeredHandler(item) || toggledHandler(item) || groupHandler(item);
}

// Runs an item's click handlers directly, with the item as the sender (its group's handler
// through the item's triggered signal, as a click does).
void runClickHandler(QAction *item)
{
    if (!item)
        return;
    if (triggeredHandler(item) || groupHandler(item))
        emit item->triggered(item->isChecked());
    if (toggledHandler(item))
        emit item->toggled(item->isChecked());
}

bool storedValueIsOne(const TKvStorage *storage, const QString &name)
{
    if (!storage)
        return false;
    bool ok = false;
    const double value = storage->Values(name).toString().trimmed().toDouble(&ok);
    return ok && value == 1;
}

// The shortcut of the list's first action of that record action; empty when there is none.
QString recordShortCut(const QList<QAction *> &actions, const RecordAction &r)
{
    for (const QAction *action : actions)
        if (recordAction(action->objectName()) == &r)
            return ShortCutToText(action->shortcut());
    return QString();
}

// Each record action's hint of the large template becomes the small template's hint with
// the action's shortcut in brackets.
void showShortCutsInHints(const QList<QAction *> &actions, const TsDBNavigator *small, TsDBNavigator *large)
{
    const QStringList hints16 = small->Hints();
    QStringList hints32 = large->Hints();
    for (const RecordAction &r : kRecordActions) {
        // A line the template does not have is its built-in hint.
        const QString hint = r.hintIndex < hints16.size() ? hints16[r.hintIndex]
                                                          : TsDBNavigator::DefaultHint(r.hintIndex);
        while (hints32.size() <= r.hintIndex)
            hints32.append(QString());
        hints32[r.hintIndex] = hint + QStringLiteral(" (") + recordShortCut(actions, r) + u')';
    }
    large->SetHints(hints32);
}

// Every navigator button shows its caption when the first component is wide enough.
void navigatorCaptionRule(TsDBNavigator *navigator)
{
    navigator->PlaceButtons();
    const QList<QObject *> parts = navigator->Components();
    auto *first = parts.isEmpty() ? nullptr : qobject_cast<QWidget *>(parts.first());
    const bool show = first && first->width() >= kCaptionWidth;
    for (QObject *part : parts)
        if (auto *button = qobject_cast<TsNavButton *>(part))
            button->SetShowCaption(show);
}

QIcon treeIcon(const QTreeWidget *tree, int imageIndex, int selectedIndex)
{
    auto *images = qobject_cast<TKvImageList *>(tree->property("Images").value<QObject *>());
    if (!images)
        return QIcon();
    QIcon icon;
    const QPixmap normal = images->Image(imageIndex);
    const QPixmap selected = images->Image(selectedIndex);
    if (!normal.isNull())
        icon.addPixmap(normal, QIcon::Normal);
    if (!selected.isNull())
        icon.addPixmap(selected, QIcon::Selected);
    return icon;
}

} // namespace

TsDBNavigator *TKvGenelCmp::GetDBNavigator16() const { return DBNavigator16; }

void TKvGenelCmp::SetDBNavigator16(TsDBNavigator *navigator) { DBNavigator16 = navigator; }

TsDBNavigator *TKvGenelCmp::GetDBNavigator32() const { return DBNavigator32; }

void TKvGenelCmp::SetDBNavigator32(TsDBNavigator *navigator) { DBNavigator32 = navigator; }

void TKvGenelCmp::KisayolAktarAnamenu(QWidget *Menu)
{
    if (!Menu)
        return;
    QStringList lines;
    if (!shortcutFileLines(KisayolDizini() + QStringLiteral("MainMenu.ini"), lines))
        return;
    for (QAction *item : menuItems(Menu)) {
        QKeySequence shortCut;
        if (MenuItemParentKontrol(item) && hasClickHandler(item))
            shortCut = TextToShortCut(valueOf(lines, item->objectName()));
        item->setShortcut(shortCut);
    }
}

void TKvGenelCmp::KisayolAktarForm(QObject *ActionList)
{
    if (!ActionList || !ActionList->parent())
        return;
    QList<kv::IniSection::Entry> values;
    if (!shortcutFileSection(KisayolDizini() + QStringLiteral("ShortCuts.ini"), ActionList->parent()->objectName(),
                             values))
        return;
    for (QAction *action : listActions(ActionList)) {
        // An action the section does not name keeps its shortcut.
        if (action->objectName().isEmpty())
            continue;
        if (const kv::IniSection::Entry *entry = entryOf(values, action->objectName()))
            action->setShortcut(TextToShortCut(entry->value));
    }
}

void TKvGenelCmp::KisayolAktarNavigator(QObject *ActionList)
{
    if (!ActionList)
        return;
    QStringList lines;
    const bool fromFile = shortcutFileLines(KisayolDizini() + QStringLiteral("Database.ini"), lines)
                          && namesRecordActions(lines);
    const QList<QAction *> actions = listActions(ActionList);
    for (QAction *action : actions) {
        if (const RecordAction *r = recordAction(action->objectName()))
            action->setShortcut(TextToShortCut(fromFile ? KvValueOfName(lines, QLatin1String(r->fileKey))
                                                        : QLatin1String(r->defaultShortCut)));
    }
    if (DBNavigator16 && DBNavigator32)
        showShortCutsInHints(actions, DBNavigator16, DBNavigator32);
}

void TKvGenelCmp::NavigatorResimAktar(TsDBNavigator *Navigator)
{
    if (!Navigator)
        return;
    Navigator->GenelCmp = this; // its question speaks the program's language
    TsDBNavigator *source = Navigator->height() < kTemplate32Height ? DBNavigator16 : DBNavigator32;
    if (!source)
        return;
    Navigator->SetImages(source->Images());
    Navigator->SetFirstImageIndex(source->FirstImageIndex());
    Navigator->SetHints(source->Hints());
    Navigator->SetCaption(source->Caption());
    Navigator->OnResize = navigatorCaptionRule;
    const QList<QObject *> own = Navigator->Components();
    const QList<QObject *> theirs = source->Components();
    for (qsizetype i = 0; i < own.size(); ++i) {
        auto *button = qobject_cast<TsNavButton *>(own[i]);
        if (!button)
            continue;
        if (i < theirs.size())
            button->SetCaption(theirs[i]->property("Caption").toString());
        QFont font = button->font();
        font.setBold(false);
        button->setFont(font);
    }
    navigatorCaptionRule(Navigator);
}

void TKvGenelCmp::KisayolMenuCaptionAyarla(TKvStorage *Storage, QAction *Item, const QString &ValueName)
{
    if (!Item)
        return;
    Item->setText(storedValueIsOne(Storage, ValueName) ? _(QStringLiteral("Masaüstü Menüye Geç"))
                                                       : _(QStringLiteral("Klasik Menüye Geç")));
    Item->setToolTip(_(QStringLiteral("Masaüstü Menü")));
}

void TKvGenelCmp::KisayolCubuguDegistir(TKvStorage *Storage, TKvMenuFormlari *Holder, QAction *ClickItem,
                                        QAction *CaptionItem, const QString &ValueName)
{
    if (!Storage)
        return;
    const QVariant oldValue = Storage->Values(ValueName);
    const int newValue = storedValueIsOne(Storage, ValueName) ? 2 : 1;
    if (Holder)
        Holder->MenuFormlariniKapat();
    Storage->SetValues(ValueName, newValue);
    try {
        Storage->SaveValues();
    } catch (const EKvFileError &) {
        Storage->SetValues(ValueName, oldValue);
        throw;
    }
    KisayolMenuCaptionAyarla(Storage, CaptionItem, QStringLiteral("MENU_TIPI"));
    runClickHandler(ClickItem);
}

bool TKvGenelCmp::MenuItemParentKontrol(QAction *Item)
{
    if (!Item)
        return false;
    QSet<QAction *> seen;
    for (QAction *item = Item; item && !seen.contains(item); item = parentItem(item)) {
        if (!item->isVisible())
            return false;
        seen.insert(item);
    }
    return true;
}

void TKvGenelCmp::MenuTreeViewAktar(QWidget *Menu, QTreeWidget *TreeView, int ImageIndex, int SelectedIndex)
{
    if (!TreeView)
        return;
    TreeView->clear();
    if (!Menu)
        return;
    for (QAction *item : Menu->actions()) {
        if (item->property("Tag").toInt() != kDesktopMenuTag || !item->isVisible())
            continue;
        auto *node = new QTreeWidgetItem(TreeView, QStringList{AccellTemizle(item->text())});
        node->setData(0, KvImageIndexRole, ImageIndex);
        node->setData(0, KvSelectedIndexRole, SelectedIndex);
        node->setIcon(0, treeIcon(TreeView, ImageIndex, SelectedIndex));
    }
    if (TreeView->topLevelItemCount() > 0)
        TreeView->setCurrentItem(TreeView->topLevelItem(0));
}
