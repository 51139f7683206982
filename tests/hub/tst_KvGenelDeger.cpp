// Value and text utilities, the shared number text and the folder layout.
#include "Application.h"
#include "KvFloatText.h"
#include "KvDataSet.h"
#include "KvGenelU.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>

// A data set that counts its edit requests.
class EditCounter : public QObject
{
    Q_OBJECT
public:
    // Number of Edit calls received.
    int edits = 0;
    // Q_INVOKABLE makes Edit callable by name through the meta-object system. blobPart expects
    // BlobSetPart to reach it through the field's parent exactly once.
    Q_INVOKABLE void Edit() { ++edits; }
};

// Every test uses the one component g.
class TestLibValues : public QObject
{
    Q_OBJECT
    TKvGenelCmp g;

private slots:
    // Numbers are written with up to 15 significant digits, so 0.1 + 0.2 comes out as 0.3. Fixed
    // notation is used up to 999999999999999; 1e15 switches to an upper-case exponent with no sign
    // or leading zeros. Small values stay fixed down to 0.00001, and 0.000001 is written as 1E-6.
    void floatText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 42.0 << "42";
        QTest::newRow("fraction") << 2.75 << "2.75";
        QTest::newRow("negative") << -0.5 << "-0.5";
        QTest::newRow("15 digits") << 0.1 + 0.2 << "0.3";
        QTest::newRow("largest fixed") << 999999999999999.0 << "999999999999999";
        QTest::newRow("1E15") << 1e15 << "1E15";
        QTest::newRow("exponent with digits") << 1.5e20 << "1.5E20";
        QTest::newRow("small fixed") << 0.00001 << "0.00001";
        QTest::newRow("small exponent") << 0.000001 << "1E-6";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("KvFrac's addend") << 3.0000000001 << "3.0000000001";
    }
    void floatText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(KvFloatToStr(value), text);
    }

    // Qt programs take the user's locale for the C library too; a Turkish one writes numbers
    // with ",". The number text and the rounding built on it keep to ".".
    void floatTextUnderATurkishLocale()
    {
        QTemporaryDir locales;
        // Saves the current numeric locale so it can be restored afterwards.
        const QByteArray previous = setlocale(LC_NUMERIC, nullptr);
        // If the Turkish locale is not installed, it is compiled into the temporary folder and
        // LOCPATH is pointed there. The test is skipped only if that also fails.
        if (!setlocale(LC_NUMERIC, "tr_TR.UTF-8")) {
            QProcess::execute("localedef", {"-i", "tr_TR", "-f", "UTF-8", locales.filePath("tr_TR.UTF-8")});
            qputenv("LOCPATH", QFile::encodeName(locales.path()));
            if (!setlocale(LC_NUMERIC, "tr_TR.UTF-8"))
                QSKIP("no Turkish locale on this machine");
        }
        const QString text = KvFloatToStr(2.75);
        // Rounding must also give 1.01 while the C library writes numbers with a comma.
        const double rounded = g.SayiYuvarla(1.005, 2, 0);
        // Restores the locale before comparing, because a failing QCOMPARE returns at once and
        // would otherwise leave the Turkish locale in place.
        setlocale(LC_NUMERIC, previous.constData());
        qunsetenv("LOCPATH");
        QCOMPARE(text, QString("2.75"));
        QCOMPARE(rounded, 1.01);
    }

    // Mode 0 rounds half away from zero, and an unknown mode (7) behaves the same way. Mode 1 cuts
    // toward zero. Mode 2 rounds toward positive infinity: positive values go up, negative ones
    // toward zero. Negative digits round to the left of the point: -2 takes 1250 to 1300. 1.005
    // and 9.995 are expected to round up despite their binary form.
    void sayiYuvarla_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("digits");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("expected");
        QTest::newRow("half up") << 2.5 << 0.0 << 0 << 3.0;
        QTest::newRow("half away from zero") << -2.5 << 0.0 << 0 << -3.0;
        QTest::newRow("below half") << 2.49 << 0.0 << 0 << 2.0;
        QTest::newRow("1.005 to 2 places") << 1.005 << 2.0 << 0 << 1.01;
        QTest::newRow("1.45 to 1 place") << 1.45 << 1.0 << 0 << 1.5;
        QTest::newRow("toward zero") << 1.239 << 2.0 << 1 << 1.23;
        QTest::newRow("toward zero negative") << -1.239 << 2.0 << 1 << -1.23;
        QTest::newRow("up negative goes toward zero") << -1.234 << 2.0 << 2 << -1.23;
        QTest::newRow("up positive") << 1.231 << 2.0 << 2 << 1.24;
        QTest::newRow("up exact stays") << 1.23 << 2.0 << 2 << 1.23;
        QTest::newRow("zero") << 0.0 << 2.0 << 0 << 0.0;
        QTest::newRow("carry") << 9.995 << 2.0 << 0 << 10.0;
        QTest::newRow("tens") << 1250.0 << -2.0 << 0 << 1300.0;
        QTest::newRow("tiny to nothing") << 0.0004 << 2.0 << 0 << 0.0;
        QTest::newRow("tiny up") << 0.0004 << 2.0 << 2 << 0.01;
        QTest::newRow("value without fraction") << 123456.0 << 2.0 << 0 << 123456.0;
        QTest::newRow("other mode rounds") << 2.5 << 0.0 << 7 << 3.0;
    }
    void sayiYuvarla()
    {
        QFETCH(double, value);
        QFETCH(double, digits);
        QFETCH(int, mode);
        QFETCH(double, expected);
        QCOMPARE(g.SayiYuvarla(value, digits, quint8(mode)), expected);
    }

    // KvABS rounds the absolute value, so 2.345 gives 2.35. With its flag set, KvMin replaces a
    // zero first value by the second (0 and 7 give 7). A nonzero first value is kept (3 stays 3).
    void kvAbsAndMin()
    {
        QCOMPARE(g.KvABS(-2.345, 2), 2.35);
        QCOMPARE(g.KvMin(0, 7, true), 7.0);
        QCOMPARE(g.KvMin(0, 7, false), 0.0);
        QCOMPARE(g.KvMin(3, 7, true), 3.0);
    }

    // The expected values are the fraction of the absolute value plus 0.0000000001. For example,
    // -2.5 gives 0.5000000001 and a whole 3 gives just the addend.
    void kvFrac_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("2.75") << 2.75 << 0.7500000001;
        QTest::newRow("3") << 3.0 << 0.0000000001;
        QTest::newRow("-2.5") << -2.5 << 0.5000000001;
    }
    void kvFrac()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        QCOMPARE(g.KvFrac(value), expected);
    }

    // StrToBoolean matches the texts exactly: "True" gives true, and "False" gives false even with
    // a true default. KvIn is case-sensitive. VarToFloat falls back to the default for text that
    // is not a number. VarToInteger uses the default only for an empty variant and throws
    // invalid_argument on bad text.
    void conversions()
    {
        QCOMPARE(g.StrToBoolean("true", "True", "False", false), false);
        QCOMPARE(g.StrToBoolean("False", "True", "False", true), false);
        QCOMPARE(g.StrToBoolean("True", "True", "False", false), true);
        QCOMPARE(g.BooleanToStr(true, "E", "H"), QString("E"));
        QCOMPARE(g.IntToBoolean(5, 1, 0, true), true);
        QCOMPARE(g.IntToBoolean(0, 1, 0, true), false);
        QVERIFY(g.KvIn("a", {"b", "a"}));
        QVERIFY(!g.KvIn("A", {"b", "a"}));
        QCOMPARE(g.VarToFloat(QVariant(), 1.5), 1.5);
        QCOMPARE(g.VarToFloat(QVariant("x"), 1.5), 1.5);
        QCOMPARE(g.VarToFloat(QVariant("2.25"), 1.5), 2.25);
        QCOMPARE(g.VarToInteger(QVariant(), 4), 4);
        QCOMPARE(g.VarToInteger(QVariant("12"), 4), 12);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, g.VarToInteger(QVariant("abc"), 4));
        QCOMPARE(g.KvIfThenV(false, 1, "b"), QVariant("b"));
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        // The default QLocale is set back to the system one at the end so later tests read numbers
        // normally.
        QCOMPARE(g.VarToFloat(QVariant("1,5"), 0), 1.5); // the locale's own separator too
        QLocale::setDefault(QLocale::system());
    }

    // Number text is read in the user's locale: in Turkish "2,500" is two and a half, in
    // English two thousand five hundred; the library's own text ("12345.5") reads in both.
    void numbersInTheUsersLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<int>("integer");
        QTest::newRow("tr 2,500") << "tr_TR" << "2,500" << 2.5 << 2;
        QTest::newRow("tr 12,500") << "tr_TR" << "12,500" << 12.5 << 12;
        QTest::newRow("tr -1,250") << "tr_TR" << "-1,250" << -1.25 << -1;
        QTest::newRow("tr 1,5") << "tr_TR" << "1,5" << 1.5 << 2;
        QTest::newRow("tr 1.000,25") << "tr_TR" << "1.000,25" << 1000.25 << 1000;
        QTest::newRow("tr grouped thousands") << "tr_TR" << "1.500" << 1500.0 << 1500;
        QTest::newRow("tr point text") << "tr_TR" << "12345.5" << 12345.5 << 12346;
        QTest::newRow("tr whole") << "tr_TR" << " 42 " << 42.0 << 42;
        QTest::newRow("en 2,500") << "en_US" << "2,500" << 2500.0 << 2500;
        QTest::newRow("en 1.5") << "en_US" << "1.5" << 1.5 << 2;
    }
    // Sets both LANG and the default QLocale. The default is restored before the comparisons for
    // the same early-return reason as above. Integers round half away from zero: "1,5" gives 2,
    // "12345.5" gives 12346 and "-1,250" gives -1.
    void numbersInTheUsersLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(int, integer);
        qputenv("LANG", locale.toLatin1() + ".UTF-8");
        QLocale::setDefault(QLocale(locale));
        const double asFloat = g.VarToFloat(QVariant(text), -99);
        const int asInteger = g.VarToInteger(QVariant(text), -99);
        QLocale::setDefault(QLocale::system());
        QCOMPARE(asFloat, number);
        QCOMPARE(asInteger, integer);
    }

    // VarToInteger takes every value a 32-bit integer holds, also its lowest, and refuses with
    // the conversion error what it cannot hold, whatever the variant's type: nothing is cut.
    void varToIntegerRange_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<int>("integer");
        QTest::newRow("highest") << QVariant(2147483647) << true << 2147483647;
        QTest::newRow("lowest") << QVariant(-2147483647 - 1) << true << -2147483647 - 1;
        QTest::newRow("lowest as 64 bits") << QVariant(qlonglong(-2147483648LL)) << true << -2147483647 - 1;
        QTest::newRow("lowest as text") << QVariant(QStringLiteral("-2147483648")) << true << -2147483647 - 1;
        QTest::newRow("lowest rounded") << QVariant(-2147483648.4) << true << -2147483647 - 1;
        QTest::newRow("above as 64 bits") << QVariant(qlonglong(2147483648LL)) << false << 0;
        QTest::newRow("below as 64 bits") << QVariant(qlonglong(-2147483649LL)) << false << 0;
        QTest::newRow("5000000000 as text") << QVariant(QStringLiteral("5000000000")) << false << 0;
        QTest::newRow("above rounded") << QVariant(2147483647.5) << false << 0;
        QTest::newRow("exact decimal text") << QVariant(QStringLiteral("12345678901234.5678")) << false << 0;
    }
    // Rows that fit compare the converted value. The others must throw invalid_argument instead of
    // being cut to 32 bits. For example, -2147483648.4 rounds to the lowest value and is accepted,
    // while 2147483647.5 rounds past the highest and is refused.
    void varToIntegerRange()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, fits);
        QFETCH(int, integer);
        if (fits)
            QCOMPARE(g.VarToInteger(value, 4), integer);
        else
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, g.VarToInteger(value, 4));
    }

    // NumaraUret pads with leading zeros up to the width and never shortens a longer number. A
    // width of 0 pads nothing.
    void numaraUret_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("padded") << 42.0 << 6 << "000042";
        QTest::newRow("not cut") << 1234567.0 << 4 << "1234567";
        QTest::newRow("no width") << 7.0 << 0 << "7";
    }
    void numaraUret()
    {
        QFETCH(double, value);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(g.NumaraUret(value, width), expected);
    }

    void upperCasing()
    {
        QCOMPARE(g.FUPEng(QStringLiteral("şiır'ÇÖĞÜİ")), QStringLiteral("SIIR") + QChar(0) + QStringLiteral("COGUI"));
        QCOMPARE(g.FUPEng(QStringLiteral("o'neil")).size(), 6);
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QCOMPARE(g.KvUpperCase(QStringLiteral("istanbul ılık")), QStringLiteral("İSTANBUL ILIK"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(g.KvUpperCase(QStringLiteral("istanbul")), QStringLiteral("ISTANBUL"));
        QLocale::setDefault(QLocale::system());
        QCOMPARE(g.KvUpperCase(QString()), QString());
    }

    // Each result is 32 upper-case hexadecimal digits.
    void randomString()
    {
        const QString a = g.GenerateRandomString();
        const QString b = g.GenerateRandomString();
        QVERIFY(QRegularExpression("^[0-9A-F]{32}$").match(a).hasMatch());
        QVERIFY(a != b); // two draws within the same millisecond differ
    }

    // StringGetPart returns the lines between <[A]> and </[A]>, matching tags without regard to
    // case and joining lines with CR LF even when the input used LF. A lone closing tag takes
    // everything from the start. A lone opening tag or a missing section gives an empty text.
    void sections_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("part");
        QTest::newRow("between") << "x\r\n<[A]>\r\n1\r\n2\r\n</[A]>\r\ny" << "1\r\n2";
        QTest::newRow("case of tags") << "<[a]>\n1\n</[A]>" << "1";
        QTest::newRow("only closing") << "1\n2\n</[A]>\n3" << "1\r\n2";
        QTest::newRow("only opening") << "<[A]>\n1" << "";
        QTest::newRow("other section") << "<[B]>\n1\n</[B]>" << "";
    }
    void sections()
    {
        QFETCH(QString, text);
        QFETCH(QString, part);
        QCOMPARE(g.StringGetPart(text, "A"), part);
    }

    void setPart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("replaced") << "x\r\n<[A]>\r\nold\r\n</[A]>\r\ny\r\n" << "x\r\ny\r\n<[A]>\r\nnew\r\n</[A]>\r\n";
        QTest::newRow("added") << "x" << "x\r\n<[A]>\r\nnew\r\n</[A]>\r\n";
        QTest::newRow("unterminated is not duplicated") << "x\r\n<[A]>\r\nold" << "x\r\n<[A]>\r\nnew\r\n</[A]>\r\n";
        QTest::newRow("unterminated keeps the sections after it")
            << "x\r\n<[A]>\r\nold\r\n<[B]>\r\nb\r\n</[B]>" << "x\r\n<[B]>\r\nb\r\n</[B]>\r\n<[A]>\r\nnew\r\n</[A]>\r\n";
    }
    // StringSetPart removes the old section and appends the new one at the end, always closing
    // with CR LF. An unterminated opening tag is dropped with its text up to the next section, so
    // B survives. A closing tag with no opening tag raises out_of_range.
    void setPart()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString result = g.StringSetPart(text, "A", "new");
        QCOMPARE(result, expected);
        QCOMPARE(g.StringGetPart(result, "A"), QString("new"));
        if (text.contains("<[B]>"))
            QCOMPARE(g.StringGetPart(result, "B"), QString("b"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.StringSetPart("1\n</[A]>", "A", "v"));
    }

    // The field is a plain QObject whose "AsString" property holds the text and whose parent is
    // the counter, so the test sees both the text change and the edit request.
    void blobPart()
    {
        EditCounter dataSet;
        QObject field(&dataSet);
        field.setProperty("AsString", QStringLiteral("<[P]>\r\n1\r\n</[P]>\r\n"));
        QCOMPARE(g.BlobGetPart(&field, "P"), QString("1"));
        g.BlobSetPart(&field, "P", "2");
        QCOMPARE(g.BlobGetPart(&field, "P"), QString("2"));
        QCOMPARE(dataSet.edits, 1);
    }

    // On a real field the data set goes into edit state (an empty one inserts a record), the
    // text changes and nothing is posted.
    void blobPartOnAField_data()
    {
        QTest::addColumn<bool>("withRecord");
        QTest::newRow("a record") << true;
        QTest::newRow("no record") << false;
    }
    // The data set has a single memo field. With a record it goes into dsEdit; when empty,
    // BlobSetPart is expected to insert and leave dsInsert.
    void blobPartOnAField()
    {
        QFETCH(bool, withRecord);
        TKvDataSet ds;
        ds.AddField("NOTES", ftMemo);
        ds.CreateDataSet();
        if (withRecord) {
            ds.Append();
            ds.FieldByName("NOTES")->SetAsString("<[P]>\r\n1\r\n</[P]>\r\n<[Q]>\r\nq\r\n</[Q]>\r\n");
            ds.Post();
        }
        TKvField *field = ds.FieldByName("NOTES");
        g.BlobSetPart(field, "P", "2");
        QCOMPARE(ds.State(), withRecord ? dsEdit : dsInsert);
        QCOMPARE(g.BlobGetPart(field, "P"), QString("2"));
        if (withRecord) {
            QCOMPARE(g.BlobGetPart(field, "Q"), QString("q"));
            // Cancel drops the unposted change, so P reads back as 1.
            ds.Cancel();
            QCOMPARE(g.BlobGetPart(field, "P"), QString("1")); // not posted
        }
        // Leaves the insert state in the no-record case; after the earlier Cancel in the other
        // case it has nothing to undo.
        ds.Cancel();
        if (!withRecord)
            return;
        // a closing tag without its opening one raises before the data set is touched
        ds.Edit();
        field->SetAsString("</[P]>");
        ds.Post();
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.BlobSetPart(field, "P", "3"));
        // Still in dsBrowse, which proves the error came before Edit was called.
        QCOMPARE(ds.State(), dsBrowse);
    }

    // Sorting is numeric, so 9 comes before 10 and 100. Any entry that is not a number raises
    // invalid_argument and leaves the list in its original order. Under Turkish, the comma is the
    // decimal point, which puts 1.25 before 1.3.
    void extendedSort()
    {
        QStringList list{"10", "9", "-1.5", "100"};
        g.StringListExtendedSort(list);
        QCOMPARE(list, QStringList({"-1.5", "9", "10", "100"}));
        QStringList bad{"2", "x", "1"};
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, g.StringListExtendedSort(bad));
        QCOMPARE(bad, QStringList({"2", "x", "1"}));
        // In Turkish "1,250" is one and a quarter.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QStringList turkish{"2", "1,5", "1,250", "1,3"};
        g.StringListExtendedSort(turkish);
        QLocale::setDefault(QLocale::system());
        QCOMPARE(turkish, QStringList({"1,250", "1,3", "1,5", "2"}));
    }

    // In append mode, entries go into the first empty slots. With slots 0 to 97 filled, only 98
    // and 99 are free, and they take "a" and "b". The true flag clears the array first and writes
    // from slot 0, leaving slot 1 empty.
    void stringArrayYuz()
    {
        QString slots_[100];
        for (int i = 0; i < 98; ++i)
            slots_[i] = QString::number(i);
        g.SetStringArrayYuz(slots_, {"a", "b", "c"}, false);
        QCOMPARE(slots_[98], QString("a"));
        QCOMPARE(slots_[99], QString("b"));
        g.SetStringArrayYuz(slots_, {"z"}, true);
        QCOMPARE(slots_[0], QString("z"));
        QVERIFY(slots_[1].isEmpty());
    }

    // The expected results are in the inputs' own units for the Ext variant: [1, 5] and [3, 9]
    // overlap by 2, and touching ends give 0. The Int variant takes day fractions, and its 3599
    // seconds of overlap come back as 60.
    void intervals()
    {
        const double day = 41334; // 1 March 2013
        const double h8 = 8.0 / 24, h9 = 9.0 / 24;
        QCOMPARE(g.KesisenSureExt(1, 5, 3, 9), 2.0);
        QCOMPARE(g.KesisenSureExt(1, 3, 3, 9), 0.0);
        QCOMPARE(g.KesisenSureInt(day + h8, day + h9 - 1.0 / 86400, day, day + 1), 60);
        QCOMPARE(g.KesisenSureInt(day, day + h8, day + h9, day + 1), 0);
    }

    // Part 1 is every word before the last one and part 2 is the last word. A single word has no
    // first-name part. A trailing blank leaves an empty last word.
    void names()
    {
        QCOMPARE(g.AdSoyadAyir("Ali Veli Yılmaz", 1), QString("Ali Veli"));
        QCOMPARE(g.AdSoyadAyir("Ali Veli Yılmaz", 2), QString("Yılmaz"));
        QCOMPARE(g.AdSoyadAyir("Ali ", 2), QString());
        QCOMPARE(g.AdSoyadAyir("Ali", 1), QString());
    }

    // Every path ends with '/'. The Settings/Ini folders and TEMP/ADMIN are created when asked
    // for, while Reports, DefDesign and Utils are only named. Utils sits in the program folder's
    // parent, or under "/" when the program is at the root.
    void folders()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + "/A/B";
        QDir().mkpath(root);
        kv::app::setProgramDir(root);
        const QString p = root + "/";
        QCOMPARE(g.ProgramDizini(), p);
        QCOMPARE(g.GridDizini(), p + "Settings/Ini/Grid/");
        QVERIFY(QDir(p + "Settings/Ini/Grid").exists());
        QCOMPARE(g.FormAyarDizini(), p + "Settings/Ini/FormSetting/");
        QCOMPARE(g.KisayolDizini(), p + "Settings/Ini/ShortCuts/");
        QCOMPARE(g.RaporIniDizini(), p + "Settings/Ini/Report/");
        QCOMPARE(g.TempDizini(), p + "TEMP/ADMIN/");
        QVERIFY(QDir(p + "TEMP/ADMIN").exists());
        QCOMPARE(g.RaporDizini(), p + "Reports/");
        QCOMPARE(g.DefDizaynDizini(), p + "DefDesign/");
        QCOMPARE(g.UtilsDizini(), dir.path() + "/A/Utils/");
        QVERIFY(!QDir(p + "Reports").exists());
        QVERIFY(!QDir(p + "DefDesign").exists());
        QVERIFY(!QDir(dir.path() + "/A/Utils").exists());
        kv::app::setProgramDir("/");
        QCOMPARE(g.UtilsDizini(), QString("/Utils/"));
        // Clears the program folder so it does not point into the deleted temporary folder.
        kv::app::setProgramDir(QString());
    }
};

QTEST_MAIN(TestLibValues)
#include "tst_KvGenelDeger.moc"
