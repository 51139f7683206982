#include "KvSqlScript.h"

#include "Application.h"
#include "IniFile.h"

#include <QFile>

#include <QRegularExpression>

QStringList kvSplitSqlScript(const QString &text, const QString &terminator)
{
    QStringList statements;
    QString term = terminator.isEmpty() ? QStringLiteral(";") : terminator;
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString current;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto flush = [&]() {
        const QString statement = current.trimmed();
        current.clear();
        if (statement.isEmpty())
            return;
        const auto m = setTerm.match(statement);
        if (m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        statements << statement;
    };
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype j = i + 1;
            while (j < n) {
                if (text.at(j) == close) {
                    if (close != QLatin1Char(']') && j + 1 < n && text.at(j + 1) == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            current += QStringView(text).mid(i, qMin(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && text.at(i + 1) == QLatin1Char('-')) {
            qsizetype j = text.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            current += QStringView(text).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
            qsizetype j = text.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            current += QStringView(text).mid(i, j - i);
            i = j;
            continue;
        }
        if (QStringView(text).mid(i).startsWith(term)) {
            i += term.size();
            flush();
            continue;
        }
        current += c;
        ++i;
    }
    flush();
    return statements;
}

bool kvSqlDebugOn() { return QFile::exists(kv::app::programDir() + QStringLiteral("/sqldebug.txt")); }

void kvSqlDebugWrite(const QString &fileName, const QString &text)
{
    kv::writeTextFileAtomic(kv::app::programDir() + QLatin1Char('/') + fileName, text, kv::IniFile::Encoding::Utf8);
}
