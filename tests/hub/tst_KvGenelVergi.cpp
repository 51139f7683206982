// Identity numbers, mobile-phone numbers and texts, and the tax computations of invoices.
#include "Dialogs.h"
#include "FileSearch.h"
#include "KvGenelU.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

// Tests the component's checks on identity and mobile numbers, its phone text clean-up, VAT and
// withholding rounding, and its debit and credit labels. The shared component g has no language
// file, so it behaves as the Turkish interface.
class TestLibTaxes : public QObject
{
    Q_OBJECT
    TKvGenelCmp g;
    QTemporaryDir m_dir;
    TFileSearch m_english; // a language file that is not Turkish

private slots:
    void initTestCase()
    {
        const QString path = m_dir.filePath(QStringLiteral("english.lng"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Besides a leading line, the file maps the three Turkish balance labels to English.
        // balanceLabelTranslated expects exactly these words.
        f.write("header\nAlacak=Credit\nBorç=Debit\nSıfır=Zero\n");
        f.close();
        m_english.SetFilename(path);
    }

    void identityNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        // Odd places 1+0+0+0+1 make 2, and 2×7 − 0 = 14 gives the tenth digit 4. The first ten
        // digits add up to 6, which is the eleventh digit.
        QTest::newRow("valid") << "10000000146" << true;
        QTest::newRow("valid too") << "12345678950" << true;
        // A first digit of 0 is refused even when both check digits match.
        QTest::newRow("first digit 0") << "01234567840" << false;
        QTest::newRow("all zeros") << "00000000000" << false;
        QTest::newRow("tenth digit wrong") << "10000000156" << false;
        // Only the eleventh digit differs from the valid number, and it fails the sum of the first
        // ten digits (6).
        QTest::newRow("eleventh digit wrong") << "10000000145" << false;
        QTest::newRow("10 characters") << "1000000014" << false;
        QTest::newRow("12 characters") << "100000001460" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters") << "1000000014a" << false;
        // odd × 7 − even is −29: the tenth digit is −29 modulo 10, taken as 0..9, which is 1
        QTest::newRow("negative difference") << "19090909018" << true;
        // Its tenth digit, 9, is the size of the C remainder −29 % 10 = −9. The eleventh digit, 6,
        // fits the sum of the first ten, so only the tenth-digit rule can refuse this row.
        QTest::newRow("negative difference, C remainder as the digit") << "19090909096" << false;
        // Each of these has 11 characters but one that is not a digit, so the length alone does
        // not reject them.
        QTest::newRow("sign") << "-0000000000" << false;
        QTest::newRow("leading blank") << " 0000000000" << false;
        QTest::newRow("decimal point") << "0000000000." << false;
        QTest::newRow("exponent") << "0e000000000" << false;
    }
    void identityNumber()
    {
        QFETCH(QString, number);
        QFETCH(bool, valid);
        QCOMPARE(g.CheckTCNoA(number), valid);
    }

    void identityNumberMessage()
    {
        ScriptedDialogs dialogs;
        QLineEdit edit;
        // A valid number and a blank text show nothing; an invalid one shows the message, even
        // without an edit.
        g.CheckTCNoB(QStringLiteral("10000000146"), &edit);
        g.CheckTCNoB(QStringLiteral("   "), &edit);
        QCOMPARE(dialogs.shown.size(), 0);
        g.CheckTCNoB(QStringLiteral("10000000145"), &edit);
        g.CheckTCNoB(QStringLiteral("123"), nullptr);
        QCOMPARE(dialogs.texts(),
                 QStringList(2, QStringLiteral("Girilen TC No geçerli değildir.\r\n(Bu kontrol internet üzerinde "
                                               "yapılmamıştır.)")));

        TKvGenelCmp english;
        english.SetFileSearch(&m_english);
        english.CheckTCNoB(QStringLiteral("10000000145"), &edit);
        // The message count stays at 2: with the English language file the invalid number shows
        // nothing.
        QCOMPARE(dialogs.shown.size(), 2); // only a Turkish interface checks
    }

    void mobileNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalised");
        const QString invalid = QStringLiteral("????????????");
        // Non-digits are dropped and a leading 0 is taken off. The remaining ten digits must begin
        // with 5, and the result is written as 90, then the three-digit prefix, then the
        // seven-digit rest.
        QTest::newRow("international form") << "+90 (532) 123 45 67" << "90-532-1234567";
        QTest::newRow("with leading 0") << "0532 123 45 67" << "90-532-1234567";
        QTest::newRow("ten digits") << "5321234567" << "90-532-1234567";
        QTest::newRow("dashes and dots") << "0-532-123.45.67" << "90-532-1234567";
        QTest::newRow("landline") << "02161234567" << invalid;
        // Twelve digits beginning with 90 must still be followed by a 5.
        QTest::newRow("country code without mobile prefix") << "902161234567" << invalid;
        QTest::newRow("too short") << "532123" << invalid;
        // The digits 00905321234567 are fourteen long, which matches no accepted length.
        QTest::newRow("too long") << "0090 532 123 45 67" << invalid;
        // Every refused input gives the same twelve question marks.
        QTest::newRow("empty") << "" << invalid;
        QTest::newRow("blank") << "   " << invalid;
        QTest::newRow("no digits") << "abc" << invalid;
    }
    void mobileNumber()
    {
        QFETCH(QString, text);
        QFETCH(QString, normalised);
        QCOMPARE(g.CepTelKontrol(text), normalised);
    }

    void mobileNumberOtherInterface_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digits");
        // Outside Turkish, only the digits are kept, in any number, and no country code or leading
        // 0 is added. With no digits left, the result is the twelve question marks.
        QTest::newRow("digits only") << "+90 (532) 123 45 67" << "905321234567";
        QTest::newRow("no leading 0 added") << "532 123 45 67" << "5321234567";
        QTest::newRow("any count") << "12-34" << "1234";
        QTest::newRow("no digits") << "abc" << "????????????";
        QTest::newRow("blank") << " " << "????????????";
    }
    void mobileNumberOtherInterface()
    {
        QFETCH(QString, text);
        QFETCH(QString, digits);
        TKvGenelCmp english;
        english.SetFileSearch(&m_english);
        QCOMPARE(english.CepTelKontrol(text), digits);
    }

    void textForPhones_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("empty") << "" << "";
        // Each Turkish letter becomes its plain Latin letter of the same case.
        QTest::newRow("letters keep their case") << "ÇçĞğİıÖöŞşÜü" << "CcGgIiOoSsUu";
        // The tab, the quote, the apostrophe and the angle brackets each become a blank.
        QTest::newRow("unsafe characters") << "a\tb\"c'd<e>f" << "a b c d e f";
        // Only a CR LF pair turns into one blank; a lone CR or LF stays.
        QTest::newRow("line break pair") << "Sayın\r\nmüşteri" << "Sayin musteri";
        QTest::newRow("lone breaks stay") << "a\rb\nc" << "a\rb\nc";
        QTest::newRow("other characters stay") << "Fiyat: 5 € & %18" << "Fiyat: 5 € & %18";
    }
    void textForPhones()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(g.CepTelHarfDuzelt(text), result);
    }

    void vat_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("vat");
        QTest::newRow("18 percent") << 1000.0 << 18.0 << 2 << 180.0;
        // 0.25 × 18 % = 0.045 rounds away from zero to 0.05, and to −0.05 for the negative amount.
        QTest::newRow("half rounds away from zero") << 0.25 << 18.0 << 2 << 0.05;
        QTest::newRow("negative") << -0.25 << 18.0 << 2 << -0.05;
        // 1.15 × 10 % is 0.115, a half at two decimals, and 1.15 has no exact binary form. The
        // expected result is 0.12.
        QTest::newRow("binary neighbour") << 1.15 << 10.0 << 2 << 0.12;
        // 123.45 × 8 % = 9.876, and at 0 decimals this gives 10.
        QTest::newRow("whole") << 123.45 << 8.0 << 0 << 10.0;
        QTest::newRow("zero rate") << 99.0 << 0.0 << 2 << 0.0;
    }
    void vat()
    {
        QFETCH(double, amount);
        QFETCH(double, rate);
        QFETCH(int, decimals);
        QFETCH(double, vat);
        QCOMPARE(g.KDVTutariHesapla(amount, rate, decimals), vat);
    }

    void withholdingText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("numerator");
        QTest::addColumn<int>("denominator");
        QTest::newRow("fraction") << "5/10" << 5 << 10;
        QTest::newRow("blanks") << " 9 / 10 " << 9 << 10;
        // Text without a slash is read as the denominator and the numerator is 0. Unreadable parts
        // give 0, and both outputs are always overwritten, as the starting −1 shows.
        QTest::newRow("no slash") << "10" << 0 << 10;
        QTest::newRow("empty") << "" << 0 << 0;
        QTest::newRow("not numbers") << "a/b" << 0 << 0;
        // The numerator is still read, but a second slash makes the denominator 0.
        QTest::newRow("second slash") << "2/3/4" << 2 << 0;
        QTest::newRow("only numerator") << "7/" << 7 << 0;
    }
    void withholdingText()
    {
        QFETCH(QString, text);
        QFETCH(int, numerator);
        QFETCH(int, denominator);
        int n = -1, d = -1;
        g.StringToTevkifat(text, n, d);
        QCOMPARE(n, numerator);
        QCOMPARE(d, denominator);
    }

    void withholding_data()
    {
        QTest::addColumn<double>("vat");
        QTest::addColumn<int>("numerator");
        QTest::addColumn<int>("denominator");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("withheld");
        QTest::addColumn<double>("left");
        // The first result is the withheld part, VAT × numerator / denominator rounded; the second
        // is what is left of the VAT.
        QTest::newRow("half") << 180.0 << 5 << 10 << 2 << 90.0 << 90.0;
        // A denominator of zero or below gives 0 for both parts.
        QTest::newRow("no denominator") << 180.0 << 5 << 0 << 2 << 0.0 << 0.0;
        QTest::newRow("negative denominator") << 180.0 << 5 << -10 << 2 << 0.0 << 0.0;
        // 100 × 2/3 = 66.666… rounds to 66.67, leaving 33.33.
        QTest::newRow("two thirds") << 100.0 << 2 << 3 << 2 << 66.67 << 33.33;
        // the remaining part is the VAT less the rounded withheld part: both add up to the VAT
        QTest::newRow("nine tenths") << 18.05 << 9 << 10 << 2 << 16.25 << 1.80;
        // 1.25 / 2 = 0.625 rounds up to 0.63, so 0.62 is left.
        QTest::newRow("half of an odd amount") << 1.25 << 1 << 2 << 2 << 0.63 << 0.62;
        QTest::newRow("whole") << 18.0 << 10 << 10 << 2 << 18.0 << 0.0;
        // A ratio above 1 or below 0 also gives 0 for both parts.
        QTest::newRow("ratio above 1 is refused") << 180.0 << 12 << 10 << 2 << 0.0 << 0.0;
        QTest::newRow("negative ratio is refused") << 180.0 << -5 << 10 << 2 << 0.0 << 0.0;
        // A numerator of 0 withholds nothing, and the whole VAT is left.
        QTest::newRow("no numerator") << 50.0 << 0 << 10 << 2 << 0.0 << 50.0;
    }
    void withholding()
    {
        QFETCH(double, vat);
        QFETCH(int, numerator);
        QFETCH(int, denominator);
        QFETCH(int, decimals);
        QFETCH(double, withheld);
        QFETCH(double, left);
        QCOMPARE(g.TevkifatHesaplaAlis(vat, numerator, denominator, decimals), withheld);
        QCOMPARE(g.TevkifatHesaplaSatis(vat, numerator, denominator, decimals), left);
    }

    void balanceLabel_data()
    {
        QTest::addColumn<double>("debit");
        QTest::addColumn<double>("credit");
        QTest::addColumn<QString>("labels"); // debit, credit and zero text joined by "|"
        QTest::addColumn<QString>("label");
        QTest::newRow("debit") << 150.0 << 100.0 << "B|A|0" << "B";
        QTest::newRow("credit") << 100.0 << 150.0 << "B|A|0" << "A";
        // The amounts are compared after rounding to the given decimals: both become 100.00 here,
        // so the zero label is given.
        QTest::newRow("equal after rounding") << 100.004 << 100.001 << "B|A|0" << "0";
        // 100.005 rounds to 100.01 and 100.004 to 100.00, so the debit label wins.
        QTest::newRow("half a cent apart") << 100.005 << 100.004 << "B|A|0" << "B";
        // Empty labels fall back to the Turkish words.
        QTest::newRow("default debit") << 2.0 << 1.0 << "||" << "Borç";
        QTest::newRow("default credit") << 1.0 << 2.0 << "||" << "Alacak";
        QTest::newRow("default zero") << 1.0 << 1.0 << "||" << "Sıfır";
    }
    void balanceLabel()
    {
        QFETCH(double, debit);
        QFETCH(double, credit);
        QFETCH(QString, labels);
        QFETCH(QString, label);
        const QStringList texts = labels.split(u'|');
        QCOMPARE(g.BorcAlacakHesapla(debit, credit, 2, texts[0], texts[1], texts[2]), label);
    }

    void balanceLabelTranslated()
    {
        TKvGenelCmp english;
        english.SetFileSearch(&m_english);
        // With the language file, the fallback words are translated through the entries written in
        // initTestCase.
        QCOMPARE(english.BorcAlacakHesapla(2, 1, 2, {}, {}, {}), QStringLiteral("Debit"));
        QCOMPARE(english.BorcAlacakHesapla(1, 2, 2, {}, {}, {}), QStringLiteral("Credit"));
        QCOMPARE(english.BorcAlacakHesapla(1, 1, 2, {}, {}, {}), QStringLiteral("Zero"));
    }
};

QTEST_MAIN(TestLibTaxes)
#include "tst_KvGenelVergi.moc"
