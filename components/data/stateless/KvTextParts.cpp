// Named sections inside texts (see KvTextParts.h).
#include "KvTextParts.h"

#include "KvTextLines.h"

#include <QMetaObject>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

namespace {

// Compares whole lines, ignoring case, and returns the index of the first match or -1, so when a
// tag appears twice the earlier line wins.
qsizetype findLine(const QStringList &lines, const QString &line)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].compare(line, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString openTag(const QString &name) { return QStringLiteral("<[") + name + QStringLiteral("]>"); }
QString closeTag(const QString &name) { return QStringLiteral("</[") + name + QStringLiteral("]>"); }

// A section without its closing tag runs to the next tag line of any section, or to the end:
// the sections after it stay in place.
qsizetype unterminatedSectionEnd(const QStringList &lines, qsizetype open)
{
    // Matches a line that is nothing but a tag of any name, opening or closing, such as "<[A]>" or
    // "</[B]>".
    static const QRegularExpression tag(QStringLiteral("^</?\\[.*\\]>$"));
    for (qsizetype i = open + 1; i < lines.size(); ++i)
        if (tag.match(lines[i]).hasMatch())
            return i;
    // With no later tag line, the section runs to the end of the text.
    return lines.size();
}

} // namespace

namespace kv::textparts {

QString part(const QString &text, const QString &name)
{
    const QStringList lines = KvTextLines(text);
    const qsizetype open = findLine(lines, openTag(name));
    const qsizetype close = findLine(lines, closeTag(name));
    // When only the closing tag exists, open is -1, so the lines from the start up to that tag are
    // returned.
    if (close < 0 || open >= close)
        return QString();
    return lines.mid(open + 1, close - open - 1).join(QLatin1String("\r\n"));
}

QString setPart(const QString &text, const QString &name, const QString &value)
{
    QStringList lines = KvTextLines(text);
    const qsizetype open = findLine(lines, openTag(name));
    const qsizetype close = findLine(lines, closeTag(name));
    // This check runs before anything is removed, so the caller's text is unchanged when it
    // throws.
    if (open < 0 && close >= 0)
        throw std::out_of_range("List index out of bounds (-1)");
    // Removes both tag lines and everything between them; when the closing tag comes before the
    // opening one, neither branch runs and nothing is removed.
    if (open >= 0 && close > open)
        lines.remove(open, close - open + 1);
    else if (open >= 0 && close < 0)
        lines.remove(open, unterminatedSectionEnd(lines, open) - open);
    // The value goes in as a single element, so any line breaks it holds stay inside the new
    // section.
    lines << openTag(name) << value << closeTag(name);
    // The trailing CR LF ends the closing tag line.
    return lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

QString blobPart(const QObject *field, const QString &name)
{
    return field ? part(field->property("AsString").toString(), name) : QString();
}

void setBlobPart(QObject *field, const QString &name, const QString &value)
{
    if (!field)
        return;
    const QString text = setPart(field->property("AsString").toString(), name, value);
    // Edit() is called only after setPart has succeeded, so a throw leaves the data set's state
    // untouched; the write then follows on the data set in edit state.
    if (QObject *dataSet = field->parent())
        if (dataSet->metaObject()->indexOfMethod("Edit()") >= 0)
            QMetaObject::invokeMethod(dataSet, "Edit");
    field->setProperty("AsString", text);
}

} // namespace kv::textparts
