// Period analysis: labels and period ends computed from dates, labels read from the period
// codes of the database function ANALIZGUNBUL (on a real Firebird database) and the function's
// SQL Server name.
#include "FileSearch.h"
#include "KvAdQuery.h"
#include "KvDateValue.h"
#include "KvFirebird.h"
#include "KvGenelU.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Builds the library's date value for a calendar day and an optional hour and minute, with
// midnight as the default, so each row can state its date and expected period end readably.
double at(int y, int m, int d, int hh = 0, int mm = 0) { return kvDateTimeToValue(QDateTime(QDate(y, m, d), QTime(hh, mm))); }

// The application databases' function, written for Firebird: the period code of a date.
const QString AnalizGunBulFunction = QStringLiteral(
    "CREATE FUNCTION ANALIZGUNBUL (D DATE, T INTEGER) RETURNS VARCHAR(9) AS "
    "DECLARE Y VARCHAR(4); DECLARE M VARCHAR(2); DECLARE TH DATE; "
    "BEGIN "
    "  Y = LPAD(EXTRACT(YEAR FROM D), 4, '0'); M = LPAD(EXTRACT(MONTH FROM D), 2, '0'); "
    "  IF (T = 0) THEN RETURN '0' || Y || M || LPAD(EXTRACT(DAY FROM D), 2, '0'); "
    "  IF (T = 1) THEN BEGIN "
    "    TH = DATEADD(DAY, 3 - MOD(EXTRACT(WEEKDAY FROM D) + 6, 7), D); "
    "    RETURN '1' || LPAD(EXTRACT(YEAR FROM TH), 4, '0') || LPAD(EXTRACT(WEEK FROM D), 2, '0') "
    "           || LPAD(EXTRACT(MONTH FROM TH), 2, '0'); "
    "  END "
    "  IF (T = 2) THEN RETURN '2' || Y || M; "
    "  IF (T = 3) THEN RETURN '3' || Y || ((EXTRACT(MONTH FROM D) - 1) / 3 + 1); "
    "  IF (T = 4) THEN RETURN '4' || Y || IIF(EXTRACT(MONTH FROM D) <= 6, 1, 2); "
    "  RETURN '5' || Y; "
    "END");

} // namespace

// Checks both ways of labelling a period on one shared TKvGenelCmp: AnalizGunBul works from a date
// value and a type (0 day, 1 week, 2 month, 3 quarter, 4 half, 5 year) and also reports the
// period's end, while AnalizGunBulDB works from the code text that ANALIZGUNBUL returns.
class TestLibPeriods : public QObject
{
    Q_OBJECT
    TKvGenelCmp g;

private slots:
    // Day labels and month names come out in the default locale, so the Turkish default makes the
    // expected texts such as "5.03.2010" and "Aralık" hold; cleanup restores the system locale for
    // whatever runs next.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    void fromDate_data()
    {
        QTest::addColumn<double>("date");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("end");
        // The day and week types keep the time of day in the period end, while month, quarter,
        // half and year ends fall at midnight of the last day.
        QTest::newRow("day keeps the time") << at(2010, 3, 5, 14, 45) << 0 << "5.03.2010" << at(2010, 3, 5, 14, 45);
        // 2010-12-29 is a Wednesday in ISO week 52, and the Thursday of that week is 2010-12-30,
        // which gives the label its year and month; the week ends on the Saturday, 2011-01-01,
        // still at 10:30.
        QTest::newRow("week: Thursday in the old year") << at(2010, 12, 29, 10, 30) << 1 << "2010-12-52.Hafta"
                                                        << at(2011, 1, 1, 10, 30);
        QTest::newRow("week ends on the Saturday itself") << at(2011, 1, 1, 8) << 1 << "2010-12-52.Hafta"
                                                          << at(2011, 1, 1, 8);
        // A Sunday still belongs to the ISO week that began on the Monday before, so the label
        // stays 2010 week 52, yet its end is the Saturday that follows, 2011-01-08.
        QTest::newRow("week from a Sunday") << at(2011, 1, 2) << 1 << "2010-12-52.Hafta" << at(2011, 1, 8);
        QTest::newRow("first week of the year") << at(2011, 1, 3) << 1 << "2011-01-1.Hafta" << at(2011, 1, 8);
        // Monday 2010-05-31 is in week 22, whose Thursday is 2010-06-03, so the label names June
        // even though the date is in May.
        QTest::newRow("week of the next month") << at(2010, 5, 31) << 1 << "2010-06-22.Hafta" << at(2010, 6, 5);
        QTest::newRow("week 53") << at(2009, 12, 31) << 1 << "2009-12-53.Hafta" << at(2010, 1, 2);
        QTest::newRow("month drops the time") << at(2010, 2, 15, 9) << 2 << "2010-02" << at(2010, 2, 28);
        QTest::newRow("leap February") << at(2012, 2, 10) << 2 << "2012-02" << at(2012, 2, 29);
        QTest::newRow("quarter") << at(2010, 5, 17, 12) << 3 << "2010 - 2.Dönem" << at(2010, 6, 30);
        QTest::newRow("first quarter") << at(2010, 3, 31) << 3 << "2010 - 1.Dönem" << at(2010, 3, 31);
        QTest::newRow("last quarter") << at(2010, 10, 1) << 3 << "2010 - 4.Dönem" << at(2010, 12, 31);
        QTest::newRow("first half") << at(2010, 6, 30, 23) << 4 << "2010 - 1.Dönem" << at(2010, 6, 30);
        QTest::newRow("second half") << at(2010, 7, 1) << 4 << "2010 - 2.Dönem" << at(2010, 12, 31);
        QTest::newRow("year") << at(2010, 7, 1, 6) << 5 << "2010" << at(2010, 12, 31);
    }
    void fromDate()
    {
        QFETCH(double, date);
        QFETCH(int, type);
        QFETCH(QString, label);
        QFETCH(double, end);
        // The preset -1 makes a call that never sets the end fail; comparing as date-times prints
        // readable dates when the values differ.
        double periodEnd = -1;
        QCOMPARE(g.AnalizGunBul(date, type, periodEnd), label);
        QCOMPARE(kvValueToDateTime(periodEnd), kvValueToDateTime(end));
    }

    // Each row must give an empty label and leave the end alone: a zero or negative value,
    // infinity and NaN, types outside 0 to 5 including both int extremes, and, for every type,
    // values from the day after the last date up to the largest double.
    void noLabel_data()
    {
        QTest::addColumn<double>("date");
        QTest::addColumn<int>("type");
        // A zero value counts as no date here, although kvValueToDate turns 0 into 1899-12-30.
        QTest::newRow("no date") << 0.0 << 2;
        QTest::newRow("negative date") << -3.5 << 0;
        QTest::newRow("not a date") << std::numeric_limits<double>::infinity() << 5;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
        QTest::newRow("unknown type") << at(2010, 1, 1) << 6;
        QTest::newRow("negative type") << at(2010, 1, 1) << -1;
        QTest::newRow("smallest type") << at(2010, 1, 1) << std::numeric_limits<int>::min();
        QTest::newRow("largest type") << at(2010, 1, 1) << std::numeric_limits<int>::max();
        // Days beyond the year 9999, as a damaged file or field may hold them.
        for (int type = 0; type <= 5; ++type) {
            QTest::addRow("the day after 9999-12-31, type %d", type) << KvMaxDateValue << type;
            QTest::addRow("largest int days, type %d", type) << double(std::numeric_limits<int>::max()) << type;
            QTest::addRow("days beyond qint64, type %d", type) << 1e30 << type;
            QTest::addRow("largest double, type %d", type) << std::numeric_limits<double>::max() << type;
        }
    }
    void noLabel()
    {
        QFETCH(double, date);
        QFETCH(int, type);
        // 42 is a sentinel: any write to the end would change it.
        double periodEnd = 42;
        QCOMPARE(g.AnalizGunBul(date, type, periodEnd), QString());
        QCOMPARE(periodEnd, 42.0); // not touched
    }

    // The last day that holds a date still has its labels.
    void lastDay_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("label");
        // The short format follows the Turkish default set in initTestCase.
        QTest::newRow("day") << 0 << QLocale().toString(QDate(9999, 12, 31), QLocale::ShortFormat);
        // 9999-12-31 is a Friday in ISO week 52, and its Thursday, 9999-12-30, gives month 12.
        QTest::newRow("week") << 1 << "9999-12-52.Hafta";
        QTest::newRow("month") << 2 << "9999-12";
        QTest::newRow("quarter") << 3 << "9999 - 4.Dönem";
        QTest::newRow("half") << 4 << "9999 - 2.Dönem";
        QTest::newRow("year") << 5 << "9999";
    }
    void lastDay()
    {
        QFETCH(int, type);
        QFETCH(QString, label);
        double periodEnd = 0;
        QCOMPARE(g.AnalizGunBul(at(9999, 12, 31, 12), type, periodEnd), label);
        // The week's Saturday would be 10000-01-01, past the last date, so only an end no earlier
        // than the day is required.
        QVERIFY(periodEnd >= at(9999, 12, 31));
    }

    // A value from outside converts to a date only when it holds one.
    void dateValues_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QDate>("date");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // Day 0 is 1899-12-30; the whole part counts days from it and the fraction is the time of
        // day, so 45352.75 is 2024-03-01 at 18:00.
        QTest::newRow("epoch") << 0.0 << QDate(1899, 12, 30);
        QTest::newRow("time of day dropped") << 45352.75 << QDate(2024, 3, 1);
        // -1.5 lands on 1899-12-29, one day back: the whole part is taken toward zero and the
        // negative fraction does not move the date a further day.
        QTest::newRow("negative with a time") << -1.5 << QDate(1899, 12, 29);
        QTest::newRow("first day") << KvMinDateValue << QDate(1, 1, 1);
        QTest::newRow("first day with a time") << KvMinDateValue - 0.5 << QDate(1, 1, 1);
        // A whole day before KvMinDateValue gives no date, but half a day before still gives
        // 0001-01-01 by the same truncation.
        QTest::newRow("before the first day") << KvMinDateValue - 1.0 << QDate();
        QTest::newRow("last day") << KvMaxDateValue - 0.001 << QDate(9999, 12, 31);
        // KvMaxDateValue itself is the first value past 9999-12-31, so it gives no date while
        // 0.001 less still does.
        QTest::newRow("after the last day") << KvMaxDateValue << QDate();
        QTest::newRow("largest int") << double(std::numeric_limits<int>::max()) << QDate();
        QTest::newRow("smallest int") << double(std::numeric_limits<int>::min()) << QDate();
        QTest::newRow("beyond qint64") << 9.3e18 << QDate();
        QTest::newRow("1e30") << 1e30 << QDate();
        QTest::newRow("-1e300") << -1e300 << QDate();
        QTest::newRow("nan") << nan << QDate();
        QTest::newRow("inf") << inf << QDate();
        QTest::newRow("-inf") << -inf << QDate();
    }
    void dateValues()
    {
        QFETCH(double, value);
        QFETCH(QDate, date);
        QCOMPARE(kvValueToDate(value), date);
        QCOMPARE(kvValueToDateTime(value).isValid(), date.isValid());
        // A time converts from any finite value, even one whose date falls outside the range.
        QCOMPARE(kvValueToTime(value).isValid(), std::isfinite(value));
    }

    // A code is the type digit, then a four-digit year, then the type's own part, in the layout
    // that ANALIZGUNBUL builds.
    void fromCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::newRow("empty") << "" << "";
        // Type 0 codes end in month and day, and the label names the weekday.
        QTest::newRow("day") << "020100305" << "05.03.2010 Cuma";
        // A day part that is unreadable or missing falls back to the first of the month instead of
        // failing.
        QTest::newRow("day that does not convert is the first") << "0201003xx" << "01.03.2010 Pazartesi";
        QTest::newRow("day missing") << "0201003" << "01.03.2010 Pazartesi";
        // In a week code the week comes before the month: "120105212" is year 2010, week 52, month
        // 12, while the label puts the month name before the week.
        QTest::newRow("week") << "120105212" << "2010-Aralık-52.Hafta";
        // The week digits are copied as written, so "05" keeps its zero.
        QTest::newRow("week text unchanged") << "120110501" << "2011-Ocak-05.Hafta";
        QTest::newRow("month") << "2201003" << "2010-Mart";
        QTest::newRow("quarter") << "320102" << "2010 - 2.Dönem";
        QTest::newRow("fourth quarter") << "320104" << "2010 - 4.Dönem";
        // Quarter digits other than 1 to 4, half digits other than 1 and 2, and type digits above
        // 5 give an empty label rather than an error.
        QTest::newRow("quarter out of range") << "320105" << "";
        QTest::newRow("quarter zero") << "320100" << "";
        QTest::newRow("half") << "420101" << "2010 - 1.Dönem";
        QTest::newRow("second half") << "420102" << "2010 - 2.Dönem";
        QTest::newRow("half out of range") << "420103" << "";
        QTest::newRow("year") << "52010" << "2010";
        // Only the four year digits are read for type 5; anything after them is ignored.
        QTest::newRow("year whatever follows") << "52010xyz" << "2010";
        QTest::newRow("other type digit") << "62010" << "";
        QTest::newRow("type 9") << "9" << "";
    }
    void fromCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, label);
        QCOMPARE(g.AnalizGunBulDB(code), label);
    }

    // Each of these codes makes AnalizGunBulDB throw EKvConvertError: a type that is not a digit,
    // a year or month that does not convert, a month outside 1 to 12, or a day that does not
    // exist, such as 2010-02-30, unlike the readable-but-missing day above.
    void codeThatDoesNotConvert_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("type not a digit") << "X2010";
        QTest::newRow("quarter code ends after the year") << "32010";
        QTest::newRow("half not a digit") << "42010x";
        QTest::newRow("month not a number") << "22010xx";
        QTest::newRow("month outside the year") << "2201013";
        QTest::newRow("week month missing") << "1201052";
        QTest::newRow("week month zero") << "120105200";
        QTest::newRow("day year not a number") << "0abcd0305";
        QTest::newRow("day that does not exist") << "020100230";
    }
    void codeThatDoesNotConvert()
    {
        QFETCH(QString, code);
        QVERIFY_THROWS_EXCEPTION(EKvConvertError, g.AnalizGunBulDB(code));
    }

    void wordsAreTranslated()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("english.lng"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // After the line "header", each line maps a Turkish word to its translation.
        f.write("header\nHafta=Week\nDönem=Period\n2.Dönem=Q2\nMart=March\n");
        f.close();
        TFileSearch fs;
        fs.SetFilename(path);
        TKvGenelCmp translated;
        translated.SetFileSearch(&fs);
        double end = 0;
        QCOMPARE(translated.AnalizGunBul(at(2010, 12, 29), 1, end), QStringLiteral("2010-12-52.Week"));
        QCOMPARE(translated.AnalizGunBul(at(2010, 5, 17), 3, end), QStringLiteral("2010 - 2.Period"));
        // AnalizGunBulDB uses the entry for the whole "2.Dönem" when the file has one, while
        // AnalizGunBul translates only the word "Dönem" and keeps its own number.
        QCOMPARE(translated.AnalizGunBulDB(QStringLiteral("320102")), QStringLiteral("2010 - Q2"));
        QCOMPARE(translated.AnalizGunBulDB(QStringLiteral("2201003")), QStringLiteral("2010-March"));
    }

    // The codes of the database function become the same periods as the dates they come from.
    void codesFromTheDatabase()
    {
        // The four dates cover a week that spans the new year, the first week of a year, a plain
        // mid-month day and a week counted in the next month.
        kvtest::FirebirdDb db({QStringLiteral("CREATE TABLE SATIS (ID INTEGER NOT NULL PRIMARY KEY, TARIH DATE)"),
                               AnalizGunBulFunction,
                               QStringLiteral("INSERT INTO SATIS VALUES (1, '2010-12-29')"),
                               QStringLiteral("INSERT INTO SATIS VALUES (2, '2011-01-03')"),
                               QStringLiteral("INSERT INTO SATIS VALUES (3, '2010-05-17')"),
                               QStringLiteral("INSERT INTO SATIS VALUES (4, '2010-05-31')")});
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const QString sql = QStringLiteral("SELECT TARIH, ANALIZGUNBUL(TARIH, :T) AS KOD FROM SATIS ORDER BY ID");
        // For SQL Server, the function name is rewritten to its dbo.ANALIZGUNBUL1 form; for
        // Firebird ("IB") the text is left unchanged.
        QCOMPARE(TKvAdQuery::TranslateSQL(QStringLiteral("MSSQL"), sql),
                 QStringLiteral("SELECT TARIH, dbo.ANALIZGUNBUL1(TARIH, :T) AS KOD FROM SATIS ORDER BY ID"));
        QCOMPARE(TKvAdQuery::TranslateSQL(QStringLiteral("IB"), sql), sql);

        const QStringList monthNames{"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran",
                                     "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};
        TKvAdQuery q;
        q.SetConnection(db.connection());
        q.SetSQLText(sql);
        for (int type = 0; type <= 5; ++type) {
            // Closing first means the query runs again with each new type instead of keeping the
            // rows from the last one.
            q.Close();
            q.ParamByName(QStringLiteral("T")).SetAsInteger(type);
            q.Open();
            int rows = 0;
            for (q.First(); !q.Eof(); q.Next(), ++rows) {
                const QDate date = q.FieldByName(QStringLiteral("TARIH"))->AsDateTime().date();
                const QString code = q.FieldByName(QStringLiteral("KOD"))->AsString();
                double end = 0;
                // The expected text starts from the label computed from the date and is then
                // reshaped into the form the code's label takes.
                QString expected = g.AnalizGunBul(kvDateToValue(date), type, end);
                if (type == 0) // the database label names the weekday
                    expected = QLocale().toString(date, QStringLiteral("dd.MM.yyyy dddd"));
                if (type == 1 || type == 2) { // the database label names the month
                    QStringList parts = expected.split(u'-');
                    // Here parts[1] is the month number, for example "12" from "2010-12-52.Hafta",
                    // and it becomes "Aralık".
                    parts[1] = monthNames.at(parts[1].toInt() - 1);
                    // A dot at index 1 means a one-digit week: "2011-01-1.Hafta" becomes
                    // "2011-Ocak-01.Hafta", as the code carries two digits.
                    if (type == 1 && parts[2].indexOf(u'.') == 1) // and the code's two-digit week
                        parts[2].prepend(u'0');
                    expected = parts.join(u'-');
                }
                QVERIFY2(g.AnalizGunBulDB(code) == expected,
                         qPrintable(QStringLiteral("%1 type %2: %3 from %4 is not %5")
                                        .arg(date.toString(Qt::ISODate))
                                        .arg(type)
                                        .arg(g.AnalizGunBulDB(code), code, expected)));
            }
            // Every type must read all four rows.
            QCOMPARE(rows, 4);
        }
    }
};

QTEST_MAIN(TestLibPeriods)
#include "tst_KvGenelAnaliz.moc"
