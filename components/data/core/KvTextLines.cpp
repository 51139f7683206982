/*
 * Splits texts and files into lines with the platform splitter, joins lines back with CR LF, and
 * finds "name=value" lines by the text before their first "=".
 */
#include "KvTextLines.h"

#include "LineSplit.h"
#include "TextFile.h"

QStringList KvTextLines(const QString &text)
{
    return kv::splitLines(text, kv::LineSplit::AsStringList);
}

QStringList KvFileLines(const QString &fileName)
{
    return KvTextLines(kv::readTextFile(fileName, kv::TextEncoding::Ansi));
}

QString KvJoinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

qsizetype KvIndexOfName(const QStringList &lines, const QString &name, Qt::CaseSensitivity cs)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf(u'=');
        // Lines without "=" are skipped, and only the part before the first "=" is compared.
        if (eq >= 0 && QStringView(lines[i]).left(eq).compare(name, cs) == 0)
            return i;
    }
    return -1;
}

QString KvValueOfName(const QStringList &lines, const QString &name)
{
    const qsizetype at = KvIndexOfName(lines, name, Qt::CaseInsensitive);
    // The value is everything after the first "=", any later "=" included.
    return at < 0 ? QString() : lines[at].mid(lines[at].indexOf(u'=') + 1);
}
