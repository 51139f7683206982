// Keyboard shortcuts and menus: shortcut texts, the three shortcut files, the template
// navigators, the menu-type switch and the menu tree.
#include "Application.h"
#include "FileSearch.h"
#include "KvAbort.h"
#include "KvDBNavigator.h"
#include "KvDataSet.h"
#include "KvGenelU.h"
#include "KvMenuFormlari.h"
#include "KvShortCut.h"
#include "KvStorage.h"
#include "TestSupport.h"

#include <QAction>
#include <QActionGroup>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

const QStringList kRecordNames = {"DsPrior", "DSNEXT", "dsInsert", "DsDelete", "DsCancel", "DsPost", "DsRefresh"};
const QStringList kDefaultShortCuts = {"PgUp", "PgDn", "Ctrl+F2", "Ctrl+F3", "F3", "Alt+F2", ""};

// Creates an action owned by the menu whose object name is the key the shortcut files match
// against. When withHandler is set, an empty lambda on triggered makes the item count as having a
// click handler. An empty shortCut parses to an empty sequence, as the "empty" row of
// shortCutTexts expects.
QAction *addItem(QWidget *menu, const QString &name, bool withHandler, const QString &shortCut = QString())
{
    auto *item = new QAction(name, menu);
    item->setObjectName(name);
    item->setShortcut(TextToShortCut(shortCut));
    if (withHandler)
        QObject::connect(item, &QAction::triggered, item, [] {});
    menu->addAction(item);
    return item;
}

// Names both the menu and its menu action, because the parent check and the menu tree work on
// actions rather than on QMenu objects.
QMenu *addMenu(QWidget *bar, const QString &name)
{
    auto *menu = new QMenu(name, bar);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    bar->addAction(menu->menuAction());
    return menu;
}

// UTF-16 (little-endian) text with its byte-order mark.
QByteArray utf16File(const QString &text)
{
    // The bytes FF FE form the little-endian byte-order mark. The text then follows at two bytes
    // per UTF-16 code unit, so a string of 7 units adds 14 bytes.
    QByteArray bytes("\xFF\xFE");
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

// Checks compare texts rather than QKeySequence values, so an empty sequence and a missing
// shortcut both show as an empty string.
QString shortCutOf(const QAction *action) { return ShortCutToText(action->shortcut()); }

// A window with an action list of the given actions (name and shortcut text).
struct ActionForm {
    QWidget window;
    // Initialised after window because members are built in declaration order, so &window already
    // refers to a live widget. The list dies with the window.
    QObject *list = new QObject(&window);
    // Lookup by name for the checks; the actions themselves are owned by list.
    QMap<QString, QAction *> actions;

    ActionForm(const QString &windowName, const QString &listName, const QList<QPair<QString, QString>> &defs)
    {
        window.setObjectName(windowName);
        list->setObjectName(listName);
        for (const auto &def : defs) {
            auto *action = new QAction(list);
            action->setObjectName(def.first);
            action->setShortcut(TextToShortCut(def.second));
            actions.insert(def.first, action);
        }
    }
    QString shortCut(const QString &name) const { return shortCutOf(actions.value(name)); }
};

// One hint per navigator button, written as the prefix plus the button index: "a0", "a1" and so
// on.
QStringList tenHints(const QString &prefix)
{
    QStringList hints;
    for (int i = 0; i < kNavigatorButtonCount; ++i)
        hints << prefix + QString::number(i);
    return hints;
}

// A template navigator with its own pictures, hints, caption and button captions.
std::unique_ptr<TsDBNavigator> makeTemplate(const QString &tag, int imageSize, TKvImageList *images, int firstImage)
{
    auto nav = std::make_unique<TsDBNavigator>();
    QList<QPixmap> pictures;
    // Hues step by 20 (0 to 260), so each picture differs from the others. An icon taken from the
    // wrong index then fails the image comparison in navigatorDressing.
    for (int i = 0; i < 14; ++i) {
        QPixmap p(imageSize, imageSize);
        p.fill(QColor::fromHsv(i * 20, 200, 200));
        pictures << p;
    }
    images->SetImages(pictures);
    nav->SetImages(images);
    nav->SetFirstImageIndex(firstImage);
    nav->SetHints(tenHints(tag));
    nav->SetCaption(tag);
    for (int i = 0; i < kNavigatorButtonCount; ++i)
        nav->Button(TNavigateBtn(i))->SetCaption(tag + "-caption" + QString::number(i));
    return nav;
}

} // namespace

// Each test function runs between init and cleanup, so it gets its own temporary program directory
// and a fresh TKvGenelCmp.
class TestKvKisayol : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TKvGenelCmp> g;

    // The name is appended to KisayolDizini() with no separator added here.
    QString shortcutFile(const QString &name) { return g->KisayolDizini() + name; }
    // A failing QVERIFY records the failure and leaves this helper; the calling test then goes on
    // to its own checks.
    void writeShortcutFile(const QString &name, const QByteArray &content)
    {
        QVERIFY(writeFile(shortcutFile(name), content));
    }

private slots:
    void init()
    {
        // The program directory points into this test's temporary directory before g is built, so
        // files written here are the ones g reads.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        kv::app::setProgramDir(dir->path());
        g = std::make_unique<TKvGenelCmp>();
    }
    // Teardown runs in reverse: g goes first, then the program directory is cleared, and only then
    // is the temporary directory removed.
    void cleanup()
    {
        g.reset();
        kv::app::setProgramDir(QString());
        dir.reset();
    }

    // Each row gives the input text, the sequence expected from parsing it and the text expected
    // when that sequence is written back. Rows cover case-insensitive names, "^A" as Ctrl+A, and
    // modifiers written back in Shift, Ctrl, Alt order whatever the input order. Every rejected
    // text (a bare modifier, Qt's own "PgDown", a trailing space, two letters) gives an empty
    // sequence and an empty text.
    void shortCutTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("shortCut");
        QTest::addColumn<QString>("written");
        QTest::newRow("PgUp") << "PgUp" << QKeySequence(Qt::Key_PageUp) << "PgUp";
        QTest::newRow("lower case") << "pgdn" << QKeySequence(Qt::Key_PageDown) << "PgDn";
        QTest::newRow("Ctrl+F2") << "Ctrl+F2" << QKeySequence(Qt::CTRL | Qt::Key_F2) << "Ctrl+F2";
        QTest::newRow("Alt+F2") << "Alt+F2" << QKeySequence(Qt::ALT | Qt::Key_F2) << "Alt+F2";
        QTest::newRow("caret") << "^A" << QKeySequence(Qt::CTRL | Qt::Key_A) << "Ctrl+A";
        QTest::newRow("modifier order") << "alt+ctrl+shift+del"
                                        << QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_Delete)
                                        << "Shift+Ctrl+Alt+Del";
        QTest::newRow("digit") << "Ctrl+5" << QKeySequence(Qt::CTRL | Qt::Key_5) << "Ctrl+5";
        QTest::newRow("F24") << "F24" << QKeySequence(Qt::Key_F24) << "F24";
        QTest::newRow("Enter") << "Enter" << QKeySequence(Qt::Key_Return) << "Enter";
        QTest::newRow("Ins") << "Shift+Ins" << QKeySequence(Qt::SHIFT | Qt::Key_Insert) << "Shift+Ins";
        QTest::newRow("empty") << "" << QKeySequence() << "";
        QTest::newRow("modifier alone") << "Ctrl+" << QKeySequence() << "";
        QTest::newRow("Qt's name") << "PgDown" << QKeySequence() << "";
        QTest::newRow("no such key") << "Fx" << QKeySequence() << "";
        QTest::newRow("unknown modifier") << "Hyper+F2" << QKeySequence() << "";
        QTest::newRow("trailing space") << "F2 " << QKeySequence() << "";
        QTest::newRow("two keys") << "AB" << QKeySequence() << "";
    }
    void shortCutTexts()
    {
        QFETCH(QString, text);
        QFETCH(QKeySequence, shortCut);
        QFETCH(QString, written);
        // Both directions are checked: parsing, then writing the parsed sequence back to text.
        QCOMPARE(TextToShortCut(text), shortCut);
        QCOMPARE(ShortCutToText(TextToShortCut(text)), written);
    }

    // Each item on the bar probes one rule of KisayolAktarAnamenu. Keys match object names
    // case-insensitively; an item absent from the file loses its shortcut (Ctrl+Q becomes empty),
    // as does one with an unparsable text. Items with no click handler, hidden items and items
    // under a hidden submenu are left alone. Items reached through a visible unnamed submenu are
    // still set.
    void mainMenuFromFile()
    {
        QWidget window;
        auto *bar = new QMenuBar(&window);
        QMenu *file = addMenu(bar, "MenuDosya");
        QAction *open = addItem(file, "ItemAc", true, "F9");
        QAction *noHandler = addItem(file, "ItemYardim", false);
        QAction *notNamed = addItem(file, "ItemKapat", true, "Ctrl+Q");
        QAction *badText = addItem(file, "ItemBozuk", true, "F4");
        QAction *hiddenItem = addItem(file, "ItemGizli", true);
        hiddenItem->setVisible(false);
        QMenu *sub = new QMenu("MenuAlt", file);
        // Only the submenu's action gets the name "MenuAlt"; hiding that action further down hides
        // everything beneath it.
        sub->menuAction()->setObjectName("MenuAlt");
        file->addMenu(sub);
        QAction *underHidden = addItem(sub, "ItemAlt", true);
        sub->menuAction()->setVisible(false);
        // This submenu has no object name at all, yet ItemIc below it still gets Alt+I.
        QMenu *shown = new QMenu("MenuGorunur", file);
        file->addMenu(shown);
        QAction *nested = addItem(shown, "ItemIc", true);
        // Being shown in more places is no click handler.
        auto *toolBar = new QToolBar(&window);
        // Neither the toolbar nor the group, which has no triggered connection, gives noHandler a
        // handler, so its F1 from the file must not be applied.
        toolBar->addAction(noHandler);
        toolBar->addAction(open);
        auto *group = new QActionGroup(&window);
        group->addAction(noHandler);
        // A handler on the item's group or on its toggled signal is a click handler too.
        QAction *byGroup = addItem(file, "ItemGrup", false);
        auto *radios = new QActionGroup(&window);
        radios->addAction(byGroup);
        connect(radios, &QActionGroup::triggered, radios, [](QAction *) {});
        QAction *byToggle = addItem(file, "ItemSec", false);
        byToggle->setCheckable(true);
        connect(byToggle, &QAction::toggled, byToggle, [](bool) {});
        // A second menu bar with an item whose name is also in the file, so the check at the end
        // shows that only the bar passed in is changed.
        auto *otherBar = new QMenuBar(&window);
        QAction *otherItem = addItem(addMenu(otherBar, "MenuDiger"), "ItemDiger", true, "F7");

        // Lines end in CRLF, and the key "itemac" differs in case from the object name "ItemAc".
        writeShortcutFile("MainMenu.ini", "itemac=Ctrl+O\r\nItemYardim=F1\r\nItemBozuk=Ctrl+Zzz\r\n"
                                          "ItemGizli=F6\r\nItemAlt=F8\r\nItemIc=Alt+I\r\nItemDiger=F12\r\n"
                                          "ItemGrup=F10\r\nItemSec=F11\r\n");
        g->KisayolAktarAnamenu(bar);

        QCOMPARE(shortCutOf(open), QString("Ctrl+O"));
        QCOMPARE(shortCutOf(noHandler), QString());
        QCOMPARE(shortCutOf(notNamed), QString());
        QCOMPARE(shortCutOf(badText), QString());
        QCOMPARE(shortCutOf(hiddenItem), QString());
        QCOMPARE(shortCutOf(underHidden), QString());
        QCOMPARE(shortCutOf(nested), QString("Alt+I"));
        QCOMPARE(shortCutOf(byGroup), QString("F10"));
        QCOMPARE(shortCutOf(byToggle), QString("F11"));
        QCOMPARE(shortCutOf(otherItem), QString("F7")); // another menu is not touched
    }

    // Three files that cannot be used: none at all, a directory where the file should be, and
    // binary bytes with an embedded NUL. In each case the menu keeps F9 and the file is not
    // rewritten.
    void mainMenuWithoutUsableFile_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<bool>("folder");        // a folder in the file's place
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("folder") << QByteArray() << true;
        // The explicit length of 12 keeps the bytes after the embedded NUL, which the const char*
        // constructor alone would cut off.
        QTest::newRow("binary") << QByteArray("Item\0Ac=F2\x01\x02", 12) << false;
    }
    void mainMenuWithoutUsableFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, folder);
        if (folder)
            QVERIFY(QDir().mkpath(shortcutFile("MainMenu.ini")));
        else if (!content.isEmpty())
            writeShortcutFile("MainMenu.ini", content);
        QWidget window;
        auto *bar = new QMenuBar(&window);
        QAction *open = addItem(addMenu(bar, "MenuDosya"), "ItemAc", true, "F9");
        g->KisayolAktarAnamenu(bar);
        // Unlike a readable file that lacks the item, which clears the shortcut, an unusable file
        // leaves the existing F9 in place.
        QCOMPARE(shortCutOf(open), QString("F9"));
        if (!content.isEmpty())
            QCOMPARE(readFile(shortcutFile("MainMenu.ini")), content);
    }

    // A file with a UTF-16 byte-order mark is decoded, and an object name with non-ASCII letters
    // still matches its key.
    void mainMenuUtf16File()
    {
        QWidget window;
        auto *bar = new QMenuBar(&window);
        QAction *open = addItem(addMenu(bar, "MenuDosya"), "İşlemAç", true);
        writeShortcutFile("MainMenu.ini", utf16File("İşlemAç=Ctrl+O\r\n"));
        g->KisayolAktarAnamenu(bar);
        QCOMPARE(shortCutOf(open), QString("Ctrl+O"));
    }

    // The check is expected to pass only when the item and every menu action above it are visible.
    // The item's own visibility counts, and a null item fails.
    void parentCheck()
    {
        QMenuBar bar;
        QMenu *top = addMenu(&bar, "MenuUst");
        QMenu *middle = top->addMenu("MenuOrta");
        QAction *leaf = addItem(middle, "ItemYaprak", true);
        QVERIFY(g->MenuItemParentKontrol(leaf));
        top->menuAction()->setVisible(false);
        QVERIFY(!g->MenuItemParentKontrol(leaf));
        top->menuAction()->setVisible(true);
        middle->menuAction()->setVisible(false);
        QVERIFY(!g->MenuItemParentKontrol(leaf));
        // Hiding middle does not affect top, because only the item and its ancestors are checked,
        // not the menus below it.
        QVERIFY(g->MenuItemParentKontrol(top->menuAction()));
        middle->menuAction()->setVisible(true);
        leaf->setVisible(false);
        QVERIFY(!g->MenuItemParentKontrol(leaf));
        QVERIFY(!g->MenuItemParentKontrol(nullptr));
    }

    // Expected values are listed in the order Kaydet, Sil, Yeni, Yazdir. In the "section" row only
    // the [formcari] section counts; it matches "FormCari" regardless of case. Keys also match
    // regardless of case, an empty value clears a shortcut, and an unparsable one clears it too. A
    // key absent from the section keeps its old shortcut, unlike in the main menu. With no
    // matching section or no usable file, all four stay as built.
    void formActions_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<QStringList>("expected"); // Kaydet, Sil, Yeni, Yazdir
        const QStringList unchanged = {"F2", "F8", "Ctrl+N", "Ctrl+P"};
        QTest::newRow("section") << QByteArray("[Other]\r\nKaydet=F5\r\n[formcari]\r\nkaydet=Ctrl+S\r\nSil=\r\n"
                                               "Yeni=Bozuk\r\n")
                                 << QStringList{"Ctrl+S", "", "", "Ctrl+P"};
        QTest::newRow("UTF-16") << utf16File("[FormCari]\r\nKaydet=Ctrl+S\r\nSil=\r\n")
                                << QStringList{"Ctrl+S", "", "Ctrl+N", "Ctrl+P"};
        QTest::newRow("no section") << QByteArray("[Other]\r\nKaydet=F5\r\n") << unchanged;
        QTest::newRow("missing file") << QByteArray() << unchanged;
        // A length of 10 keeps the NULs and the trailing 0xFF byte inside the array.
        QTest::newRow("binary") << QByteArray("\0\x01[FormCari\0]\xff", 10) << unchanged;
    }
    void formActions()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        if (!content.isEmpty())
            writeShortcutFile("ShortCuts.ini", content);
        ActionForm form("FormCari", "ActionKS",
                        {{"Kaydet", "F2"}, {"Sil", "F8"}, {"Yeni", "Ctrl+N"}, {"Yazdir", "Ctrl+P"}});
        // The list is passed, not the window. The section is still found by the window's name,
        // since the list is a child of that window.
        g->KisayolAktarForm(form.list);
        const QStringList names = {"Kaydet", "Sil", "Yeni", "Yazdir"};
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(form.shortCut(names[i]), expected[i]);
        if (!content.isEmpty())
            QCOMPARE(readFile(shortcutFile("ShortCuts.ini")), content);
    }

    // Keys in Database.ini drop the "Ds" prefix and ignore case. Once the file has a usable line,
    // every record action takes its shortcut from the file. An absent key (INSERT), an empty value
    // (CANCEL) or an unparsable one (DELETE) all leave the action with none. A file with no usable
    // line gives kDefaultShortCuts instead.
    void recordActions_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("missing file") << QByteArray() << kDefaultShortCuts;
        QTest::newRow("file") << QByteArray("prior=Ctrl+Up\r\nNEXT=Ctrl+Down\r\nPOST=F10\r\nREFRESH=F5\r\nCANCEL=\r\n"
                                            "DELETE=Nonsense\r\n")
                              << QStringList{"Ctrl+Up", "Ctrl+Down", "", "", "", "F10", "F5"};
        QTest::newRow("empty file") << QByteArray("\r\n") << kDefaultShortCuts;
        QTest::newRow("foreign lines") << QByteArray("Kaydet=F2\r\ngarbage\r\n") << kDefaultShortCuts;
        // Even with a readable "PRIOR=F2" at its start, the NUL and control bytes make the whole
        // file unusable, so the defaults apply.
        QTest::newRow("binary") << QByteArray("PRIOR=F2\0\x01\x02\x03", 12) << kDefaultShortCuts;
    }
    void recordActions()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        if (!content.isEmpty())
            writeShortcutFile("Database.ini", content);
        // Every record action starts on Shift+F11, which appears in no expected list. An action
        // left untouched would therefore fail the comparison, both against the defaults and
        // against the file's values.
        QList<QPair<QString, QString>> defs;
        for (const QString &name : kRecordNames)
            defs.append(qMakePair(name, QString("Shift+F11")));
        // DsOther is not a record action name, so its F11 must survive every row.
        defs.append(qMakePair(QString("DsOther"), QString("F11")));
        ActionForm form("FormCari", "ActionDS", defs);
        g->KisayolAktarNavigator(form.list);
        for (int i = 0; i < kRecordNames.size(); ++i)
            QCOMPARE(form.shortCut(kRecordNames[i]), expected[i]);
        QCOMPARE(form.shortCut("DsOther"), QString("F11"));
        if (!content.isEmpty())
            QCOMPARE(readFile(shortcutFile("Database.ini")), content);
    }

    // Both templates are set, and no Database.ini exists, so the form's actions receive the
    // default shortcuts. The 16-pixel template's hints stay as they were. In the 32-pixel
    // template, positions 0, 3 and 6 keep their own hints. Every other position takes the 16-pixel
    // hint followed by the form's shortcut in parentheses. The parentheses are empty where the
    // form has no such action (a2, a4, a5) or where its action has no shortcut (a9, DsRefresh's
    // default).
    void navigatorHints()
    {
        TKvImageList images16, images32;
        auto nav16 = makeTemplate("a", 16, &images16, 0);
        auto nav32 = makeTemplate("b", 32, &images32, 2);
        g->DBNavigator16 = nav16.get();
        g->DBNavigator32 = nav32.get();
        ActionForm form("FormCari", "ActionDS", {{"DsPrior", ""}, {"DsCancel", ""}, {"DsRefresh", ""}, {"DsPost", ""}});
        g->KisayolAktarNavigator(form.list);
        QCOMPARE(nav16->Hints(), tenHints("a"));
        const QStringList expected = {"b0",         "a1 (PgUp)", "a2 ()", "b3",     "a4 ()",
                                      "a5 ()",      "b6",        "a7 (Alt+F2)", "a8 (F3)", "a9 ()"};
        QCOMPARE(nav32->Hints(), expected);
        // The rebuilt hint also becomes the button's tooltip.
        QCOMPARE(nav32->Button(nbPrior)->toolTip(), QString("a1 (PgUp)"));
    }

    // With only the 32-pixel template set, the hints stay untouched, but the form's shortcuts are
    // still set from the defaults.
    void navigatorHintsNeedBothTemplates()
    {
        TKvImageList images;
        auto nav32 = makeTemplate("b", 32, &images, 0);
        g->DBNavigator32 = nav32.get();
        ActionForm form("FormCari", "ActionDS", {{"DsPrior", ""}});
        g->KisayolAktarNavigator(form.list);
        QCOMPARE(nav32->Hints(), tenHints("b"));
        QCOMPARE(form.shortCut("DsPrior"), QString("PgUp"));
        {
            // This navigator is destroyed at the end of the block, and DBNavigator16 is expected
            // to become null rather than keep its address. The following call then behaves as if
            // only one template were set.
            auto gone = std::make_unique<TsDBNavigator>();
            g->DBNavigator16 = gone.get();
        }
        QVERIFY(!g->DBNavigator16); // a template that goes away is no template
        g->KisayolAktarNavigator(form.list);
        QCOMPARE(nav32->Hints(), tenHints("b"));
    }

    // Templates without hints of their own give built-in texts. A record button gets its text plus
    // the shortcut ("Next record (PgDn)"). A button without a record action keeps an empty hint
    // but still shows a built-in tooltip.
    void navigatorHintsFromTemplatesWithoutHints()
    {
        TsDBNavigator nav16, nav32;
        g->DBNavigator16 = &nav16;
        g->DBNavigator32 = &nav32;
        ActionForm form("FormCari", "ActionDS", {{"DsNext", ""}});
        g->KisayolAktarNavigator(form.list);
        QCOMPARE(nav32.Hints().value(nbNext), QString("Next record (PgDn)"));
        QCOMPARE(nav32.Hints().value(nbFirst), QString());
        QCOMPARE(nav32.Button(nbFirst)->toolTip(), QString("First record"));
    }

    // Heights below 32 pick the 16-pixel template (tag "a") and heights from 32 up pick the
    // 32-pixel one (tag "b"); rows 31 and 32 sit on either side of that boundary.
    void navigatorDressing_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("tag");
        QTest::newRow("small") << 25 << "a";
        QTest::newRow("31") << 31 << "a";
        QTest::newRow("32") << 32 << "b";
        QTest::newRow("large") << 40 << "b";
    }
    void navigatorDressing()
    {
        QFETCH(int, height);
        QFETCH(QString, tag);
        TKvImageList images16, images32;
        auto nav16 = makeTemplate("a", 16, &images16, 0);
        auto nav32 = makeTemplate("b", 32, &images32, 3);
        g->DBNavigator16 = nav16.get();
        g->DBNavigator32 = nav32.get();
        TsDBNavigator *source = tag == "a" ? nav16.get() : nav32.get();

        QWidget window;
        auto *nav = new TsDBNavigator(&window);
        // The bold font set here must be gone after dressing, since every button is later expected
        // to be non-bold.
        QFont bold = nav->Button(nbNext)->font();
        bold.setBold(true);
        nav->Button(nbNext)->setFont(bold);
        nav->resize(300, height);
        g->NavigatorResimAktar(nav);

        // The dressed navigator is expected to point at the same image list object as its template
        // and to copy the template's first index, hints and caption.
        QCOMPARE(nav->Images(), source->Images());
        QCOMPARE(nav->FirstImageIndex(), source->FirstImageIndex());
        QCOMPARE(nav->Hints(), source->Hints());
        QCOMPARE(nav->Caption(), tag);
        for (int i = 0; i < kNavigatorButtonCount; ++i) {
            TsNavButton *button = nav->Button(TNavigateBtn(i));
            QCOMPARE(button->Caption(), tag + "-caption" + QString::number(i));
            QVERIFY(!button->font().bold());
            QVERIFY(!button->ShowCaption()); // 30 pixels per button
            // Button i shows picture FirstImageIndex() + i of the template's list; with the
            // 32-pixel template starting at 3, button 0 shows picture 3.
            QCOMPARE(button->icon().pixmap(height).toImage(),
                     source->Images()->Image(source->FirstImageIndex() + i).toImage());
        }

        // The caption rule follows every resize.
        window.resize(1200, 100);
        // The window has to be shown for the layout to give the buttons real widths. QTRY waits
        // until the resize has reached them.
        window.show();
        nav->resize(1000, height);
        QTRY_VERIFY(nav->Button(nbFirst)->width() >= 85);
        QVERIFY(nav->Button(nbLast)->ShowCaption());
        // When its caption is shown, the button's text is the caption copied from the template.
        QCOMPARE(nav->Button(nbLast)->text(), tag + "-caption3");
        nav->resize(400, height);
        QTRY_VERIFY(!nav->Button(nbLast)->ShowCaption());
    }

    // A height of 25 asks for the 16-pixel template, which is unset. The 32-pixel one is not used
    // in its place: nothing is copied, no resize handler is installed and the captions stay empty.
    void navigatorWithoutItsTemplate()
    {
        TKvImageList images;
        auto nav32 = makeTemplate("b", 32, &images, 0);
        g->DBNavigator32 = nav32.get();
        TsDBNavigator nav;
        nav.resize(900, 25); // wants the 16-pixel template, which is not set
        g->NavigatorResimAktar(&nav);
        QCOMPARE(nav.Hints(), QStringList());
        QVERIFY(!nav.Images());
        QVERIFY(!nav.OnResize);
        QCOMPARE(nav.Button(nbFirst)->Caption(), QString());
    }

    // The dataset holds three records numbered 1 to 3 and starts on the first. Button states
    // follow the position and state: Prior is disabled on the first record, Next on the last, and
    // Post outside edit mode. Edit and Cancel move the dataset into dsEdit and back to dsBrowse.
    void navigatorButtonsWorkTheDataSet()
    {
        TKvDataSet ds;
        ds.AddField("NO", ftInteger);
        ds.CreateDataSet();
        for (int n = 1; n <= 3; ++n) {
            ds.Append();
            ds.FieldByName("NO")->SetValue(n);
            ds.Post();
        }
        ds.First();
        TsDBNavigator nav;
        nav.SetDataSet(&ds);
        QVERIFY(!nav.Button(nbPrior)->isEnabled());
        QVERIFY(nav.Button(nbNext)->isEnabled());
        nav.Button(nbLast)->click();
        QCOMPARE(ds.RecNo(), 3);
        QVERIFY(!nav.Button(nbNext)->isEnabled());
        QVERIFY(!nav.Button(nbPost)->isEnabled());
        nav.Button(nbEdit)->click();
        QCOMPARE(ds.State(), dsEdit);
        QVERIFY(nav.Button(nbPost)->isEnabled());
        nav.Button(nbCancel)->click();
        QCOMPARE(ds.State(), dsBrowse);

        ScriptedDialogs dialogs;
        // Delete asks for confirmation each time. Answers are consumed in order: the first "no"
        // keeps all three records and the following "yes" removes one.
        dialogs.answers = {kv::dialogs::IDNO, kv::dialogs::IDYES};
        nav.Button(nbDelete)->click();
        QCOMPARE(ds.RecordCount(), 3);
        nav.Button(nbDelete)->click();
        QCOMPARE(ds.RecordCount(), 2);
        QCOMPARE(dialogs.texts(), (QStringList{"Delete record?", "Delete record?"}));

        // A dressed navigator asks in the program's language.
        const QString lng = dir->filePath("tr.lng");
        QVERIFY(writeFile(lng, "h\nDelete record?=Kayıt silinsin mi?\n"));
        TFileSearch translator;
        translator.SetFilename(lng);
        g->SetFileSearch(&translator);
        g->NavigatorResimAktar(&nav);
        QCOMPARE(nav.GenelCmp.data(), g.get());
        dialogs.answers = {kv::dialogs::IDNO};
        nav.Button(nbDelete)->click();
        QCOMPARE(dialogs.texts().last(), QStringLiteral("Kayıt silinsin mi?"));
        // g would otherwise keep the address of translator, a local that is destroyed when this
        // test returns.
        g->SetFileSearch(nullptr);
    }

    // Value "1", even with spaces around it, gives "Masaüstü Menüye Geç". Every other value,
    // whether "2", empty, missing or not a number, gives "Klasik Menüye Geç". The tooltip is
    // expected to be the same in every row.
    void menuCaption_data()
    {
        QTest::addColumn<QString>("value"); // "-": no such value
        QTest::addColumn<QString>("caption");
        QTest::newRow("classic") << "1" << "Masaüstü Menüye Geç";
        QTest::newRow("desktop") << "2" << "Klasik Menüye Geç";
        QTest::newRow("spaces") << " 1 " << "Masaüstü Menüye Geç";
        QTest::newRow("empty") << "" << "Klasik Menüye Geç";
        QTest::newRow("missing") << "-" << "Klasik Menüye Geç";
        QTest::newRow("not a number") << "bir" << "Klasik Menüye Geç";
    }
    void menuCaption()
    {
        QFETCH(QString, value);
        QFETCH(QString, caption);
        TKvStorage storage;
        if (value != "-")
            storage.AddStoredValue("MENU_TIPI", value);
        QAction item("x");
        g->KisayolMenuCaptionAyarla(&storage, &item, "MENU_TIPI");
        QCOMPARE(item.text(), caption);
        QCOMPARE(item.toolTip(), QString("Masaüstü Menü"));
    }

    // The stored value starts at "1". The first switch hides both the classic form and the MDI
    // frame of the other form, and flips the value to "2". It also saves that value to the
    // settings file, sets the caption to match and runs the click action's handler with the action
    // as sender. The second switch flips the value back to "1".
    void menuSwitchTwice()
    {
        const QString settings = dir->filePath("settings.ini");
        TKvStorage storage;
        storage.AddStoredValue("MENU_TIPI", "1");
        storage.SetFileName(settings);

        QMdiArea area;
        area.show();
        auto *desktop = new QWidget;
        QMdiSubWindow *frame = area.addSubWindow(desktop);
        frame->show();
        QWidget classic;
        classic.show();
        TKvMenuFormlari holder;
        holder.SetKlasikMenuFormu(&classic);
        holder.SetMasaustuMenuFormu(desktop);

        QAction click("click"), caption("caption");
        click.setEnabled(false); // the handler runs all the same
        QList<QObject *> senders;
        connect(&click, &QAction::triggered, this, [&] { senders << sender(); });

        g->KisayolCubuguDegistir(&storage, &holder, &click, &caption, "MENU_TIPI");
        QVERIFY(!classic.isVisible());
        QVERIFY(!frame->isVisible());
        QCOMPARE(caption.text(), QString("Klasik Menüye Geç"));
        QCOMPARE(senders, QList<QObject *>{&click});
        {
            // A separate storage reading the same file shows that "2" was written to disk, not
            // just held in memory.
            TKvStorage reread;
            reread.AddStoredValue("MENU_TIPI", "");
            reread.SetFileName(settings);
            QCOMPARE(reread.Values("MENU_TIPI").toString(), QString("2"));
        }

        g->KisayolCubuguDegistir(&storage, &holder, &click, &caption, "MENU_TIPI");
        QCOMPARE(storage.Values("MENU_TIPI").toString(), QString("1"));
        QCOMPARE(caption.text(), QString("Masaüstü Menüye Geç"));
        QCOMPARE(senders.size(), 2);
    }

    // A switch may name a key other than MENU_TIPI. The holder may be null, and an action with no
    // handler is accepted; here BASKA flips from "2" to "1".
    void menuSwitchOtherNameCaptionsFromMenuType()
    {
        TKvStorage storage;
        storage.AddStoredValue("MENU_TIPI", "1");
        storage.AddStoredValue("BASKA", "2");
        storage.SetFileName(dir->filePath("settings.ini"));
        QAction caption("caption");
        QAction plain("plain"); // no handler: nothing to run
        g->KisayolCubuguDegistir(&storage, nullptr, &plain, &caption, "BASKA");
        QCOMPARE(storage.Values("BASKA").toString(), QString("1"));
        QCOMPARE(caption.text(), QString("Masaüstü Menüye Geç"));
    }

    // A handler on the item's group receives the item itself. A toggled handler runs with the
    // current checked state, true, and the item stays checked rather than being toggled.
    void menuSwitchRunsAGroupsOrAToggleHandler()
    {
        TKvStorage storage;
        storage.AddStoredValue("MENU_TIPI", "1");
        storage.SetFileName(dir->filePath("settings.ini"));
        QAction caption("caption"), byGroup("grup"), byToggle("sec");
        QActionGroup group(nullptr);
        group.addAction(&byGroup);
        QList<QAction *> fromGroup;
        connect(&group, &QActionGroup::triggered, &group, [&](QAction *item) { fromGroup << item; });
        byToggle.setCheckable(true);
        byToggle.setChecked(true);
        QList<bool> toggles;
        connect(&byToggle, &QAction::toggled, &byToggle, [&](bool on) { toggles << on; });
        g->KisayolCubuguDegistir(&storage, nullptr, &byGroup, &caption, "MENU_TIPI");
        QCOMPARE(fromGroup, QList<QAction *>{&byGroup});
        g->KisayolCubuguDegistir(&storage, nullptr, &byToggle, &caption, "MENU_TIPI");
        QCOMPARE(toggles, QList<bool>{true}); // the handler runs; the item keeps its state
        QVERIFY(byToggle.isChecked());
    }

    // The settings path lies under a plain file, so saving must fail. The test expects
    // EKvFileError, and expects the in-memory value, the caption and the click count all
    // unchanged. Nothing happens before the save succeeds.
    void menuSwitchThatCannotSave()
    {
        QVERIFY(writeFile(dir->filePath("plainfile"), "x"));
        TKvStorage storage;
        storage.AddStoredValue("MENU_TIPI", "1");
        storage.SetFileName(dir->filePath("plainfile/settings.ini"));
        QAction click("click"), caption("caption");
        int clicks = 0;
        connect(&click, &QAction::triggered, &click, [&] { ++clicks; });
        QVERIFY_THROWS_EXCEPTION(EKvFileError,
                                 g->KisayolCubuguDegistir(&storage, nullptr, &click, &caption, "MENU_TIPI"));
        QCOMPARE(storage.Values("MENU_TIPI").toString(), QString("1"));
        QCOMPARE(caption.text(), QString("caption"));
        QCOMPARE(clicks, 0);
    }

    // Four top menus carry a "Tag" property, and Stok is hidden. Only Cari and Fatura appear in
    // the tree: the hidden menu and the one tagged 1 are left out. Every '&' is removed from
    // captions, including a doubled one, so "&Fatura && İrsaliye" becomes "Fatura  İrsaliye" with
    // two spaces. The "old" item is dropped and the first new item becomes current.
    void menuTree()
    {
        QMenuBar bar;
        const QList<QPair<QString, int>> tops = {
            {"&Cari", 2}, {"&Stok", 2}, {"&Rapor", 1}, {"&Fatura && İrsaliye", 2}};
        for (const auto &top : tops) {
            QMenu *menu = addMenu(&bar, top.first);
            menu->menuAction()->setProperty("Tag", top.second);
        }
        bar.actions().at(1)->setVisible(false);
        QTreeWidget tree;
        new QTreeWidgetItem(&tree, QStringList{"old"});
        TKvImageList images;
        QPixmap red(8, 8), blue(8, 8);
        red.fill(Qt::red);
        blue.fill(Qt::blue);
        images.SetImages({red, blue});
        // The tree's "Images" property supplies the pictures. Image index 0 (red) becomes the
        // normal icon and index 1 (blue) the selected icon, matching the two index arguments
        // passed below.
        tree.setProperty("Images", QVariant::fromValue<QObject *>(&images));

        g->MenuTreeViewAktar(&bar, &tree, 0, 1);
        QCOMPARE(tree.topLevelItemCount(), 2);
        QCOMPARE(tree.topLevelItem(0)->text(0), QString("Cari"));
        QCOMPARE(tree.topLevelItem(1)->text(0), QString("Fatura  İrsaliye"));
        QCOMPARE(tree.currentItem(), tree.topLevelItem(0));
        QTreeWidgetItem *node = tree.topLevelItem(1);
        QCOMPARE(node->data(0, TKvGenelCmp::KvImageIndexRole).toInt(), 0);
        QCOMPARE(node->data(0, TKvGenelCmp::KvSelectedIndexRole).toInt(), 1);
        QCOMPARE(node->icon(0).pixmap(8, QIcon::Selected).toImage().pixelColor(2, 2), QColor(Qt::blue));
        QCOMPARE(node->icon(0).pixmap(8, QIcon::Normal).toImage().pixelColor(2, 2), QColor(Qt::red));

        // An empty bar clears the tree entirely and leaves no current item.
        QMenuBar empty;
        g->MenuTreeViewAktar(&empty, &tree, 0, 1);
        QCOMPARE(tree.topLevelItemCount(), 0);
        QVERIFY(!tree.currentItem());
    }
};

// QTEST_MAIN builds the application object and runs every private slot, with init and cleanup
// around each test function.
QTEST_MAIN(TestKvKisayol)
#include "tst_KvGenelKisayol.moc"
