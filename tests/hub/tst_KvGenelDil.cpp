// The language-file search, the general component's translation operations, the translation
// of whole windows (the about box's staff list among them) and Qt's own texts in the interface
// language.
#include "AboutU.h"
#include "Application.h"
#include "Dialogs.h"
#include "FileSearch.h"
#include "IniFile.h"
#include "KVAbout.h"
#include "KVFormHeader.h"
#include "KvGenelU.h"
#include "KvAbort.h"
#include "KvFormControls.h"
#include "KvStorage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

// A frame: a part of a window that owns its own components.
class TFrame : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// Writes the text as UTF-8, with the UTF-8 byte-order mark first unless bom is false. A failed
// open makes QVERIFY return from this helper only, so the caller carries on and fails at its own
// checks.
static void writeUtf8(const QString &path, const QString &text, bool bom = true)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    if (bom)
        f.write("\xEF\xBB\xBF");
    f.write(text.toUtf8());
}

// Every test writes its files into the one temporary directory held by this object. It lives as
// long as the object, so a file name reused by two tests (English.lng, türkçe.lng) is simply
// overwritten.
class TestLibTranslation : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    // Writes the file under the shared directory and returns its full path, ready for SetFilename.
    QString file(const QString &name, const QString &text, bool bom = true)
    {
        const QString path = dir.filePath(name);
        writeUtf8(path, text, bom);
        return path;
    }

private slots:
    // The rows pin down the lookup rules. The first line is a header and is never searched. The
    // key must be followed directly by '='. Case folding covers only A to Z. An empty value gives
    // the key back only when defaultToKey is set. A line may end in CR LF, LF or a bare CR.
    void find_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("defaultToKey");
        QTest::addColumn<QString>("expected");
        // The key appears twice; the first occurrence wins, so "Store" is never returned.
        const QString three = "header\r\nKaydet=Save\r\nKaydet=Store\r\n";
        QTest::newRow("first occurrence") << three << "Kaydet" << true << true << "Save";
        QTest::newRow("first line never found") << "Kaydet=Save\nx=y\n" << "Kaydet" << true << false << "";
        // "Kaydet =Save" does not match, because the character right after the key must be '='.
        QTest::newRow("blank before =") << "h\nKaydet =Save\n" << "Kaydet" << true << false << "";
        QTest::newRow("A-Z fold") << "h\nKaydet=Save\n" << "kaydet" << false << false << "Save";
        // With folding on, "İptal" still does not meet "iptal": İ is outside A to Z and is not
        // lowered.
        QTest::newRow("only A-Z fold") << "h\niptal=Cancel\n" << "İptal" << false << false << "";
        QTest::newRow("case sensitive") << "h\nKaydet=Save\n" << "kaydet" << true << false << "";
        QTest::newRow("empty value to key") << "h\nKaydet=\n" << "Kaydet" << true << true << "Kaydet";
        QTest::newRow("empty value") << "h\nKaydet=\n" << "Kaydet" << true << false << "";
        // The lines here are split by bare CRs, and the last line has no end mark but is still
        // read in full, trailing blank included.
        QTest::newRow("last line complete") << "h\rA=1\rKaydet=Save it " << "Kaydet" << true << false << "Save it ";
        QTest::newRow("value keeps blanks and case") << "h\nKey=  Mixed Case  \n" << "Key" << true << false
                                                     << "  Mixed Case  ";
        // "Kaydetme=No" comes first but does not match "Kaydet", since the character after the six
        // letters is 'm', not '='.
        QTest::newRow("longer key not matched by prefix") << "h\nKaydetme=No\nKaydet=Yes\n" << "Kaydet" << true
                                                          << false << "Yes";
        // Even a line that starts with '=' does not match an empty key.
        QTest::newRow("empty key") << "h\n=x\n" << "" << true << false << "";
    }
    // The value comes back twice, through the out parameter and through GetDonusDegeri; both must
    // agree.
    void find()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, defaultToKey);
        QFETCH(QString, expected);
        TFileSearch fs;
        fs.SetCaseSensitive(caseSensitive);
        fs.SetFilename(file("find.lng", text));
        QString value;
        fs.Find(key, defaultToKey, value);
        QCOMPARE(value, expected);
        QCOMPARE(fs.GetDonusDegeri(), expected);
    }

    // Covers the separator field Ayirac and the override list SList_LangCust.
    void separatorAndOverrides()
    {
        TFileSearch fs;
        fs.SetFilename(file("o.lng", "h\nKaydet=Save\n"));
        QString value;
        // No line in the file holds a NUL separator, so "Kaydet" is not found and defaultToKey
        // hands back the key itself.
        fs.Ayirac = QChar(0);
        fs.Find("Kaydet", true, value);
        QCOMPARE(value, QString("Kaydet"));
        fs.Ayirac = u'=';
        // Overrides are keyed by the text the file gave. "Kaydet" first becomes "Save", and the
        // entry "save=Keep" then replaces it, so the comparison here ignores case.
        QStringList overrides{"save=Keep", "Sil=Remove"};
        fs.SList_LangCust = &overrides;
        fs.Find("Kaydet", true, value);
        QCOMPARE(value, QString("Keep"));
        fs.Find("Sil", true, value); // not in the file: the key itself is overridden
        QCOMPARE(value, QString("Remove"));
        // Cleared so fs no longer points at the local list.
        fs.SList_LangCust = nullptr;
    }

    // Many keys of shared letters: every one is found with its own value (the scan's skips
    // never jump over a match).
    void manyKeys()
    {
        QString text = "header\r\n";
        QStringList keys;
        auto *random = QRandomGenerator::global();
        for (int i = 0; i < 400; ++i) {
            QString key;
            // Each key has 1 to 12 random letters before its index. The letters overlap heavily
            // between keys, while the appended index keeps every key distinct.
            const int length = 1 + int(random->bounded(12));
            for (int j = 0; j < length; ++j)
                key += QChar(u"abAB=^ "[random->bounded(5)]);
            key += QString::number(i);
            keys << key;
            text += key + "=" + QString::number(i * 7) + "\r\n";
        }
        TFileSearch fs;
        // Written without a byte-order mark, so a file without one is read too.
        fs.SetFilename(file("many.lng", text, false));
        for (int i = 0; i < keys.size(); ++i) {
            QString value;
            // defaultToKey is false, so a key the scan skipped would come back empty and fail the
            // comparison.
            fs.Find(keys[i], false, value);
            QCOMPARE(value, QString::number(i * 7));
        }
    }

    // A nonexistent file quietly gives nothing. An unreadable one throws, yet keeps the earlier
    // text.
    void missingAndUnreadableFiles()
    {
        TFileSearch fs;
        fs.SetFilename(file("a.lng", "h\nA=1\n"));
        // Switching to a nonexistent file drops the text of a.lng: "A" is no longer found, and no
        // exception is thrown.
        fs.SetFilename(dir.filePath("none.lng"));
        QString value;
        fs.Find("A", false, value);
        QVERIFY(value.isEmpty());
        const QString locked = file("locked.lng", "h\nA=1\n");
        // Loaded while still readable, so fs holds "A=1" before the rights are taken away.
        fs.SetFilename(locked);
        QFile::setPermissions(locked, QFileDevice::Permissions());
        // A process that can still open the file (for example one run as root) cannot take the
        // failing branch.
        if (QFile(locked).open(QIODevice::ReadOnly))
            QSKIP("running with rights that read any file");
        QVERIFY_THROWS_EXCEPTION(EKvFileError, fs.SetFilename(locked));
        // The new name is recorded even though loading it failed.
        QCOMPARE(fs.GetFilename(), locked);
        fs.Find("A", false, value);
        QCOMPARE(value, QString("1")); // the previous text stays in use
    }

    // Rows for the general component's single-text translation _(): the first '&' is dropped only
    // when a file search is set. Escapes are expanded either way: "A^MB" becomes "A" CR LF "B".
    void singleTexts_data()
    {
        QTest::addColumn<bool>("translator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("accelerator, translator") << true << "&Kaydet" << "Kaydet";
        QTest::newRow("accelerator, none") << false << "&Kaydet" << "&Kaydet";
        QTest::newRow("escape, none") << false << "A^MB" << "A\r\nB";
        QTest::newRow("empty") << true << "" << "";
        // The source text is escaped for the lookup: the apostrophe becomes ^T and the newline ^M,
        // giving "Don^Tt^Mstop". The value "Dur^T^Mma" is unescaped back to "Dur'" CR LF "ma".
        QTest::newRow("translated with escapes") << true << "Don't\nstop" << "Dur'\r\nma";
        // Here the '=' in the text stays as it is, so the file line "a=b=found" matches the key
        // "a=b" and yields "found".
        QTest::newRow("= only unescaped") << true << "a=b" << "found";
    }
    void singleTexts()
    {
        QFETCH(bool, translator);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TKvGenelCmp g;
        TFileSearch fs;
        // The header line comes first because the first line of a language file is never searched.
        fs.SetFilename(file("t.lng", "h\nDon^Tt^Mstop=Dur^T^Mma\na=b=found\n"));
        if (translator)
            g.SetFileSearch(&fs);
        QCOMPARE(g._(text), expected);
    }

    // TurkceAraYuz is decided from the file name alone: no file, or a name that lowers (A to Z
    // only) to türkçe.lng or turkce.lng. "TÜRKÇE.LNG" keeps its Ü and Ç and so does not count.
    void turkishInterface_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("turkish");
        QTest::newRow("no file") << "" << true;
        QTest::newRow("capitals A-Z") << "TüRKçE.LNG" << true;
        QTest::newRow("capital Ü") << "TÜRKÇE.LNG" << false;
        QTest::newRow("turkce") << "Turkce.lng" << true;
        QTest::newRow("english") << "English.lng" << false;
    }
    void turkishInterface()
    {
        QFETCH(QString, name);
        QFETCH(bool, turkish);
        TKvGenelCmp g;
        // With no file search set, the interface counts as Turkish.
        QVERIFY(g.TurkceAraYuz());
        TFileSearch fs;
        g.SetFileSearch(&fs);
        // None of these files is written; a name that does not exist loads without throwing, so
        // only the name decides.
        fs.SetFilename(name.isEmpty() ? QString() : dir.filePath(name));
        QCOMPARE(g.TurkceAraYuz(), turkish);
    }

    // The one-time language choice in SelectedLang.Ini is moved into a store under the given key,
    // and the choice file is deleted afterwards.
    void firstRunLanguage()
    {
        QTemporaryDir program;
        kv::app::setProgramDir(program.path());
        TKvGenelCmp g;
        TKvStorage storage;
        storage.AddStoredValue("LANG", "old");
        const QString selected = program.filePath("SelectedLang.Ini");
        writeUtf8(selected, "[x]\r\nLANGUAGEFILE=English.lng\r\n");
        g.IlkCalistirmaDilAyarla(&storage, "LANG");
        // The section name "[x]" does not matter; the LANGUAGEFILE value is found under it.
        QCOMPARE(storage.Values("LANG").toString(), QString("English.lng"));
        QVERIFY(!QFile::exists(selected));
        writeUtf8(selected, "OTHER=1\r\n");
        g.IlkCalistirmaDilAyarla(&storage, "LANG");
        // A choice file without LANGUAGEFILE still replaces the stored value, here with an empty
        // string, and is deleted.
        QCOMPARE(storage.Values("LANG").toString(), QString());
        QVERIFY(!QFile::exists(selected));
        g.IlkCalistirmaDilAyarla(&storage, "LANG"); // no file: nothing happens
        // An ini file gets the value under the section without a name, written at once.
        writeUtf8(selected, "LANGUAGEFILE=Deutsch.lng\r\n");
        const QString iniPath = program.filePath("app.ini");
        // Constructing the ini object with the UTF-8 encoding; the path does not exist until
        // something is written.
        kv::IniFile ini(iniPath, kv::IniFile::Encoding::Utf8);
        g.IlkCalistirmaDilAyarla(&ini, "LANG");
        QVERIFY(!QFile::exists(selected));
        // A fresh IniFile reads the file from disk, so the value must already have been written,
        // not just held in memory.
        QCOMPARE(kv::IniFile(iniPath, kv::IniFile::Encoding::Utf8).readString(QString(), "LANG"),
                 QString("Deutsch.lng"));
        // Resets the program directory so later tests do not use this temporary one, which is
        // removed when program goes out of scope.
        kv::app::setProgramDir(QString());
    }

    // A choice that cannot be carried over stays for the next start, and the caller hears of
    // it: an ini file that cannot be written, a choice file that cannot be read (its choice is
    // unknown, not empty: the store keeps its value).
    void firstRunLanguageFailuresKeepTheChoice()
    {
        QTemporaryDir program;
        kv::app::setProgramDir(program.path());
        // The guard puts the program directory back on every exit, including a QFAIL return or an
        // escaping exception.
        const auto restore = qScopeGuard([] { kv::app::setProgramDir(QString()); });
        TKvGenelCmp g;
        const QString selected = program.filePath("SelectedLang.Ini");
        writeUtf8(selected, "LANGUAGEFILE=Deutsch.lng\r\n");
        // Its parent directory "missing" is never created, so writing this ini file fails.
        kv::IniFile unwritable(program.filePath("missing/app.ini"), kv::IniFile::Encoding::Utf8);
        try {
            g.IlkCalistirmaDilAyarla(&unwritable, "LANG");
            QFAIL("a choice that was not written was reported as carried over");
        } catch (const EKvFileError &e) {
            // The error message must name the ini file that could not be written.
            QVERIFY2(e.Message().contains(program.filePath("missing/app.ini")), qPrintable(e.Message()));
        }
        // The choice file survives, so the choice is tried again on the next start.
        QVERIFY(QFileInfo(selected).isFile());

        // A file that opens but cannot be read (reading /proc/self/mem at its start fails, for
        // root too).
        QVERIFY(QFile::remove(selected));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), selected));
        TKvStorage storage;
        // The stored value is set beforehand so its survival after the failed read can be checked.
        storage.AddStoredValue("LANG", "Deutsch.lng");
        try {
            g.IlkCalistirmaDilAyarla(&storage, "LANG");
            QFAIL("a choice file that could not be read counted as empty");
        } catch (const EKvFileError &e) {
            QVERIFY2(e.Message().contains(selected), qPrintable(e.Message()));
        }
        QCOMPARE(storage.Values("LANG").toString(), QString("Deutsch.lng"));
        // The choice file, still the symbolic link, is not deleted.
        QVERIFY(QFileInfo(selected).isSymLink());
    }

    // A window translated from a language file and put back: every text returns.
    void windowRoundTrip()
    {
        TKvGenelCmp g;
        TFileSearch fs;
        // Keys and values hold the file escapes: ^M for a line break and ^T for an apostrophe, so
        // "Not^Msatırı" is the memo's two-line text and "Yapma^Tsın" is "Yapma'sın".
        fs.SetFilename(file("English.lng", "header\r\n"
                                           "Kaydet=Save\r\n"
                                           "Vazgeç=Cancel\r\n"
                                           "İpucu=Hint\r\n"
                                           "Bir=One\r\n"
                                           "İki=Two\r\n"
                                           "Grup=Group\r\n"
                                           "Başlık=Title\r\n"
                                           "Sayfa=Page\r\n"
                                           "Not^Msatırı=Note^Mline\r\n"
                                           "Düğüm=Node\r\n"
                                           "Kolon=Column\r\n"
                                           "Çerçeve=Frame\r\n"
                                           "Son=Last\r\n"
                                           "Yapma^Tsın=Don^Tt\r\n"));
        g.SetFileSearch(&fs);

        QDialog form;
        // Given an object name before translation, matching what the code looks up for form
        // headers.
        auto *header = new TKVFormHeader(&form);
        header->setObjectName("KvFormHeader1");
        header->SetTitle("Başlık");
        // The button's "&" is dropped for the lookup, so "&Kaydet" finds "Kaydet=Save"; restoring
        // gives the '&' back.
        auto *save = new QPushButton("&Kaydet", &form);
        save->setToolTip("İpucu");
        auto *quote = new QLabel("Yapma'sın", &form);
        auto *combo = new QComboBox(&form);
        combo->addItems({"Bir", "İki"});
        // The selected index must survive both the translation and the restore of the items.
        combo->setCurrentIndex(1);
        // A combo named ComboLANG keeps its items untranslated, but its tooltip is still
        // translated.
        auto *lang = new QComboBox(&form);
        lang->setObjectName("ComboLANG");
        lang->addItems({"Bir"});
        lang->setToolTip("İpucu");
        auto *group = new QGroupBox("Grup", &form);
        auto *tabs = new QTabWidget(&form);
        // The page has no parent until addTab hands it to the tab widget.
        tabs->addTab(new QWidget, "Sayfa");
        auto *memo = new QPlainTextEdit("Not\nsatırı", &form);
        auto *tree = new QTreeWidget(&form);
        new QTreeWidgetItem(tree, QStringList{"Düğüm"});
        auto *grid = new QTableWidget(1, 1, &form);
        grid->setHorizontalHeaderLabels({"Kolon"});
        // A TFrame child owns its own label; both its translation and its restore must reach
        // inside it.
        auto *frame = new TFrame(&form);
        auto *inFrame = new QLabel("Çerçeve", frame);
        auto *last = new QCheckBox("Son", &form);

        // true records the original texts, which ReLoadOrginal later puts back.
        fs.DilDosyasiYukle(&form, true);
        QCOMPARE(header->GetTitle(), QString("Title"));
        QCOMPARE(save->text(), QString("Save"));
        QCOMPARE(save->toolTip(), QString("Hint"));
        QCOMPARE(quote->text(), QString("Don't"));
        QCOMPARE(combo->itemText(0), QString("One"));
        QCOMPARE(combo->itemText(1), QString("Two"));
        QCOMPARE(combo->currentIndex(), 1);
        QCOMPARE(lang->itemText(0), QString("Bir"));
        QCOMPARE(lang->toolTip(), QString("Hint"));
        QCOMPARE(group->title(), QString("Group"));
        QCOMPARE(tabs->tabText(0), QString("Page"));
        QCOMPARE(memo->toPlainText(), QString("Note\nline"));
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("Node"));
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QString("Column"));
        QCOMPARE(inFrame->text(), QString("Frame"));
        QCOMPARE(last->text(), QString("Last"));

        // Every text returns to its source form, including the accelerator, tooltip, tab, tree,
        // header and frame texts.
        fs.ReLoadOrginal(&form);
        QCOMPARE(header->GetTitle(), QString("Başlık"));
        QCOMPARE(save->text(), QString("&Kaydet"));
        QCOMPARE(save->toolTip(), QString("İpucu"));
        QCOMPARE(quote->text(), QString("Yapma'sın"));
        QCOMPARE(combo->itemText(0), QString("Bir"));
        QCOMPARE(combo->itemText(1), QString("İki"));
        QCOMPARE(combo->currentIndex(), 1);
        QCOMPARE(lang->toolTip(), QString("İpucu"));
        QCOMPARE(group->title(), QString("Grup"));
        QCOMPARE(tabs->tabText(0), QString("Sayfa"));
        QCOMPARE(memo->toPlainText(), QString("Not\nsatırı"));
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("Düğüm"));
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QString("Kolon"));
        QCOMPARE(inFrame->text(), QString("Çerçeve")); // the frame does not cut the recording short
        QCOMPARE(last->text(), QString("Son"));

        // A second recorded translation starts afresh; a window never recorded is left alone.
        fs.DilDosyasiYukle(&form, true);
        // After a second recorded load, the restore still gives the source texts; the recording
        // from the first load does not get in the way.
        fs.ReLoadOrginal(&form);
        QCOMPARE(save->text(), QString("&Kaydet"));
        QWidget never;
        // Only returning is expected here; nothing was recorded for this widget and nothing is
        // checked.
        fs.ReLoadOrginal(&never);
    }

    // The window's menus are its components: the menu bar's menus and their items, a submenu,
    // a popup menu the window owns and one a control owns are translated and put back.
    void menusRoundTrip()
    {
        TKvGenelCmp g;
        TFileSearch fs;
        fs.SetFilename(file("menus.lng", "h\r\n"
                                         "Dosya=File\r\n"
                                         "Kaydet=Save\r\n"
                                         "Açılır=Recent\r\n"
                                         "Kopyala=Copy\r\n"
                                         "Yardım=Help\r\n"
                                         "Hakkında=About\r\n"
                                         "Etiket=Label\r\n"
                                         "Sil=Delete\r\n"
                                         "Kaydeder=Saves\r\n"));
        g.SetFileSearch(&fs);
        QMainWindow form;
        auto *label = new QLabel("Etiket", &form);
        // The title "&Dosya" loses its "&" for the lookup. The translation "File" is set on both
        // the menu's title and its menu action.
        QMenu *file = form.menuBar()->addMenu("&Dosya");
        QAction *save = file->addAction("Kaydet");
        save->setToolTip("Kaydeder");
        QMenu *recent = file->addMenu("Açılır");
        QAction *copy = recent->addAction("Kopyala");
        // A popup owned by the window but not placed in the menu bar is still reached through the
        // window's children.
        auto *popup = new QMenu(&form);
        popup->setTitle("Yardım");
        QAction *about = popup->addAction("Hakkında");
        auto *button = new QPushButton(&form);
        // This menu belongs to the button, not the window, and is reached as well.
        auto *context = new QMenu(button);
        QAction *remove = context->addAction("Sil");
        button->setMenu(context);
        // No entry for "Düz", so its title is left as it is.
        auto *untranslated = new QMenu("Düz", &form);

        fs.DilDosyasiYukle(&form, true);
        QCOMPARE(label->text(), QString("Label"));
        QCOMPARE(file->title(), QString("File"));
        QCOMPARE(file->menuAction()->text(), QString("File"));
        QCOMPARE(save->text(), QString("Save"));
        QCOMPARE(save->toolTip(), QString("Saves"));
        QCOMPARE(recent->title(), QString("Recent"));
        QCOMPARE(copy->text(), QString("Copy"));
        QCOMPARE(popup->title(), QString("Help"));
        QCOMPARE(about->text(), QString("About"));
        QCOMPARE(remove->text(), QString("Delete"));
        QCOMPARE(untranslated->title(), QString("Düz"));

        fs.ReLoadOrginal(&form);
        QCOMPARE(label->text(), QString("Etiket"));
        QCOMPARE(file->title(), QString("&Dosya"));
        QCOMPARE(file->menuAction()->text(), QString("&Dosya"));
        QCOMPARE(save->text(), QString("Kaydet"));
        QCOMPARE(save->toolTip(), QString("Kaydeder"));
        QCOMPARE(recent->title(), QString("Açılır"));
        QCOMPARE(copy->text(), QString("Kopyala"));
        QCOMPARE(popup->title(), QString("Yardım"));
        QCOMPARE(about->text(), QString("Hakkında"));
        QCOMPARE(remove->text(), QString("Sil"));

        // The general component's window translation reaches them too.
        QMainWindow other;
        QMenu *menu = other.menuBar()->addMenu("Yardım");
        QAction *item = menu->addAction("Hakkında");
        // ControlDilYukle uses the file search set on g, and reaches menu bar menus in a window
        // never given to fs.
        g.ControlDilYukle(&other);
        QCOMPARE(menu->title(), QString("Help"));
        QCOMPARE(item->text(), QString("About"));
    }

    // List items come back exactly: translations holding escapes, items whose "&" belongs
    // to the text, items without a translation, two items translated alike.
    void listItemsRoundTrip()
    {
        TFileSearch fs;
        // "Kaydet  Çık" has two blanks: the item "Kaydet & Çık" loses its "&" for the lookup,
        // leaving them. "Evet^EHayır" is the item "Evet=Hayır" with '=' escaped as ^E.
        fs.SetFilename(file("items.lng", "h\r\n"
                                         "Evet^EHayır=Yes^ENo\r\n"
                                         "Kaydet  Çık=Save & Quit\r\n"
                                         "Bir=One\r\n"
                                         "bir=One\r\n"
                                         "Yapma^Tsın=Don^Tt\r\n"
                                         "Kolon=Column\r\n"));
        QDialog form;
        auto *combo = new QComboBox(&form);
        // "Ar-Ge & Satış" and "Düz" have no entry, "Bir" and "bir" translate alike, and the empty
        // item must stay empty. The restore therefore cannot work back from the translations; it
        // must use the recorded texts.
        const QStringList items{"Evet=Hayır", "Ar-Ge & Satış", "Kaydet & Çık", "Bir", "bir", "", "Yapma'sın",
                                "Düz"};
        combo->addItems(items);
        combo->setCurrentIndex(2);
        auto *grid = new QTableWidget(1, 2, &form);
        grid->setHorizontalHeaderLabels({"Kolon", "Ar-Ge & Satış"});

        fs.DilDosyasiYukle(&form, true);
        // Items without a translation keep their "&" untouched, while translated ones take the
        // file's value as it stands ("Save & Quit").
        const QStringList translated{"Yes=No", "Ar-Ge & Satış", "Save & Quit", "One", "One", "", "Don't", "Düz"};
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(combo->itemText(i), translated.at(i));
        // The selection set before translating, index 2, stays put.
        QCOMPARE(combo->currentIndex(), 2);
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QString("Column"));
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString("Ar-Ge & Satış"));

        fs.ReLoadOrginal(&form);
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(combo->itemText(i), items.at(i));
        QCOMPARE(combo->currentIndex(), 2);
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QString("Kolon"));

        // A load that records nothing changes only what it translates.
        fs.DilDosyasiYukle(&form, false);
        // An item without a translation keeps its "&" also in an unrecorded load.
        QCOMPARE(combo->itemText(1), QString("Ar-Ge & Satış"));
        // A file search with no file at all leaves combo items exactly as they are, '&' included.
        TFileSearch none;
        QDialog plain;
        auto *untouched = new QComboBox(&plain);
        untouched->addItems(items);
        none.DilDosyasiYukle(&plain, false);
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(untouched->itemText(i), items.at(i));
    }

    // The widget becomes the content of an MDI subwindow, so its parent is the subwindow, not the
    // area. Recording and restoring must still work.
    void childWindowIsRecorded()
    {
        TFileSearch fs;
        fs.SetFilename(file("mdi.lng", "h\nKaydet=Save\n"));
        QMdiArea area;
        auto *form = new QWidget;
        auto *label = new QLabel("Kaydet", form);
        area.addSubWindow(form);
        fs.DilDosyasiYukle(form, true);
        QCOMPARE(label->text(), QString("Save"));
        fs.ReLoadOrginal(form);
        QCOMPARE(label->text(), QString("Kaydet"));
    }

    void noLanguageFile()
    {
        TFileSearch fs;
        QDialog form;
        // Without a language file the first "&" of a button text is still dropped; the doubled
        // "&&" that follows stays.
        auto *amp = new QPushButton("&Kaydet && Çık", &form);
        auto *plain = new QLabel("Düz", &form);
        fs.DilDosyasiYukle(&form, false);
        QCOMPARE(amp->text(), QString("Kaydet && Çık")); // only the first "&" goes
        QCOMPARE(plain->text(), QString("Düz"));
    }

    // The source language's own file written in capitals is an ordinary language file: only
    // the letters A to Z are lower-cased before the comparison.
    void sourceLanguageFileInCapitals()
    {
        TFileSearch fs;
        // Ü and Ç are not lowered, so this name is not taken for the source language and its
        // entries are applied.
        fs.SetFilename(file("TÜRKÇE.LNG", "h\nKaydet=Kaydet!\n"));
        QDialog form;
        auto *label = new QLabel("Kaydet", &form);
        fs.DilDosyasiYukle(&form, true);
        QCOMPARE(label->text(), QString("Kaydet!"));
        // A recorded load leaves a TFormTrsObject named TranslatedObject1 among the form's
        // children.
        QVERIFY(form.findChild<TFormTrsObject *>("TranslatedObject1"));
    }

    // With the source language's own file, labels keep their source text but combo items are
    // translated. The file's font name and character set are applied, and nothing is recorded.
    void sourceLanguageFile()
    {
        TFileSearch fs;
        fs.SetFilename(file("türkçe.lng", "h\nKaydet=Kaydet!\nBir=Bir!\n"));
        fs.LngFontName = "DejaVu Sans";
        fs.LngFontCharSet = 162;
        QDialog form;
        auto *label = new QLabel("Kaydet", &form);
        auto *combo = new QComboBox(&form);
        combo->addItems({"Bir"});
        fs.DilDosyasiYukle(&form, true);
        QCOMPARE(label->text(), QString("Kaydet"));
        QCOMPARE(combo->itemText(0), QString("Bir!"));
        QCOMPARE(label->font().family(), QString("DejaVu Sans"));
        // The character set is not part of QFont, so it is kept as a dynamic property on the
        // widget.
        QCOMPARE(label->property("LngFontCharSet").toInt(), 162);
        QVERIFY(!form.findChild<TFormTrsObject *>("TranslatedObject1"));
    }

    void templateDump()
    {
        QTemporaryDir program;
        kv::app::setProgramDir(program.path());
        TKvGenelCmp g;
        QWidget form;
        auto *combo = new QComboBox(&form);
        // The FieldList property feeds the template. Its first entry is not written, and neither
        // is the X.OZELALANTANIM_1 field.
        combo->setObjectName("ComboSIRA2");
        combo->setProperty("FieldList", QStringList{"skipped", "CARI.KODU", "CARI.ADI", "TUTAR", "X.OZELALANTANIM_1"});
        const QString target = program.filePath("sablon.lng");
        g.VeritabaniDilDosyasiCikarTek(target, &form);
        QVERIFY(!QFile::exists(target)); // without the developer's switch nothing happens

        QDir().mkpath(program.filePath("Developer"));
        // The Developer directory is made first, then the switch file is written; its content does
        // not matter.
        writeUtf8(TKvGenelCmp::DilSablonuAnahtarDosyasi(), "");
        g.VeritabaniDilDosyasiCikarTek(target, &form);
        // Run twice: the expected text shows each key once, so an existing template gains no
        // duplicates.
        g.VeritabaniDilDosyasiCikarTek(target, &form);
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The byte-order mark is removed before comparing, so the check does not depend on whether
        // one was written.
        const QString text = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF));
        // "CARI.KODU" adds itself and its part before the dot, "CARI"; "CARI.ADI" adds no second
        // "CARI". Every line is the key, "= " and CR LF.
        QCOMPARE(text, QString("CARI.KODU= \r\nCARI= \r\nCARI.ADI= \r\nTUTAR= \r\n"));
        // A template that opens but cannot be read (reading /proc/self/mem at its start fails,
        // for root too) is not written over as if it were empty.
        const QString unreadable = program.filePath("okunamayan.lng");
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), unreadable));
        try {
            g.VeritabaniDilDosyasiCikarTek(unreadable, &form);
            QFAIL("a template that could not be read was written over");
        } catch (const EKvFileError &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("could not be read")), qPrintable(e.Message()));
        }
        // The template file is left as it was, still the symbolic link.
        QVERIFY(QFileInfo(unreadable).isSymLink());
        kv::app::setProgramDir(QString());
    }

    void bulkDumpNeedsItsSwitch()
    {
        QTemporaryDir program;
        kv::app::setProgramDir(program.path());
        QMainWindow main;
        // The general component is a child of the main window, so the bulk dump can find the
        // window's actions.
        auto *g = new TKvGenelCmp(&main);
        int clicks = 0;
        auto *item = new QAction("Pencere", &main);
        connect(item, &QAction::triggered, [&] { ++clicks; });
        const QString target = program.filePath("keep.lng");
        writeUtf8(target, "h\n");
        // Without the switch file, the existing target stays and no action is triggered.
        g->VeritabaniDilDosyasiCikarToplu(target);
        QVERIFY(QFile::exists(target));
        QCOMPARE(clicks, 0);

        QDir().mkpath(program.filePath("Developer"));
        writeUtf8(TKvGenelCmp::DilSablonuAnahtarDosyasi(), "");
        g->VeritabaniDilDosyasiCikarToplu(target);
        // With the switch, the target is removed and the window's action is triggered once. The
        // flag DilDosyasiCikariliyor is clear again when the call returns.
        QVERIFY(!QFile::exists(target));
        QCOMPARE(clicks, 1);
        QVERIFY(!g->DilDosyasiCikariliyor);
        kv::app::setProgramDir(QString());
    }

    void aboutTeam()
    {
        TKvGenelCmp genel;
        TFileSearch fs;
        // Written without a byte-order mark; "Gizle" and "Yazılım Ekibi" supply the about box's
        // button texts.
        QFile lng(dir.filePath("English.lng"));
        QVERIFY(lng.open(QIODevice::WriteOnly));
        lng.write("h\r\nGizle=Hide\r\nYazılım Ekibi=Software Team\r\n");
        lng.close();
        fs.SetFilename(lng.fileName());
        genel.SetFileSearch(&fs);
        TKVAbout about;
        about.GenelCmp = &genel;
        TAboutF form;
        form.GenelCmp = about.GenelCmp; // what TKVAbout::Execute hands the box
        // The box's controls are fetched by object name, so renaming them in the box breaks these
        // lookups.
        auto *panel = kvControl<QLabel>(&form, "PanelTeam");
        auto *team = kvControl<QLabel>(&form, "LabelTeam");
        auto *ok = kvControl<QPushButton>(&form, "ButtonTamam");
        const QStringList lines = form.TeamLines();

        // Twice in quick succession: the first line, then the normal view.
        form.LabelTeamClick();
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->text(), lines.first());
        QCOMPARE(team->text(), QString("Hide"));
        QVERIFY(ok->isHidden());
        form.LabelTeamClick();
        QVERIFY(panel->isHidden());
        QCOMPARE(team->text(), QString("Software Team"));
        QVERIFY(!ok->isHidden());

        // "Gizle" stays visible and clickable beside the running lines, and stops them.
        form.show();
        form.LabelTeamClick();
        QVERIFY(!panel->isHidden());
        QVERIFY(team->isVisible());
        QVERIFY(!team->geometry().intersects(panel->geometry()));
        QVERIFY(form.rect().contains(team->geometry()));
        // childAt at the label's centre must return the label itself: no panel or button covers
        // it, so a click reaches it.
        QCOMPARE(form.childAt(team->geometry().center()), static_cast<QWidget *>(team));
        // A real mouse click through the event system, not a direct call of the handler.
        QTest::mouseClick(team, Qt::LeftButton);
        QVERIFY(panel->isHidden());
        QVERIFY(!form.TimerTeam->isActive());
        QCOMPARE(team->text(), QString("Software Team"));
        QVERIFY(!ok->isHidden());
        QCOMPARE(form.childAt(team->geometry().center()), static_cast<QWidget *>(team));
        QVERIFY(!team->geometry().intersects(ok->geometry()));

        // Left alone, the list runs to its end and the box returns to its normal view.
        form.TimerTeam->setInterval(1);
        form.LabelTeamClick();
        QTRY_VERIFY(panel->isHidden());
        QVERIFY(!ok->isHidden());

        // An empty staff list ends at once.
        kvControl<QPlainTextEdit>(&form, "MemoTeam")->clear();
        form.LabelTeamClick();
        QVERIFY(panel->isHidden());
        QVERIFY(!ok->isHidden());
        QVERIFY(!form.TimerTeam->isActive());
    }

    // Qt's own texts follow the interface language: the standard buttons of the message boxes
    // and the edits' context menus.
    void qtTextsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("languageFile");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("undo");
        // No language file and the source language's own file both give Turkish Qt texts.
        QTest::newRow("Turkish interface (no language file)") << "" << "Tamam" << "Evet" << "Hayır" << "Geri al";
        QTest::newRow("Turkish language file") << "türkçe.lng" << "Tamam" << "Evet" << "Hayır" << "Geri al";
        QTest::newRow("English.lng") << "English.lng" << "OK" << "Yes" << "No" << "Undo";
        QTest::newRow("Deutsch.lng") << "Deutsch.lng" << "OK" << "Ja" << "Nein" << "Rückgängig";
        // A name that is a locale code ("de") selects German just as "Deutsch.lng" does.
        QTest::newRow("de.lng (a locale code)") << "de.lng" << "OK" << "Ja" << "Nein" << "Rückgängig";
    }

    void qtTextsFollowTheLanguage()
    {
        QFETCH(QString, languageFile);
        QFETCH(QString, ok);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        QFETCH(QString, undo);
        TFileSearch fs;
        if (!languageFile.isEmpty()) {
            QFile lng(dir.filePath(languageFile));
            QVERIFY(lng.open(QIODevice::WriteOnly));
            // The content is irrelevant here; only the file name chooses Qt's language.
            lng.write("h\r\nA=B\r\n");
            lng.close();
            fs.SetFilename(lng.fileName());
        }
        TKvGenelCmp genel;
        genel.SetFileSearch(&fs); // the library's language selection

        // The real message boxes, answered by clicking as a user would.
        auto answer = [](int style, const QString &click) {
            QStringList captions;
            QTimer clicker;
            QObject::connect(&clicker, &QTimer::timeout, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box)
                    return;
                clicker.stop();
                for (QAbstractButton *button : box->buttons()) {
                    const QString caption = button->text().remove(u'&');
                    captions << caption;
                    if (caption == click)
                        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                }
            });
            clicker.start(10);
            // The return value is the code of the clicked button, compared with IDOK or IDNO
            // below.
            const int result = kv::dialogs::messageBox(nullptr, "Metin", "Başlık", style);
            // Sorted, so the comparison does not depend on the order in which the box lays out its
            // buttons.
            captions.sort();
            return std::make_pair(result, captions);
        };
        const auto [plain, plainButtons] = answer(kv::dialogs::MB_OK | kv::dialogs::MB_ICONINFORMATION, ok);
        QCOMPARE(plain, int(kv::dialogs::IDOK));
        QCOMPARE(plainButtons, QStringList{ok});
        const auto [question, questionButtons] = answer(kv::dialogs::MB_YESNO | kv::dialogs::MB_ICONQUESTION, no);
        QCOMPARE(question, int(kv::dialogs::IDNO));
        QStringList expected{yes, no};
        expected.sort();
        QCOMPARE(questionButtons, expected);

        QLineEdit edit;
        // The caller owns the menu returned by createStandardContextMenu, hence the unique_ptr.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QCOMPARE(menu->actions().value(0)->text().remove(u'&').section(u'\t', 0, 0), undo); // "&Undo\tCtrl+Z"

        // Back to the program's own language for the tests that follow.
        genel.SetFileSearch(nullptr);
    }
};

// QTEST_MAIN creates the QApplication the widgets need before running each private slot in order.
QTEST_MAIN(TestLibTranslation)
#include "tst_KvGenelDil.moc"
