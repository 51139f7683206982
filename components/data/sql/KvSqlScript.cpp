/*
 * Classifies SQL text into literal, quoted-name, comment and code regions, and cuts scripts into
 * statements on top of that classification. It also holds a debug switch and dump writer rooted at
 * the program folder. kvSqlRegionAt is where quoting and comment rules live. kvSplitSqlScript
 * walks its regions with bracket names on, copying each non-code region whole, so a terminator is
 * only ever looked for at code characters.
 */
#include "KvSqlScript.h"

#include "Application.h"
#include "TextFile.h"

#include <QFile>

#include <QRegularExpression>

KvSqlRegion kvSqlRegionAt(const QString &text, qsizetype i, qsizetype *end, bool bracketNames)
{
    const qsizetype n = text.size();
    const QChar c = text.at(i);
    const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
    // Returns the index past the closing character. A doubled closing character is an escaped one
    // and is skipped, and with no close the region runs to n. For brackets doubling is off, so the
    // first ']' ends the name.
    auto quoted = [&](QChar close, bool doubled) {
        qsizetype j = i + 1;
        while (j < n) {
            if (text.at(j) == close) {
                if (doubled && j + 1 < n && text.at(j + 1) == close) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    };
    if (c == QLatin1Char('\'')) {
        *end = quoted(c, true);
        return KvSqlRegion::Literal;
    }
    if (c == QLatin1Char('"') || (bracketNames && c == QLatin1Char('['))) {
        *end = c == QLatin1Char('[') ? quoted(QLatin1Char(']'), false) : quoted(c, true);
        return KvSqlRegion::QuotedName;
    }
    if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
        qsizetype j = i + 2;
        while (j < n && text.at(j) != QLatin1Char('\n') && text.at(j) != QLatin1Char('\r'))
            ++j;
        *end = j;
        return KvSqlRegion::Comment;
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        const qsizetype close = text.indexOf(QLatin1String("*/"), i + 2);
        *end = close < 0 ? n : close + 2;
        return KvSqlRegion::Comment;
    }
    *end = i + 1;
    return KvSqlRegion::Code;
}

QStringList kvSplitSqlScript(const QString &text, const QString &terminator)
{
    QStringList statements;
    // An empty terminator would match at every character, so ";" is used in its place.
    QString term = terminator.isEmpty() ? QStringLiteral(";") : terminator;
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString current;
    QString currentCode; // the statement without its comments
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto flush = [&]() {
        const QString statement = current.trimmed();
        const QString code = currentCode.trimmed();
        current.clear();
        currentCode.clear();
        // A statement of comments and blanks alone is nothing the server could run.
        if (code.isEmpty())
            return;
        // SET TERM is matched on the comment-free code, so a comment in front of it does not hide
        // it. The statement is consumed rather than returned. For example, "SET TERM ^ ;" (ended
        // by ";") makes "^" the terminator from then on.
        const auto m = setTerm.match(code);
        if (m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        statements << statement;
    };
    while (i < n) {
        qsizetype end = i + 1;
        const KvSqlRegion region = kvSqlRegionAt(text, i, &end, true);
        if (region != KvSqlRegion::Code) {
            current += QStringView(text).mid(i, end - i);
            // a comment still parts the words on either side of it
            currentCode += region == KvSqlRegion::Comment ? QStringView(u" ") : QStringView(text).mid(i, end - i);
            i = end;
            continue;
        }
        // The terminator itself is dropped from the statement. Because it is only looked for at
        // code characters, one inside a literal, quoted name or comment never splits.
        if (QStringView(text).mid(i).startsWith(term)) {
            i += term.size();
            flush();
            continue;
        }
        current += text.at(i);
        currentCode += text.at(i);
        ++i;
    }
    // Flushes the last statement, which may have no terminator after it.
    flush();
    return statements;
}

// The file is checked at each call, so adding or removing it takes effect on the next statement.
bool kvSqlDebugOn() { return QFile::exists(kv::app::programDir() + QStringLiteral("/sqldebug.txt")); }

void kvSqlDebugWrite(const QString &fileName, const QString &text)
{
    kv::writeTextFileAtomic(kv::app::programDir() + QLatin1Char('/') + fileName, text, kv::TextEncoding::Utf8);
}
