// The general component's database operations on real embedded Firebird databases: single
// statements, scripts, commit and rollback, cached-update commits, generators, the server
// cipher, data-set helpers, error messages with the error log, and the SQL Server text through
// the debug switch.
#include "Application.h"
#include "Dialogs.h"
#include "KvAdQuery.h"
#include "KvDataSet.h"
#include "KvFirebird.h"
#include "KvGenelU.h"
#include "KvIBQuery.h"
#include "TSqlReader.h"
#include "TestSupport.h"

#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <memory>

// A child run of this executable for connectionLostEndsTheProcess: it loses its connection
// before or inside the event loop and writes to its output what it shows and what runs after.
int connectionLostChild(const QByteArray &when)
{
    // QApplication keeps references to argc and argv, so both are locals declared before the
    // application and outlive it.
    int argc = 1;
    char name[] = "tst_kvgenelsql";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    // Each shown message is printed and flushed at once, so its text reaches the parent's pipe
    // even when the process ends inside the dialog call.
    ScriptedDialogs answers;
    answers.whileShown = [](const ScriptedDialogs::Shown &shown) {
        std::printf("shown: %s\n", shown.text.toUtf8().constData());
        std::fflush(stdout);
    };
    // The local answers object serves every dialog of the child run; the handler is reset before
    // the function returns and answers goes out of scope.
    kv::dialogs::setHandler(&answers);
    TKvGenelCmp genel;
    // The "went on" line is printed only if ConnectionLost returns to its caller; the parent test
    // requires that it never appears.
    auto lose = [&genel] {
        genel.ConnectionLost(nullptr, QStringLiteral("Error: connection lost to database"));
        std::printf("went on\n");
        std::fflush(stdout);
    };
    int status = 0;
    // "before-loop" calls lose directly with no event loop running. Any other value queues lose as
    // a zero-delay timer, so it runs as the first event inside exec(), and "loop ended" is printed
    // only if exec() returns.
    if (when == "before-loop") {
        lose();
    } else {
        QTimer::singleShot(0, &app, lose);
        status = app.exec();
        std::printf("loop ended\n");
    }
    kv::dialogs::setHandler(nullptr);
    // This status goes to initMain's std::exit. The parent expects exit code 1, which these lines
    // never produce, so reaching this return fails the parent's check.
    return status;
}

// Each test builds its own embedded database through kvtest::FirebirdDb. All tests share one
// temporary program folder, which holds the debug switch file, the dump files and the error log,
// and one scripted dialog handler, so no window waits for input.
class TstKvGenelSql : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programDir;
    // Installed as the dialog handler for the whole run. Tests read the shown texts back through
    // texts() and put into answers the reply that the next question gets.
    ScriptedDialogs m_answers;

    // STOK has a unique USERNAME, which errorMessages uses to cause a duplicate. SP_GEN_ID is the
    // selectable procedure that GEN_ID calls are rewritten into. ENDECRYPT reverses its text and
    // appends the key, so "abc" with 3 gives "cba3". Rows 1 and 2 are the starting data.
    static QStringList schema()
    {
        return {QStringLiteral("CREATE TABLE STOK (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(40), USERNAME VARCHAR(20) "
                               "UNIQUE, GRUP_ADI VARCHAR(20))"),
                QStringLiteral("CREATE GENERATOR GEN_STOK"),
                QStringLiteral("CREATE PROCEDURE SP_GEN_ID (GEN_NAME VARCHAR(63), INCREMENT_BY INTEGER) RETURNS "
                               "(GEN_VALUE BIGINT) AS BEGIN EXECUTE STATEMENT 'SELECT GEN_ID(' || GEN_NAME || ',' || "
                               "INCREMENT_BY || ') FROM RDB$DATABASE' INTO :GEN_VALUE; SUSPEND; END"),
                QStringLiteral("CREATE FUNCTION ENDECRYPT (T VARCHAR(200), K INTEGER) RETURNS VARCHAR(200) AS BEGIN "
                               "RETURN REVERSE(T) || K; END"),
                QStringLiteral("INSERT INTO STOK VALUES (1, 'Elma', 'ali', 'G1')"),
                QStringLiteral("INSERT INTO STOK VALUES (2, 'Armut', 'veli', 'G2')")};
    }

    // Reads through the connection's own transaction, so its pending, uncommitted work is counted.
    // Compare committedCount, which sees only committed rows.
    static int count(TKvConnection *c, const QString &where = QString())
    {
        return kvtest::countRows(c, QStringLiteral("STOK"), where);
    }

    // Counts what other transactions can see: only committed rows. A pending insert on the test's
    // connection is counted by count but not here.
    static int committedCount(const kvtest::FirebirdDb &db, const QString &where = QString())
    {
        return db.committedRows(QStringLiteral("STOK"), where);
    }

public:
    // QTEST_MAIN calls initMain before it creates the application. When the variable is set, the
    // process acts as the child of connectionLostEndsTheProcess and exits without running any
    // test.
    static void initMain()
    {
        const QByteArray when = qgetenv("KV_CONNECTION_LOST_CHILD");
        if (!when.isEmpty())
            std::exit(connectionLostChild(when));
    }

private slots:
    // The program folder points at the temporary folder, so sqldebug.txt, the dump files and
    // Settings/Ini/Error.Log are written there and disappear with it.
    void initTestCase()
    {
        kv::app::setProgramDir(m_programDir.path());
        kv::dialogs::setHandler(&m_answers);
        m_answers.anyModal = [](QDialog *) { return 0; }; // no window of these tests waits for a user
    }
    // Restores the global dialog handler and program folder, so nothing points at the member
    // object or the temporary folder after the run.
    void cleanupTestCase()
    {
        kv::dialogs::setHandler(nullptr);
        kv::app::setProgramDir(QString());
    }
    // Runs before every test. Removing sqldebug.txt turns the SQL dumps off unless a test creates
    // the file itself. Clearing shown and answers keeps one test's replies from reaching the next.
    void init()
    {
        QFile::remove(m_programDir.path() + QStringLiteral("/sqldebug.txt"));
        m_answers.shown.clear();
        m_answers.answers.clear();
    }

    // The runners on real data: values, defaults, retaining commits, the GEN_ID rewrite, failures
    // that leave earlier work open, and the Firebird-only variants on an IBX database.
    void statementRunner()
    {
        kvtest::FirebirdDb db(schema());
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TKvGenelCmp genel;
        QVariant v;
        // The value is the first column of the first row. "-" is the default, used when there is
        // no value.
        genel.SQLCalistir1(db.connection(), QStringLiteral("SELECT AD FROM STOK WHERE ID=2"), QStringLiteral("-"), v);
        QCOMPARE(v.toString(), QStringLiteral("Armut"));
        // A NULL column value also gives the default, here 7.
        genel.SQLCalistir1(db.connection(), QStringLiteral("SELECT NULL FROM RDB$DATABASE"), 7, v);
        QCOMPARE(v.toInt(), 7);
        genel.SQLCalistir1(db.connection(), QStringLiteral("UPDATE STOK SET AD='X' WHERE ID=1"), 5, v);
        QCOMPARE(v.toInt(), 5); // no result columns: the default
        QCOMPARE(committedCount(db, QStringLiteral("WHERE AD='X'")), 1); // committed retaining
        // A retaining commit keeps the transaction open, so work after it continues in the same
        // transaction.
        QVERIFY(db.connection()->Transaction()->Active());
        // an insert that takes its rows from a select is executed, not opened
        genel.SQLCalistir1(db.connection(), QStringLiteral("insert into STOK (ID, AD) select ID+10, AD from STOK"), 0, v);
        // Rows 1 and 2 are copied as 11 and 12, so four rows are visible.
        QCOMPARE(count(db.connection()), 4);
        // the generator call is rewritten into the selectable procedure
        genel.SQLCalistir1(db.connection(), QStringLiteral("INSERT INTO STOK (ID, AD) VALUES (GEN_ID(GEN_STOK,100), 'G')"),
                           0, v);
        genel.SQLCalistir1(db.connection(), QStringLiteral("SELECT ID FROM STOK WHERE AD='G'"), 0, v);
        QCOMPARE(v.toInt(), 100);

        // a failing statement gives the default and commits nothing: earlier work stays open
        db.connection()->ExecSQL(QStringLiteral("DELETE FROM STOK WHERE ID=11"));
        genel.SQLCalistir1(db.connection(), QStringLiteral("SELECT NOSUCH FROM STOK"), -1, v);
        QCOMPARE(v.toInt(), -1);
        QCOMPARE(committedCount(db), 5);
        // Only the pending delete goes back, so five rows are visible again.
        genel.TrsRollBack(db.connection());
        QCOMPARE(count(db.connection()), 5);

        // SQLCalistir2 opens a query
        TKvAdQuery q;
        q.SetConnection(db.connection());
        QVERIFY(genel.SQLCalistir2(&q, QStringLiteral("SELECT * FROM STOK")));
        QVERIFY(!genel.SQLCalistir2(&q, QStringLiteral("SELECT * FROM STOK WHERE 1=0")));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, genel.SQLCalistir2(&q, QStringLiteral("SELECT * FROM NOSUCH")));

        // the Firebird-only runners
        kvtest::FirebirdDb ib(schema(), TKvPack::IBX);
        QVERIFY2(ib.ok(), qPrintable(ib.error()));
        // true asks SQLCalistirIB3 to commit, so another transaction sees 'Y'.
        genel.SQLCalistirIB3(ib.connection()->Transaction(), QStringLiteral("UPDATE STOK SET AD='Y' WHERE ID=1"), 0, true, v);
        QCOMPARE(committedCount(ib, QStringLiteral("WHERE AD='Y'")), 1);
        genel.SQLCalistirIB3(ib.connection()->Transaction(), QStringLiteral("SELECT AD FROM STOK WHERE ID=2"), 0, false, v);
        QCOMPARE(v.toString(), QStringLiteral("Armut"));
        // "SELECT FROM" does not parse, so v gets the default 9.
        genel.SQLCalistirIB3(ib.connection()->Transaction(), QStringLiteral("SELECT FROM"), 9, true, v);
        QCOMPARE(v.toInt(), 9);
        TKvIBQuery ibq;
        ibq.SetDatabase(ib.connection());
        // Exactly one row comes back: Armut, the only AD starting with "Ar".
        QVERIFY(genel.SQLCalistirIB2(&ibq, QStringLiteral("SELECT * FROM STOK WHERE AD STARTING WITH 'Ar#004 #004'")));
        QCOMPARE(ibq.RecordCount(), 1);
        TKvIBDataSet ibds;
        ibds.SetDatabase(ib.connection());
        // SQLCalistirIB4 opens the data set; it reports true here, where STOK has two rows.
        QVERIFY(genel.SQLCalistirIB4(&ibds, QStringLiteral("SELECT * FROM STOK")));
        QString version;
        // The embedded engine's version text is expected to start with "3.".
        genel.GetDBEngineVersion(ib.connection(), version);
        QVERIFY2(version.startsWith(QLatin1String("3.")), qPrintable(version));
    }

    // The value of a statement is the column's value with every digit, through each runner
    // (exact numbers as exact decimal text, as the data set's fields keep them).
    void statementValueKeepsExactNumbers_data()
    {
        // An exact NUMERIC(18,4) holds a scaled 64-bit integer. 922337203685477.5807 is
        // 9223372036854775807 with four decimals, and its 19 digits are more than a double keeps,
        // so any pass through double would change the text.
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QString>("value");
        QTest::newRow("largest") << "922337203685477.5807" << "922337203685477.5807";
        QTest::newRow("lowest") << "-922337203685477.5808" << "-922337203685477.5808";
        QTest::newRow("18 digits") << "12345678901234.5678" << "12345678901234.5678";
        QTest::newRow("small fraction") << "-0.0001" << "-0.0001";
        // NULL has no value to read, so every runner gives the default -1.
        QTest::newRow("null gives the default") << "NULL" << "-1";
    }
    void statementValueKeepsExactNumbers()
    {
        QFETCH(QString, literal);
        QFETCH(QString, value);
        // This local list shadows the static schema(). The same table is built for both packs.
        const QStringList schema{QStringLiteral("CREATE TABLE T (N NUMERIC(18,4))"),
                                 QStringLiteral("INSERT INTO T VALUES (%1)").arg(literal)};
        const QString select = QStringLiteral("SELECT N FROM T");
        TKvGenelCmp genel;
        kvtest::FirebirdDb ib(schema, TKvPack::IBX);
        QVERIFY2(ib.ok(), qPrintable(ib.error()));
        QVariant v;
        // SQLCalistirIB3 works on the transaction. false asks for no commit, and only the read
        // matters here.
        genel.SQLCalistirIB3(ib.connection()->Transaction(), select, -1, false, v);
        QCOMPARE(v.toString(), value);
        TKvIBSQL ibsql;
        ibsql.SetDatabase(ib.connection());
        // v is cleared before each runner so that a value left by the previous runner cannot pass
        // the comparison.
        v.clear();
        genel.SQLCalistirIB1(&ibsql, select, -1, true, false, v);
        QCOMPARE(v.toString(), value);
        // The default pack's database runs the same statement through SQLCalistir1, the third
        // runner compared.
        kvtest::FirebirdDb ad(schema);
        QVERIFY2(ad.ok(), qPrintable(ad.error()));
        v.clear();
        genel.SQLCalistir1(ad.connection(), select, -1, v);
        QCOMPARE(v.toString(), value);
    }

    // Scripts through SQLCalistirScr and SQLCalistirScrIB: splitting on the terminator, the commit
    // flag on success and failure, statements of comments only, empty input, and SET TERM
    // procedure bodies.
    void scripts()
    {
        kvtest::FirebirdDb db(schema());
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TKvGenelCmp genel;
        QStringList a{QStringLiteral("INSERT INTO STOK (ID, AD) VALUES (3, 'C')"),
                      QStringLiteral("INSERT INTO STOK (ID, AD) VALUES (4, 'it''s; fine')")};
        QStringList b{QStringLiteral("UPDATE STOK SET AD='D' WHERE ID=1")};
        // Creating sqldebug.txt turns the dumps on; the script runner writes its text to
        // sqlquery2.txt.
        QFile(m_programDir.path() + QStringLiteral("/sqldebug.txt")).open(QIODevice::WriteOnly);
        // The lists run in the given order and are emptied as they run. The semicolon inside the
        // quoted literal does not split the statement, which the count for that AD value shows.
        QVERIFY(genel.SQLCalistirScr(db.connection(), {&a, &b}, true, QStringLiteral(";"), true));
        QVERIFY(a.isEmpty() && b.isEmpty());
        QCOMPARE(committedCount(db), 4);
        // Rows 1 to 4 are committed, with the literal stored whole.
        QCOMPARE(committedCount(db, QStringLiteral("WHERE AD='it''s; fine'")), 1);
        const QString dumped = readUtf8Text(m_programDir.path() + QStringLiteral("/sqlquery2.txt"));
        QVERIFY2(dumped.contains(QStringLiteral("UPDATE STOK SET AD='D' WHERE ID=1;")), qPrintable(dumped));

        // a failing statement: the error text of that statement; asked to commit, the first
        // statement's work goes back
        QStringList c{QStringLiteral("DELETE FROM STOK WHERE ID=3"), QStringLiteral("INSERT INTO STOK (ID) VALUES (1)")};
        try {
            genel.SQLCalistirScr(db.connection(), {&c}, true, QStringLiteral(";"), false);
            QFAIL("the script did not fail");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("PRIMARY or UNIQUE KEY")), qPrintable(e.Message()));
            QCOMPARE(genel.ScriptHataMetni, e.Message());
        }
        QVERIFY(c.isEmpty());
        QCOMPARE(count(db.connection()), 4);

        // without commit nothing is rolled back: the caller decides
        QStringList d{QStringLiteral("DELETE FROM STOK WHERE ID=3"), QStringLiteral("BROKEN")};
        // false for commit: the delete of row 3 stays pending after the failure, so three rows are
        // visible until the caller's rollback.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, genel.SQLCalistirScr(db.connection(), {&d}, false, QStringLiteral(";"), false));
        QCOMPARE(count(db.connection()), 3);
        genel.TrsRollBack(db.connection());
        QCOMPARE(count(db.connection()), 4);

        // asked to commit, a failing script takes back its own statements only: a row the
        // caller wrote before on the same transaction stays, for the caller to commit
        for (const bool ibx : {false, true}) {
            // Row 9 is written by the caller, not the script, so it must survive the script's
            // failure.
            db.connection()->ExecSQL(QStringLiteral("INSERT INTO STOK (ID, AD) VALUES (9, 'pending')"));
            // The update of row 9 and the delete of row 2 are undone by the failing duplicate of
            // ID 1. Row 9 stays 'pending', row 2 stays, and nothing is committed until the
            // caller's commit.
            QStringList g{QStringLiteral("UPDATE STOK SET AD='changed' WHERE ID=9"),
                          QStringLiteral("DELETE FROM STOK WHERE ID=2"), QStringLiteral("INSERT INTO STOK (ID) VALUES (1)")};
            if (ibx)
                QVERIFY_THROWS_EXCEPTION(EDatabaseError, genel.SQLCalistirScrIB(db.connection()->Transaction(), {&g}, true,
                                                                                QStringLiteral(";"), false));
            else
                QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                         genel.SQLCalistirScr(db.connection(), {&g}, true, QStringLiteral(";"), false));
            QVERIFY(db.connection()->Transaction()->Active());
            QCOMPARE(count(db.connection(), QStringLiteral("WHERE ID=9 AND AD='pending'")), 1);
            QCOMPARE(count(db.connection(), QStringLiteral("WHERE ID=2")), 1);
            QCOMPARE(committedCount(db, QStringLiteral("WHERE ID=9")), 0);
            genel.TrsCommit(db.connection());
            QCOMPARE(committedCount(db, QStringLiteral("WHERE ID=9 AND AD='pending'")), 1);
            // Row 9 is removed and committed so that the next pass can insert it again without a
            // key clash.
            db.connection()->ExecSQL(QStringLiteral("DELETE FROM STOK WHERE ID=9"));
            genel.TrsCommit(db.connection());
        }

        // a statement of comments alone is not sent: a script may end in a comment
        QStringList h{QStringLiteral("UPDATE STOK SET AD='h' WHERE ID=1"), QStringLiteral("-- done")};
        QVERIFY(genel.SQLCalistirScr(db.connection(), {&h}, true, QStringLiteral(";"), false));
        QStringList i{QStringLiteral("/* first */ UPDATE STOK SET GRUP_ADI='i' WHERE ID=1"), QStringLiteral("/* end */")};
        QVERIFY(genel.SQLCalistirScrIB(db.connection()->Transaction(), {&i}, true, QStringLiteral(";"), false));
        // Both scripts' changes are committed, which shows each of them ran its real statement.
        QCOMPARE(committedCount(db, QStringLiteral("WHERE AD='h' AND GRUP_ADI='i'")), 1);

        // no connection or no lists: false; lists that are all empty: an empty run
        QStringList empty;
        QVERIFY(!genel.SQLCalistirScr(db.connection(), {}, true, QStringLiteral(";"), false));
        QVERIFY(genel.SQLCalistirScr(db.connection(), {&empty}, true, QStringLiteral(";"), false));

        // the Firebird-only runner with a procedure body
        QStringList e{QStringLiteral("SET TERM ^ ;"),
                      QStringLiteral("CREATE PROCEDURE P1 RETURNS (N INTEGER) AS BEGIN N=1; SUSPEND; END^"),
                      QStringLiteral("SET TERM ; ^")};
        QVERIFY(genel.SQLCalistirScrIB(db.connection()->Transaction(), {&e}, true, QString(), false));
        QVariant v;
        // P1 is selectable and returns a single 1.
        genel.SQLCalistir1(db.connection(), QStringLiteral("SELECT N FROM P1"), 0, v);
        QCOMPARE(v.toInt(), 1);
        // BROKEN fails after the delete of row 3. With commit asked for, that delete goes back,
        // leaving rows 1 to 4.
        QStringList f{QStringLiteral("DELETE FROM STOK WHERE ID=3"), QStringLiteral("BROKEN")};
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, genel.SQLCalistirScrIB(db.connection()->Transaction(), {&f}, true,
                                                                        QStringLiteral(";"), false));
        QCOMPARE(count(db.connection()), 4); // rolled back
    }


    // A script's own COMMIT and ROLLBACK end the connection's transaction through the library's
    // transaction object: the statements after them run in the transaction that follows, and
    // the library's view of the transaction stays the server's (the next statement and commit
    // work). The caller's pending row 9 goes with the script's own COMMIT or ROLLBACK.
    void scriptsOwnCommitAndRollback_data()
    {
        // committed lists the IDs other transactions see after the script; visible lists the IDs
        // the connection's own transaction sees. Both are comma lists over IDs 1 to 12.
        QTest::addColumn<bool>("ibx");
        QTest::addColumn<bool>("commit");
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("committed");
        QTest::addColumn<QString>("visible");
        for (const bool ibx : {false, true}) {
            // The runner name only labels the rows. Each case runs once per pack.
            const char *runner = ibx ? "IBX" : "AnyDAC";
            // COMMIT commits the caller's row 9 with the table. Row 10 comes after it without a
            // commit, so it is visible only.
            QTest::addRow("%s: create, commit, insert", runner)
                << ibx << false
                << QStringList{"CREATE TABLE X (A INTEGER)", "COMMIT", "INSERT INTO X VALUES (1)",
                               "INSERT INTO STOK (ID) VALUES (10)"}
                << QString() << "1,2,9" << "1,2,9,10";
            // "commit work" commits 9 and 10, and the commented COMMIT RETAIN still counts as a
            // commit, taking 11. Row 12 stays pending.
            QTest::addRow("%s: commit work, commit retain", runner)
                << ibx << false
                << QStringList{"INSERT INTO STOK (ID) VALUES (10)", "commit work", "INSERT INTO STOK (ID) VALUES (11)",
                               "/* keep */ COMMIT RETAIN", "INSERT INTO STOK (ID) VALUES (12)"}
                << QString() << "1,2,9,10,11" << "1,2,9,10,11,12";
            // ROLLBACK drops the caller's 9 and the script's 10, so only 11 is pending after it.
            QTest::addRow("%s: rollback, run without commit", runner)
                << ibx << false
                << QStringList{"INSERT INTO STOK (ID) VALUES (10)", "ROLLBACK", "INSERT INTO STOK (ID) VALUES (11)"}
                << QString() << "1,2" << "1,2,11";
            // Rows 9 and 10 go back with the rollback; the commit flag then commits 11.
            QTest::addRow("%s: rollback work retain, run with commit", runner)
                << ibx << true
                << QStringList{"INSERT INTO STOK (ID) VALUES (10)", "ROLLBACK WORK RETAIN",
                               "INSERT INTO STOK (ID) VALUES (11)"}
                << QString() << "1,2,11" << "1,2,11";
            // COMMIT has already made 9 and 10 permanent. The duplicate ID 1 undoes 11 only.
            QTest::addRow("%s: a failure after the script's commit", runner)
                << ibx << true
                << QStringList{"INSERT INTO STOK (ID) VALUES (10)", "COMMIT", "INSERT INTO STOK (ID) VALUES (11)",
                               "INSERT INTO STOK (ID) VALUES (1)"}
                << "PRIMARY or UNIQUE KEY" << "1,2,9,10" << "1,2,9,10";
            // Only the work after S1 is undone. The final commit takes the caller's 9 along with
            // 11.
            QTest::addRow("%s: rollback to a savepoint of its own", runner)
                << ibx << true
                << QStringList{"SAVEPOINT S1", "INSERT INTO STOK (ID) VALUES (10)", "ROLLBACK TO SAVEPOINT S1",
                               "INSERT INTO STOK (ID) VALUES (11)"}
                << QString() << "1,2,9,11" << "1,2,9,11";
            // The refusal comes before row 10 is inserted, so 9 stays pending and nothing new is
            // committed.
            QTest::addRow("%s: set transaction refused before anything runs", runner)
                << ibx << false
                << QStringList{"INSERT INTO STOK (ID) VALUES (10)", "SET TRANSACTION READ COMMITTED"}
                << "SET TRANSACTION cannot run in a script" << "1,2" << "1,2,9";
        }
    }
    void scriptsOwnCommitAndRollback()
    {
        QFETCH(bool, ibx);
        QFETCH(bool, commit);
        QFETCH(QStringList, script);
        QFETCH(QString, error);
        QFETCH(QString, committed);
        QFETCH(QString, visible);
        // The pack follows the row, so each runner runs on the connection kind it is meant for.
        kvtest::FirebirdDb db(schema(), ibx ? TKvPack::IBX : TKvPack::AnyDAC);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TKvGenelCmp genel;
        TKvConnection *c = db.connection();
        // An explicit start, so the caller's row 9 is pending in a known transaction before the
        // script runs.
        c->Transaction()->StartTransaction();
        c->ExecSQL(QStringLiteral("INSERT INTO STOK (ID, AD) VALUES (9, 'pending')"));
        QCOMPARE(committedCount(db, QStringLiteral("WHERE ID=9")), 0);
        QString raised;
        try {
            if (ibx)
                genel.SQLCalistirScrIB(c->Transaction(), {&script}, commit, QStringLiteral(";"), false);
            else
                genel.SQLCalistirScr(c, {&script}, commit, QStringLiteral(";"), false);
        } catch (const EDatabaseError &e) {
            raised = e.Message();
        }
        if (error.isEmpty())
            QCOMPARE(raised, QString());
        else
            QVERIFY2(raised.contains(error), qPrintable(raised));
        // Builds the comma list of IDs 1 to 12 that exist, counted either as committed or as
        // visible. With 1, 2, 9 and 10 present it gives "1,2,9,10".
        auto ids = [&](bool committedOnly) {
            QStringList list;
            for (int id = 1; id <= 12; ++id) {
                const QString where = QStringLiteral("WHERE ID=%1").arg(id);
                if ((committedOnly ? committedCount(db, where) : count(c, where)) == 1)
                    list << QString::number(id);
            }
            return list.join(QLatin1Char(','));
        };
        // Whatever the script did, the connection is left in an active transaction.
        QVERIFY(c->Transaction()->Active());
        QCOMPARE(ids(false), visible);
        QCOMPARE(ids(true), committed);
        // the library's transaction is the server's: the next statement runs and the commit holds
        QVariant v;
        genel.SQLCalistir1(c, QStringLiteral("SELECT COUNT(*) FROM STOK"), -1, v);
        // COUNT(*) must equal the number of visible IDs, for example 3 for "1,2,11".
        QCOMPARE(v.toInt(), int(visible.split(QLatin1Char(',')).size()));
        // After the caller's commit, every visible row is also committed.
        genel.TrsCommit(c);
        QCOMPARE(ids(true), visible);
    }

    // One statement that commits or rolls back does it through the transaction object too.
    void singleStatementCommitAndRollback()
    {
        kvtest::FirebirdDb db(schema());
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TKvGenelCmp genel;
        TKvConnection *c = db.connection();
        QVariant v;
        c->Transaction()->StartTransaction();
        c->ExecSQL(QStringLiteral("INSERT INTO STOK (ID) VALUES (9)"));
        // Commits the pending row 9 through SQLCalistir1.
        genel.SQLCalistir1(c, QStringLiteral("COMMIT WORK"), -1, v);
        QCOMPARE(committedCount(db, QStringLiteral("WHERE ID=9")), 1);
        c->ExecSQL(QStringLiteral("INSERT INTO STOK (ID) VALUES (10)"));
        // Drops row 10. The count of 3 that follows is rows 1, 2 and 9.
        genel.SQLCalistir1(c, QStringLiteral("ROLLBACK"), -1, v);
        QCOMPARE(count(c, QStringLiteral("WHERE ID=10")), 0);
        QVERIFY(c->Transaction()->Active());
        genel.SQLCalistir1(c, QStringLiteral("SELECT COUNT(*) FROM STOK"), -1, v);
        QCOMPARE(v.toInt(), 3);
        // the connection's own statement runner: a plain COMMIT ends the transaction, as on the server
        c->ExecSQL(QStringLiteral("INSERT INTO STOK (ID) VALUES (11)"));
        // Unlike the runners, the connection's ExecSQL leaves no active transaction after a
        // COMMIT.
        c->ExecSQL(QStringLiteral("COMMIT"));
        QVERIFY(!c->Transaction()->Active());
        QCOMPARE(committedCount(db, QStringLiteral("WHERE ID=11")), 1);
        // SET TRANSACTION is refused with an exception, so no transaction setting is changed this
        // way.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, c->ExecSQL(QStringLiteral("SET TRANSACTION")));
        kvtest::FirebirdDb ib(schema(), TKvPack::IBX);
        QVERIFY2(ib.ok(), qPrintable(ib.error()));
        ib.connection()->Transaction()->StartTransaction();
        ib.connection()->ExecSQL(QStringLiteral("INSERT INTO STOK (ID) VALUES (9)"));
        // On IBX too, a ROLLBACK through SQLCalistirIB3 leaves an active transaction and drops the
        // pending row 9.
        genel.SQLCalistirIB3(ib.connection()->Transaction(), QStringLiteral("ROLLBACK"), -1, false, v);
        QVERIFY(ib.connection()->Transaction()->Active());
        QCOMPARE(count(ib.connection(), QStringLiteral("WHERE ID=9")), 0);
    }

    // Cached updates, which stay in the data set until TrsCommitA applies them with the extra
    // statement lists and commits, or a failure hands them back.
    void cachedUpdateCommits()
    {
        kvtest::FirebirdDb db(schema());
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TKvGenelCmp genel;
        TKvAdQuery q;
        q.SetConnection(db.connection());
        // Edits stay in the data set as pending updates until TrsCommitA applies them.
        q.SetCachedUpdates(true);
        q.SetSQLText(QStringLiteral("SELECT ID, AD FROM STOK ORDER BY ID"));
        q.Open();
        q.Edit();
        q.FieldByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("Ayva"));
        q.Post();
        QStringList extra{QStringLiteral("INSERT INTO STOK (ID, AD) VALUES (5, 'E')")};
        // Applies q's pending edit and the extra insert, then commits. Both new values are
        // committed and no updates remain pending.
        genel.TrsCommitA(db.connection(), {&q}, {&extra}, true, true);
        QVERIFY(!q.UpdatesPending());
        QCOMPARE(committedCount(db, QStringLiteral("WHERE AD IN ('Ayva','E')")), 2);

        // a failing update rolls back, puts the data set back into edit and carries its error
        q.Append();
        q.FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
        q.Post();
        QStringList more{QStringLiteral("DELETE FROM STOK WHERE ID=5")};
        try {
            genel.TrsCommitA(db.connection(), {&q}, {&more}, false, true);
            QFAIL("the commit did not fail");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("PRIMARY or UNIQUE KEY")), qPrintable(e.Message()));
        }
        // After the failure the data set is back in edit with its row, and the transaction has
        // ended.
        QCOMPARE(q.State(), dsEdit);
        QVERIFY(!db.connection()->Transaction()->Active());
        q.Cancel();
        // After Cancel, TrsRollbackA drops the remaining pending updates. Three rows stay (1, 2
        // and 5), so the list's delete of 5 went back.
        genel.TrsRollbackA({&q});
        QVERIFY(!q.UpdatesPending());
        QCOMPARE(count(db.connection()), 3);

        // two connections
        kvtest::FirebirdDb db2(schema());
        QVERIFY2(db2.ok(), qPrintable(db2.error()));
        QStringList s1{QStringLiteral("DELETE FROM STOK WHERE ID=5")};
        QStringList s2{QStringLiteral("DELETE FROM STOK WHERE ID=2")};
        genel.TrsCommitB(db.connection(), {}, {&s1}, db2.connection(), &s2);
        QCOMPARE(committedCount(db), 2);
        QCOMPARE(committedCount(db2), 1);
    }

    // Data-set helpers: reopening by key, locating, the save question on close, copying records,
    // deleting detail rows, and small converters.
    void dataSetHelpers()
    {
        kvtest::FirebirdDb db(schema());
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TKvGenelCmp genel;
        // The test owns the returned query, and it comes back already open.
        std::unique_ptr<TKvAdQuery> q(genel.QueryCreate(db.connection(), QStringLiteral("SELECT * FROM STOK WHERE ID=:ID"), false));
        QVERIFY(q->Active());
        // Reopening with key 7 finds no row, so the result is false; key 2 finds one.
        QVERIFY(!genel.DataSetAcInt(q.get(), {7}));
        QVERIFY(genel.DataSetAcInt(q.get(), {2}));
        int scrolls = 0;
        // The scroll counter shows whether the data set was reopened or moved.
        q->AfterScroll = [&](TKvDataSet *) { ++scrolls; };
        QVERIFY(genel.DataSetAcIntA(q.get(), {2}, false));
        QCOMPARE(scrolls, 0); // same key: not reopened
        // A different key reopens the query and moves to row 1.
        QVERIFY(genel.DataSetAcIntA(q.get(), {1}, false));
        QCOMPARE(q->FieldByName(QStringLiteral("AD"))->AsString(), QStringLiteral("Elma"));

        std::unique_ptr<TKvAdQuery> all(genel.QueryCreate(db.connection(), QStringLiteral("SELECT * FROM STOK ORDER BY ID"), false));
        scrolls = 0;
        all->AfterScroll = [&](TKvDataSet *) { ++scrolls; };
        // Only one scroll event fires for the whole search, not one per record passed.
        QVERIFY(genel.DsLocate(all.get(), QStringLiteral("ID"), {2}, false));
        QCOMPARE(scrolls, 1); // once, after the search
        // A key with no row reports false.
        QVERIFY(!genel.DsLocate(all.get(), QStringLiteral("ID"), {99}, true));
        genel.DataSetYenile(all.get());
        // After the refresh the data set only browses, and this check is false.
        QVERIFY(genel.DsKontrol(all.get(), 3) == false);

        // the save question when closing a form that still edits
        all->Edit();
        all->FieldByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("Z"));
        m_answers.answers = {kv::dialogs::IDCANCEL};
        // Cancel keeps the form open, so the result is false, and Cevap holds 2.
        QVERIFY(!genel.FormClose_DsKontrol(all.get()));
        QCOMPARE(genel.Cevap, quint16(2));
        m_answers.answers = {kv::dialogs::IDNO};
        // The "no" answer lets the form close and drops the edit, leaving the data set in browse.
        QVERIFY(genel.FormClose_DsKontrol(all.get()));
        QCOMPARE(all->State(), dsBrowse);

        // copying a record skips the excepted fields
        TKvDataSet mem;
        mem.AddField(QStringLiteral("ID"), ftInteger);
        mem.AddField(QStringLiteral("AD"), ftString, 40);
        mem.CreateDataSet();
        // mem is not in an edit state, so nothing is copied and nothing raises.
        genel.AssignDsRecord(all.get(), &mem, {}); // browse: nothing
        mem.Append();
        // Every field is copied except ID, which keeps the null of the new record.
        genel.AssignDsRecord(all.get(), &mem, {QStringLiteral("ID")});
        QVERIFY(mem.FieldByName(QStringLiteral("ID"))->IsNull());
        QCOMPARE(mem.FieldByName(QStringLiteral("AD"))->AsString(), all->FieldByName(QStringLiteral("AD"))->AsString());
        mem.Cancel();

        // detail rows go quietly and the question switch comes back
        genel.SoruSor = true;
        all->Close();
        all->SetSQLText(QStringLiteral("SELECT * FROM STOK WHERE ID>1"));
        all->Open();
        // The reopened statement selects row 2 only. Deleting it leaves one row, and SoruSor is
        // true again afterwards.
        genel.DetayDsTemizle(all.get(), true);
        QVERIFY(genel.SoruSor);
        QCOMPARE(count(db.connection()), 1);

        // temporary tables, index statistics, version, converters
        genel.EmptyTempTable(db.connection(), QStringLiteral("NOSUCH"), 7); // swallowed
        QVERIFY(genel.ReBuildIndexInFB(db.connection()));
        // ReBuildIndexInFB reports false when the type is not Firebird. The type is set back so
        // the rest of the test uses Firebird rules.
        genel.DatabaseType = dbtSQLServer; // the statistics are Firebird's only
        QVERIFY(!genel.ReBuildIndexInFB(db.connection()));
        genel.DatabaseType = dbtFirebird;
        // Empty on Firebird; moreHelpers shows "_7" on SQL Server.
        QCOMPARE(genel.GetTableSuffix(7), QString());
        // Only the upper-case FIRST counts; "first" in lower case does not.
        QVERIFY(genel.IsSQLFirst(QStringLiteral("SELECT FIRST 10 * FROM T")));
        QVERIFY(!genel.IsSQLFirst(QStringLiteral("SELECT first 10 * FROM T")));
        QVariant v;
        // A date value of 0 becomes null; any other value is passed on as a double.
        genel.DBDateValueAktar(v, 0);
        QVERIFY(v.isNull());
        genel.DBDateValueAktar(v, 40000.5);
        QCOMPARE(v.typeId(), int(QMetaType::Double));

        std::unique_ptr<TKvAdQuery> ts(genel.QueryCreate(db.connection(), QStringLiteral("SELECT CURRENT_TIMESTAMP AS T, AD FROM STOK"), false));
        // The timestamp field becomes ftDateTime and keeps its position as the first field.
        genel.DataSetTimeStampToDate(ts.get(), ftDateTime);
        QCOMPARE(ts->FieldByName(QStringLiteral("T"))->DataType(), ftDateTime);
        QCOMPARE(ts->FieldByName(QStringLiteral("T"))->Index(), 0);
        // A null owner does nothing.
        genel.FieldToUnicode(nullptr, true);
        QObject form;
        // The form owns fq and deletes it. FieldToUnicode(&form) then turns its string fields into
        // ftWideString while the query stays open.
        auto *fq = new TKvAdQuery(&form);
        fq->SetConnection(db.connection());
        fq->SetSQLText(QStringLiteral("SELECT AD FROM STOK"));
        fq->Open();
        genel.FieldToUnicode(&form, true);
        QCOMPARE(fq->FieldByName(QStringLiteral("AD"))->DataType(), ftWideString);
        QVERIFY(fq->Active());
    }

    // The old value of a field as an integer follows VarToInteger: a value beyond the integer
    // range raises instead of being cut to 32 bits, halves round to the even neighbour, and a
    // missing old value gives the field's current value (mode -1) or 0.
    void fieldOldValueInt_data()
    {
        // FieldOldValueInt reads an integer through VarToInteger's rules on a field that has or
        // lacks an old value.
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("oldValue"); // null: the record is new, it has no old value
        QTest::addColumn<QVariant>("newValue");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("raises");
        // 5000000000 is above 2147483647, the largest 32-bit int, so std::invalid_argument is
        // expected rather than a cut value.
        QTest::newRow("64-bit key beyond the range") << int(ftLargeint) << QVariant(qlonglong(5000000000))
                                                     << QVariant(1) << 0 << 0 << true;
        QTest::newRow("64-bit key at the top of the range") << int(ftLargeint) << QVariant(qlonglong(2147483647))
                                                            << QVariant(1) << 0 << 2147483647 << false;
        // Mode -1 with an old value of 7 returns 7, not the current 8.
        QTest::newRow("integer key") << int(ftInteger) << QVariant(7) << QVariant(8) << -1 << 7 << false;
        // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
        QTest::newRow("half down to even") << int(ftFloat) << QVariant(2.5) << QVariant(9.0) << 0 << 2 << false;
        QTest::newRow("half up to even") << int(ftFloat) << QVariant(3.5) << QVariant(9.0) << 0 << 4 << false;
        QTest::newRow("negative half") << int(ftFloat) << QVariant(-2.5) << QVariant(9.0) << 0 << -2 << false;
        // A new record has no old value: mode -1 gives the current 9, any other mode gives 0.
        QTest::newRow("new record, mode -1") << int(ftLargeint) << QVariant() << QVariant(9) << -1 << 9 << false;
        QTest::newRow("new record, other mode") << int(ftLargeint) << QVariant() << QVariant(9) << 1 << 0 << false;
    }
    void fieldOldValueInt()
    {
        QFETCH(int, type);
        QFETCH(QVariant, oldValue);
        QFETCH(QVariant, newValue);
        QFETCH(int, mode);
        QFETCH(int, expected);
        QFETCH(bool, raises);
        TKvGenelCmp genel;
        TKvDataSet ds;
        TKvField *key = ds.AddField(QStringLiteral("ID"), TFieldType(type));
        ds.CreateDataSet();
        ds.Append();
        // Posting and re-editing makes oldValue the stored old value. Without it the record stays
        // appended and has no old value.
        if (!oldValue.isNull()) {
            key->SetValue(oldValue);
            ds.Post();
            ds.Edit();
        }
        key->SetValue(newValue);
        if (raises)
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, genel.FieldOldValueInt(key, mode));
        else
            QCOMPARE(genel.FieldOldValueInt(key, mode), expected);
    }

    // QueryMathAyarlaBase rewrites the line list in place and fills text with the lines joined by
    // '\n'. The rows cover trailing GROUP BY and ORDER BY, TOP and FIRST statements wrapped in the
    // derived table MTH, indented lines, continuation lines, and ORDER BY inside literals or
    // comments.
    void queryMath_data()
    {
        QTest::addColumn<int>("dbType");
        QTest::addColumn<QStringList>("in");
        QTest::addColumn<QStringList>("out");
        // Type 0: the trailing GROUP BY and ORDER BY lines are dropped, since a sum needs neither.
        QTest::newRow("fb drops order and group")
            << 0 << QStringList{"SELECT SUM(A) FROM T", "GROUP BY B", "ORDER BY B DESC"} << QStringList{"SELECT SUM(A) FROM T"};
        // Type 1: a TOP statement is wrapped as a derived table named MTH, and its ORDER BY line
        // is removed.
        QTest::newRow("ms top wraps")
            << 1 << QStringList{"SELECT TOP 10 * FROM T", "ORDER BY A"}
            << QStringList{"SELECT * FROM ", "( ", "SELECT TOP 10 * FROM T", ") MTH"};
        // A FIRST statement is wrapped with its ORDER BY kept inside.
        QTest::newRow("fb first keeps order")
            << 0 << QStringList{"SELECT FIRST 10 * FROM T", "ORDER BY A"}
            << QStringList{"SELECT * FROM ", "( ", "SELECT FIRST 10 * FROM T", "ORDER BY A", ") MTH"};
        // An ORDER BY that does not start its line is kept.
        QTest::newRow("indented order stays")
            << 0 << QStringList{"SELECT * FROM T", "  ORDER BY A"} << QStringList{"SELECT * FROM T", "  ORDER BY A"};
        // The "  B DESC" continuation goes with the ORDER BY line it continues, while DESCRIPTION
        // in other lines is untouched.
        QTest::newRow("DESCRIPTION elsewhere stays")
            << 0 << QStringList{"SELECT DESCRIPTION FROM T", "WHERE DESCRIPTION<>''", "ORDER BY A,", "  B DESC"}
            << QStringList{"SELECT DESCRIPTION FROM T", "WHERE DESCRIPTION<>''"};
        // The ORDER BY and GROUP BY inside the open literal and the open comment stay. Only the
        // last, real ORDER BY line goes.
        QTest::newRow("lines of a literal and a comment stay")
            << 0 << QStringList{"SELECT A FROM T WHERE B='x", "ORDER BY y", "GROUP BY z' /* c", "ORDER BY */", "ORDER BY A"}
            << QStringList{"SELECT A FROM T WHERE B='x", "ORDER BY y", "GROUP BY z' /* c", "ORDER BY */"};
    }
    void queryMath()
    {
        QFETCH(int, dbType);
        QFETCH(QStringList, in);
        QFETCH(QStringList, out);
        TKvGenelCmp genel;
        // The integer from the row is cast straight to the database type.
        genel.DatabaseType = TDatabaseType(dbType);
        QString text;
        genel.QueryMathAyarlaBase(in, text);
        QCOMPARE(in, out);
        QCOMPARE(text, out.join(QLatin1Char('\n')));
    }

    // HataMesajBul turns raw database errors into the program's problem and solution texts, and
    // AddError appends to the error log.
    void errorMessages()
    {
        kvtest::FirebirdDb db(schema());
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TKvGenelCmp genel;
        // a duplicate value: table and field from the catalogue
        TKvAdQuery q;
        q.SetConnection(db.connection());
        // USERNAME 'ali' already belongs to row 1, so this insert breaks the unique constraint.
        q.SetSQLText(QStringLiteral("INSERT INTO STOK (ID, USERNAME) VALUES (9, 'ali')"));
        QString error;
        try {
            q.ExecSQL();
        } catch (const EDatabaseError &e) {
            error = e.Message();
        }
        QVERIFY(!error.isEmpty());
        QString msg;
        // The connection is used to look up the table and field of the violated constraint. The
        // field line must read as the test expects for USERNAME.
        genel.HataMesajBul(db.connection(), nullptr, error, msg);
        QVERIFY2(msg.startsWith(QStringLiteral("Problem  :\r\n   Bu veri değeri daha önce kaydedilmiş.")), qPrintable(msg));
        QVERIFY2(msg.contains(QStringLiteral("Veri Tablosu\t: STOK\r\n")), qPrintable(msg));
        QVERIFY2(msg.contains(QStringLiteral("Veri Alanı\t\t: KULLANICI ADI\r\n")), qPrintable(msg));
        // rule order: an editing-rights text wins over the duplicate text
        genel.HataMesajBul(db.connection(), nullptr, error + QStringLiteral(" cannot update"), msg);
        QVERIFY(msg.contains(QStringLiteral("Kayıt düzenlemek için yetkiniz yok.")));
        // a constraint name with an apostrophe does not break the lookup
        genel.UNIQUEMesajBul(db.connection(),
                             QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"A'B\" on table \"X\""), msg);
        QVERIFY(msg.contains(QStringLiteral("Veri Tablosu\t: \r\n")));

        // a missing database file: the path between quotes and the connection closed
        TKvConnection missing;
        // A file that does not exist, so Open raises and the message must quote the path.
        missing.SetParam(QStringLiteral("Database"), db.dir() + QStringLiteral("/none.fdb"));
        try {
            missing.Open();
        } catch (const EDatabaseError &e) {
            error = e.Message();
        }
        genel.HataMesajBul(&missing, nullptr, error, msg);
        QCOMPARE(msg, QStringLiteral("Problem  :\r\n   Veritabanı dosyasına bağlanılamadı.\r\n   \"")
                          + db.dir() + QStringLiteral("/none.fdb\"\r\n\r\nÇözüm  :\r\n   Yolun doğruluğunu kontrol edip yeniden deneyiniz.."));

        // the error log lives in the Ini folder, which is made when it is missing
        QVERIFY(!QFile::exists(m_programDir.path() + QStringLiteral("/Settings/Ini")));
        // AddError creates the missing Settings/Ini folder. Each call adds one CRLF-ended line.
        genel.AddError(msg.section(QLatin1Char('\r'), 0, 0));
        genel.AddError(QStringLiteral("ikinci"));
        QFile log(m_programDir.path() + QStringLiteral("/Settings/Ini/Error.Log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The log is read as Latin-1 and split on CRLF. Exactly two entries are expected.
        const QStringList lines = QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        // Each line is the date as dd.mm.yyyy, then hh:mm, then " : " and the text.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d : ikinci$")).match(lines.at(1)).hasMatch());
    }

    // Matching ignores case, and each text maps to the start of a problem text. Text that no rule
    // knows gets the general heading followed by the text itself.
    void errorRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("start");
        QTest::newRow("network mixed case") << "Unable to complete Network request to host \"srv\"" << "Problem  :\r\n   Server bilgisayar";
        QTest::newRow("login sql server") << "Login failed for user 'sa'." << "Problem  :\r\n   Geçersiz kullanıcı";
        QTest::newRow("time out alone") << "connect time out" << "Problem  :\r\n   Aktif bir internet";
        QTest::newRow("time out more") << "CONNECT TIME OUT while waiting" << "Problem  :\r\n   Aktif bir internet";
        QTest::newRow("deadlock") << "deadlock; update conflicts" << "Problem  :\r\n   İşlem yapmaya";
        QTest::newRow("unknown") << "something odd" << "Programda bir hatayla karşılaşıldı!..\r\nsomething odd";
    }
    void errorRules()
    {
        QFETCH(QString, text);
        QFETCH(QString, start);
        TKvGenelCmp genel;
        QString msg;
        // No connection is passed, so only the text decides the message.
        genel.HataMesajBul(nullptr, nullptr, text, msg);
        QVERIFY2(msg.startsWith(start), qPrintable(msg));
    }

    // Firebird-only query creation, parameter types, sums that keep parameters, alias and
    // parameter helpers, index switching, detail deletion, and the delete check.
    void moreHelpers()
    {
        // DETAY rows point at STOK, and USTDETAY's row points at DETAY row 2. That reference makes
        // deleting DETAY fail later.
        const QStringList details{
            QStringLiteral("CREATE INDEX IX_STOK_AD ON STOK (AD)"),
            QStringLiteral("CREATE TABLE DETAY (ID INTEGER NOT NULL PRIMARY KEY, STOK_ID INTEGER REFERENCES STOK(ID))"),
            QStringLiteral("CREATE TABLE USTDETAY (ID INTEGER REFERENCES DETAY(ID))"),
            QStringLiteral("INSERT INTO DETAY VALUES (1, 1)"), QStringLiteral("INSERT INTO DETAY VALUES (2, 2)"),
            QStringLiteral("INSERT INTO USTDETAY VALUES (2)")};
        kvtest::FirebirdDb db(schema() + details, TKvPack::IBX);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TKvGenelCmp genel;

        // the Firebird-only query creation and parameter filling
        std::unique_ptr<TKvIBQuery> q(genel.QueryCreateIB(db.connection(), QStringLiteral("SELECT * FROM STOK WHERE ID=:ID"), true));
        QVERIFY(q->Active());
        QVERIFY(genel.DataSetAcIntIB(q.get(), {2}));
        QCOMPARE(q->FieldByName(QStringLiteral("AD"))->AsString(), QStringLiteral("Armut"));
        TKvIBDataSet ds;
        ds.SetDatabase(db.connection());
        ds.SetSelectSQL(QStringLiteral("SELECT * FROM STOK WHERE ID=:ID"));
        // A signed char value gives the parameter the type ftFloat.
        QVERIFY(genel.DataSetAcIntIB(&ds, {QVariant::fromValue<signed char>(1)}));
        QCOMPARE(ds.Params()[0].DataType(), ftFloat);

        // aggregates over a query's statement keep its parameters
        std::unique_ptr<TKvIBQuery> src(genel.QueryCreateIB(db.connection(), QString(), false));
        src->SetSQLLines({QStringLiteral("SELECT ID, AD FROM STOK"), QStringLiteral("WHERE ID>=:ID"),
                          QStringLiteral("ORDER BY AD DESC")});
        src->ParamByName(QStringLiteral("ID")).SetValue(2);
        TKvIBQuery sum;
        sum.SetDatabase(db.connection());
        genel.SQLSUMIB(&sum, src.get(), QStringLiteral("SELECT COUNT(*) AS N, SUM(ID) AS S FROM STOK"), QStringLiteral(" "));
        QCOMPARE(sum.FieldByName(QStringLiteral("S"))->AsInteger(), 2);
        // A second, default-pack connection on the same database file.
        TKvConnection ad;
        ad.SetParam(QStringLiteral("Database"), db.path());
        TKvAdQuery adSrc, adSum;
        adSrc.SetConnection(&ad);
        adSum.SetConnection(&ad);
        adSrc.SetSQLLines({QStringLiteral("SELECT A.ID FROM STOK A"), QStringLiteral("WHERE A.ID<=:ID")});
        adSrc.ParamByName(QStringLiteral("ID")).SetValue(2);
        // The extra "AND A.ID>1" narrows ID<=2 to row 2 alone, so S is 2.
        genel.SQLSUM(&adSum, &adSrc, QStringLiteral("SELECT SUM(A.ID) AS S FROM STOK A"), QStringLiteral("AND A.ID>1"));
        QCOMPARE(adSum.FieldByName(QStringLiteral("S"))->AsInteger(), 2);
        // Only the "A." column prefixes become "B."; the table alias in "STOK A" stays as written.
        genel.AliasReplace(&adSrc, {QStringLiteral("A")}, {QStringLiteral("B")});
        QCOMPARE(adSrc.SQLText(), QStringLiteral("SELECT B.ID FROM STOK A\nWHERE B.ID<=:ID"));
        // A parameter name that does not exist raises instead of returning nothing.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, genel.ParamByName(&adSrc, QStringLiteral("NONE")));
        genel.DatabaseType = dbtSQLServer;
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, genel.ParamByName(&adSrc, QStringLiteral("ID"))); // "@ID" on SQL Server
        QCOMPARE(genel.GetTableSuffix(7), QStringLiteral("_7"));
        genel.DatabaseType = dbtFirebird;

        // switching the secondary indexes off and on through a Firebird-only statement
        auto indexInactive = [&]() {
            QVariant v;
            genel.SQLCalistirIB3(db.connection()->Transaction(),
                                 QStringLiteral("SELECT COALESCE(RDB$INDEX_INACTIVE,0) FROM RDB$INDICES WHERE RDB$INDEX_NAME='IX_STOK_AD'"),
                                 -1, false, v);
            return v.toInt();
        };
        genel.DBIndexSetEnabled(db.connection(), false); // a connection is no statement: nothing runs
        QCOMPARE(indexInactive(), 0);
        TKvIBSQL ibsql;
        ibsql.SetDatabase(db.connection());
        // Given a TKvIBSQL, the statement runs, and the commit makes the inactive flag 1; enabling
        // sets it back to 0.
        genel.DBIndexSetEnabled(&ibsql, false);
        genel.TrsCommitIB(db.connection()->Transaction());
        QCOMPARE(indexInactive(), 1);
        genel.DBIndexSetEnabled(&ibsql, true);
        genel.TrsCommitIB(db.connection()->Transaction());
        QCOMPARE(indexInactive(), 0);

        // a failing delete of detail rows still gives the question switch back
        TKvAdQuery detail;
        detail.SetConnection(&ad);
        detail.SetSQLText(QStringLiteral("SELECT * FROM DETAY ORDER BY ID"));
        detail.Open();
        genel.SoruSor = true;
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, genel.DetayDsTemizle(&detail, true));
        QVERIFY(genel.SoruSor);

        // statements on two lists with a commit, and their rollback on failure
        QStringList del{QStringLiteral("DELETE FROM USTDETAY")};
        QStringList none;
        genel.DsKayitSil(&detail, &ad, nullptr, del, none);
        QVERIFY(!detail.Active());
        // The first statement succeeds and the second fails. The whole list goes back, and the
        // data set stays open.
        QStringList bad{QStringLiteral("DELETE FROM DETAY"), QStringLiteral("DELETE FROM NOSUCH")};
        detail.Open();
        const int rows = detail.RecordCount();
        QVERIFY(rows > 0);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, genel.DsKayitSil(&detail, &ad, nullptr, bad, none));
        QVERIFY(detail.Active());
        QVariant left;
        genel.SQLCalistir1(&ad, QStringLiteral("SELECT COUNT(*) FROM DETAY"), -1, left);
        // The same DETAY row count as before the failing call.
        QCOMPARE(left.toInt(), rows); // the first statement went back

        // the edit-state check before deleting
        detail.Edit();
        QVERIFY(!genel.DataSetDeleteEditKontrol(&detail, nullptr));
        QCOMPARE(m_answers.texts().last(), QStringLiteral("Öncelikle kaydı tamamlayınız."));
        genel.DsCancel(&detail);
        // In browse the delete is allowed, and in insert as well.
        QVERIFY(genel.DataSetDeleteEditKontrol(&detail, nullptr));
        detail.Insert();
        QVERIFY(genel.DataSetDeleteEditKontrol(&detail, nullptr));
        genel.DsCancel(&detail);
    }

    // The terminate handler is swapped for a flag so that the test process is not ended.
    void connectionLost()
    {
        TKvGenelCmp genel;
        bool ended = false;
        kv::app::setTerminateHandler([&] { ended = true; });
        // Text that is not a lost connection returns false and ends nothing.
        QVERIFY(!genel.ConnectionLost(nullptr, QStringLiteral("deadlock")));
        QVERIFY(!ended);
        // The lost-connection text matches regardless of case. It shows the message, asks to
        // terminate, and sets exit code 1.
        QVERIFY(genel.ConnectionLost(nullptr, QStringLiteral("Error: Connection LOST to database")));
        QVERIFY(ended);
        QCOMPARE(m_answers.texts().last(), QStringLiteral("Dikkat : Veritabanı bağlantısı koptu!.\r\nŞimdi program kapatılacaktır."));
        QCOMPARE(kv::app::terminateExitCode(), 1);
        // Restores the handler and clears the request so that later tests do not see a pending
        // termination.
        kv::app::setTerminateHandler(nullptr);
        kv::app::resetTerminateRequest();
    }

    // The process ends at once after the message, with a failure status: nothing of the
    // caller runs on after it, before the event loop or inside it.
    void connectionLostEndsTheProcess_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("before the event loop") << "before-loop";
        QTest::newRow("inside the event loop") << "in-loop";
    }
    // Runs this executable again as a child. The environment variable sends it into initMain's
    // child path, and the offscreen platform lets its QApplication start without a display.
    void connectionLostEndsTheProcess()
    {
        QFETCH(QString, when);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KV_CONNECTION_LOST_CHILD"), when);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        // Up to two minutes for the child. An ordinary exit with code 1, the printed message, and
        // neither "went on" nor "loop ended" prove that the process ended inside the call.
        QVERIFY(child.waitForFinished(120000));
        const QByteArray out = child.readAllStandardOutput();
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1);
        QVERIFY2(out.contains(QStringLiteral("shown: Dikkat : Veritabanı bağlantısı koptu!.").toUtf8()), out.constData());
        QVERIFY2(!out.contains("went on") && !out.contains("loop ended"), out.constData());
    }

    // An aggregate over a row-limited statement sums the limited rows, and one over a statement
    // whose rows are not its table's rows (DISTINCT, GROUP BY, HAVING, UNION, an aggregate select
    // list) sums the rows the statement returns, on both query kinds; the caller's line may name
    // the statement's table or not, and its columns by the statement's one table alias.
    void sumsOverReturnedRows_data()
    {
        // With :ID set to 1 the source rows are N 10, 20 and 30. The row with ID 0 and N 40 is
        // outside the filter, so a sum that lost the parameter would include it.
        QTest::addColumn<bool>("ibx");
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<int>("sum");
        QTest::addColumn<int>("count");
        // FIRST 2 ordered by ID keeps 10 and 20, so the sum is 30 and the count 2; ROWS 2 gives
        // the same result.
        const QStringList first{QStringLiteral("SELECT FIRST 2 N FROM NUMS"), QStringLiteral("WHERE ID>=:ID"),
                                QStringLiteral("ORDER BY ID")};
        const QStringList rows{QStringLiteral("SELECT N FROM NUMS WHERE ID>=:ID"), QStringLiteral("ORDER BY ID ROWS 2")};
        // rows 10, 20, 30: 0, 20, 20 as N - MOD(N, 20), two of them distinct
        const QStringList distinct{QStringLiteral("SELECT DISTINCT N - MOD(N, 20) AS N"), QStringLiteral("FROM NUMS"),
                                   QStringLiteral("WHERE ID>=:ID"), QStringLiteral("ORDER BY 1 DESC")};
        const QStringList aliased{QStringLiteral("SELECT DISTINCT A.N - MOD(A.N, 20) AS N"), QStringLiteral("FROM NUMS A"),
                                  QStringLiteral("WHERE A.ID>=:ID")};
        // IDs 1 and 3 (40), ID 2 (20)
        const QStringList grouped{QStringLiteral("SELECT MOD(ID, 2) AS P, SUM(N) AS N"), QStringLiteral("FROM NUMS"),
                                  QStringLiteral("WHERE ID>=:ID"), QStringLiteral("GROUP BY MOD(ID, 2)"),
                                  QStringLiteral("ORDER BY 1")};
        // The groups are the odd IDs 1 and 3 with 2 rows and the even ID 2 with 1 row. HAVING
        // keeps only the odd group, whose N is the count 2.
        const QStringList having{QStringLiteral("SELECT MOD(ID, 2) AS P, COUNT(*) AS N"), QStringLiteral("FROM NUMS"),
                                 QStringLiteral("WHERE ID>=:ID"), QStringLiteral("GROUP BY MOD(ID, 2)"),
                                 QStringLiteral("HAVING COUNT(*) > 1")};
        // The union returns 10, 20 and 30 plus a second 20, so the sum is 80 and the count 4.
        const QStringList unionAll{QStringLiteral("SELECT N FROM NUMS WHERE ID>=:ID"),
                                   QStringLiteral("UNION ALL SELECT N FROM NUMS WHERE ID=2")};
        // MAX returns one row, 30, so the sum is 30 and the count 1.
        const QStringList aggregated{QStringLiteral("SELECT MAX(N) AS N"), QStringLiteral("FROM NUMS"),
                                     QStringLiteral("WHERE ID>=:ID")};
        for (const bool ibx : {false, true}) {
            const char *kind = ibx ? "ibx" : "anydac";
            QTest::addRow("%s, first", kind) << ibx << first << "SELECT SUM(N), COUNT(*)" << 30 << 2;
            QTest::addRow("%s, first, own from", kind) << ibx << first << "SELECT SUM(N) AS S, COUNT(*) AS C FROM NUMS" << 30 << 2;
            QTest::addRow("%s, rows", kind) << ibx << rows << "SELECT SUM(N), COUNT(*)" << 30 << 2;
            QTest::addRow("%s, distinct", kind) << ibx << distinct << "SELECT SUM(N), COUNT(*)" << 20 << 2;
            QTest::addRow("%s, distinct, alias", kind)
                << ibx << aliased << "SELECT SUM(A.N) AS S, COUNT(*) AS C FROM NUMS A" << 20 << 2;
            QTest::addRow("%s, grouped", kind) << ibx << grouped << "SELECT SUM(N), COUNT(*)" << 60 << 2;
            QTest::addRow("%s, having", kind) << ibx << having << "SELECT SUM(N), COUNT(*)" << 2 << 1;
            QTest::addRow("%s, union all", kind) << ibx << unionAll << "SELECT SUM(N), COUNT(*)" << 80 << 4;
            // A trailing terminator, even with a comment after it, must not break the wrapped
            // statement.
            QTest::addRow("%s, union all, its own terminator", kind)
                << ibx << QStringList{unionAll.at(0), unionAll.at(1) + "; -- both"} << "SELECT SUM(N), COUNT(*)" << 80 << 4;
            QTest::addRow("%s, rows, its own terminator", kind)
                << ibx << QStringList{rows.at(0), rows.at(1) + ";"} << "SELECT SUM(N), COUNT(*)" << 30 << 2;
            QTest::addRow("%s, aggregate", kind) << ibx << aggregated << "SELECT SUM(N), COUNT(*)" << 30 << 1;
        }
    }
    void sumsOverReturnedRows()
    {
        QFETCH(bool, ibx);
        QFETCH(QStringList, source);
        QFETCH(QString, firstLine);
        QFETCH(int, sum);
        QFETCH(int, count);
        // The default pack's connection serves both query kinds; ibx picks the query classes, not
        // the pack.
        kvtest::FirebirdDb db({QStringLiteral("CREATE TABLE NUMS (ID INTEGER, N INTEGER)"),
                               QStringLiteral("INSERT INTO NUMS VALUES (1, 10)"), QStringLiteral("INSERT INTO NUMS VALUES (2, 20)"),
                               QStringLiteral("INSERT INTO NUMS VALUES (3, 30)"), QStringLiteral("INSERT INTO NUMS VALUES (0, 40)")});
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TKvGenelCmp genel;
        std::unique_ptr<TKvDataSet> target;
        if (ibx) {
            auto src = std::make_unique<TKvIBQuery>();
            auto total = std::make_unique<TKvIBQuery>();
            src->SetDatabase(db.connection());
            total->SetDatabase(db.connection());
            src->SetSQLLines(source);
            src->ParamByName(QStringLiteral("ID")).SetValue(1);
            // No extra line is added to the statement.
            genel.SQLSUMIB(total.get(), src.get(), firstLine, QString());
            target = std::move(total);
        } else {
            auto src = std::make_unique<TKvAdQuery>();
            auto total = std::make_unique<TKvAdQuery>();
            src->SetConnection(db.connection());
            total->SetConnection(db.connection());
            src->SetSQLLines(source);
            src->ParamByName(QStringLiteral("ID")).SetValue(1);
            genel.SQLSUM(total.get(), src.get(), firstLine, QString());
            target = std::move(total);
        }
        // The fields are read by position, because the caller's first line may leave them unnamed.
        QCOMPARE(target->Fields(0)->AsInteger(), sum);
        QCOMPARE(target->Fields(1)->AsInteger(), count);
    }

    // On SQL Server the aggregate over a whole statement is text the server parses: the
    // statement a derived table with one alias, its ORDER BY gone (none without TOP there).
    void sumSqlServerText_data()
    {
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("statement");
        // With no alias, the derived table is named MTH and the ORDER BY line goes.
        QTest::newRow("distinct, ordered")
            << QStringList{"SELECT DISTINCT GRUP, AD + 'x' AS AX", "FROM STOK", "ORDER BY GRUP"} << "SELECT COUNT(*) AS N"
            << "SELECT COUNT(*) AS N FROM \n( \nSELECT DISTINCT GRUP, AD + 'x' AS AX\nFROM STOK\n) MTH";
        // The 'ORDER BY' in the literal stays. The final ORDER BY line, with its commented copy,
        // goes, and the derived table takes the statement's alias A.
        QTest::newRow("grouped, alias")
            << QStringList{"SELECT A.GRUP, SUM(A.ID) AS ID FROM STOK A", "WHERE A.AD <> 'ORDER BY'", "GROUP BY A.GRUP",
                           "ORDER BY A.GRUP -- ORDER BY"}
            << "SELECT SUM(A.ID) AS S FROM STOK A"
            << "SELECT SUM(A.ID) AS S FROM \n( \nSELECT A.GRUP, SUM(A.ID) AS ID FROM STOK A\nWHERE A.AD <> 'ORDER BY'\n"
               "GROUP BY A.GRUP\n) A";
    }
    void sumSqlServerText()
    {
        QFETCH(QStringList, source);
        QFETCH(QString, firstLine);
        QFETCH(QString, statement);
        TKvConnection ms;
        kvtest::pointAtMissingSqlServer(ms);
        TKvAdQuery src, total;
        src.SetConnection(&ms);
        total.SetConnection(&ms);
        src.SetSQLLines(source);
        TKvGenelCmp genel;
        genel.DatabaseType = dbtSQLServer;
        // The text is set on total before opening fails, so it can still be compared.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, genel.SQLSUM(&total, &src, firstLine, QString())); // no server here
        QCOMPARE(total.SQLText(), statement);
        // The translated text must pass the T-SQL reader without a problem.
        QCOMPARE(kvtest::tsqlProblem(TKvAdQuery::TranslateSQL(QStringLiteral("MSSQL"), statement)), QString());
    }

    // A network error text, given a connection, closes the connection, hides the visible main
    // window, and returns the port text.
    void networkErrorClosesConnectionAndWindow()
    {
        kvtest::FirebirdDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QMainWindow main;
        main.show();
        TKvGenelCmp genel;
        QString msg;
        genel.HataMesajBul(db.connection(), nullptr, QStringLiteral("Unable to complete network request to host \"x\""), msg);
        QVERIFY(msg.contains(QStringLiteral("3050 nolu portu")));
        QVERIFY(!db.connection()->Connected());
        QVERIFY(!main.isVisible());
    }

    // ENDECRYPT reverses the text and appends the key.
    void serverCipher()
    {
        kvtest::FirebirdDb db(schema());
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TKvGenelCmp genel;
        // the text reaches the server as written: apostrophes and dialect words untouched
        QCOMPARE(genel.EnDeCryptDB(db.connection(), QStringLiteral("it's FIRST||#004"), 3),
                 QStringLiteral("400#||TSRIF s'ti3"));
        // a server without the function reports failure instead of the plain text
        kvtest::FirebirdDb bare;
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, genel.EnDeCryptDB(bare.connection(), QStringLiteral("abc"), 3));
    }

    void debugDumps()
    {
        kvtest::FirebirdDb db(schema());
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // The switch file turns the dump on; each opened query writes its text to sqlquery.txt.
        QFile(m_programDir.path() + QStringLiteral("/sqldebug.txt")).open(QIODevice::WriteOnly);
        const QString dump = m_programDir.path() + QStringLiteral("/sqlquery.txt");

        TKvAdQuery q;
        q.SetConnection(db.connection());
        // P1 and P10 share a prefix: the dump must put 2 in place of :P10 and not splice P1's
        // value into it.
        q.SetSQLText(QStringLiteral("SELECT * FROM STOK WHERE AD=:P1 OR ID=:P10 OR AD STARTING WITH 'E#004 #004'"));
        q.ParamByName(QStringLiteral("P1")).SetAsString(QStringLiteral("it's"));
        q.ParamByName(QStringLiteral("P10")).SetAsInteger(2);
        q.Open();
        QCOMPARE(q.RecordCount(), 2);
        // The string value is dumped with its apostrophe doubled. Rows 1 and 2 both match.
        QCOMPARE(readUtf8Text(dump), QStringLiteral("SELECT * FROM STOK WHERE AD='it''s' OR ID=2 OR AD STARTING WITH 'E'"));

        TKvIBQuery ib;
        ib.SetDatabase(db.connection());
        ib.SetSQLText(QStringLiteral("SELECT * FROM STOK\nWHERE ID=:ID #002AND 1=0#002"));
        ib.ParamByName(QStringLiteral("ID")).SetAsInteger(1);
        ib.Open();
        QCOMPARE(ib.RecordCount(), 1);
        // The IB query keeps :ID in the text and lists the values after "//Parameters". The part
        // between the #002 marks is not in the dump, and one row still comes back.
        QCOMPARE(readUtf8Text(dump), QStringLiteral("SELECT * FROM STOK\nWHERE ID=:ID \n//Parameters\n1\n"));

        // a query without a connection is not translated, and the dump is written all the same
        TKvAdQuery alone;
        alone.SetSQLText(QStringLiteral("SELECT FIRST 1 A||B FROM RDB$DATABASE WHERE #002X#002"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, alone.Open());
        QCOMPARE(readUtf8Text(dump), QStringLiteral("SELECT FIRST 1 A||B FROM RDB$DATABASE WHERE #002X#002"));

        // SQL Server: no server runs here, the text the layer sends is what is checked; the
        // statement is translated, the parameter's value is data and stays as given
        TKvGenelCmp genel;
        // SetDBIsUnicode is set for the SQL Server text and reset right after, so later tests see
        // the default.
        genel.SetDBIsUnicode(true);
        TKvConnection ms;
        kvtest::pointAtMissingSqlServer(ms);
        TKvAdQuery msq;
        msq.SetConnection(&ms);
        msq.SetSQLText(QStringLiteral("SELECT FIRST 5 A||B FROM T WHERE #001D#001=:D AND AD STARTING WITH :AD"));
        msq.ParamByName(QStringLiteral("AD")).SetAsString(QStringLiteral("X#004 #004"));
        msq.ParamByName(QStringLiteral("D")).SetValue(QDate(2020, 1, 5));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, msq.Open());
        genel.SetDBIsUnicode(false);
        // FIRST becomes TOP, || becomes +, the date column is wrapped in DATEADD and DATEDIFF, the
        // date value is put in as 2020-01-05, and STARTING WITH becomes LIKE.
        QCOMPARE(readUtf8Text(dump), QStringLiteral("SELECT TOP 5 A+B FROM T WHERE DATEADD(DAY,DATEDIFF(DAY,0,D),0)=2020-01-05 "
                                                "AND AD LIKE 'X#004 #004'"));
    }
};

// QTEST_MAIN creates the application, calls initMain first, and runs every private slot in order.
QTEST_MAIN(TstKvGenelSql)
#include "tst_KvGenelSQL.moc"
