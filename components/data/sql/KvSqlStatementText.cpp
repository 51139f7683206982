/*
 * Reads facts from one statement's text without running it: its parameters and their positional
 * form, a top-level keyword's position, and whether it changes rows. It also gives the text
 * without its final ";", what the statement does to the transaction, and which of its lines begin
 * in code. Most helpers go through kvSqlRegionAt or KvSqlCode. kvSqlParamNames keeps a scan of its
 * own, in which only a LF ends a line comment. codeWords hands kvSqlTransactionStep upper-cased
 * words, so its checks compare exact strings.
 */
#include "KvSqlStatementText.h"

#include "KvSqlCode.h"
#include "KvSqlScript.h"

#include <QRegularExpression>

QStringList kvSqlParamNames(const QString &sql, QString *positional, QStringList *order)
{
    QStringList names;
    if (positional)
        positional->clear();
    if (order)
        order->clear();
    const int n = int(sql.size());
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    int i = 0;
    int copied = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        // Skips a literal or quoted name, treating doubled quotes as escapes. For an unclosed one,
        // j reaches n and i goes past it, which ends the loop.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
            continue;
        }
        // The test on the previous character keeps a "::" cast from being read as a parameter. In
        // "x::INT" the first colon is followed by a colon, and the second follows one.
        if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql.at(i + 1))
            && (i == 0 || sql.at(i - 1) != QLatin1Char(':'))) {
            int j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            bool known = false;
            // Names are kept once whatever their letter case, and the first spelling wins. For
            // ":Id" then ":ID", names is [Id] while order is [Id, ID].
            for (const QString &k : std::as_const(names))
                if (k.compare(name, Qt::CaseInsensitive) == 0) {
                    known = true;
                    break;
                }
            if (!known)
                names << name;
            if (order)
                *order << name;
            if (positional) {
                // copied marks how far the text has already gone to positional. The text up to the
                // colon is copied unchanged, then "?" stands for ":NAME". For example, "a = :x AND
                // b = :x" becomes "a = ? AND b = ?".
                positional->append(QStringView(sql).mid(copied, i - copied));
                positional->append(QLatin1Char('?'));
                copied = j;
            }
            i = j;
            continue;
        }
        ++i;
    }
    if (positional)
        positional->append(QStringView(sql).mid(copied));
    return names;
}

qsizetype kvSqlTopLevelWord(const QString &sql, QLatin1String word, qsizetype from)
{
    // Builds a KvSqlCode on each call, so each search reads the whole text again.
    return KvSqlCode(sql).topLevelWord(word, from);
}

bool kvSqlChangesRows(const QString &sql)
{
    // Only the statement's first word decides, so text that opens with a comment or with WITH
    // gives false.
    static const QRegularExpression re(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|MERGE)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

QString kvSqlWithoutTerminator(const QString &statement)
{
    // last holds the position of the last code character that is neither blank nor followed by a
    // literal or quoted name. A literal or quoted name after it resets last to -1, while blanks
    // and comments leave it alone.
    qsizetype last = -1;
    for (qsizetype i = 0; i < statement.size();) {
        qsizetype next = i + 1;
        const KvSqlRegion region = kvSqlRegionAt(statement, i, &next);
        if (region != KvSqlRegion::Comment && !(region == KvSqlRegion::Code && statement.at(i).isSpace()))
            last = region == KvSqlRegion::Code ? i : -1;
        i = next;
    }
    // For example, "SELECT 1; -- end" loses its ";" and keeps the comment. SELECT ';' ends in a
    // literal, so last is -1 and the text comes back unchanged.
    if (last < 0 || statement.at(last) != QLatin1Char(';'))
        return statement;
    return QString(statement).remove(last, 1);
}

namespace {
// The words of a statement's code, upper-cased, in order (literals, quoted names and comments
// part words and are left out).
QStringList codeWords(const QString &statement)
{
    QStringList words;
    QString word;
    const qsizetype n = statement.size();
    qsizetype i = 0;
    auto flush = [&] {
        if (!word.isEmpty())
            words << word.toUpper();
        word.clear();
    };
    while (i < n) {
        qsizetype end = i + 1;
        if (kvSqlRegionAt(statement, i, &end) != KvSqlRegion::Code) {
            flush();
            i = end;
            continue;
        }
        const QChar c = statement.at(i);
        // "@" counts as a word character, so an SQL Server variable such as @x stays one word.
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('@'))
            word += c;
        else
            flush();
        ++i;
    }
    flush();
    return words;
}
} // namespace

KvSqlTransactionStep kvSqlTransactionStep(const QString &statement, bool firebird, QString *reason, bool *retaining)
{
    // Reset first, so a caller never reads a RETAIN left over from an earlier statement.
    if (retaining)
        *retaining = false;
    const QStringList words = codeWords(statement);
    if (words.isEmpty())
        return KvSqlTransactionStep::None;
    const QString &first = words.first();
    auto wordAt = [&](qsizetype i) { return i < words.size() ? words.at(i) : QString(); };
    auto refuse = [&](const QString &why) {
        if (reason)
            *reason = why;
        return KvSqlTransactionStep::Refused;
    };
    if (firebird) {
        if (first == QLatin1String("SET") && wordAt(1) == QLatin1String("TRANSACTION"))
            return refuse(QStringLiteral("SET TRANSACTION cannot run in a script: the script runs in the "
                                         "connection's transaction, which its own COMMIT and ROLLBACK end"));
        if (first != QLatin1String("COMMIT") && first != QLatin1String("ROLLBACK"))
            return KvSqlTransactionStep::None;
        qsizetype i = 1;
        // The optional words are taken in order, and any word left after them makes the statement
        // an ordinary one. For example, "COMMIT WORK RETAIN" is a retaining commit, while
        // "ROLLBACK TO SAVEPOINT S1" gives None.
        if (wordAt(i) == QLatin1String("WORK"))
            ++i;
        if (wordAt(i) == QLatin1String("RETAIN")) {
            ++i;
            if (wordAt(i) == QLatin1String("SNAPSHOT"))
                ++i;
            if (retaining)
                *retaining = true;
        }
        if (i != words.size())
            return KvSqlTransactionStep::None; // ROLLBACK TO SAVEPOINT, or text the server judges
        return first == QLatin1String("COMMIT") ? KvSqlTransactionStep::Commit : KvSqlTransactionStep::Rollback;
    }
    const bool tran = [&](const QString &w) {
        return w == QLatin1String("TRAN") || w == QLatin1String("TRANSACTION");
    }(wordAt(1));
    // COMMIT accepts further words after WORK, TRAN or TRANSACTION. ROLLBACK is only a rollback
    // with at most two words, so "ROLLBACK TRAN name" falls through to None below.
    if (first == QLatin1String("COMMIT") && (words.size() == 1 || wordAt(1) == QLatin1String("WORK") || tran))
        return KvSqlTransactionStep::Commit;
    if (first == QLatin1String("ROLLBACK") && (words.size() == 1 || (words.size() == 2 && (wordAt(1) == QLatin1String("WORK") || tran))))
        return KvSqlTransactionStep::Rollback;
    if (first == QLatin1String("ROLLBACK") && tran)
        return KvSqlTransactionStep::None; // back to a savepoint
    if (first == QLatin1String("SET") && wordAt(1) == QLatin1String("IMPLICIT_TRANSACTIONS"))
        return refuse(QStringLiteral("SET IMPLICIT_TRANSACTIONS cannot run in a script: the script runs in the "
                                     "connection's transaction"));
    if (first == QLatin1String("CREATE") || first == QLatin1String("ALTER"))
        return KvSqlTransactionStep::None; // a routine's body runs later, in its caller's transaction
    // Every remaining word is checked, so BEGIN followed by TRAN, TRANSACTION or DISTRIBUTED
    // anywhere in the code is refused. So is COMMIT or ROLLBACK at any position but the first.
    // Words in literals never get here, since codeWords leaves them out.
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &w = words.at(i);
        const bool begins = w == QLatin1String("BEGIN")
                            && (wordAt(i + 1) == QLatin1String("TRAN") || wordAt(i + 1) == QLatin1String("TRANSACTION")
                                || wordAt(i + 1) == QLatin1String("DISTRIBUTED"));
        if (begins)
            return refuse(QStringLiteral("BEGIN TRANSACTION cannot run in a script: the script runs in the "
                                         "connection's transaction, which its own COMMIT and ROLLBACK end"));
        if (i > 0 && (w == QLatin1String("COMMIT") || w == QLatin1String("ROLLBACK")))
            return refuse(QStringLiteral("%1 inside a statement cannot run in a script: write it as a statement "
                                         "of its own").arg(w));
    }
    return KvSqlTransactionStep::None;
}

std::vector<bool> kvSqlCodeLines(const QStringList &lines)
{
    // Joining with LF lets one KvSqlCode see a literal or block comment that spans lines. offset
    // then steps by each line's length plus that LF to reach the next line's start in the joined
    // text.
    const QString text = lines.join(QLatin1Char('\n'));
    const KvSqlCode code(text);
    std::vector<bool> flags;
    flags.reserve(size_t(lines.size()));
    qsizetype offset = 0;
    for (const QString &line : lines) {
        qsizetype i = 0;
        while (i < line.size() && line.at(i).isSpace())
            ++i;
        // A blank line gives false. So does a line whose first non-blank character lies in a
        // literal, comment or quoted name, because isSyntax excludes names.
        flags.push_back(i < line.size() && code.isSyntax(offset + i));
        offset += line.size() + 1;
    }
    return flags;
}
