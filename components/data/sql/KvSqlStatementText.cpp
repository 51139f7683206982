#include "KvSqlStatementText.h"

#include "KvSqlCode.h"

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
        if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql.at(i + 1))
            && (i == 0 || sql.at(i - 1) != QLatin1Char(':'))) {
            int j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            bool known = false;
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
    return KvSqlCode(sql).topLevelWord(word, from);
}

bool kvSqlChangesRows(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|MERGE)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}
