/*
 * Stores and restores a window's normal geometry and maximized state in an ini file.
 * TJvAppIniFileStorage resolves the file name, keeps one kv::IniFile loaded, and reloads it
 * whenever the resolved name changes. TJvFormPlacement writes Left, Top, Width, Height,
 * WindowState and PixelsPerInch under one section and reads them back, checking ranges and screens
 * before moving the window. The placement filters its window's events: while active and given a
 * storage, it restores on the first Show and saves on every Close.
 */
#include "KvFormPlacement.h"

#include "Application.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

// ---- storage ----------------------------------------------------------------------------------------

TJvAppIniFileStorage::TJvAppIniFileStorage(QObject *owner) : QObject(owner) {}

TJvAppIniFileStorage::~TJvAppIniFileStorage() = default;

QString TJvAppIniFileStorage::FullFileName() const
{
    // Any other location joins the name with '/' to the program directory.
    if (m_location == flCustom || m_fileName.isEmpty())
        return m_fileName;
    return kv::app::programDir() + QLatin1Char('/') + m_fileName;
}

kv::IniFile &TJvAppIniFileStorage::ini()
{
    // A changed FileName or Location switches to the new file on the next access. The old
    // in-memory file is dropped, together with any writes not yet flushed.
    if (!m_ini || m_ini->fileName() != FullFileName())
        Reload();
    return *m_ini;
}

void TJvAppIniFileStorage::Reload() { m_ini = std::make_unique<kv::IniFile>(FullFileName()); }

bool TJvAppIniFileStorage::Flush(QString *error)
{
    if (FullFileName().isEmpty()) {
        if (error)
            *error = QStringLiteral("No file name");
        return false;
    }
    return ini().updateFile(error);
}

QString TJvAppIniFileStorage::ReadString(const QString &section, const QString &key, const QString &def) const
{
    // A const read cannot replace the cached file, so a missing or outdated cache is bypassed by
    // reading a temporary copy straight from disk. Unflushed writes to the old cache are not seen
    // there.
    if (!m_ini || m_ini->fileName() != FullFileName())
        return kv::IniFile(FullFileName()).readString(section, key, def);
    return m_ini->readString(section, key, def);
}

int TJvAppIniFileStorage::ReadInteger(const QString &section, const QString &key, int def) const
{
    bool ok = false;
    // A missing key gives an empty string and a non-numeric value fails too; both return def.
    const int value = ReadString(section, key).toInt(&ok);
    return ok ? value : def;
}

void TJvAppIniFileStorage::WriteString(const QString &section, const QString &key, const QString &value)
{
    ini().writeString(section, key, value);
}

void TJvAppIniFileStorage::WriteInteger(const QString &section, const QString &key, int value)
{
    ini().writeInteger(section, key, value);
}

// ---- placement ----------------------------------------------------------------------------------------

namespace {

// The platform's window states as stored.
enum StoredState { StateNormal = 0, StateMinimized = 1, StateMaximized = 2 };

// An MDI child is placed through its sub-window frame.
QWidget *placedWidget(QWidget *form)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        return frame;
    return form;
}

// The numbers of a placement file are checked before any arithmetic: a window side beyond this
// is no window's, and a place beyond this is on no screen (or area) that could show it.
constexpr int kMaxSide = 32767;
constexpr int kMaxPlace = 1000000;

bool placeInRange(int left, int top)
{
    return left >= -kMaxPlace && left <= kMaxPlace && top >= -kMaxPlace && top <= kMaxPlace;
}

// Whether a top-level rectangle can be seen on one of the screens.
bool onSomeScreen(const QRect &rect)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // With no screen known nothing can be checked, so the place is accepted.
    if (screens.isEmpty())
        return true;
    for (const QScreen *screen : screens)
        if (screen->availableGeometry().intersects(rect))
            return true;
    return false;
}

} // namespace

TJvFormPlacement::TJvFormPlacement(QWidget *form) : QObject(form), m_form(form)
{
    if (form)
        form->installEventFilter(this);
}

QWidget *TJvFormPlacement::Form() const { return m_form; }

QString TJvFormPlacement::AppStoragePath() const
{
    if (!m_path.isEmpty() || !m_form)
        return m_path;
    return QString::fromLatin1(m_form->metaObject()->className());
}

void TJvFormPlacement::SaveFormPlacement()
{
    if (!m_form || !m_storage)
        return;
    QWidget *w = placedWidget(m_form);
    // For a top-level window normalGeometry is the rectangle it returns to from maximized or
    // minimized, so that rectangle is what gets saved. A child window has only geometry(), which
    // is also the fallback when normalGeometry is invalid.
    QRect normal = w->isWindow() ? w->normalGeometry() : w->geometry();
    if (!normal.isValid())
        normal = w->geometry();
    const Qt::WindowStates state = w->windowState();
    // Maximized wins when both flags are set.
    const int stored = state & Qt::WindowMaximized ? StateMaximized
                       : state & Qt::WindowMinimized ? StateMinimized
                                                     : StateNormal;
    const QString section = AppStoragePath();
    m_storage->WriteInteger(section, QStringLiteral("Left"), normal.left());
    m_storage->WriteInteger(section, QStringLiteral("Top"), normal.top());
    m_storage->WriteInteger(section, QStringLiteral("Width"), normal.width());
    m_storage->WriteInteger(section, QStringLiteral("Height"), normal.height());
    m_storage->WriteInteger(section, QStringLiteral("WindowState"), stored);
    // PixelsPerInch is written here but RestoreFormPlacement never reads it.
    m_storage->WriteInteger(section, QStringLiteral("PixelsPerInch"), w->logicalDpiY());
    // The result of the flush is ignored; a failed write keeps the old file.
    m_storage->Flush();
}

void TJvFormPlacement::RestoreFormPlacement()
{
    if (!m_form || !m_storage)
        return;
    // Set before anything is read, so a later Show does not restore again even when the section
    // was empty.
    m_restored = true;
    QWidget *w = placedWidget(m_form);
    const QString section = AppStoragePath();
    const int width = m_storage->ReadInteger(section, QStringLiteral("Width"), -1);
    const int height = m_storage->ReadInteger(section, QStringLiteral("Height"), -1);
    // Both sides must lie between 1 and 32767. A missing key gives -1, so for example Width 800
    // with no Height leaves the geometry untouched.
    if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide) {
        // A missing Left or Top defaults to the current position, so only the size changes on that
        // axis.
        const int left = m_storage->ReadInteger(section, QStringLiteral("Left"), w->x());
        const int top = m_storage->ReadInteger(section, QStringLiteral("Top"), w->y());
        // A window stored on a screen that is gone, or at a place no screen has, keeps its place
        // and takes only its size.
        if (placeInRange(left, top) && (!w->isWindow() || onSomeScreen(QRect(left, top, width, height))))
            w->setGeometry(QRect(left, top, width, height));
        else
            w->resize(width, height);
    }
    // Only maximized is restored. A stored 1 (minimized) or 0 clears both flags, so a window saved
    // minimized reopens normal.
    const int state = m_storage->ReadInteger(section, QStringLiteral("WindowState"), StateNormal);
    if (state == StateMaximized)
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
    else
        w->setWindowState(w->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
}

bool TJvFormPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form && m_active && m_storage) {
        if (event->type() == QEvent::Show && !m_restored)
            RestoreFormPlacement();
        else if (event->type() == QEvent::Close)
            SaveFormPlacement();
    }
    // Events are never consumed; the window still sees its Show and Close.
    return QObject::eventFilter(watched, event);
}
