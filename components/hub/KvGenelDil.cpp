// Translation: single texts through the translator component, whole windows, the first-run
// language choice and the developer's language-file templates.
#include "KvGenelU.h"

#include "AtomicFile.h"
#include "Application.h"
#include "IniFile.h"
#include "KVFormHeader.h"
#include "KvAbort.h"
#include "KvOwnedComponents.h"
#include "KvSettingsFile.h"
#include "KvStorage.h"
#include "KvTextLines.h"
#include "QtLanguage.h"
#include "TextFile.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMetaMethod>
#include <QScopeGuard>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

QString TKvGenelCmp::EncodeLineBreak(const QString &Text, const QString &Sep)
{
    QString text = Text;
    text.replace(QLatin1String("\r\n"), Sep);
    text.replace(u'\r', Sep);
    text.replace(u'\n', Sep);
    return AccellTemizle(text);
}

QString TKvGenelCmp::DecodeLineBreak(const QString &Text, const QString &Sep)
{
    QString text = Text;
    return text.replace(Sep, QLatin1String("\r\n"));
}

QString TKvGenelCmp::LangStrEncode(const QString &Text)
{
    return EncodeLineBreak(Text, QStringLiteral("^M")).replace(u'\'', QLatin1String("^T"));
}

QString TKvGenelCmp::LangStrDecode(const QString &Text)
{
    return DecodeLineBreak(Text, QStringLiteral("^M")).replace(QLatin1String("^T"), QLatin1String("'"));
}

QString TKvGenelCmp::_(const QString &text)
{
    if (m_fileSearch) {
        const QString key = LangStrEncode(text);
        if (!key.isEmpty()) {
            QString value;
            m_fileSearch->Find(key, true, value);
            if (!m_fileSearch->GetDonusDegeri().isEmpty())
                return LangStrDecode(m_fileSearch->GetDonusDegeri());
        }
    }
    return LangStrDecode(text);
}

void TKvGenelCmp::ControlDilYukle(QObject *Form)
{
    QtDilAyarla();
    if (m_fileSearch)
        m_fileSearch->DilDosyasiYukle(Form, false);
}

void TKvGenelCmp::SetFileSearch(TFileSearch *fileSearch)
{
    m_fileSearch = fileSearch;
    QtDilAyarla();
}

namespace {
// The language chosen for the first run: the LANGUAGEFILE line of the file. A file that exists
// but cannot be read raises EKvFileError naming it: its choice is unknown, not empty.
QString languageFileChoice(const QString &path)
{
    bool ok = false;
    const QString text = kv::readTextFile(path, kv::TextEncoding::Ansi, &ok);
    if (!ok)
        throw EKvFileError(QStringLiteral("The file \"%1\" could not be read, so the language chosen for the "
                                          "first run was not taken over.")
                               .arg(path));
    return KvValueOfName(KvTextLines(text), QStringLiteral("LANGUAGEFILE"));
}

// The choice, once carried over, is not taken again: the file goes. One that stays would reset
// the language at every start, so that raises EKvFileError naming it.
void removeLanguageChoice(const QString &path)
{
    QFile file(path);
    if (!file.remove())
        throw EKvFileError(
            QStringLiteral("The file \"%1\" could not be deleted: %2").arg(path, file.errorString()));
}
} // namespace

void TKvGenelCmp::IlkCalistirmaDilAyarla(QObject *Storage, const QString &Name)
{
    const QString path = ProgramDizini() + QStringLiteral("SelectedLang.Ini");
    if (!QFileInfo(path).isFile())
        return;
    const QString value = languageFileChoice(path);
    if (auto *storage = qobject_cast<TKvStorage *>(Storage))
        storage->SetValues(Name, value);
    removeLanguageChoice(path);
}

void TKvGenelCmp::IlkCalistirmaDilAyarla(kv::IniFile *Storage, const QString &Name)
{
    const QString path = ProgramDizini() + QStringLiteral("SelectedLang.Ini");
    if (!QFileInfo(path).isFile())
        return;
    const QString value = languageFileChoice(path);
    if (Storage) {
        Storage->writeString(QString(), Name, value);
        kv::settings::saveIni(*Storage); // raises when the file is not written: the choice stays
    }
    removeLanguageChoice(path);
}

bool TKvGenelCmp::TurkceAraYuz()
{
    if (!m_fileSearch)
        return true;
    QString name = QFileInfo(m_fileSearch->GetFilename()).fileName();
    for (QChar &c : name)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return name == QStringLiteral("türkçe.lng") || name == QStringLiteral("turkce.lng") || name.isEmpty();
}

QLocale TKvGenelCmp::AraYuzDili()
{
    if (TurkceAraYuz())
        return QLocale(QLocale::Turkish, QLocale::Turkey);
    const QString name = QFileInfo(m_fileSearch->GetFilename()).completeBaseName().trimmed();
    if (name.isEmpty())
        return QLocale::c();
    for (int i = QLocale::AnyLanguage + 1; i <= QLocale::LastLanguage; ++i) {
        const auto language = QLocale::Language(i);
        const QLocale locale(language);
        if (locale.language() != language)
            continue; // no locale data for it
        if (name.compare(QLocale::languageToString(language), Qt::CaseInsensitive) == 0
            || name.compare(locale.nativeLanguageName(), Qt::CaseInsensitive) == 0)
            return locale;
    }
    // A locale code ("en", "de_DE"); QLocale reads anything else as the C locale.
    const QLocale coded(name);
    return coded.language() == QLocale::C ? QLocale::c() : coded;
}

void TKvGenelCmp::QtDilAyarla() { kv::qtlanguage::setLanguage(AraYuzDili()); }

// ---- the developer's language-file templates ----------------------------------------------
// The switch and the list of dumped windows live in the folder "Developer" of the program
// folder (they stood on fixed drives once).

QString TKvGenelCmp::DilSablonuAnahtarDosyasi()
{
    return kv::app::programDir() + QStringLiteral("/Developer/programci_dil_dosyasi.txt");
}

QString TKvGenelCmp::DilSablonuPencereListesi()
{
    return kv::app::programDir() + QStringLiteral("/Developer/activeform.ini");
}

namespace {
void saveLines(const QString &fileName, const QStringList &lines)
{
    QString error;
    if (!kv::writeTextFileAtomic(fileName, KvJoinLines(lines), kv::TextEncoding::Utf8, &error))
        throw EKvFileError(kv::fileNotWrittenText(fileName, error));
}
} // namespace

void TKvGenelCmp::VeritabaniDilDosyasiCikarTek(const QString &FileName, QObject *Form)
{
    if (!Form || !QFileInfo(DilSablonuAnahtarDosyasi()).isFile())
        return;
    QObject *holder = KvFindOwnedComponent(Form, QStringLiteral("FR_FilterSort1"));
    if (!holder)
        holder = Form;
    QObject *combo = KvFindOwnedComponent(holder, QStringLiteral("ComboSIRA2"));
    if (!combo)
        return;
    // The developer fills the template in by hand: one that exists but cannot be read is not
    // written over as if it were empty.
    QStringList list;
    if (QFileInfo::exists(FileName)) {
        bool ok = false;
        const QString text = kv::readTextFile(FileName, kv::TextEncoding::Ansi, &ok);
        if (!ok)
            throw EKvFileError(
                QStringLiteral("The file \"%1\" could not be read, so it is not overwritten.").arg(FileName));
        list = KvTextLines(text);
    }
    const QStringList fields = combo->property("FieldList").toStringList();
    const QString marker = QStringLiteral("OZELALANTANIM_");
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QString &entry = fields[i];
        if (entry.contains(marker))
            continue;
        if (KvIndexOfName(list, entry, Qt::CaseSensitive) < 0)
            list << entry + QStringLiteral("= ");
        const qsizetype dot = entry.indexOf(u'.');
        const QString prefix = dot < 0 ? QString() : entry.left(dot);
        if (!prefix.trimmed().isEmpty() && KvIndexOfName(list, prefix, Qt::CaseSensitive) < 0)
            list << prefix + QStringLiteral("= ");
    }
    saveLines(FileName, list);
}

namespace {

// Whether an action has a click handler connected.
struct SignalAccess : QObject {
    static bool connected(const QObject *object, const QMetaMethod &signal)
    {
        return (object->*(&SignalAccess::isSignalConnected))(signal);
    }
};

// The program's main window: the window of the component's owner, else the first main window.
QWidget *mainWindowOf(QObject *component)
{
    for (QObject *o = component; o; o = o->parent())
        if (auto *w = qobject_cast<QWidget *>(o))
            return w->window();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w))
            return w;
    return nullptr;
}

} // namespace

void TKvGenelCmp::VeritabaniDilDosyasiCikarToplu(const QString &FileName)
{
    // Without the developer's switch nothing is deleted and no menu item is clicked.
    if (!QFileInfo(DilSablonuAnahtarDosyasi()).isFile())
        return;
    QWidget *main = mainWindowOf(this);
    if (!main)
        return;
    QFile::remove(FileName);
    DilDosyasiCikariliyor = true;
    const auto dumpEnded = qScopeGuard([this] { DilDosyasiCikariliyor = false; });
    QStringList dumped;
    const QList<QAction *> items = main->findChildren<QAction *>();
    for (const QPointer<QAction> item : items) {
        if (!item || item->menu() || !SignalAccess::connected(item, QMetaMethod::fromSignal(&QAction::triggered)))
            continue;
        try {
            item->trigger(); // a failing window is left out, the dump goes on
        } catch (...) {
        }
        auto *area = main->findChild<QMdiArea *>();
        QMdiSubWindow *sub = area ? area->activeSubWindow() : nullptr;
        QWidget *child = sub ? sub->widget() : nullptr;
        if (!child)
            continue;
        dumped << child->objectName();
        QDir().mkpath(QFileInfo(DilSablonuPencereListesi()).path());
        saveLines(DilSablonuPencereListesi(), dumped);
        KvWindowMessage prepared(KV_MSG_FORM_PREPARED, 0, 0);
        QCoreApplication::sendEvent(child, &prepared);
        VeritabaniDilDosyasiCikarTek(FileName, child);
        sub->close();
        QCoreApplication::processEvents();
    }
}
