// Amounts in words, Turkish and English.
#include "FileSearch.h"
#include "KvDateValue.h"
#include "KvGenelU.h"

#include <QTemporaryDir>
#include <QtTest>

#include <limits>

// Runs TKvGenelCmp's two amount-to-words methods through Qt Test's data-driven slots. Each
// name_data() slot fills a table, and the matching slot runs once per row, reading its columns
// with QFETCH. The one instance g serves every row, while translation() builds its own instance
// with a word file.
class TestLibWords : public QObject
{
    Q_OBJECT
    TKvGenelCmp g;

private slots:
    // Each row gives the amount, how many fraction places count, and the expected text. The whole
    // part and the fraction are written separately, each followed by " . ", its unit name and a
    // space. A part that is zero is left out, so zero itself gives an empty string.
    void turkish_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("words");
        QTest::newRow("amount with kuruş") << 123.45 << 2 << "Yüzyirmiüç . TL Kırkbeş . Kr ";
        // A lone one before "bin" or "yüz" is dropped (1000 is "Bin", 110 is "Yüzon"), but a one
        // before "milyon" stays ("Birmilyon"), and eleven thousand keeps its "bir" ("Onbirbin").
        QTest::newRow("thousand is bin") << 1000.0 << 2 << "Bin . TL ";
        QTest::newRow("millions") << 2000000.0 << 2 << "İkimilyon . TL ";
        QTest::newRow("zero") << 0.0 << 2 << "";
        QTest::newRow("only kuruş") << 0.5 << 2 << "Elli . Kr ";
        // The first letter is raised by Turkish rules: "üç" becomes "Üç", and "iki" becomes "İki",
        // not "Iki".
        QTest::newRow("Turkish capital Ü") << 3.0 << 2 << "Üç . TL ";
        QTest::newRow("hundreds") << 305.0 << 2 << "Üçyüzbeş . TL ";
        QTest::newRow("one hundred") << 110.0 << 2 << "Yüzon . TL ";
        QTest::newRow("thousand and one") << 1001.0 << 2 << "Binbir . TL ";
        QTest::newRow("only the first letter capital") << 1123.0 << 2 << "Binyüzyirmiüç . TL ";
        QTest::newRow("eleven thousand") << 11000.0 << 2 << "Onbirbin . TL ";
        QTest::newRow("one million") << 1000000.0 << 2 << "Birmilyon . TL ";
        QTest::newRow("one thousand inside millions") << 2001000.0 << 2 << "İkimilyonbin . TL ";
        QTest::newRow("zero groups add nothing") << 5000000007.0 << 2 << "Beşmilyaryedi . TL ";
        // 999999999999999 is the largest amount accepted; 1e15 is among the failing inputs below.
        QTest::newRow("largest") << 999999999999999.0 << 2
                                 << "Dokuzyüzdoksandokuztrilyondokuzyüzdoksandokuzmilyardokuzyüzdoksandokuzmilyon"
                                    "dokuzyüzdoksandokuzbindokuzyüzdoksandokuz . TL ";
        // The fraction is read as exactly `decimals` digits: 1.05 at two places gives "05",
        // written as five, and 1.4 gives "40", written as forty, not four.
        QTest::newRow("leading zero place") << 1.05 << 2 << "Bir . TL Beş . Kr ";
        QTest::newRow("one place written as tens") << 1.4 << 2 << "Bir . TL Kırk . Kr ";
        // Digits past `decimals` are dropped, not rounded: 1.999 gives 99 and nothing carries into
        // the whole part.
        QTest::newRow("places beyond decimals are cut") << 1.999 << 2 << "Bir . TL Doksandokuz . Kr ";
        // As a double, 0.29 lies a little below 0.29, yet the expected text is twenty-nine, so the
        // digits are not taken by cutting the binary value as it stands.
        QTest::newRow("binary neighbour") << 0.29 << 2 << "Yirmidokuz . Kr ";
        QTest::newRow("three places") << 7.125 << 3 << "Yedi . TL Yüzyirmibeş . Kr ";
        // 1.0045 at three places keeps "004", which is written as four.
        QTest::newRow("short fraction of three places") << 1.0045 << 3 << "Bir . TL Dört . Kr ";
        QTest::newRow("no decimals") << 12.5 << 0 << "Oniki . TL ";
        QTest::newRow("fraction below the places") << 4.001 << 2 << "Dört . TL ";
        // Both parts come out zero at two places, so nothing at all is written.
        QTest::newRow("tiny amount") << 0.0000015 << 2 << "";
    }
    // The units "TL" and "Kr" are passed in; only the number words come from the method.
    void turkish()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, words);
        QCOMPARE(g.SayiyiYaziyaCevir(value, decimals, QStringLiteral("TL"), QStringLiteral("Kr")), words);
    }

    // Negative amounts, 10^15 and above, infinity and NaN make SayiyiYaziyaCevir throw
    // EKvConvertError instead of returning text.
    void turkishFails_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("negative") << -5.0;
        QTest::newRow("negative fraction") << -0.25;
        QTest::newRow("10^15") << 1e15;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    }
    void turkishFails()
    {
        QFETCH(double, value);
        QVERIFY_THROWS_EXCEPTION(EKvConvertError, g.SayiyiYaziyaCevir(value, 2, "TL", "Kr"));
    }

    // The English form has its own rules. Groups are joined by ", ", "and" follows a hundred, and
    // negatives start with "minus". A bad amount returns "ERROR:" instead of throwing, and amounts
    // reach into the quadrillions (1e17 passes, 1e18 fails). The unit gets an "s" only when the
    // currency is "dollar" in any case and the whole amount is neither one nor negative.
    void english_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("words");
        QTest::newRow("worked example") << 1234.56 << 2 << "dollar"
                                        << "one thousand, two hundred and thirty four dollars and fifty six cents.";
        QTest::newRow("one dollar takes no s") << 1.5 << 2 << "dollar" << "one dollar and fifty cents.";
        // A negative amount keeps the singular unit: "minus two dollar".
        QTest::newRow("negative") << -2.0 << 2 << "dollar" << "minus two dollar.";
        QTest::newRow("final group word") << 1000.0 << 2 << "dollar" << "one thousand dollars.";
        QTest::newRow("hundred and") << 305.0 << 2 << "dollar" << "three hundred and five dollars.";
        QTest::newRow("round hundred") << 100.0 << 2 << "dollar" << "one hundred dollars.";
        QTest::newRow("teens") << 17.0 << 2 << "dollar" << "seventeen dollars.";
        QTest::newRow("only cents") << 0.5 << 2 << "dollar" << "fifty cents.";
        QTest::newRow("one cent") << 1.01 << 2 << "dollar" << "one dollar and one cent.";
        // Zero leaves only the closing full stop.
        QTest::newRow("zero") << 0.0 << 2 << "dollar" << ".";
        QTest::newRow("millions") << 2001000.0 << 2 << "dollar" << "two million, one thousand dollars.";
        QTest::newRow("zero groups add nothing") << 1000001.0 << 2 << "dollar" << "one million, one dollars.";
        QTest::newRow("quadrillions") << 1e17 << 2 << "dollar" << "one hundred quadrillion dollars.";
        QTest::newRow("other currency has no plural") << 115.25 << 2 << "euro"
                                                      << "one hundred and fifteen euro and twenty five cent.";
        QTest::newRow("currency compared in lower case") << 3.0 << 2 << "Dollar" << "three Dollars.";
        // Only two fraction digits are written whatever `decimals` says, and the third place is
        // dropped.
        QTest::newRow("only two places are written") << 12.345 << 3 << "dollar"
                                                     << "twelve dollars and thirty four cents.";
        // With decimals 0 the cents are still written, but "cent" stays singular, while the
        // dollars still get their "s".
        QTest::newRow("decimals decide the plural") << 2.05 << 0 << "dollar" << "two dollars and five cent.";
        QTest::newRow("places beyond the cents") << 5.001 << 2 << "dollar" << "five dollars.";
        QTest::newRow("negative cents") << -0.5 << 2 << "dollar" << "minus fifty cent.";
        QTest::newRow("10^18") << 1e18 << 2 << "dollar" << "ERROR:";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 2 << "dollar" << "ERROR:";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 2 << "dollar" << "ERROR:";
    }
    void english()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, currency);
        QFETCH(QString, words);
        QCOMPARE(g.SayiyiYaziyaCevirEng(value, decimals, currency, QStringLiteral("cent")), words);
    }

    // A Turkish default locale must change neither text. The system locale is set back at the end
    // for the slots that follow.
    void englishWordsIgnoreTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QCOMPARE(g.SayiyiYaziyaCevirEng(1234.56, 2, "dollar", "cent"),
                 QStringLiteral("one thousand, two hundred and thirty four dollars and fifty six cents."));
        QCOMPARE(g.SayiyiYaziyaCevir(123.45, 2, "TL", "Kr"), QStringLiteral("Yüzyirmiüç . TL Kırkbeş . Kr "));
        QLocale::setDefault(QLocale::system());
    }

    // Turkish words pass through the translation; English words do not.
    void translation()
    {
        // The word file lives in a temporary folder that goes with the QTemporaryDir when the slot
        // ends.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("english.lng"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Each entry maps a Turkish word to its replacement. The entry "thousand, " matches a
        // piece of the English output and is there to show that English text does not pass through
        // the file.
        f.write("header\nyüz=hundred-\nbir=one-\nbin=thousand-\nthousand, =X\n");
        f.close();
        TFileSearch fs;
        fs.SetFilename(path);
        TKvGenelCmp translated;
        translated.SetFileSearch(&fs);
        // 1101 is bin, yüz, bir: each word is replaced, the pieces are joined, and the first
        // letter is raised afterwards, giving "Thousand-hundred-one-".
        QCOMPARE(translated.SayiyiYaziyaCevir(1101, 2, "TL", "Kr"), QStringLiteral("Thousand-hundred-one- . TL "));
        QCOMPARE(translated.SayiyiYaziyaCevirEng(1000, 2, "dollar", "cent"), QStringLiteral("one thousand dollars."));
    }
};

// Creates the application object the tests need and runs every private slot in turn.
QTEST_MAIN(TestLibWords)
#include "tst_KvGenelYazi.moc"
