// Generators drawn through the server procedure SP_GEN_ID or Firebird's GEN_ID, key fields
// filled from them, the server's time and the server clock, on real embedded Firebird
// databases; the SQL Server statements through the text the library sends.
#include "Application.h"
#include "KvAdQuery.h"
#include "KvDataSet.h"
#include "KvDateValue.h"
#include "KvFirebird.h"
#include "KvGenelU.h"
#include "KvIBQuery.h"
#include "TestSupport.h"

#include <QTimer>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Builds the schema each database starts from. GEN_STOK and STOK serve the draw tests. GEN_KEY
// feeds the three KEYS_ tables, whose names end in the first letter of their column type.
// SP_GEN_ID puts the generator name and the increment, unquoted, into a GEN_ID select and runs it
// with EXECUTE STATEMENT, returning the value as one BIGINT row. So a name that is no existing
// generator makes the statement inside the procedure fail.
QStringList schema()
{
    return {QStringLiteral("CREATE GENERATOR GEN_STOK"),
            QStringLiteral("CREATE TABLE STOK (ID INTEGER NOT NULL PRIMARY KEY)"),
            // key columns of three types, filled from GEN_KEY
            QStringLiteral("CREATE GENERATOR GEN_KEY"),
            QStringLiteral("CREATE TABLE KEYS_V (K VARCHAR(20) NOT NULL PRIMARY KEY)"),
            QStringLiteral("CREATE TABLE KEYS_B (K BIGINT NOT NULL PRIMARY KEY)"),
            QStringLiteral("CREATE TABLE KEYS_S (K SMALLINT NOT NULL PRIMARY KEY)"),
            // the selectable procedure that the library's rewrite of GEN_ID calls
            QStringLiteral("CREATE PROCEDURE SP_GEN_ID (GEN_NAME VARCHAR(63), INCREMENT_BY INTEGER) RETURNS "
                           "(GEN_VALUE BIGINT) AS BEGIN EXECUTE STATEMENT 'SELECT GEN_ID(' || GEN_NAME || ',' || "
                           "INCREMENT_BY || ') FROM RDB$DATABASE' INTO :GEN_VALUE; SUSPEND; END")};
}

// The generator's value as another connection sees it.
qint64 generatorValue(const kvtest::FirebirdDb &db, const QString &name = QStringLiteral("GEN_STOK"))
{
    // A second connection is opened on the same file so the check does not pass through the
    // connection under test; GEN_ID with increment 0 reads the value without moving it.
    TKvConnection other;
    other.SetParam(QStringLiteral("Database"), db.path());
    TKvIBSQL sql;
    sql.SetDatabase(&other);
    sql.SetSQL(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(name));
    sql.ExecQuery();
    return sql.Fields(0).toLongLong();
}

// Counts STOK rows from a fresh connection, so only rows another transaction has committed are
// seen; drawOnActiveTransaction uses this to show that a draw never commits the caller's open
// transaction.
int committedRows(const kvtest::FirebirdDb &db)
{
    TKvConnection other;
    other.SetParam(QStringLiteral("Database"), db.path());
    TKvIBSQL sql;
    sql.SetDatabase(&other);
    sql.SetSQL(QStringLiteral("SELECT COUNT(*) FROM STOK"));
    sql.ExecQuery();
    return sql.Fields(0).toInt();
}

// Local time in the same day-based double the server-date methods return, as OneMSec and OneMinute
// assume (1.0 is one day); tests compare it within OneMinute rather than for equality.
double now() { return kvDateTimeToValue(QDateTime::currentDateTime()); }

// One millisecond as a fraction of a day, since a day has 86,400,000 ms. Tick differences are
// scaled by it: 1000 ticks advance the clock by 1000 * OneMSec, about 0.0000116.
constexpr double OneMSec = 1.0 / 86400000.0;
// 1/1440 of a day, one minute. It is the tolerance between server time and the local clock; both
// run on the same machine here.
constexpr double OneMinute = 1.0 / 1440.0;

} // namespace

// Every test runs on two embedded databases built from schema(): m_db on the default pack and
// m_ibDb on the IBX pack. init resets GEN_STOK on both, so draws start from a known value.
class TstKvGenerator : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programDir;
    // Records the message boxes the library shows. init clears it. drawFailures expects it to stay
    // empty, and clockTimerErrorStaysInTheLoop hooks its whileShown callback.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<kvtest::FirebirdDb> m_db;
    // The IBX-pack database, used by NewKoduFBIB and by the clock on the Firebird-only pack.
    std::unique_ptr<kvtest::FirebirdDb> m_ibDb;

    // The file under the program directory where the library writes the statement it sent while
    // the debug switch is on; tests read it whole and compare it with the exact expected SQL.
    QString dumpFile() const { return kvtest::sqlDumpFile(m_programDir.path()); }
    // The switch file also lives under the program directory. init turns it off, so only a test
    // that turns it on gets a dump.
    void debugSwitch(bool on) { kvtest::setSqlDebugSwitch(m_programDir.path(), on); }

private slots:
    void initTestCase()
    {
        // The program directory goes to the temporary directory first, so the dump file and the
        // switch resolve inside it for the whole run.
        kv::app::setProgramDir(m_programDir.path());
        m_db = std::make_unique<kvtest::FirebirdDb>(schema());
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        // Same schema, second pack: a draw through GEN_ID directly can then be compared with the
        // procedure route on identical data.
        m_ibDb = std::make_unique<kvtest::FirebirdDb>(schema(), TKvPack::IBX);
        QVERIFY2(m_ibDb->ok(), qPrintable(m_ibDb->error()));
    }
    void cleanupTestCase()
    {
        // The databases are released while the program directory is still set; it is cleared last.
        m_db.reset();
        m_ibDb.reset();
        kv::app::setProgramDir(QString());
    }
    void init()
    {
        debugSwitch(false);
        m_dialogs.shown.clear();
        // Both generators go back to 0 before every test, so a first draw with increment 1 returns
        // 1. GEN_KEY is not reset here: drawnKeysInTheFieldsType sets it on each row.
        m_db->exec({QStringLiteral("SET GENERATOR GEN_STOK TO 0")});
        m_ibDb->exec({QStringLiteral("SET GENERATOR GEN_STOK TO 0")});
    }

    // ---- through SP_GEN_ID ---------------------------------------------------------------------------------

    void drawThroughProcedure()
    {
        // Each call returns the value after the increment. Traced: 0+1=1, 1+1=2, +0 reads 2, +5
        // gives 7, and -10 gives -3.
        TKvGenelCmp genel;
        TKvConnection *c = m_db->connection();
        QCOMPARE(genel.NewKoduFB(c, 1, QStringLiteral("GEN_STOK")), qint64(1));
        QCOMPARE(genel.NewKoduFB(c, 1, QStringLiteral("GEN_STOK")), qint64(2));
        QCOMPARE(genel.NewKoduFB(c, 0, QStringLiteral("GEN_STOK")), qint64(2)); // 0 reads the current value
        QCOMPARE(genel.NewKodu(c, QStringLiteral("GEN_STOK"), 5), qint64(7));
        QCOMPARE(genel.NewKodu(c, QStringLiteral("GEN_STOK"), -10), qint64(-3)); // sign-extended
        // The other connection already sees -3, so the draws are not held back in an uncommitted
        // transaction.
        QCOMPARE(generatorValue(*m_db), qint64(-3));
    }

    void procedureStatement()
    {
        TKvGenelCmp genel;
        debugSwitch(true);
        // With increment 3 from 0 the draw returns 3, and the dump then holds the one statement
        // sent for it.
        QCOMPARE(genel.NewKoduFB(m_db->connection(), 3, QStringLiteral("GEN_STOK")), qint64(3));
        // the statement reaches Firebird as a select from the procedure
        QCOMPARE(readUtf8Text(dumpFile()), QStringLiteral("SELECT (SELECT GEN_VALUE FROM SP_GEN_ID('GEN_STOK', 3)) "
                                                          "FROM RDB$DATABASE"));
        // a placeholder-like text in the name stays as it is
        debugSwitch(true);
        // No generator of that name exists, so the draw returns -1. The dump still holds the
        // statement, so it is written before execution fails, and the name appears exactly as
        // given.
        QCOMPARE(genel.NewKoduFB(m_db->connection(), 3, QStringLiteral("GEN%2X")), qint64(-1));
        QCOMPARE(readUtf8Text(dumpFile()), QStringLiteral("SELECT (SELECT GEN_VALUE FROM SP_GEN_ID('GEN%2X', 3)) "
                                                          "FROM RDB$DATABASE"));
    }

    // Each row must fail with -1: an unknown generator, a database without SP_GEN_ID, and a name
    // with an apostrophe.
    void drawFailures_data()
    {
        QTest::addColumn<QString>("generator");
        QTest::addColumn<bool>("withProcedure");
        QTest::newRow("no such generator") << "GEN_NOSUCH" << true;
        QTest::newRow("no procedure") << "GEN_STOK" << false;
        QTest::newRow("name with an apostrophe") << "GEN'X" << true;
    }
    void drawFailures()
    {
        QFETCH(QString, generator);
        QFETCH(bool, withProcedure);
        // A database built for this row only, with GEN_STOK but no SP_GEN_ID; it serves the "no
        // procedure" row and is dropped when the function returns.
        kvtest::FirebirdDb bare({QStringLiteral("CREATE GENERATOR GEN_STOK")});
        QVERIFY2(bare.ok(), qPrintable(bare.error()));
        TKvConnection *c = withProcedure ? m_db->connection() : bare.connection();
        TKvGenelCmp genel;
        // NewKoduFB, NewKodu and a null connection all report failure as -1.
        QCOMPARE(genel.NewKoduFB(c, 1, generator), qint64(-1));
        QCOMPARE(genel.NewKodu(c, generator, 1), qint64(-1));
        QCOMPARE(genel.NewKoduFB(nullptr, 1, generator), qint64(-1));
        // The failures reach the caller only through the return value; no message box is shown.
        QVERIFY(m_dialogs.shown.isEmpty());
    }

    void valueBeyond32Bits()
    {
        // The procedure returns BIGINT: values past 2^31 are keys like any other.
        m_db->exec({QStringLiteral("SET GENERATOR GEN_STOK TO 2147483647")});
        m_ibDb->exec({QStringLiteral("SET GENERATOR GEN_STOK TO 2147483647")});
        TKvGenelCmp genel;
        TKvConnection *c = m_db->connection();
        QCOMPARE(genel.NewKoduFB(c, 0, QStringLiteral("GEN_STOK")), qint64(2147483647));
        QCOMPARE(genel.NewKoduFB(c, 1, QStringLiteral("GEN_STOK")), qint64(2147483648));
        QCOMPARE(genel.NewKodu(c, QStringLiteral("GEN_STOK"), 1), qint64(2147483649));
        QCOMPARE(genel.NewKoduFBIB(m_ibDb->connection(), m_ibDb->connection()->Transaction(), 1,
                                   QStringLiteral("GEN_STOK")),
                 qint64(2147483648));

        // and a new record's key field takes it
        TKvDataSet ds;
        // A large-int field, so the 64-bit value fits without narrowing.
        TKvField *id = ds.AddField(QStringLiteral("ID"), ftLargeint);
        ds.CreateDataSet();
        ds.Append();
        // The appended record's field is empty, so NewKoduField draws: 2147483649 + 1 =
        // 2147483650.
        genel.NewKoduField(c, id, QStringLiteral("GEN_STOK"));
        QCOMPARE(id->AsLargeInt(), qint64(2147483650));
        ds.Post();
        // 5000000000000 is far past any 32-bit value; the next draw must give exactly
        // 5000000000001.
        m_db->exec({QStringLiteral("SET GENERATOR GEN_STOK TO 5000000000000")});
        QCOMPARE(genel.NewKoduFB(c, 1, QStringLiteral("GEN_STOK")), qint64(5000000000001));
    }

    // The SQL Server form declares a BIGINT variable, runs SP_GEN_ID with named arguments and an
    // OUTPUT parameter, then selects the variable. The rows cover an apostrophe doubled inside the
    // literal, percent text kept verbatim, and a negative increment written with its sign.
    void sqlServerStatement_data()
    {
        QTest::addColumn<QString>("generator");
        QTest::addColumn<int>("increment");
        QTest::addColumn<QString>("statement");
        QTest::newRow("plain") << "GEN_STOK" << 1
                               << "DECLARE @GEN_VALUE2 BIGINT EXECUTE SP_GEN_ID @GEN_NAME='GEN_STOK',@INCREMENT=1,"
                                  "@GEN_VALUE=@GEN_VALUE2 OUTPUT SELECT @GEN_VALUE2";
        QTest::newRow("apostrophe doubled") << "GEN'X" << 0
                                            << "DECLARE @GEN_VALUE2 BIGINT EXECUTE SP_GEN_ID @GEN_NAME='GEN''X',"
                                               "@INCREMENT=0,@GEN_VALUE=@GEN_VALUE2 OUTPUT SELECT @GEN_VALUE2";
        QTest::newRow("placeholder-like text in the name")
            << "GEN%2X" << 7
            << "DECLARE @GEN_VALUE2 BIGINT EXECUTE SP_GEN_ID @GEN_NAME='GEN%2X',@INCREMENT=7,"
               "@GEN_VALUE=@GEN_VALUE2 OUTPUT SELECT @GEN_VALUE2";
        QTest::newRow("negative increment") << "G" << -2
                                            << "DECLARE @GEN_VALUE2 BIGINT EXECUTE SP_GEN_ID @GEN_NAME='G',"
                                               "@INCREMENT=-2,@GEN_VALUE=@GEN_VALUE2 OUTPUT SELECT @GEN_VALUE2";
    }
    void sqlServerStatement()
    {
        QFETCH(QString, generator);
        QFETCH(int, increment);
        QFETCH(QString, statement);
        // No SQL Server runs here: the statement goes to a Firebird connection, which refuses it,
        // and the text the query component was given is checked.
        TKvGenelCmp genel;
        // Setting the database type to dbtSQLServer is what makes NewKodu build the SQL Server
        // statement instead of the Firebird select.
        genel.DatabaseType = dbtSQLServer;
        debugSwitch(true);
        // Firebird rejects the T-SQL, so the draw fails with -1. The dump still shows the text
        // that was built.
        QCOMPARE(genel.NewKodu(m_db->connection(), generator, increment), qint64(-1));
        QCOMPARE(readUtf8Text(dumpFile()), statement);
        // the query component sends it to SQL Server unchanged
        QCOMPARE(TKvAdQuery::TranslateSQL(QStringLiteral("MSSQL"), statement), statement);
        // NewKoduMSSQL called directly fails the same way on this connection.
        QCOMPARE(genel.NewKoduMSSQL(m_db->connection(), increment, generator), qint64(-1));
    }

    // ---- through GEN_ID on the Firebird-only pack -------------------------------------------------------------

    void drawOnIdleTransaction()
    {
        // The transaction is committed first so it is idle; NewKoduFBIB must then start it for the
        // draw and end it again, on success and on failure alike.
        TKvGenelCmp genel;
        TKvConnection *c = m_ibDb->connection();
        TKvTransaction *t = c->Transaction();
        if (t->Active())
            t->Commit();
        QCOMPARE(genel.NewKoduFBIB(c, t, 1, QStringLiteral("GEN_STOK")), qint64(1));
        QVERIFY(!t->Active()); // started and ended here
        // Increment 0 reads the value without moving it, and the other connection agrees it is 1.
        QCOMPARE(genel.NewKoduFBIB(c, t, 0, QStringLiteral("GEN_STOK")), qint64(1));
        QCOMPARE(generatorValue(*m_ibDb), qint64(1));
        QCOMPARE(genel.NewKoduFBIB(c, t, 1, QStringLiteral("GEN_NOSUCH")), qint64(-1));
        QVERIFY(!t->Active());
        // A null connection returns -1 without touching the transaction.
        QCOMPARE(genel.NewKoduFBIB(nullptr, t, 1, QStringLiteral("GEN_STOK")), qint64(-1));
    }

    void drawOnActiveTransaction()
    {
        TKvGenelCmp genel;
        TKvConnection *c = m_ibDb->connection();
        TKvTransaction *t = c->Transaction();
        // This time the caller's transaction is already running, and NewKoduFBIB must leave it
        // running.
        if (!t->Active())
            t->StartTransaction();
        const int before = committedRows(*m_ibDb);
        TKvIBSQL insert;
        insert.SetDatabase(c);
        // This insert draws 1 from GEN_STOK inside the caller's transaction, so the library's next
        // draw returns 2.
        insert.SetSQL(QStringLiteral("INSERT INTO STOK VALUES (GEN_ID(GEN_STOK, 1))"));
        insert.ExecQuery();
        QCOMPARE(genel.NewKoduFBIB(c, t, 1, QStringLiteral("GEN_STOK")), qint64(2));
        QVERIFY(t->Active());
        QCOMPARE(committedRows(*m_ibDb), before); // nothing committed behind the caller's back
        // A failed draw also leaves the caller's transaction active.
        QCOMPARE(genel.NewKoduFBIB(c, t, 1, QStringLiteral("GEN_NOSUCH")), qint64(-1));
        QVERIFY(t->Active());
        t->Rollback();
        // After the rollback the inserted row is gone, so the committed count is still the
        // starting one.
        QCOMPARE(committedRows(*m_ibDb), before);
    }

    // ---- key fields ------------------------------------------------------------------------------------------------

    void keyField()
    {
        // NewKoduField fills a key only while the field is null. The first call draws 1, the
        // second finds a value and draws nothing, and a hand-set 5 is also kept. So the generator
        // still reads 1 afterwards.
        TKvDataSet ds;
        TKvField *id = ds.AddField(QStringLiteral("ID"), ftLargeint);
        ds.CreateDataSet();
        TKvGenelCmp genel;
        ds.Append();
        genel.NewKoduField(m_db->connection(), id, QStringLiteral("GEN_STOK"));
        QCOMPARE(id->AsLargeInt(), qint64(1));
        genel.NewKoduField(m_db->connection(), id, QStringLiteral("GEN_STOK")); // has a value: kept
        QCOMPARE(id->AsLargeInt(), qint64(1));
        ds.Post();
        ds.Append();
        id->SetAsInteger(5);
        genel.NewKoduField(m_db->connection(), id, QStringLiteral("GEN_STOK"));
        QCOMPARE(id->AsLargeInt(), qint64(5));
        QCOMPARE(generatorValue(*m_db), qint64(1));
        ds.Post();

        // a failed draw leaves the field empty and says so
        ds.Append();
        // An unknown generator raises EDatabaseError. The field stays null, and Cancel then drops
        // the appended record.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 genel.NewKoduField(m_db->connection(), id, QStringLiteral("GEN_NOSUCH")));
        QVERIFY(id->IsNull());
        ds.Cancel();

        // a data set that is not being edited cannot take the value
        ds.First();
        // This data set has no record and was never put into insert or edit, so its field cannot
        // take a value and NewKoduField raises.
        TKvDataSet empty;
        TKvField *emptyId = empty.AddField(QStringLiteral("ID"), ftLargeint);
        empty.CreateDataSet();
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 genel.NewKoduField(m_db->connection(), emptyId, QStringLiteral("GEN_STOK")));
    }

    // The drawn key goes to the field exactly, in the field's own type: digits for a text
    // key, every bit of a BIGINT; a key the column cannot hold is refused and nothing written.
    void drawnKeysInTheFieldsType_data()
    {
        QTest::addColumn<QString>("type");
        // Each stored value is this number plus one, because the draw uses increment 1.
        QTest::addColumn<qlonglong>("generator"); // the value before the draw
        QTest::addColumn<QString>("stored");      // the server's text; empty: refused
        // Text keys must get plain digits: 99999 + 1 is stored as "100000", with no separator,
        // exponent or decimal part.
        QTest::newRow("text 100000") << "VARCHAR(20)" << 99999LL << "100000";
        QTest::newRow("text 1000000") << "VARCHAR(20)" << 999999LL << "1000000";
        QTest::newRow("text 20000000") << "VARCHAR(20)" << 19999999LL << "20000000";
        QTest::newRow("text 120000") << "VARCHAR(20)" << 119999LL << "120000";
        // 2^53 + 1 and 2^53 + 3 are the first odd integers a double cannot hold, so any pass
        // through floating point would store a neighbouring even value.
        QTest::newRow("bigint 2^53 + 1") << "BIGINT" << 9007199254740992LL << "9007199254740993";
        QTest::newRow("bigint 2^53 + 3") << "BIGINT" << 9007199254740994LL << "9007199254740995";
        QTest::newRow("bigint 2^53 + 4") << "BIGINT" << 9007199254740995LL << "9007199254740996";
        QTest::newRow("smallint 42") << "SMALLINT" << 41LL << "42";
        // 99999 + 1 = 100000 is above SMALLINT's largest value, 32767, so the draw must be refused
        // and nothing stored.
        QTest::newRow("smallint 100000") << "SMALLINT" << 99999LL << "";
    }
    void drawnKeysInTheFieldsType()
    {
        QFETCH(QString, type);
        QFETCH(qlonglong, generator);
        QFETCH(QString, stored);
        // The first letter picks the table: "VARCHAR(20)" gives KEYS_V, "BIGINT" gives KEYS_B and
        // "SMALLINT" gives KEYS_S.
        const QString table = QStringLiteral("KEYS_") + type.left(1); // made by schema()
        // One exec clears the table and sets GEN_KEY; it returns an error text, which is empty on
        // success.
        const QString error = m_db->exec({QStringLiteral("DELETE FROM %1").arg(table),
                                          QStringLiteral("SET GENERATOR GEN_KEY TO %1").arg(generator)});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        TKvAdQuery q;
        q.SetConnection(m_db->connection());
        q.SetSQLText(QStringLiteral("SELECT K FROM %1").arg(table));
        q.Open();
        q.Append();
        TKvGenelCmp genel;
        TKvField *key = q.FieldByName(QStringLiteral("K"));
        // The refused case: the draw raises, the field stays null, and after Cancel the table has
        // no rows.
        if (stored.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, genel.NewKoduField(m_db->connection(), key, QStringLiteral("GEN_KEY")));
            QVERIFY(key->IsNull());
            q.Cancel();
            QCOMPARE(kvtest::countRows(m_db->connection(), table), 0);
            return;
        }
        genel.NewKoduField(m_db->connection(), key, QStringLiteral("GEN_KEY"));
        q.Post();
        TKvIBSQL sql;
        sql.SetDatabase(m_db->connection());
        // The server renders the stored key as text, so the comparison checks the exact digits
        // without any client-side conversion.
        sql.SetSQL(QStringLiteral("SELECT CAST(K AS VARCHAR(30)) FROM %1").arg(table));
        sql.ExecQuery();
        QCOMPARE(sql.Fields(0).toString(), stored);
    }

    // ---- the server's time ------------------------------------------------------------------------------------------

    void serverDate()
    {
        TKvGenelCmp genel;
        // Both packs return the server's time within a minute of the local clock.
        QVERIFY(std::abs(genel.GetServerDate(m_db->connection()) - now()) < OneMinute);
        QVERIFY(std::abs(genel.GetServerDate(m_ibDb->connection()) - now()) < OneMinute);
        // Without a connection the date is 0.0 rather than an exception.
        QCOMPARE(genel.GetServerDate(nullptr), 0.0);
    }

    void serverDateStatement_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("runs");
        // Each dialect has its own statement: Firebird selects from RDB$DATABASE, while the SQL
        // Server form has no FROM.
        QTest::newRow("firebird") << int(dbtFirebird) << "SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE" << true;
        // Firebird refuses a select without FROM: the failure reads as 0
        QTest::newRow("sql server") << int(dbtSQLServer) << "SELECT CURRENT_TIMESTAMP" << false;
    }
    void serverDateStatement()
    {
        QFETCH(int, dialect);
        QFETCH(QString, statement);
        QFETCH(bool, runs);
        TKvGenelCmp genel;
        // The data column holds the enum as an int, so it is converted back here.
        genel.DatabaseType = TDatabaseType(dialect);
        debugSwitch(true);
        // The dump is compared even when the statement fails, because it is written before
        // execution.
        const double date = genel.GetServerDate(m_db->connection());
        QCOMPARE(readUtf8Text(dumpFile()), statement);
        if (runs)
            QVERIFY(std::abs(date - now()) < OneMinute);
        else
            QCOMPARE(date, 0.0);
    }

    void serverDateConnectError()
    {
        // A database file that does not exist makes the connect itself fail. That raises
        // EDatabaseError, unlike a failing statement, which reads as 0.
        TKvConnection broken;
        broken.SetParam(QStringLiteral("Database"), m_programDir.path() + QStringLiteral("/nosuch.fdb"));
        TKvGenelCmp genel;
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, genel.GetServerDate(&broken));
    }

    // ---- the server clock -------------------------------------------------------------------------------------------

    void clockWithoutConnection()
    {
        TKvGenelCmp genel;
        quint32 tick = 1000;
        // TickCount is replaced by a lambda over a local counter, so the test decides how much
        // time each timer call sees.
        genel.TickCount = [&] { return tick; };
        genel.ServerTarih = 12.5;
        // Create makes a 1000 ms timer owned by genel and records the current tick, 1000.
        genel.ServerTarihCreate();
        QVERIFY(genel.ServerTarihTimer);
        QCOMPARE(genel.ServerTarihTimer->parent(), &genel);
        QCOMPARE(genel.ServerTarihTimer->interval(), 1000);
        QVERIFY(genel.ServerTarihTimer->isActive());
        QCOMPARE(genel.ServerTarihTick, quint64(1000));
        tick += 1000;
        // With no ServerTarihDB a tick changes nothing: value and stored tick stay as they were,
        // though 1000 ms passed.
        genel.ServerTarihTimerTimer();
        QCOMPARE(genel.ServerTarih, 12.5);
        QCOMPARE(genel.ServerTarihTick, quint64(1000));
    }

    void clockRunsOnTicks()
    {
        TKvGenelCmp genel;
        // Start 4096 ticks below the 32-bit wrap, so a later step can cross it.
        quint32 tick = 0xFFFFF000u;
        genel.TickCount = [&] { return tick; };
        genel.ServerTarihDB = m_db->connection();
        genel.ServerTarihCreate();
        const double synced = genel.ServerTarih;
        // Create reads the server once and stores the tick it read at.
        QVERIFY(std::abs(synced - now()) < OneMinute); // the first tick reads the server
        QCOMPARE(genel.ServerTarihTick, quint64(0xFFFFF000u));

        // From here each tick adds its difference without asking the server: 1000 ms, then 1500
        // more, 2500 ms in all.
        tick += 1000;
        genel.ServerTarihTimerTimer();
        QVERIFY(std::abs(genel.ServerTarih - (synced + 1000 * OneMSec)) < 1e-9); // not read again
        tick += 1500;
        genel.ServerTarihTimerTimer();
        QVERIFY(std::abs(genel.ServerTarih - (synced + 2500 * OneMSec)) < 1e-9);

        // a tick count that wrapped reads the server again
        genel.ServerTarih = 1.0;
        // The ticks so far total 1000 + 1500 + 4096 = 6596, which is 0x19C4 past 0xFFFFF000. That
        // passes 2^32 and lands on 0x9C4, below the stored tick. The value 1.0 set just before
        // shows whether the server was read again.
        tick += 0x1000;
        QCOMPARE(tick, quint32(0x9C4));
        genel.ServerTarihTimerTimer();
        QVERIFY(std::abs(genel.ServerTarih - now()) < OneMinute);
        QCOMPARE(genel.ServerTarihTick, quint64(0x9C4));

        // so does a tick count that has not moved
        genel.ServerTarih = 1.0;
        // The tick still equals the stored one; a zero difference also triggers a fresh read.
        genel.ServerTarihTimerTimer();
        QVERIFY(std::abs(genel.ServerTarih - now()) < OneMinute);

        // creating it again reuses the timer and reads the server again
        QTimer *timer = genel.ServerTarihTimer;
        genel.ServerTarih = 1.0;
        tick += 10;
        // A second Create keeps the same QTimer object and reads the server again.
        genel.ServerTarihCreate();
        QCOMPARE(genel.ServerTarihTimer, timer);
        QVERIFY(std::abs(genel.ServerTarih - now()) < OneMinute);

        // Assign takes the clock's value and tick, not its timer or connection
        TKvGenelCmp copy;
        // Assign copies value and tick only; the copy gets no timer and no connection.
        copy.Assign(&genel);
        QCOMPARE(copy.ServerTarih, genel.ServerTarih);
        QCOMPARE(copy.ServerTarihTick, genel.ServerTarihTick);
        QVERIFY(!copy.ServerTarihTimer);
        QVERIFY(!copy.ServerTarihDB);
    }

    void clockOnFirebirdOnlyPack()
    {
        TKvGenelCmp genel;
        quint32 tick = 10;
        genel.TickCount = [&] { return tick; };
        // The clock also reads the server through an IBX-pack connection.
        genel.ServerTarihDB = m_ibDb->connection();
        genel.ServerTarihCreate();
        QVERIFY(std::abs(genel.ServerTarih - now()) < OneMinute);
    }

    void clockWhenReadFails()
    {
        TKvGenelCmp genel;
        quint32 tick = 0xFFFFF000u;
        genel.TickCount = [&] { return tick; };
        genel.ServerTarihDB = m_db->connection();

        // a first read that gives no time leaves the clock standing, not counting from 0 ...
        genel.DatabaseType = dbtSQLServer;
        genel.ServerTarihCreate();
        QCOMPARE(genel.ServerTarih, 0.0);
        QVERIFY(!genel.ServerTarihSynced);
        tick += 1000;
        genel.ServerTarihTimerTimer();
        QCOMPARE(genel.ServerTarih, 0.0);
        // ... and every tick asks the server again until it answers
        genel.DatabaseType = dbtFirebird;
        tick += 1000;
        genel.ServerTarihTimerTimer();
        QVERIFY(std::abs(genel.ServerTarih - now()) < OneMinute);
        QVERIFY(genel.ServerTarihSynced);
        const double synced = genel.ServerTarih;
        tick = 0xFFFFFF00u;
        genel.ServerTarihTimerTimer();
        // The last tick was 0xFFFFF000 + 2000 = 0xFFFFF7D0. Moving to 0xFFFFFF00 is a difference
        // of 0x730, which is 1840 ms, the same as 0xF00 - 2000.
        QVERIFY(std::abs(genel.ServerTarih - (synced + 0xF00 * OneMSec - 2000 * OneMSec)) < 1e-9);
        const double beforeWrap = genel.ServerTarih;

        // a statement that gives no time keeps the clock on the tick count, across the wrap
        genel.DatabaseType = dbtSQLServer;
        // 0x100 is past the wrap, so a fresh read is tried. The read fails, so the clock advances
        // modulo 2^32 instead: 0x100 up to the wrap plus 0x100 after it, 0x200 ms.
        tick = 0x100;
        genel.ServerTarihTimerTimer();
        QVERIFY(std::abs(genel.ServerTarih - (beforeWrap + 0x200 * OneMSec)) < 1e-9);
        QCOMPARE(genel.ServerTarihTick, quint64(0x100));

        // a connection that cannot be reached raises; value and tick stay
        TKvConnection broken;
        broken.SetParam(QStringLiteral("Database"), m_programDir.path() + QStringLiteral("/nosuch.fdb"));
        // A database that cannot be opened raises from the tick itself; value and stored tick stay
        // as before.
        genel.ServerTarihDB = &broken;
        const double before = genel.ServerTarih;
        tick = 0x50;
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, genel.ServerTarihTimerTimer());
        QCOMPARE(genel.ServerTarih, before);
        QCOMPARE(genel.ServerTarihTick, quint64(0x100));
        // The timer is stopped so no later tick reaches the broken connection.
        genel.ServerTarihTimer->stop();
    }

    void clockForgetsADeletedConnection()
    {
        TKvGenelCmp genel;
        quint32 tick = 10;
        genel.TickCount = [&] { return tick; };
        {
            // The connection is destroyed at the end of this block, and genel's pointer to it must
            // go null.
            TKvConnection connection;
            connection.SetParam(QStringLiteral("Database"), m_db->path());
            genel.ServerTarihDB = &connection;
        }
        QVERIFY(!genel.ServerTarihDB);
        genel.ServerTarih = 3.0;
        // With the pointer null, Create reads nothing and the value set by hand, 3.0, stays.
        genel.ServerTarihCreate();
        QCOMPARE(genel.ServerTarih, 3.0);
    }

    void clockTimerTicks()
    {
        // Real tick count and real timer: the event loop must deliver a tick within three seconds.
        TKvGenelCmp genel;
        genel.ServerTarihDB = m_db->connection();
        genel.ServerTarihCreate();
        const double synced = genel.ServerTarih;
        const quint64 tick = genel.ServerTarihTick;
        QTRY_VERIFY_WITH_TIMEOUT(genel.ServerTarihTick != tick, 3000);
        const double advanced = genel.ServerTarih - synced;
        // One interval of about 1000 ms is expected; the range allows for timer slack. The message
        // gives the advance in milliseconds.
        QVERIFY2(advanced > 900 * OneMSec && advanced < 2500 * OneMSec, qPrintable(QString::number(advanced / OneMSec)));
    }

    void clockTimerErrorStaysInTheLoop()
    {
        // A tick that raises shows the error; nothing crosses the event loop, and while the
        // error is shown (the box runs the event loop) the next ticks do not show another.
        TKvGenelCmp genel;
        quint32 tick = 100;
        genel.TickCount = [&] { return tick; };
        // No connection is set at Create, so nothing is read; the broken one is set afterwards,
        // and only timer ticks use it.
        genel.ServerTarihCreate();
        TKvConnection broken;
        broken.SetParam(QStringLiteral("Database"), m_programDir.path() + QStringLiteral("/nosuch.fdb"));
        genel.ServerTarihDB = &broken;
        // -1 means no box has been shown yet. Later callbacks see a count of 0 or more and return
        // at once.
        int boxesWhileShown = -1;
        m_dialogs.whileShown = [&](const ScriptedDialogs::Shown &) {
            if (boxesWhileShown >= 0)
                return;
            // Waiting 1300 ms runs the event loop past one more timer interval while the first box
            // is still up. That lets the count show whether a second box appeared.
            QTest::qWait(1300);
            boxesWhileShown = int(m_dialogs.shown.size());
        };
        QTRY_VERIFY_WITH_TIMEOUT(boxesWhileShown >= 0, 4000);
        m_dialogs.whileShown = nullptr;
        genel.ServerTarihTimer->stop();
        QCOMPARE(boxesWhileShown, 1);
        // The failing ticks never stored a tick, so it is still the one Create read.
        QCOMPARE(genel.ServerTarihTick, quint64(100));
    }
};

// QTEST_MAIN creates the application object that the timer and message-box tests need.
QTEST_MAIN(TstKvGenerator)
#include "tst_KvGenelGenerator.moc"
