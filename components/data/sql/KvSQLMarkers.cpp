#include "KvSQLMarkers.h"

const QStringList DialectMarkers{QStringLiteral("#001"), QStringLiteral("#002"), QStringLiteral("#003"),
                                 QStringLiteral("#004"), QStringLiteral("#005")};
const QStringList IBMarkerFormats{QStringLiteral("CAST(CAST(%s AS DATE) AS TIMESTAMP)"), QStringLiteral("%s"),
                                  QString(), QString(), QStringLiteral("CAST(%s AS TIME)")};
const QStringList MSSQLMarkerFormats{QStringLiteral("DATEADD(DAY,DATEDIFF(DAY,0,%s),0)"), QStringLiteral("%s"),
                                     QString(), QStringLiteral("%%"), QStringLiteral("CAST(%s AS TIME)")};

namespace {
// Fills a marker format: "%s" is the content, "%%" one percent sign.
QString applyFormat(const QString &format, const QString &content)
{
    QString out;
    out.reserve(format.size() + content.size());
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('%') && i + 1 < format.size()) {
            const QChar n = format.at(i + 1);
            if (n == QLatin1Char('s')) {
                out += content;
                ++i;
                continue;
            }
            if (n == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
} // namespace

void ResolveMarkers(const QString &Driver, QString &S)
{
    const QStringList &formats = Driver == QLatin1String("MSSQL") ? MSSQLMarkerFormats : IBMarkerFormats;
    for (int m = 0; m < DialectMarkers.size(); ++m) {
        const QString &marker = DialectMarkers.at(m);
        const QString digits = marker.mid(1);
        // A fragment body may hold the marker again; a self-referring definition must not
        // make this loop endless, so the passes are bounded by the text's size.
        qsizetype budget = 4 * S.size() + 64;
        qsizetype searchFrom = 0; // no earlier text holds the marker any more
        while (budget-- > 0) {
            qsizetype p = S.indexOf(marker, searchFrom);
            if (p < 0)
                break;
            S.remove(p, marker.size());
            qsizetype q = S.indexOf(marker, p + 1);
            QString content;
            if (q >= 0) {
                S.remove(q, marker.size());
                content = S.mid(p, q - p);
                S.remove(p, q - p);
            }
            QString replacement;
            if (!content.startsWith(QLatin1Char('#'))) {
                replacement = applyFormat(formats.at(m), content);
            } else {
                const QString name = content.mid(1);
                const QString key = QLatin1Char('!') + digits + QLatin1Char('!') + name;
                const QString closer = QLatin1Char('!') + digits;
                const qsizetype k = S.indexOf(key);
                const qsizetype c = k >= 0 ? S.indexOf(closer, k + key.size()) : -1;
                if (k >= 0 && c >= 0) {
                    S.remove(c, closer.size());
                    S.remove(k, key.size());
                    replacement = S.mid(k, c - key.size() - k);
                    // The removed delimiters that stood before the reference move it left.
                    if (c < p)
                        p -= closer.size();
                    if (k < p)
                        p -= key.size();
                } else {
                    replacement = name; // no definition: the name itself
                }
            }
            S.insert(p, replacement);
            // A plain section's replacement cannot hold the marker; a fragment body can.
            searchFrom = content.startsWith(QLatin1Char('#')) ? p : p + replacement.size();
        }
    }
}

void StripMarkers(QString &S)
{
    for (int m = 0; m < 4; ++m) {
        const QString &marker = DialectMarkers.at(m);
        for (;;) {
            const qsizetype p = S.indexOf(marker);
            if (p < 0)
                break;
            const qsizetype q = S.indexOf(marker, p + marker.size());
            if (q < 0)
                break; // an unpaired opening marker stays
            S.remove(p, q + marker.size() - p);
        }
    }
}
