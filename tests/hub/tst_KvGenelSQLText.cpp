// SQL text builders and text ciphers.
#include "KvAdQuery.h"
#include "KvCipher.h"
#include "KvDataSet.h"
#include "KvFirebird.h"
#include "KvGenelU.h"
#include "KvSQLText.h"

#include <QRandomGenerator>
#include <QtTest>

#include <limits>

namespace {
// Converts a QDateTime to a day count from 30 Dec 1899, with the time of day as a fraction of
// 86,400,000 ms. For example, 5 Jan 2010 09:05 gives 40183 + 32,700,000 / 86,400,000 ≈ 40183.3785.
double days(const QDateTime &dt)
{
    return double(QDate(1899, 12, 30).daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}
} // namespace

// QTest runs each private slot as a test, in declaration order. A slot named X_data supplies the
// rows that QFETCH reads in slot X. Every test builds its own TKvGenelCmp, so no setting carries
// over between tests.
class TstKvSqlText : public QObject
{
    Q_OBJECT

private slots:
    // With dbType 0 the time parts are separated by dots, and with dbType 1 by colons. Mode 2
    // always drops the time. Mode 0 drops it only when the filter date type is dtDateOrTime. Mode
    // 1 keeps it even for dtDateOrTime.
    void dates_data()
    {
        QTest::addColumn<int>("dbType");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("filterDate");
        QTest::addColumn<QString>("out");
        QTest::newRow("fb mode 0") << 0 << 0 << int(dtTimeStamp) << "5.Jan.2010 9.5.0";
        QTest::newRow("ms mode 0") << 1 << 0 << int(dtTimeStamp) << "5.Jan.2010 9:5:0";
        QTest::newRow("mode 2") << 1 << 2 << int(dtTimeStamp) << "5.Jan.2010";
        QTest::newRow("mode 0 date only") << 0 << 0 << int(dtDateOrTime) << "5.Jan.2010";
        QTest::newRow("mode 1") << 0 << 1 << int(dtDateOrTime) << "5.Jan.2010 9.5.0";
    }
    // The same day value goes through the plain form, the quoted form and the parse back. The "X"
    // fallback never appears, because the value is above zero.
    void dates()
    {
        QFETCH(int, dbType);
        QFETCH(int, mode);
        QFETCH(int, filterDate);
        QFETCH(QString, out);
        // Both settings are assigned before any conversion, because the output format depends on
        // them.
        TKvGenelCmp g;
        g.DatabaseType = TDatabaseType(dbType);
        g.FiltreTarihTipi = TFiltreDateType(filterDate);
        const double d = days(QDateTime(QDate(2010, 1, 5), QTime(9, 5)));
        QCOMPARE(g.SQLTarihCevir(d, QStringLiteral("X"), quint8(mode)), out);
        // SQLTarihCevirQ gives the same text as SQLTarihCevir, wrapped in single quotes.
        QCOMPARE(g.SQLTarihCevirQ(d, quint8(mode)), QLatin1Char('\'') + out + QLatin1Char('\''));
        // read back without the locale
        QCOMPARE(g.SQLDateStrToDate(out), mode == 2 || (filterDate == int(dtDateOrTime) && mode == 0)
                                              ? days(QDateTime(QDate(2010, 1, 5), QTime(0, 0)))
                                              : d);
    }

    // A value that holds no date is refused with the conversion error, never written as a
    // year beyond 9999 (or read through a month that does not exist).
    void datesOutOfRange_data()
    {
        // 2958465 is the day value of 31 Dec 9999, the last accepted day. Its .5 fraction is noon,
        // so the first row reads 12.0.0.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("out"); // empty: refused
        QTest::newRow("last day") << 2958465.5 << "31.Dec.9999 12.0.0";
        // Seconds are cut, not rounded up, so a value a few nanoseconds before the next day still
        // writes 23.59.59 on the last day rather than failing.
        QTest::newRow("last moment, rounded") << 2958465.999999997 << "31.Dec.9999 23.59.59";
        QTest::newRow("day after the last") << 2958466.0 << "";
        QTest::newRow("1e9") << 1e9 << "";
        QTest::newRow("1.08e11") << 1.08e11 << "";
        QTest::newRow("1e300") << 1e300 << "";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "";
        QTest::newRow("minus infinite") << -std::numeric_limits<double>::infinity() << "";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "";
        // A value at or below zero is not refused. The fallback text is returned as given, as the
        // literals test also shows for 0 and −3.
        QTest::newRow("far before 1900") << -1e300 << "D";
    }
    // An empty expected string means both the plain and the quoted form must throw
    // EKvConvertError. Otherwise only the plain form with mode 0 is compared.
    void datesOutOfRange()
    {
        QFETCH(double, value);
        QFETCH(QString, out);
        TKvGenelCmp g;
        if (out.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(EKvConvertError, g.SQLTarihCevir(value, QStringLiteral("D"), 0));
            QVERIFY_THROWS_EXCEPTION(EKvConvertError, g.SQLTarihCevirQ(value, 2));
        } else {
            QCOMPARE(g.SQLTarihCevir(value, QStringLiteral("D"), 0), out);
        }
    }

    // SQLSaatCevir1 reads only the fractional part of the day value. 1e15 + 0.5 keeps its half
    // day, giving 12.0.0. 1e300 is an integer in double precision, so it reads as midnight.
    void timesOfAnyDate_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("out"); // empty: refused
        QTest::newRow("far date") << 1e15 + 0.5 << "12.0.0";
        QTest::newRow("1e300") << 1e300 << "0.0.0";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "";
        // Seconds are cut: a time just before midnight stays on its day.
        QTest::newRow("a nanosecond before midnight") << 0.999999999 << "23.59.59";
        QTest::newRow("before midnight of a date") << 40000.999999999 << "23.59.59";
        // Half a millisecond before the day's end still writes 23.59.59; it never rolls over to
        // 0.0.0.
        QTest::newRow("last millisecond") << 1.0 - 0.5 / 86400000.0 << "23.59.59";
        // A third of a day is 8 hours.
        QTest::newRow("eight o'clock") << 1.0 / 3.0 << "8.0.0";
        // Midnight of a later date gives 0.0.0. The literals test expects an empty string for
        // exactly 1.0.
        QTest::newRow("midnight") << 40001.0 << "0.0.0";
    }
    // An empty expected string means the call must throw EKvConvertError. Otherwise the text must
    // match exactly.
    void timesOfAnyDate()
    {
        QFETCH(double, value);
        QFETCH(QString, out);
        TKvGenelCmp g;
        if (out.isEmpty())
            QVERIFY_THROWS_EXCEPTION(EKvConvertError, g.SQLSaatCevir1(value));
        else
            QCOMPARE(g.SQLSaatCevir1(value), out);
    }

    void literals()
    {
        TKvGenelCmp g;
        // A zero or negative day value returns the fallback text unchanged instead of a date.
        QCOMPARE(g.SQLTarihCevir(0, QStringLiteral("D"), 0), QStringLiteral("D"));
        QCOMPARE(g.SQLTarihCevir(-3, QStringLiteral("D"), 0), QStringLiteral("D"));
        // The quoted form writes an unquoted NULL for a zero date.
        QCOMPARE(g.SQLTarihCevirQ(0, 0), QStringLiteral("NULL"));
        const double t = days(QDateTime(QDate(1899, 12, 30), QTime(14, 7, 9)));
        QCOMPARE(g.SQLSaatCevir1(t), QStringLiteral("14.7.9"));
        // Both time writers give an empty string for 1.0, and SQLSaatCevirIns2 quotes any other
        // result.
        QCOMPARE(g.SQLSaatCevir1(1.0), QString());
        QCOMPARE(g.SQLSaatCevirIns2(1.0), QString());
        QCOMPARE(g.SQLSaatCevirIns2(t), QStringLiteral("'14.7.9'"));
        QCOMPARE(g.SQLSaatCevirIns2(0.999999999), QStringLiteral("'23.59.59'"));
        // Day 40000 is 6 Jul 2009. Mode 1 keeps the cut time 23.59.59 on that day.
        QCOMPARE(g.SQLTarihCevir(40000.999999999, QStringLiteral("D"), 1), QStringLiteral("6.Jul.2009 23.59.59"));
        // After the switch to SQL Server, times use colons, and the 40000 days added to t do not
        // change the time text.
        g.DatabaseType = dbtSQLServer;
        QCOMPARE(g.SQLSaatCevir1(t + 40000), QStringLiteral("14:7:9"));
        // The month name is matched regardless of letter case ("FEB"). A well-formed text is
        // parsed back to the exact day value.
        QCOMPARE(g.SQLDateStrToDate(QStringLiteral("28.FEB.2021 23:59:58")),
                 days(QDateTime(QDate(2021, 2, 28), QTime(23, 59, 58))));
        // An impossible calendar date and free text both throw EDatabaseError, not the
        // EKvConvertError that the writers throw.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, g.SQLDateStrToDate(QStringLiteral("31.Feb.2021")));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, g.SQLDateStrToDate(QStringLiteral("yesterday")));

        // Numbers use a dot as the decimal point and no grouping. Large values switch to exponent
        // form with a capital E.
        QCOMPARE(g.SQLSayiCevir(2.5), QStringLiteral("2.5"));
        QCOMPARE(g.SQLSayiCevir(-1234567.125), QStringLiteral("-1234567.125"));
        QCOMPARE(g.SQLSayiCevir(1e20), QStringLiteral("1E20"));
        // SQLSayiCevirIns writes NULL for zero and quotes any other number.
        QCOMPARE(g.SQLSayiCevirIns(0), QStringLiteral("NULL"));
        QCOMPARE(g.SQLSayiCevirIns(2.5), QStringLiteral("'2.5'"));
        // Text that does not parse returns the given default (−1). A comma counts neither as a
        // thousands separator nor as a decimal point.
        QCOMPARE(g.SQLdenSayiCevir(QStringLiteral("2.5"), -1), 2.5);
        QCOMPARE(g.SQLdenSayiCevir(QStringLiteral("abc"), -1), -1.0);
        QCOMPARE(g.SQLdenSayiCevir(QStringLiteral("1,500"), -1), -1.0);
        QCOMPARE(g.SQLdenSayiCevir(QStringLiteral("1,5"), -1), -1.0);
        // With quoting on, "null" in any letter case or a blank string becomes an unquoted NULL,
        // and inner apostrophes are doubled. With quoting off, the text is returned as given.
        QCOMPARE(g.SQLGetStr(QStringLiteral("nUlL"), true), QStringLiteral("NULL"));
        QCOMPARE(g.SQLGetStr(QStringLiteral("  "), true), QStringLiteral("NULL"));
        QCOMPARE(g.SQLGetStr(QStringLiteral("it's"), true), QStringLiteral("'it''s'"));
        QCOMPARE(g.SQLGetStr(QStringLiteral("X"), false), QStringLiteral("X"));
        // A dialect marker in a value never pairs with another one when the query resolves them.
        QCOMPARE(g.SQLGetStr(QStringLiteral("A#001B"), true), QStringLiteral("'A#'||'001B'"));
        // On SQL Server, SUBSTRING takes comma arguments, and the unquoted expression is inserted
        // as is. On Firebird, it uses FROM/FOR, and the flag quotes the first argument.
        QCOMPARE(g.SQLSubStr(QStringLiteral("AD"), 2, 3, false), QStringLiteral("SUBSTRING(AD,2,3)"));
        g.DatabaseType = dbtFirebird;
        QCOMPARE(g.SQLSubStr(QStringLiteral("x"), 2, 3, true), QStringLiteral("SUBSTRING('x' FROM 2 FOR 3)"));
        // Each SQLInsertEkle call appends one statement ending in a semicolon. Values go in
        // verbatim. Empty column and value lists still produce the empty parentheses.
        QStringList list;
        g.SQLInsertEkle(list, QStringLiteral("T"), {}, {});
        g.SQLInsertEkle(list, QStringLiteral("T"), {QStringLiteral("A"), QStringLiteral("B")},
                        {QStringLiteral("1"), QStringLiteral("'x'")});
        QCOMPARE(list, QStringList({QStringLiteral("INSERT INTO T() VALUES();"),
                                    QStringLiteral("INSERT INTO T(A,B) VALUES(1,'x');")}));
    }

    // Each filter type writes its operator followed by the value quoted with doubled apostrophes.
    // Like1 appends % for a prefix match, and Like2 wraps the value in % on both sides. The null
    // tests and ftEmpty ignore the value.
    void filterSuffix_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("out");
        QTest::newRow("=") << int(ftEsit) << "='a''b'";
        QTest::newRow("<") << int(ftKucuk) << "<'a''b'";
        QTest::newRow(">") << int(ftBuyuk) << ">'a''b'";
        QTest::newRow("<>") << int(ftEsitDegil) << "<>'a''b'";
        QTest::newRow("<=") << int(ftKucukEsit) << "<='a''b'";
        QTest::newRow(">=") << int(ftBuyukEsit) << ">='a''b'";
        QTest::newRow("like1") << int(ftLike1) << " LIKE 'a''b%'";
        QTest::newRow("notlike1") << int(ftNotLike1) << " NOT LIKE 'a''b%'";
        QTest::newRow("like2") << int(ftLike2) << " LIKE '%a''b%'";
        QTest::newRow("notlike2") << int(ftNotLike2) << " NOT LIKE '%a''b%'";
        QTest::newRow("null") << int(ftIsNull) << " IS NULL";
        QTest::newRow("not null") << int(ftIsNotNull) << " IS NOT NULL";
        QTest::newRow("empty") << int(ftEmpty) << "=''";
    }
    void filterSuffix()
    {
        QFETCH(int, type);
        QFETCH(QString, out);
        TKvGenelCmp g;
        QCOMPARE(g.SQLFiltreKodOlustur(QStringLiteral("a'b"), TFilterType(type)), out);
    }

    // KvSQLListFunc returns the column's distinct values in record order, comma-joined. Comparison
    // is case-sensitive, so ABC and abc both stay. The empty value and the second ABC are left
    // out. With quoting on, apostrophes are doubled; with it off, the raw text is kept.
    void inList()
    {
        TKvGenelCmp g;
        TKvDataSet ds;
        ds.AddField(QStringLiteral("KOD"), ftString, 10);
        ds.CreateDataSet();
        for (const char *v : {"ABC", "abc", "DEF", "", "ABC", "O'K"}) {
            ds.Append();
            ds.FieldByName(QStringLiteral("KOD"))->SetAsString(QString::fromLatin1(v));
            ds.Post();
        }
        // The record position is set before the walk so the test can check that the walk restores
        // it.
        ds.SetRecNo(2);
        QCOMPARE(g.KvSQLListFunc(&ds, QStringLiteral("KOD"), false), QStringLiteral("ABC,abc,DEF,O'K"));
        QCOMPARE(g.KvSQLListFunc(&ds, QStringLiteral("KOD"), true), QStringLiteral("'ABC','abc','DEF','O''K'"));
        QCOMPARE(ds.RecNo(), 2); // back where it was
        QVERIFY(!ds.ControlsDisabled());
        // A record that cannot be saved as the walk moves off it: the save's error comes
        // through, the record stays in its edit, and the controls come back.
        ds.FieldByName(QStringLiteral("KOD"))->SetRequired(true);
        ds.Edit();
        // With the field required, clearing it makes the save fail when the walk leaves this
        // record.
        ds.FieldByName(QStringLiteral("KOD"))->Clear();
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, g.KvSQLListFunc(&ds, QStringLiteral("KOD"), false));
        QCOMPARE(ds.State(), dsEdit);
        QCOMPARE(ds.RecNo(), 2);
        QVERIFY(!ds.ControlsDisabled());
        // Cancel drops the failed edit, so the dataset is no longer in dsEdit for the later steps.
        ds.Cancel();

        // more than 1300 distinct values: none is dropped
        TKvDataSet many;
        many.AddField(QStringLiteral("N"), ftInteger);
        many.CreateDataSet();
        for (int i = 0; i < 1400; ++i) {
            many.Append();
            many.FieldByName(QStringLiteral("N"))->SetAsInteger(i);
            many.Post();
        }
        // All 1400 integers are distinct, so splitting on commas must give back every one of them.
        QCOMPARE(g.KvSQLListFunc(&many, QStringLiteral("N"), false).split(QLatin1Char(',')).size(), 1400);
        // 1400 values fit in one group, so inCondition writes a single IN with the list unchanged.
        QCOMPARE(kv::sqltext::inCondition(QStringLiteral("N"), g.KvSQLListFunc(&many, QStringLiteral("N"), false)),
                 QStringLiteral("N IN (") + g.KvSQLListFunc(&many, QStringLiteral("N"), false) + QLatin1Char(')'));

        // An empty dataset gives the placeholder −1 (quoted '-1' when quoting is on), so the IN
        // list is never empty.
        TKvDataSet none;
        none.AddField(QStringLiteral("KOD"), ftString, 10);
        none.CreateDataSet();
        QCOMPARE(g.KvSQLListFunc(&none, QStringLiteral("KOD"), false), QStringLiteral("-1"));
        QCOMPARE(g.KvSQLListFunc(&none, QStringLiteral("KOD"), true), QStringLiteral("'-1'"));
    }

    // Firebird refuses more than 1500 values in one IN list: the condition splits a longer list
    // into groups of at most 1500, and every value still selects its row.
    void longInLists_data()
    {
        // Rows sit on the group boundary: 1500 values need one group, 1501 need two, and 3001 need
        // three (1500 + 1500 + 1).
        QTest::addColumn<int>("values");
        QTest::addColumn<int>("groups");
        QTest::newRow("1500") << 1500 << 1;
        QTest::newRow("1501") << 1501 << 2;
        QTest::newRow("3001") << 3001 << 3;
    }
    // The block inserts values whose prefix alternates between 'K,' and 'k,', followed by I/2 in
    // integer division. For example, I = 0 gives 'K,0' and I = 1 gives 'k,0'. One extra 'other'
    // row must stay unmatched. committedRows must count exactly the inserted values, and the
    // condition must hold the expected number of IN groups.
    void longInLists()
    {
        QFETCH(int, values);
        QFETCH(int, groups);
        // the same text in two letter cases is two values; a comma inside a value parts nothing
        kvtest::FirebirdDb db({QStringLiteral("CREATE TABLE T (KOD VARCHAR(12))"),
                               QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                              "INSERT INTO T VALUES (IIF(MOD(:I, 2) = 1, 'k,', 'K,') || (:I / 2)); "
                                              "I = I + 1; END END")
                                   .arg(values),
                               QStringLiteral("INSERT INTO T VALUES ('other')")});
        // A failed database setup stops the test with the error text from the helper.
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TKvAdQuery chosen;
        chosen.SetConnection(db.connection());
        chosen.SetSQLText(QStringLiteral("SELECT KOD FROM T WHERE KOD<>'other'"));
        chosen.Open();
        TKvGenelCmp g;
        const QString condition = kv::sqltext::inCondition(QStringLiteral("KOD"),
                                                           g.KvSQLListFunc(&chosen, QStringLiteral("KOD"), true));
        QCOMPARE(db.committedRows(QStringLiteral("T"), QStringLiteral("WHERE ") + condition), values);
        QCOMPARE(condition.count(QStringLiteral("KOD IN (")), groups);
    }

    // The long row has 1500 zeros followed by 'a,b' and (1,2). The first group takes the 1500
    // zeros. The quoted comma and the parenthesised pair stay whole in the second group. Two or
    // more groups are joined by OR inside outer parentheses; a single group gets no outer
    // parentheses.
    void inConditionParts_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("condition");
        QTest::newRow("short") << "1,2" << "F IN (1,2)";
        QTest::newRow("none") << "-1" << "F IN (-1)";
        QTest::newRow("long") << QStringLiteral("0,").repeated(1500) + QStringLiteral("'a,b',(1,2)")
                              << QStringLiteral("(F IN (") + QStringLiteral("0,").repeated(1499)
                                     + QStringLiteral("0) OR F IN ('a,b',(1,2)))");
    }
    void inConditionParts()
    {
        QFETCH(QString, list);
        QFETCH(QString, condition);
        QCOMPARE(kv::sqltext::inCondition(QStringLiteral("F"), list), condition);
    }

    // Only a whole alias followed by a dot is replaced. BA.Y, DATA.X, S.A.B and the bare table
    // alias A stay as they are. With the default database type, the PTMP_ prefix is kept. The
    // replaced names and their replacements are parallel lists.
    void aliases()
    {
        TKvGenelCmp g;
        const QString in = QStringLiteral("SELECT A.X, BA.Y, A.Z FROM PTMP_T A JOIN S.A.B ON 1=1 WHERE A.X=DATA.X");
        QCOMPARE(g.AliasReplaceStr(in, {QStringLiteral("A")}, {QStringLiteral("K")}),
                 QStringLiteral("SELECT K.X, BA.Y, K.Z FROM PTMP_T A JOIN S.A.B ON 1=1 WHERE K.X=DATA.X"));
        // literals and comments keep their text
        QCOMPARE(g.AliasReplaceStr(QStringLiteral("SELECT A.X FROM T A WHERE A.AD='A.Ş. PTMP_' -- A.X\n/* A.Y */ AND A.Y=1"),
                                   {QStringLiteral("A")}, {QStringLiteral("K")}),
                 QStringLiteral("SELECT K.X FROM T A WHERE K.AD='A.Ş. PTMP_' -- A.X\n/* A.Y */ AND K.Y=1"));
        // On SQL Server, a table name starting with PTMP_ gets ## in place of that prefix, except
        // inside literals and comments.
        g.DatabaseType = dbtSQLServer;
        QCOMPARE(g.AliasReplaceStr(QStringLiteral("A.X FROM PTMP_T"), {QStringLiteral("A")}, {QStringLiteral("B")}),
                 QStringLiteral("B.X FROM ##T"));
        QCOMPARE(g.AliasReplaceStr(QStringLiteral("SELECT 'PTMP_A.' FROM PTMP_T -- PTMP_T"), {QStringLiteral("PTMP_A")},
                                   {QStringLiteral("B")}),
                 QStringLiteral("SELECT 'PTMP_A.' FROM ##T -- PTMP_T"));
    }

    // The expected code 65470 equals 0xFFFF − 65. Applying EnDeCrypt twice gives back the text,
    // and the empty string maps to itself.
    void complementCipher()
    {
        TKvGenelCmp g;
        const QString a = g.EnDeCrypt(QStringLiteral("A"));
        QCOMPARE(a.size(), 1);
        QCOMPARE(int(a.at(0).unicode()), 65470);
        QCOMPARE(g.EnDeCrypt(a), QStringLiteral("A"));
        QCOMPARE(g.EnDeCrypt(QString()), QString());
        const QString five = g.EnDeCrypt(QStringLiteral("Şeker"));
        QCOMPARE(five.size(), 5);
        QVERIFY(!five.contains(QChar(0)));
    }

    // Each text, including the empty one, must encrypt to non-empty base64 and decrypt back with
    // the same password.
    void blowfish()
    {
        TKvGenelCmp g;
        auto *rng = QRandomGenerator::global();
        QStringList texts{QString(), QStringLiteral("gizli"), QStringLiteral("Şeker ğüİı – €ü 😀"),
                          QStringLiteral("12345678"), // empty, Unicode (with a surrogate pair), one block
                          QStringLiteral("\uFEFFgizli")}; // a byte-order mark is the text's first character
        for (int round = 0; round < 100; ++round) {
            QString text;
            // Random texts are 0 to 39 units long. bounded(1, 0xD7FF) gives units from 1 to
            // 0xD7FE, which excludes zero and every surrogate, so each text is valid UTF-16.
            const int n = int(rng->bounded(40));
            for (int i = 0; i < n; ++i)
                text += QChar(char16_t(rng->bounded(1, 0xD7FF)));
            texts << text;
        }
        for (const QString &text : std::as_const(texts)) {
            QString password;
            // Passwords are 1 to 19 units long, never empty, because an empty password throws.
            const int p = int(rng->bounded(1, 20));
            for (int i = 0; i < p; ++i)
                password += QChar(char16_t(rng->bounded(1, 0xD7FF)));
            const QString enc = g.MadSifrele(text, password);
            QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9+/=]+$")).match(enc).hasMatch());
            QCOMPARE(g.MadSifreCoz(enc, password), text);
        }
        const QString enc = g.MadSifrele(QStringLiteral("gizli"), QStringLiteral("parola"));
        QVERIFY(enc != g.MadSifrele(QStringLiteral("gizli"), QStringLiteral("parola"))); // fresh salt and IV
        QVERIFY_THROWS_EXCEPTION(EKvCipherError, g.MadSifrele(QStringLiteral("x"), QString()));
        QVERIFY_THROWS_EXCEPTION(EKvCipherError, g.MadSifreCoz(enc, QString()));
        // Text that is not base64 throws, and so does valid base64 too short to be an envelope.
        QVERIFY_THROWS_EXCEPTION(EKvCipherError, g.MadSifreCoz(QStringLiteral("not base64!"), QStringLiteral("p")));
        QVERIFY_THROWS_EXCEPTION(EKvCipherError, g.MadSifreCoz(QStringLiteral("QUJD"), QStringLiteral("p")));
        // a salt that gives the password one of Blowfish's weak keys still encrypts and decrypts
        const QString weak = kv::cipher::blowfishEncryptWith(QStringLiteral("gizli"), QStringLiteral("p"),
                                                             QByteArray::fromHex("30a0010000000000"),
                                                             QByteArray(8, '\x01'));
        QCOMPARE(g.MadSifreCoz(weak, QStringLiteral("p")), QStringLiteral("gizli"));
    }

    // A changed byte of the envelope or a changed character of its text is always the error,
    // never other text.
    void blowfishTampered()
    {
        // Every bit of every decoded byte is flipped one at a time and re-encoded, and every
        // attempt must throw.
        const QString password = QStringLiteral("parola");
        const QString enc = kv::cipher::blowfishEncrypt(QStringLiteral("gizli metin, iki blok"), password);
        const QByteArray raw = QByteArray::fromBase64(enc.toLatin1());
        int errors = 0, flips = 0;
        for (qsizetype i = 0; i < raw.size(); ++i)
            for (int bit = 0; bit < 8; ++bit) {
                QByteArray changed = raw;
                changed[i] = char(changed[i] ^ (1 << bit));
                ++flips;
                try {
                    kv::cipher::blowfishDecrypt(QString::fromLatin1(changed.toBase64()), password);
                } catch (const EKvCipherError &) {
                    ++errors;
                }
            }
        QCOMPARE(errors, flips);
        // The counters are reset before the second pass.
        errors = flips = 0;
        for (qsizetype i = 0; i < enc.size(); ++i)
            for (int bit = 0; bit < 7; ++bit) {
                QString changed = enc;
                changed[i] = QChar(char16_t(changed[i].unicode() ^ (1 << bit)));
                ++flips;
                try {
                    kv::cipher::blowfishDecrypt(changed, password);
                } catch (const EKvCipherError &) {
                    ++errors;
                }
            }
        QCOMPARE(errors, flips);
    }

    // Decryption with each of 3000 distinct wrong passwords must throw; none may return some other
    // text.
    void blowfishWrongPassword()
    {
        const QString enc = kv::cipher::blowfishEncrypt(QStringLiteral("gizli"), QStringLiteral("parola"));
        int errors = 0;
        const int tries = 3000;
        for (int i = 0; i < tries; ++i) {
            try {
                kv::cipher::blowfishDecrypt(enc, QStringLiteral("yanlış%1").arg(i));
            } catch (const EKvCipherError &) {
                ++errors;
            }
        }
        QCOMPARE(errors, tries);
    }
};

// QTEST_MAIN supplies main() to run every slot. The .moc include is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_MAIN(TstKvSqlText)
#include "tst_KvGenelSQLText.moc"
