// Data-layer speed: open and walk a 1,000,000-row Firebird table through the data layer against
// a bare forward-only QSqlQuery walk over the same table, and translate a 10,000-statement
// script for SQL Server. Run through scripts/bench-db (Release build).
#include "KvAdQuery.h"
#include "KvDataSet.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

namespace {
long residentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

bool createDatabase(const QString &path)
{
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    const QByteArray sql = "CREATE DATABASE '" + QFile::encodeName(path)
                           + "' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8";
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), 3, nullptr)) {
        isc_print_status(status);
        return false;
    }
    isc_detach_database(status, &db);
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/lock"));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dir.path() + QStringLiteral("/lock")));
    const QString path = dir.path() + QStringLiteral("/bench.fdb");
    if (!createDatabase(path))
        return 1;
    double bareMs = 0, layerMs = 0, perRowBytes = 0;
    {
        TKvConnection c;
        c.SetParam(QStringLiteral("Database"), path);
        c.Open();
        c.ExecSQL(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(40), TUTAR NUMERIC(15,2))"));
        QElapsedTimer fill;
        fill.start();
        c.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                 "INSERT INTO T VALUES (:I, 'Stok kartı ' || :I, :I * 1.25); I = I + 1; END END")
                      .arg(rows));
        std::printf("filled %d rows in %.0f ms\n", rows, double(fill.elapsed()));

        const QString select = QStringLiteral("SELECT ID, AD, TUTAR FROM T");
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer t;
            t.start();
            {
                QSqlQuery q(c.Database());
                q.setForwardOnly(true);
                q.exec(select);
                qint64 sum = 0;
                qsizetype chars = 0;
                double amount = 0;
                while (q.next()) {
                    sum += q.value(0).toLongLong();
                    chars += q.value(1).toString().size();
                    amount += q.value(2).toDouble();
                }
                if (sum < 0 || chars < 0 || amount < 0)
                    std::printf("?\n");
            }
            const double bare = double(t.elapsed());
            t.restart();
            const long before = residentKb();
            long opened = 0;
            {
                TKvAdQuery q;
                q.SetConnection(&c);
                q.SetSQLText(select);
                q.Open();
                opened = residentKb();
                TKvField *id = q.FieldByName(QStringLiteral("ID"));
                TKvField *ad = q.FieldByName(QStringLiteral("AD"));
                TKvField *tutar = q.FieldByName(QStringLiteral("TUTAR"));
                qint64 sum = 0;
                qsizetype chars = 0;
                double amount = 0;
                q.First();
                while (!q.Eof()) {
                    sum += id->AsLargeInt();
                    chars += ad->AsString().size();
                    amount += tutar->AsFloat();
                    q.Next();
                }
                if (sum < 0 || chars < 0 || amount < 0 || q.RecordCount() != rows)
                    std::printf("?\n");
            }
            const double layer = double(t.elapsed());
            const double bytes = double(opened - before) * 1024.0 / rows;
            std::printf("round %d: bare walk %.0f ms, data layer open+walk %.0f ms (%.2fx), %.0f bytes per row\n",
                        round + 1, bare, layer, layer / bare, bytes);
            if (round > 0) {
                bareMs += bare;
                layerMs += layer;
                perRowBytes += bytes;
            }
        }
    }
    std::printf("walk: data layer / bare = %.2fx, memory about %.0f bytes per row (3 columns)\n", layerMs / bareMs,
                perRowBytes / 2);

    // A 10,000-statement script in the Firebird dialect, translated for SQL Server at once, as
    // the script runner does.
    QStringList lines;
    for (int i = 0; i < 10000; ++i) {
        switch (i % 5) {
        case 0: lines << QStringLiteral("INSERT INTO STOK (ID,AD) VALUES (GEN_ID(GEN_STOK,1),'Ürün %1');").arg(i); break;
        case 1: lines << QStringLiteral("UPDATE STOK SET AD=AD||'x' WHERE KOD STARTING WITH 'A%1#004 #004';").arg(i); break;
        case 2: lines << QStringLiteral("DELETE FROM STOK WHERE EXTRACT(YEAR FROM TARIH)=%1;").arg(2000 + i % 20); break;
        case 3: lines << QStringLiteral("UPDATE STOK SET K=SUBSTRING(AD FROM 1 FOR 3) WHERE #001TARIH#001>'1.Jan.2020';"); break;
        default: lines << QStringLiteral("INSERT INTO PTMP_LISTE (ID) SELECT FIRST 1 ID FROM STOK WHERE ID=%1;").arg(i); break;
        }
    }
    const QString script = lines.join(QLatin1Char('\n'));
    QElapsedTimer t;
    t.start();
    const QString translated = TKvAdQuery::TranslateSQL(QStringLiteral("MSSQL"), script);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    std::printf("translate 10000 statements for SQL Server: %.1f ms, %.0f statements per second (%lld chars out)\n", ms,
                10000.0 / (ms / 1000.0), qlonglong(translated.size()));
    t.restart();
    const QString fb = TKvAdQuery::TranslateSQL(QStringLiteral("IB"), script);
    const double fbMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("translate 10000 statements for Firebird: %.1f ms, %.0f statements per second (%lld chars out)\n", fbMs,
                10000.0 / (fbMs / 1000.0), qlonglong(fb.size()));
    return 0;
}
