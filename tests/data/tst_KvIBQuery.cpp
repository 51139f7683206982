// The Firebird-only pack on real embedded Firebird databases: TKvIBSQL's first row read with
// every digit of an exact number, as the data set reads it, and TKvIBQuery's exact columns.
#include "KvFirebird.h"
#include "KvIBQuery.h"

#include <QtTest>

#include <memory>

class TstKvIBQuery : public QObject
{
    Q_OBJECT

    // The same value of the same type (QVariant's == would take a double for a decimal text).
    static void sameValue(const QVariant &actual, const QVariant &expected)
    {
        QCOMPARE(actual.isNull(), expected.isNull());
        if (expected.isNull())
            return;
        QCOMPARE(actual.metaType(), expected.metaType());
        QCOMPARE(actual.toString(), expected.toString());
    }

private slots:
    // An exact numeric column keeps every digit (as exact decimal text, the data set's fields'
    // value); integers stay integers, and NULL is null. The select's own column names and the
    // other columns (CHAR without its padding) are read as before.
    void firstRowKeepsExactNumbers_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("largest") << "NUMERIC(18,4)" << "922337203685477.5807"
                                 << QVariant(QStringLiteral("922337203685477.5807"));
        QTest::newRow("lowest") << "NUMERIC(18,4)" << "-922337203685477.5808"
                                << QVariant(QStringLiteral("-922337203685477.5808"));
        QTest::newRow("18 digits") << "NUMERIC(18,4)" << "12345678901234.5678"
                                   << QVariant(QStringLiteral("12345678901234.5678"));
        QTest::newRow("negative") << "NUMERIC(18,4)" << "-12345678901234.5679"
                                  << QVariant(QStringLiteral("-12345678901234.5679"));
        QTest::newRow("small fraction") << "NUMERIC(18,4)" << "0.0001" << QVariant(QStringLiteral("0.0001"));
        QTest::newRow("negative small fraction") << "NUMERIC(18,4)" << "-0.0001" << QVariant(QStringLiteral("-0.0001"));
        QTest::newRow("zeros after the point") << "NUMERIC(18,4)" << "1.5000" << QVariant(QStringLiteral("1.5"));
        QTest::newRow("zero") << "NUMERIC(18,4)" << "0" << QVariant(QStringLiteral("0"));
        QTest::newRow("null") << "NUMERIC(18,4)" << "NULL" << QVariant();
        QTest::newRow("DECIMAL(18,2)") << "DECIMAL(18,2)" << "92233720368547758.07"
                                       << QVariant(QStringLiteral("92233720368547758.07"));
        QTest::newRow("NUMERIC(9,2)") << "NUMERIC(9,2)" << "-9999999.99" << QVariant(QStringLiteral("-9999999.99"));
        QTest::newRow("NUMERIC(4,1)") << "NUMERIC(4,1)" << "-3276.8" << QVariant(QStringLiteral("-3276.8"));
        QTest::newRow("NUMERIC(18,0)") << "NUMERIC(18,0)" << "999999999999999999"
                                       << QVariant(qlonglong(999999999999999999LL));
        QTest::newRow("BIGINT") << "BIGINT" << "9223372036854775807" << QVariant(qlonglong(9223372036854775807LL));
    }
    void firstRowKeepsExactNumbers()
    {
        QFETCH(QString, type);
        QFETCH(QString, literal);
        QFETCH(QVariant, value);
        kvtest::FirebirdDb db({QStringLiteral("CREATE TABLE T (ID INTEGER, V %1, K CHAR(5))").arg(type),
                               QStringLiteral("INSERT INTO T VALUES (1, %1, 'ab')").arg(literal),
                               QStringLiteral("INSERT INTO T VALUES (2, NULL, NULL)")},
                              TKvPack::IBX);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TKvIBSQL sql;
        sql.SetDatabase(db.connection());
        sql.SetSQL(QStringLiteral("SELECT V, K, ID AS NUM FROM T ORDER BY ID"));
        sql.ExecQuery();
        QVERIFY(!sql.Eof());
        QCOMPARE(sql.FieldCount(), 3);
        QCOMPARE(sql.FieldName(0), QStringLiteral("V"));
        QCOMPARE(sql.FieldName(2), QStringLiteral("NUM"));
        sameValue(sql.Fields(0), value);
        sameValue(sql.Fields(1), QVariant(QStringLiteral("ab")));
        sameValue(sql.Fields(2), QVariant(1));
        // An aggregate of the column, the scalar a statement runner gives.
        sql.SetSQL(QStringLiteral("SELECT MAX(V) FROM T"));
        sql.ExecQuery();
        sameValue(sql.Fields(0), value);
    }

    // Every shape of select is read exactly: common table expressions, unions, row limits,
    // expressions and subselects among the columns.
    void exactColumnsOfEveryShapeOfSelect_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("plain") << "SELECT N FROM T WHERE ID = 1";
        QTest::newRow("lower case after blanks") << "  select n from t where id = 1";
        QTest::newRow("common table expression") << "WITH X AS (SELECT ID, N FROM T) SELECT N FROM X WHERE ID = 1";
        QTest::newRow("union") << "SELECT N FROM T WHERE ID = 2 UNION SELECT N FROM T WHERE ID = 1 ORDER BY 1 DESC";
        QTest::newRow("row limit") << "SELECT N FROM T ORDER BY ID ROWS 1";
        QTest::newRow("expression") << "SELECT N * 1 FROM T WHERE ID = 1";
        QTest::newRow("subselect") << "SELECT (SELECT MAX(N) FROM T) FROM RDB$DATABASE";
    }
    void exactColumnsOfEveryShapeOfSelect()
    {
        QFETCH(QString, sql);
        kvtest::FirebirdDb db({QStringLiteral("CREATE TABLE T (ID INTEGER, N NUMERIC(18,4))"),
                               QStringLiteral("INSERT INTO T VALUES (1, 12345678901234.5678)"),
                               QStringLiteral("INSERT INTO T VALUES (2, -0.0001)")},
                              TKvPack::IBX);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TKvIBSQL ibsql;
        ibsql.SetDatabase(db.connection());
        ibsql.SetSQL(sql);
        ibsql.ExecQuery();
        sameValue(ibsql.Fields(0), QVariant(QStringLiteral("12345678901234.5678")));
        // The data set reads the same select the same way.
        TKvIBQuery query;
        query.SetConnection(db.connection());
        query.SetSQLText(sql);
        query.Open();
        QCOMPARE(query.Fields(0)->AsString(), QStringLiteral("12345678901234.5678"));
    }

    // A statement that is no select runs as written (an EXECUTE BLOCK keeps its variables).
    void otherStatementsRunAsWritten()
    {
        kvtest::FirebirdDb db({QStringLiteral("CREATE TABLE T (ID INTEGER, V NUMERIC(18,4))")}, TKvPack::IBX);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TKvIBSQL sql;
        sql.SetDatabase(db.connection());
        sql.SetSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 2; BEGIN "
                                  "INSERT INTO T VALUES (:I, 12345678901234.5678); END"));
        sql.ExecQuery();
        sql.SetSQL(QStringLiteral("UPDATE T SET V = V + 0.0001 WHERE ID = 2"));
        sql.ExecQuery();
        QCOMPARE(sql.RowsAffected(), 1);
        sql.SetSQL(QStringLiteral("  select v from t where id = 2"));
        sql.ExecQuery();
        sameValue(sql.Fields(0), QVariant(QStringLiteral("12345678901234.5679")));
    }
};

QTEST_MAIN(TstKvIBQuery)
#include "tst_KvIBQuery.moc"
