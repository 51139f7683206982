#include "KvShortCut.h"

namespace {

struct NamedKey {
    Qt::Key key;
    const char *name;
};

// The keys the menu unit names itself; the first entry of a name is the one a text gives.
constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Backspace, "BkSp"}, {Qt::Key_Tab, "Tab"},     {Qt::Key_Return, "Enter"},
    {Qt::Key_Enter, "Enter"},    {Qt::Key_Escape, "Esc"},  {Qt::Key_Space, "Space"},
    {Qt::Key_PageUp, "PgUp"},    {Qt::Key_PageDown, "PgDn"}, {Qt::Key_End, "End"},
    {Qt::Key_Home, "Home"},      {Qt::Key_Left, "Left"},   {Qt::Key_Up, "Up"},
    {Qt::Key_Right, "Right"},    {Qt::Key_Down, "Down"},   {Qt::Key_Insert, "Ins"},
    {Qt::Key_Delete, "Del"},
};

struct Modifier {
    const char *prefix;
    Qt::KeyboardModifier modifier;
};

// In the order the texts write them.
constexpr Modifier kModifiers[] = {
    {"Shift+", Qt::ShiftModifier},
    {"Ctrl+", Qt::ControlModifier},
    {"Alt+", Qt::AltModifier},
};

constexpr int kFunctionKeys = 24;

bool inRange(int key, int first, int last) { return key >= first && key <= last; }

QString keyName(int key)
{
    for (const NamedKey &named : kNamedKeys)
        if (named.key == key)
            return QLatin1String(named.name);
    if (inRange(key, Qt::Key_0, Qt::Key_9) || inRange(key, Qt::Key_A, Qt::Key_Z))
        return QString(QChar(key));
    if (inRange(key, Qt::Key_F1, Qt::Key_F1 + kFunctionKeys - 1))
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    if (key == 0 || key == Qt::Key_unknown)
        return QString();
    // Any other key goes by the name the system gives it.
    return QKeySequence(QKeyCombination(Qt::Key(key))).toString(QKeySequence::PortableText);
}

// The key a name stands for; Qt::Key_unknown when it names none.
Qt::Key keyOfName(const QString &name)
{
    for (const NamedKey &named : kNamedKeys)
        if (name.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return named.key;
    if (name.size() == 1) {
        const QChar c = name.at(0).toUpper();
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            return Qt::Key(c.unicode());
    }
    for (int n = 1; n <= kFunctionKeys; ++n)
        if (name.compare(QStringLiteral("F%1").arg(n), Qt::CaseInsensitive) == 0)
            return Qt::Key(Qt::Key_F1 + n - 1);
    // A key the system names: accepted only under the very name it is written with.
    const QKeySequence other = QKeySequence::fromString(name, QKeySequence::PortableText);
    if (other.count() == 1 && other[0].keyboardModifiers() == Qt::NoModifier) {
        const int key = other[0].key();
        if (name.compare(keyName(key), Qt::CaseInsensitive) == 0)
            return Qt::Key(key);
    }
    return Qt::Key_unknown;
}

// Removes prefix from the front of text when it is there (regardless of case).
bool takeFront(QString &text, QLatin1String prefix)
{
    if (!text.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    text.remove(0, prefix.size());
    return true;
}

} // namespace

QKeySequence TextToShortCut(const QString &text)
{
    QString rest = text;
    Qt::KeyboardModifiers modifiers;
    for (bool more = true; more;) {
        more = false;
        if (takeFront(rest, QLatin1String("^"))) {
            modifiers |= Qt::ControlModifier;
            more = true;
        }
        for (const Modifier &m : kModifiers)
            if (takeFront(rest, QLatin1String(m.prefix))) {
                modifiers |= m.modifier;
                more = true;
            }
    }
    if (rest.isEmpty())
        return QKeySequence();
    const Qt::Key key = keyOfName(rest);
    if (key == Qt::Key_unknown)
        return QKeySequence();
    return QKeySequence(QKeyCombination(modifiers, key));
}

QString ShortCutToText(const QKeySequence &shortCut)
{
    if (shortCut.isEmpty())
        return QString();
    const QKeyCombination combination = shortCut[0];
    const QString name = keyName(combination.key());
    if (name.isEmpty())
        return QString();
    QString text;
    for (const Modifier &m : kModifiers)
        if (combination.keyboardModifiers() & m.modifier)
            text += QLatin1String(m.prefix);
    return text + name;
}
