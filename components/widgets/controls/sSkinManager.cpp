/*
 * Puts the chosen skin on the running application and takes it off again. Every setter stores its
 * value and calls apply, which resolves the skin name to either a Qt style (internal skins, via
 * styleOfInternal) or a .qss file in the skin folder, and sets the application's style, palette
 * and style sheet to match; any other name leaves the desktop's look. The desktop's style, palette
 * and sheet are captured once, on the first apply, and restoreDesktop puts them back when skinning
 * is switched off, the name resolves to nothing, or the manager is destroyed. BeginUpdate and
 * EndUpdate nest by count and hold back apply until the outermost EndUpdate.
 */
#include "sSkinManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QStyleFactory>

namespace {

const QString kInternal = QStringLiteral(" (internal)");
const QString kTopaz = QStringLiteral("Topaz (internal)");

// Null when the process has no QApplication; apply and restoreDesktop then change nothing.
QApplication *guiApp() { return qobject_cast<QApplication *>(QCoreApplication::instance()); }

QPalette topazPalette()
{
    QPalette p;
    const QColor window(0xE9, 0xDD, 0xC4);
    const QColor button(0xDB, 0xC7, 0xA0);
    const QColor base(0xFB, 0xF6, 0xEA);
    const QColor text(0x35, 0x2C, 0x24);
    const QColor highlight(0xB0, 0x7A, 0x22);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window.lighter(104));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, button.lighter(130));
    p.setColor(QPalette::Midlight, button.lighter(115));
    p.setColor(QPalette::Mid, button.darker(130));
    p.setColor(QPalette::Dark, button.darker(160));
    p.setColor(QPalette::Shadow, text);
    p.setColor(QPalette::Link, highlight.darker(130));
    p.setColor(QPalette::Disabled, QPalette::WindowText, button.darker(170));
    p.setColor(QPalette::Disabled, QPalette::Text, button.darker(170));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, button.darker(170));
    return p;
}

// The Qt style behind an internal skin; empty when the name is no internal skin.
QString styleOfInternal(const QString &name)
{
    // Checked before the suffix test because this name also ends in the internal suffix but
    // matches no Qt style key.
    if (name.compare(kTopaz, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Fusion");
    if (!name.endsWith(kInternal, Qt::CaseInsensitive))
        return QString();
    // For "fusion (internal)" the stripped name "fusion" is matched case-insensitively against the
    // style keys, and the key's own spelling is returned.
    const QString style = name.left(name.size() - kInternal.size());
    for (const QString &key : QStyleFactory::keys())
        if (key.compare(style, Qt::CaseInsensitive) == 0)
            return key;
    return QString();
}

} // namespace

namespace {
// The managers in the order they were made (user-interface thread only).
QList<TsSkinManager *> &managers()
{
    // Function-local static, so the list exists before the first manager is built; the constructor
    // appends and the destructor removes, which keeps the oldest surviving manager at index 0.
    static QList<TsSkinManager *> list;
    return list;
}
} // namespace

TsSkinManager::TsSkinManager(QObject *owner) : QObject(owner) { managers().append(this); }

TsSkinManager::~TsSkinManager()
{
    managers().removeOne(this);
    // A destroyed manager hands the application back its desktop look, but only if its skin is on.
    if (m_applied)
        restoreDesktop();
}

TsSkinManager *TsSkinManager::DefaultManager() { return managers().value(0); }

void TsSkinManager::SetSkinName(const QString &name)
{
    if (name == m_skinName)
        return;
    m_skinName = name;
    apply();
}

void TsSkinManager::SetSkinDirectory(const QString &dir)
{
    if (dir == m_skinDirectory)
        return;
    m_skinDirectory = dir;
    if (!styleOfInternal(m_skinName).isEmpty())
        return; // an internal skin does not live in the folder
    apply();
}

void TsSkinManager::SetActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    apply();
}

void TsSkinManager::SetHueOffset(int hue)
{
    if (hue == m_hueOffset)
        return;
    m_hueOffset = hue;
    apply();
}

void TsSkinManager::SetSaturation(int saturation)
{
    if (saturation == m_saturation)
        return;
    m_saturation = saturation;
    apply();
}

void TsSkinManager::EndUpdate()
{
    // Extra EndUpdate calls at count zero are ignored; apply runs only when the outermost pair
    // closes and a setter asked for it in between.
    if (m_updating > 0 && --m_updating == 0 && m_pending)
        apply();
}

QStringList TsSkinManager::InternalSkins()
{
    QStringList names{kTopaz};
    for (const QString &key : QStyleFactory::keys())
        names << key + kInternal;
    return names;
}

void TsSkinManager::GetSkinNames(QStringList &names) const
{
    names = InternalSkins();
    if (m_skinDirectory.isEmpty())
        return;
    const QDir dir(m_skinDirectory);
    QStringList folderSkins;
    // Sorted by name; a sub-folder counts under its own name, an .asz or .qss file under its
    // complete base name.
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.isDir())
            folderSkins << entry.fileName();
        else if (entry.suffix().compare(QLatin1String("asz"), Qt::CaseInsensitive) == 0
                 || entry.suffix().compare(QLatin1String("qss"), Qt::CaseInsensitive) == 0)
            folderSkins << entry.completeBaseName();
    }
    // "Blue.qss" and a folder "Blue" both yield "Blue"; only the folder skins are deduplicated,
    // not against the internal names.
    folderSkins.removeDuplicates();
    names << folderSkins;
}

QString TsSkinManager::folderSkinFile(const QString &name, const QString &suffix) const
{
    if (m_skinDirectory.isEmpty() || name.isEmpty())
        return QString();
    const QString path = QDir(m_skinDirectory).filePath(name + QLatin1Char('.') + suffix);
    // Empty unless the path is an existing regular file, so apply falls back to the desktop look
    // for a missing sheet.
    return QFileInfo(path).isFile() ? path : QString();
}

QPalette TsSkinManager::ShiftPalette(const QPalette &palette, int hue, int saturation)
{
    // Zero for both returns the palette unchanged without converting any colour.
    if (hue == 0 && saturation == 0)
        return palette;
    QPalette shifted = palette;
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto group = QPalette::ColorGroup(g);
            const auto role = QPalette::ColorRole(r);
            const QColor c = palette.color(group, role).toHsl();
            int h = c.hslHue();
            if (h < 0)
                continue; // grey has no hue to turn
            // With hue -400 and a colour hue of 10: -400 % 360 is -40, (10 - 40) % 360 is -30,
            // plus 360 and % 360 gives 330, so negative sums still land in 0..359.
            h = ((h + hue % 360) % 360 + 360) % 360; // a stored offset may be any integer
            // The setting is clamped to -100..100 and scales the HSL saturation by (100 + setting)
            // percent: 50 turns 200 into 300, clamped to 255; -100 makes the colour grey.
            const int s = qBound(0, c.hslSaturation() * (100 + qBound(-100, saturation, 100)) / 100, 255);
            shifted.setColor(group, role, QColor::fromHsl(h, s, c.lightness(), c.alpha()));
        }
    }
    return shifted;
}

QPalette TsSkinManager::SkinPalette(const QString &name) const
{
    QPalette base;
    if (name.compare(kTopaz, Qt::CaseInsensitive) == 0) {
        base = topazPalette();
    } else if (const QString style = styleOfInternal(name); !style.isEmpty()) {
        // A temporary style instance supplies its standard palette and is deleted at once; if the
        // style can't be created the desktop snapshot is used.
        QStyle *s = QStyleFactory::create(style);
        base = s ? s->standardPalette() : m_desktopPalette;
        delete s;
    } else {
        // Folder skins and unknown names keep the desktop colours, the current application palette
        // serving until the snapshot is taken.
        base = m_haveDesktop ? m_desktopPalette : QGuiApplication::palette();
    }
    return ShiftPalette(base, m_hueOffset, m_saturation);
}

void TsSkinManager::restoreDesktop()
{
    QApplication *app = guiApp();
    if (!app || !m_haveDesktop)
        return;
    // setStyle runs only on a real change, since setting a style re-polishes every widget.
    if (QApplication::style()->name().compare(m_desktopStyle, Qt::CaseInsensitive) != 0)
        QApplication::setStyle(m_desktopStyle);
    QApplication::setPalette(m_desktopPalette);
    app->setStyleSheet(m_desktopStyleSheet);
    m_applied = false;
}

void TsSkinManager::apply()
{
    // Inside BeginUpdate/EndUpdate the request is only noted; EndUpdate replays it once.
    if (m_updating > 0) {
        m_pending = true;
        return;
    }
    m_pending = false;
    QApplication *app = guiApp();
    if (!app)
        return;
    // Captured once, before any skin touches the application, so later skins never overwrite the
    // desktop's look.
    if (!m_haveDesktop) {
        m_haveDesktop = true;
        m_desktopStyle = QApplication::style()->name();
        m_desktopPalette = QGuiApplication::palette();
        m_desktopStyleSheet = app->styleSheet();
    }
    m_loading = true;
    const QString style = styleOfInternal(m_skinName);
    const QString sheet = folderSkinFile(m_skinName, QStringLiteral("qss"));
    // Skinning off, or a name that resolves to neither an internal style nor an existing .qss file
    // (an .asz skin, for example), shows the desktop's look.
    if (!m_active || (style.isEmpty() && sheet.isEmpty())) {
        if (m_applied)
            restoreDesktop();
    } else if (!style.isEmpty()) {
        if (QApplication::style()->name().compare(style, Qt::CaseInsensitive) != 0)
            QApplication::setStyle(style);
        QApplication::setPalette(SkinPalette(m_skinName));
        // An internal skin replaces any folder sheet with the desktop's own sheet, so the two
        // never combine.
        app->setStyleSheet(m_desktopStyleSheet);
        m_applied = true;
    } else {
        QFile file(sheet);
        // An unreadable file gives an empty sheet, which still counts as applied.
        const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        // A sheet skin draws on the desktop style, so a style left by an earlier internal skin is
        // undone first.
        if (QApplication::style()->name().compare(m_desktopStyle, Qt::CaseInsensitive) != 0)
            QApplication::setStyle(m_desktopStyle);
        QApplication::setPalette(SkinPalette(m_skinName));
        app->setStyleSheet(text);
        m_applied = true;
    }
    m_loading = false;
    // Emitted after every apply that gets this far, even when nothing visible changed.
    emit SkinChanged();
}
