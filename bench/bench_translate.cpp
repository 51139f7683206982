// TKvAdQuery::TranslateSQL on one script of 100,000 statements against the same on 10,000, for
// SQL Server and for Firebird: a translation in linear time takes about ten times as long for
// ten times the statements (target: at most 12x). Then ResolveMarkers on a text with twice the
// fragment references against the same with --references of them, in three shapes (one
// definition that the first reference takes, a definition before every reference, references
// to names no definition has in a text that holds one): linear time gives about 2x (target: at
// most 2.2x per doubling). Each side runs in a process of its own (see BenchSupport.h); the two
// sizes alternate which runs first.
//
//   bench_translate [--runs N] [--small N] [--large N] [--references N]
#include "BenchSupport.h"

#include "KvAdQuery.h"
#include "KvSQLMarkers.h"

#include <QLocale>

namespace {

// A script in the Firebird dialect that touches every kind of rewrite the script runner meets.
QString script(int statements)
{
    QStringList lines;
    lines.reserve(statements);
    for (int i = 0; i < statements; ++i) {
        switch (i % 5) {
        case 0: lines << QStringLiteral("INSERT INTO STOK (ID,AD) VALUES (GEN_ID(GEN_STOK,1),'Ürün %1');").arg(i); break;
        case 1: lines << QStringLiteral("UPDATE STOK SET AD=AD||'x' WHERE KOD STARTING WITH 'A%1#004 #004';").arg(i); break;
        case 2: lines << QStringLiteral("DELETE FROM STOK WHERE EXTRACT(YEAR FROM TARIH)=%1;").arg(2000 + i % 20); break;
        case 3: lines << QStringLiteral("UPDATE STOK SET K=SUBSTRING(AD FROM 1 FOR 3) WHERE #001TARIH#001>'1.Jan.2020';"); break;
        default: lines << QStringLiteral("INSERT INTO PTMP_LISTE (ID) SELECT FIRST 1 ID FROM STOK WHERE ID=%1;").arg(i); break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// A Firebird-dialect text with references fragment references ("#001#NAME#001") of a shape.
QString references(const QString &shape, int references)
{
    QString text;
    if (shape == QLatin1String("one definition")) {
        text = QStringLiteral("SELECT !001!TARIH CAST(T.TARIH AS DATE) !001 FROM T WHERE 1=1");
        for (int i = 0; i < references; ++i)
            text += QStringLiteral(" AND #001#TARIH#001 > '1.Jan.2020'");
    } else if (shape == QLatin1String("a definition each")) {
        for (int i = 0; i < references; ++i)
            text += QStringLiteral("SELECT !001!F%1 T.D%1 !001 FROM T WHERE #001#F%1#001 > 0;\n").arg(i);
    } else {
        text = QStringLiteral("SELECT !001!TARIH T.D !001 FROM T WHERE 1=1");
        for (int i = 0; i < references; ++i)
            text += QStringLiteral(" AND #001#ALAN%1#001 > 0").arg(i);
    }
    return text;
}

int markerSide(const QStringList &args)
{
    const QString shape = bench::option(args, QStringLiteral("--shape"));
    QString text = references(shape, bench::option(args, QStringLiteral("--count")).toInt());
    QElapsedTimer clock;
    clock.start();
    ResolveMarkers(QStringLiteral("IB"), text);
    bench::reportMs(double(clock.nsecsElapsed()) / 1e6);
    bench::reportValue("chars", double(text.size()));
    return text.isEmpty() ? 1 : 0;
}

int side(const QStringList &args)
{
    const QString dialect = bench::option(args, QStringLiteral("--dialect"));
    const int statements = bench::option(args, QStringLiteral("--statements")).toInt();
    const QString text = script(statements);
    QElapsedTimer clock;
    clock.start();
    const QString translated = TKvAdQuery::TranslateSQL(dialect, text);
    bench::reportMs(double(clock.nsecsElapsed()) / 1e6);
    bench::reportValue("chars", double(translated.size()));
    return translated.isEmpty() ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--side")))
        return side(args);
    if (args.contains(QStringLiteral("--marker-side")))
        return markerSide(args);
    const int runs = std::max(1, bench::option(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt());
    const int small = bench::option(args, QStringLiteral("--small"), QStringLiteral("10000")).toInt();
    const int large = bench::option(args, QStringLiteral("--large"), QStringLiteral("100000")).toInt();
    const double target = 12.0 * large / small / 10.0;
    for (const QString &dialect : {QStringLiteral("MSSQL"), QStringLiteral("IB")}) {
        auto sideOf = [&](int n) {
            const QStringList a{QStringLiteral("--side"), QStringLiteral("--dialect"), dialect, QStringLiteral("--statements"),
                                QString::number(n)};
            return bench::Side{QString::number(n), [a] { return bench::runProcess(bench::self(), a); }};
        };
        const bench::Comparison c = bench::compare(sideOf(large), sideOf(small), runs);
        if (!c.ok)
            return 1;
        const QString name = dialect == QLatin1String("MSSQL") ? QStringLiteral("SQL Server") : QStringLiteral("Firebird");
        bench::printComparison(qPrintable(QStringLiteral("TranslateSQL for %1, one script").arg(name)), c,
                               QStringLiteral("%1 statements").arg(QLocale::c().toString(large)),
                               QStringLiteral("%1 statements").arg(QLocale::c().toString(small)), target, 0);
    }
    const int refs = bench::option(args, QStringLiteral("--references"), QStringLiteral("16000")).toInt();
    for (const QString &shape : {QStringLiteral("one definition"), QStringLiteral("a definition each"),
                                 QStringLiteral("names without a definition")}) {
        auto sideOf = [&](int n) {
            const QStringList a{QStringLiteral("--marker-side"), QStringLiteral("--shape"), shape, QStringLiteral("--count"),
                                QString::number(n)};
            return bench::Side{QString::number(n), [a] { return bench::runProcess(bench::self(), a); }};
        };
        const bench::Comparison c = bench::compare(sideOf(2 * refs), sideOf(refs), runs);
        if (!c.ok)
            return 1;
        bench::printComparison(qPrintable(QStringLiteral("ResolveMarkers, fragment references: %1").arg(shape)), c,
                               QStringLiteral("%1 references").arg(QLocale::c().toString(2 * refs)),
                               QStringLiteral("%1 references").arg(QLocale::c().toString(refs)), 2.2, 0);
    }
    return 0;
}
