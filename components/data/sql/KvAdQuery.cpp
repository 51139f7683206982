#include "KvAdQuery.h"

#include "Application.h"
#include "IniFile.h"
#include "KvAbort.h"
#include "KvSQLMarkers.h"
#include "KvSqlScript.h"
#include "KvSqlStatementText.h"
#include "LineSplit.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

bool KvAdQueryDBIsUnicode = false;

namespace {

// The position of the parenthesis that closes the one opened just before start; -1 when none.
qsizetype matchingParen(const QString &s, qsizetype start)
{
    int open = 1;
    for (qsizetype i = start; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('('))
            ++open;
        else if (c == QLatin1Char(')') && --open == 0)
            return i;
    }
    return -1;
}

QString joinLines(const QStringList &lines)
{
    QString out;
    for (const QString &line : lines) {
        out += line;
        out += QLatin1Char('\n');
    }
    return out;
}

// One occurrence's rewrite: the text from..to (exclusive) becomes text, and the search goes on at
// next. A negative from keeps the occurrence as written; stop ends the walk.
struct Rewrite {
    qsizetype from = -1;
    qsizetype to = -1;
    QString text;
    qsizetype next = 0;
    bool stop = false;

    static Rewrite replace(qsizetype from, qsizetype to, const QString &text) { return {from, to, text, to, false}; }
    static Rewrite keep(qsizetype next) { return {-1, -1, QString(), next, false}; }
    static Rewrite end() { return {-1, -1, QString(), 0, true}; }
};

// Walks the occurrences of needle from left to right and applies each one's rewrite. The
// rewrite sees the text as it was written; every step moves forward, so malformed input ends.
template<typename OneRewrite>
void rewriteOccurrences(QString &s, QLatin1String needle, OneRewrite one)
{
    QString out;
    qsizetype copied = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = s.indexOf(needle, from);
        if (at < 0)
            break;
        const Rewrite r = one(std::as_const(s), at);
        if (r.stop)
            break;
        if (r.from >= 0) {
            out += QStringView(s).mid(copied, r.from - copied);
            out += r.text;
            copied = r.to;
        }
        from = qMax(r.next, at + 1);
    }
    if (copied == 0)
        return;
    out += QStringView(s).mid(copied);
    s = out;
}

// The one-row source that stands in for Firebird's RDB$DATABASE on SQL Server. A derived table
// needs an alias there; the writer's own alias, when one follows, is kept.
void replaceOneRowTable(QString &s)
{
    static const QString name = QStringLiteral("RDB$DATABASE");
    static const QRegularExpression aliasAfter(
        QStringLiteral("^\\s+(AS\\s+)?([A-Za-z_][A-Za-z0-9_$]*)"));
    static const QStringList keywords{
        QStringLiteral("WHERE"), QStringLiteral("JOIN"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"),
        QStringLiteral("INNER"), QStringLiteral("CROSS"), QStringLiteral("FULL"), QStringLiteral("OUTER"),
        QStringLiteral("ORDER"), QStringLiteral("GROUP"), QStringLiteral("UNION"), QStringLiteral("HAVING"),
        QStringLiteral("ON"), QStringLiteral("PLAN"), QStringLiteral("ROWS"), QStringLiteral("FOR"),
        QStringLiteral("INTO"), QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"), QStringLiteral("OPTION")};
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = s.indexOf(name, from);
        if (p < 0)
            break;
        const qsizetype end = p + name.size();
        bool hasAlias = false;
        const auto m = aliasAfter.match(QStringView(s).mid(end));
        if (m.hasMatch() && !keywords.contains(m.captured(2).toUpper()))
            hasAlias = true;
        const QString replacement = hasAlias ? QStringLiteral("(SELECT 1 AS ONE_ROW)")
                                             : QStringLiteral("(SELECT 1 AS ONE_ROW) AS RDB_DATABASE");
        s.replace(p, name.size(), replacement);
        from = p + replacement.size();
    }
}

// A source with the rows of an INSERT's SELECT, for counting them. A derived table needs named
// columns, so the column list gives way to a constant; DISTINCT goes (the row numbers make every
// row distinct anyway), TOP stays, and an ORDER BY goes where no TOP allows it.
QString rowCountSource(const QString &select)
{
    static const QRegularExpression head(
        QStringLiteral("^SELECT\\s+(DISTINCT\\s+)?(TOP\\s*(\\([^)]*\\)|\\d+)(\\s+PERCENT)?(\\s+WITH\\s+TIES)?\\s+)?"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = head.match(select);
    const QString top = m.captured(2);
    const qsizetype from = kvSqlTopLevelWord(select, QLatin1String("FROM"), m.capturedEnd());
    if (from < 0)
        return QStringLiteral("SELECT 1 AS GEN_ROW");
    QString rest = select.mid(from);
    if (top.isEmpty()) {
        const qsizetype order = kvSqlTopLevelWord(rest, QLatin1String("ORDER"), 0);
        if (order >= 0 && rest.mid(order + 5).trimmed().startsWith(QLatin1String("BY"), Qt::CaseInsensitive))
            rest = rest.left(order).trimmed();
    }
    return QStringLiteral("SELECT ") + top + QStringLiteral("1 AS GEN_ROW ") + rest;
}

// Generator calls in INSERT lines: "GEN_ID(name,increment)" becomes a variable filled by the
// SP_GEN_ID procedure on the line before. "!GEN_ID(" (row mode) numbers the rows of an
// INSERT ... SELECT; "#3GEN_ID(" uses the variable @GEN_VALUE3.
void rewriteInsertGenerators(QString &s)
{
    QStringList lines = kv::splitLines(s, kv::LineSplit::AsStringList);
    if (!s.startsWith(QLatin1String("DECLARE")))
        lines.prepend(QStringLiteral("DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT"));
    int rowCounter = 0;
    for (int li = int(lines.size()) - 1; li >= 0; --li) {
        if (!lines.at(li).trimmed().startsWith(QLatin1String("INSERT INTO")))
            continue;
        qsizetype searchFrom = 0;
        for (;;) {
            QString line = lines.at(li);
            const qsizetype a = line.indexOf(QLatin1String("GEN_ID("), searchFrom);
            if (a < 0)
                break;
            const bool rowMode = a >= 1 && line.at(a - 1) == QLatin1Char('!');
            int d = 2;
            if (a >= 2 && line.at(a - 2) == QLatin1Char('#')) {
                const QChar digit = line.at(a - 1);
                if (!digit.isDigit())
                    throw EDatabaseError(QStringLiteral("'%1' is not a valid integer value").arg(digit));
                d = digit.digitValue();
            }
            const qsizetype close = line.indexOf(QLatin1Char(')'), a);
            if (close < 0)
                break; // a call without its closing parenthesis stays as written
            const QString call = line.mid(a, close - a + 1);
            QString prefix;
            if (rowMode)
                prefix = QStringLiteral("!");
            else if (d > 2)
                prefix = QLatin1Char('#') + QString::number(d);
            const QString args = call.mid(7, call.size() - 8);
            const qsizetype comma = args.indexOf(QLatin1Char(','));
            const QString genName = comma >= 0 ? args.left(comma) : args;
            QString increment = comma >= 0 ? args.mid(comma + 1) : QStringLiteral("1");
            const QString variable = QStringLiteral("@GEN_VALUE") + QString::number(d);
            QString replacement = variable;
            if (rowMode) {
                // The rows are numbered 1..N behind the reserved block, so the procedure must
                // reserve N values: their count is taken from the statement's SELECT first.
                const QString rows = QStringLiteral("@GEN_ROWS%1").arg(++rowCounter);
                QString statement = line;
                for (int k = li + 1; k < lines.size() && !statement.trimmed().endsWith(QLatin1Char(';')); ++k) {
                    const QString next = lines.at(k).trimmed();
                    if (next.startsWith(QLatin1String("INSERT INTO")) || next.startsWith(QLatin1String("EXECUTE "))
                        || next.startsWith(QLatin1String("DECLARE ")))
                        break;
                    statement += QLatin1Char('\n') + lines.at(k);
                }
                static const QRegularExpression selectWord(QStringLiteral("\\bSELECT\\b"),
                                                           QRegularExpression::CaseInsensitiveOption);
                const auto m = selectWord.match(statement, statement.indexOf(QLatin1String("INSERT INTO")));
                if (m.hasMatch()) {
                    QString select = statement.mid(m.capturedStart()).trimmed();
                    if (select.endsWith(QLatin1Char(';')))
                        select.chop(1);
                    lines.insert(li, QStringLiteral("DECLARE %1 BIGINT = (SELECT COUNT(*) FROM (%2) GEN_ROWS)")
                                         .arg(rows, rowCountSource(select)));
                    ++li;
                    increment = rows;
                    replacement = QStringLiteral("ROW_NUMBER() OVER (ORDER BY (SELECT TOP 1 DATABASE_ID FROM "
                                                 "SYS.DATABASES)) + %1 - %2")
                                      .arg(variable, rows);
                } else {
                    replacement = QStringLiteral("ROW_NUMBER() OVER (ORDER BY (SELECT TOP 1 DATABASE_ID FROM "
                                                 "SYS.DATABASES)) + ")
                                  + variable;
                }
            }
            line.replace(prefix + call, replacement);
            if (line == lines.at(li))
                searchFrom = close + 1; // nothing replaced: move on
            else
                searchFrom = qMax<qsizetype>(0, a - prefix.size());
            lines[li] = line;
            lines.insert(li, QStringLiteral("EXECUTE SP_GEN_ID @GEN_NAME=%1,@INCREMENT=%2,@GEN_VALUE=%3 OUTPUT")
                                 .arg(genName, increment, variable));
            ++li;
        }
    }
    s = joinLines(lines);
}

void rewriteExtract(QString &s)
{
    rewriteOccurrences(s, QLatin1String("EXTRACT("), [](const QString &s, qsizetype p) {
        const qsizetype e = s.indexOf(QLatin1Char(')'), p);
        const qsizetype f = s.indexOf(QLatin1String("FROM"), p);
        if (e < 0 || f < 0 || f > e)
            return Rewrite::keep(p + 8); // malformed: left as written
        const QString part = s.mid(p + 8, f - p - 8).trimmed().toUpper();
        const QString expr = s.mid(f + 4, e - f - 4).trimmed();
        QString replacement;
        if (part == QLatin1String("DAY") || part == QLatin1String("MONTH") || part == QLatin1String("YEAR"))
            replacement = part + QLatin1Char('(') + expr + QLatin1Char(')');
        else if (part == QLatin1String("WEEKDAY")) // Firebird counts Sunday as 0
            replacement = QStringLiteral("(DATEPART(WEEKDAY,%1)-1)").arg(expr);
        else if (part == QLatin1String("YEARDAY")) // Firebird counts 1 January as 0
            replacement = QStringLiteral("(DATEPART(DAYOFYEAR,%1)-1)").arg(expr);
        else
            replacement = QStringLiteral("DATEPART(%1,%2)").arg(part, expr);
        return Rewrite::replace(p, e + 1, replacement);
    });
}

void rewriteSubstring(QString &s)
{
    rewriteOccurrences(s, QLatin1String("SUBSTRING("), [](const QString &s, qsizetype a) {
        const qsizetype c = matchingParen(s, a + 10);
        if (c < 0)
            return Rewrite::keep(a + 10);
        qsizetype fromPos = -1;
        for (qsizetype i = c - 1; i > a + 9; --i) {
            if (i >= 4 && QStringView(s).mid(i - 4, 4) == QLatin1String("FROM")) {
                fromPos = i - 4;
                break;
            }
            if (s.at(i) == QLatin1Char('(') || s.at(i) == QLatin1Char(')'))
                break;
        }
        if (fromPos < 0)
            return Rewrite::keep(c);
        QString tail = s.mid(fromPos, c - fromPos);
        const qsizetype f1 = tail.indexOf(QLatin1String("FROM "));
        if (f1 >= 0)
            tail.replace(f1, 5, QStringLiteral(","));
        const qsizetype f2 = tail.indexOf(QLatin1String("FOR "));
        if (f2 >= 0)
            tail.replace(f2, 4, QStringLiteral(","));
        return Rewrite::replace(fromPos, c, tail);
    });
}

void prefixUnicodeLiterals(QString &s)
{
    QString out;
    out.reserve(s.size() + s.size() / 8);
    int q = 0;
    const qsizetype n = s.size();
    for (qsizetype p = 0; p < n; ++p) {
        const QChar c = s.at(p);
        if (c == QLatin1Char('\'') && p < n - 1) {
            ++q;
            if (q == 1) {
                if (p == 0 || s.at(p - 1) != QLatin1Char('N'))
                    out += QLatin1Char('N');
            } else if (q % 2 == 0 && s.at(p + 1) != QLatin1Char('\'')) {
                q = 0;
            }
        }
        out += c;
    }
    s = out;
}

// Document numbers: GM_FISNOURET(args) is drawn into @GM_FISNO by the FISNO_URET procedure on
// the line before. The Firebird form is a sub-select whose closing parenthesis the writer adds,
// so a ")" right behind the call is part of it and goes too.
void rewriteDocumentNumbers(QString &s)
{
    if (!s.contains(QLatin1String("DECLARE @GM_FISNO")))
        s = QStringLiteral("DECLARE @GM_FISNO BIGINT;\n\n") + s;
    QStringList lines = kv::splitLines(s, kv::LineSplit::AsStringList);
    static const QString call = QStringLiteral("GM_FISNOURET(");
    for (int li = int(lines.size()) - 1; li >= 0; --li) {
        qsizetype from = 0;
        for (;;) {
            QString line = lines.at(li);
            const qsizetype a = line.indexOf(call, from);
            if (a < 0)
                break;
            const qsizetype close = matchingParen(line, a + call.size());
            if (close < 0)
                break;
            const QString args = line.mid(a + call.size(), close - a - call.size());
            qsizetype end = close + 1;
            qsizetype k = end;
            while (k < line.size() && line.at(k) == QLatin1Char(' '))
                ++k;
            if (k < line.size() && line.at(k) == QLatin1Char(')'))
                end = k + 1;
            line.replace(a, end - a, QStringLiteral("@GM_FISNO"));
            lines[li] = line;
            lines.insert(li, QStringLiteral("EXECUTE FISNO_URET @FISTIPI=%1,@FIS_NO=@GM_FISNO OUTPUT").arg(args));
            ++li;
            from = a + 9;
        }
    }
    s = joinLines(lines);
}

// Firebird: GEN_ID(G,1) becomes (SELECT GEN_VALUE FROM SP_GEN_ID('G',1)).
void rewriteFirebirdGenerators(QString &s)
{
    rewriteOccurrences(s, QLatin1String("GEN_ID("), [](const QString &s, qsizetype a) {
        if (a >= 3 && QStringView(s).mid(a - 3, 3) == QLatin1String("SP_"))
            return Rewrite::end();
        const qsizetype close = matchingParen(s, a + 7);
        const qsizetype comma = s.indexOf(QLatin1Char(','), a + 7);
        if (close < 0 || comma < 0 || comma > close)
            return Rewrite::keep(a + 7); // malformed call: left as written
        const QString call = QLatin1String("(SELECT GEN_VALUE FROM SP_GEN_ID('") + s.mid(a + 7, comma - a - 7)
                             + QLatin1Char('\'') + s.mid(comma, close - comma) + QLatin1String("))");
        return Rewrite::replace(a, close + 1, call);
    });
}

} // namespace

QString TKvAdQuery::TranslateSQL(const QString &Driver, const QString &S)
{
    QString s = S;
    if (Driver == QLatin1String("MSSQL")) {
        replaceOneRowTable(s);
        static const std::pair<QLatin1String, QLatin1String> plain[] = {
            {QLatin1String("SAYIYUVARLA("), QLatin1String("dbo.SAYIYUVARLA1(")},
            {QLatin1String("TELEFONDUZENLE("), QLatin1String("dbo.TELEFONDUZENLE1(")},
            {QLatin1String("FIRST"), QLatin1String("TOP")},
            {QLatin1String("LEFT JOIN1"), QLatin1String("OUTER APPLY")},
            {QLatin1String("||"), QLatin1String("+")},
            {QLatin1String("STARTING WITH"), QLatin1String("LIKE")},
            {QLatin1String("ANALIZGUNBUL("), QLatin1String("dbo.ANALIZGUNBUL1(")},
            {QLatin1String("ANALIZGUNBULSIRA("), QLatin1String("dbo.ANALIZGUNBULSIRA1(")},
            {QLatin1String("MAXMINVAL("), QLatin1String("dbo.MAXMINVAL1(")},
            {QLatin1String("ENDECRYPT("), QLatin1String("dbo.ENDECRYPT1(")},
            {QLatin1String("NUMARAURET("), QLatin1String("dbo.NUMARAURET1(")},
        };
        for (const auto &[find, replacement] : plain)
            s.replace(find, replacement);
        const qsizetype w = s.indexOf(QLatin1String("WITH RECURSIVE "));
        if (w >= 0)
            s.replace(w, 15, QStringLiteral("WITH "));
        if (s.contains(QLatin1String("INSERT INTO")))
            rewriteInsertGenerators(s);
        if (s.contains(QLatin1String("EXTRACT(")))
            rewriteExtract(s);
        rewriteSubstring(s);
        static const std::pair<QLatin1String, QLatin1String> plainAfter[] = {
            {QLatin1String("PTMP_"), QLatin1String("##")},
            {QLatin1String("EXECUTE PROCEDURE"), QLatin1String("EXEC")},
            {QLatin1String("STRLEN("), QLatin1String("LEN(")},
            {QLatin1String("CHAR_LENGTH("), QLatin1String("LEN(")},
            {QLatin1String("AS TIMESTAMP)"), QLatin1String("AS DATETIME)")},
        };
        for (const auto &[find, replacement] : plainAfter)
            s.replace(find, replacement);
        if (KvAdQueryDBIsUnicode) {
            prefixUnicodeLiterals(s);
            s.replace(QLatin1String(" VARCHAR("), QLatin1String(" NVARCHAR("));
        }
        if (s.contains(QLatin1String("GM_FISNOURET")))
            rewriteDocumentNumbers(s);
        ResolveMarkers(Driver, s);
        return s;
    }
    s.replace(QLatin1String("LEFT JOIN1"), QLatin1String("LEFT JOIN"));
    s.replace(QLatin1String("!GEN_ID("), QLatin1String("GEN_ID("));
    s.replace(QLatin1String("#3GEN_ID("), QLatin1String("GEN_ID("));
    s.replace(QLatin1String("GM_FISNOURET("), QLatin1String("(SELECT FIS_NO FROM FISNO_URET("));
    rewriteFirebirdGenerators(s);
    ResolveMarkers(Driver, s);
    return s;
}

QString TKvAdQuery::DeclareSqlServerVariables(const QString &statement)
{
    static const QRegularExpression genValue(QStringLiteral("@GEN_VALUE[23]\\b"));
    QString out = statement;
    if (out.contains(QLatin1String("@GM_FISNO")) && !out.contains(QLatin1String("DECLARE @GM_FISNO")))
        out.prepend(QStringLiteral("DECLARE @GM_FISNO BIGINT;\n"));
    if (genValue.match(out).hasMatch() && !out.contains(QLatin1String("DECLARE @GEN_VALUE2")))
        out.prepend(QStringLiteral("DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\n"));
    return out;
}

// ---- the query ------------------------------------------------------------------------------------

TKvAdQuery::TKvAdQuery(QObject *owner) : TKvDataSet(owner)
{
    BeforeOpen = [this](TKvDataSet *) { TranslateHandler(); };
    BeforeExecute = [this](TKvDataSet *) { TranslateHandler(); };
    BeforeRefresh = [this](TKvDataSet *) { KeyRefreshHandler(); };
    auto capture = [this](TKvDataSet *, const EDatabaseError &error, TDataAction &) { ErrorCapture(error); };
    OnExecuteError = capture;
    OnPostError = capture;
    OnUpdateError = [this](TKvDataSet *, const EDatabaseError &error, TUpdateKind, TDataAction &) {
        ErrorCapture(error);
    };
}

QString TKvAdQuery::GetPrimaryKey() const
{
    for (TKvField *f : FieldList())
        if (f->IsKey())
            return f->FieldName();
    return QString();
}

int TKvAdQuery::ApplyUpdates(int maxErrors)
{
    m_lastError.clear();
    return TKvDataSet::ApplyUpdates(maxErrors);
}

namespace {
bool isStringParam(const TKvParam &p)
{
    return p.DataType() == ftString || p.DataType() == ftMemo || p.DataType() == ftWideString
           || p.DataType() == ftWideMemo;
}

QString quoted(const QString &s) { return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); }
} // namespace

void TKvAdQuery::TranslateHandler()
{
    if (TKvConnection *connection = Connection()) {
        const QString driver = connection->DriverName();
        QString sql = SQLText();
        if (driver == QLatin1String("IB"))
            sql.remove(QStringLiteral("#003"));
        const QString translated = TranslateSQL(driver, sql);
        if (translated != SQLText())
            SetSQLText(translated);
        for (int i = 0; i < Params().Count(); ++i) {
            TKvParam &p = Params()[i];
            if (isStringParam(p) && !p.IsNull())
                p.SetAsString(TranslateSQL(driver, p.AsString()));
        }
    }
    // The statement as it goes to the server, for the developer.
    if (!kvSqlDebugOn())
        return;
    try {
        QString text = SQLText();
        for (int i = Params().Count() - 1; i >= 0; --i) {
            const TKvParam &p = Params()[i];
            const bool quote = p.DataType() == ftString || p.DataType() == ftWideString;
            text.replace(QLatin1Char(':') + p.Name(), quote ? quoted(p.AsString()) : p.AsString());
        }
        kvSqlDebugWrite(QStringLiteral("sqlquery.txt"), text);
    } catch (...) {
        // the dump never stops the statement
    }
}

void TKvAdQuery::KeyRefreshHandler()
{
    const QString key = GetPrimaryKey();
    if (key.trimmed().isEmpty())
        return;
    const qint64 value = FieldByName(key)->AsLargeInt();
    // The statement on one line: every line break becomes a blank.
    const QString sql = kv::splitLines(SQLText(), kv::LineSplit::KeepTrailingEmptyLine).join(QLatin1Char(' '));
    const QString marker = key + QStringLiteral("=:");
    const qsizetype at = sql.indexOf(marker);
    if (at < 0)
        return;
    const qsizetype start = at + marker.size();
    qsizetype end = sql.indexOf(QLatin1Char(' '), start);
    if (end < 0)
        end = sql.size();
    const QString paramName = sql.mid(start, end - start);
    TKvParam *param = paramName.isEmpty() ? nullptr : Params().FindParam(paramName);
    if (!param)
        return;
    bool reopen = false;
    if (value > 255 && param->Value().toLongLong() <= 255) {
        param->SetDataType(ftUnknown);
        reopen = true;
    }
    param->SetValue(value);
    if (reopen) {
        Close();
        Open();
        KvThrowAbort();
    }
}
