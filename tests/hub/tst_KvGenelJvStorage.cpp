// Memory data sets saved into and loaded from ini files (one section per record) and the
// placement storage of a window in the form-settings folder, on real files.
#include "Application.h"
#include "CodePage.h"
#include "KvAbort.h"
#include "KvDataSet.h"
#include "KvDateValue.h"
#include "KvFormPlacement.h"
#include "KvGenelU.h"
#include "TestSupport.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

#include <limits>
#include <memory>

// A widget type of its own gives the placement tests a class name to work with. The expected
// storage file, TPlacementTestF.ini, and its section [TPlacementTestF] both carry that name in the
// tests below.
class TPlacementTestF : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

namespace {

// A memory data set with a field of every kind the file distinguishes.
std::unique_ptr<TKvDataSet> makeDataSet(bool open = true)
{
    auto ds = std::make_unique<TKvDataSet>();
    // AD holds at most 40 characters. The helpers appendName and names, and many of the checks,
    // find records through this field.
    ds->AddField(QStringLiteral("AD"), ftString, 40);
    ds->AddField(QStringLiteral("ADET"), ftInteger);
    ds->AddField(QStringLiteral("FIYAT"), ftFloat);
    ds->AddField(QStringLiteral("AKTIF"), ftBoolean);
    ds->AddField(QStringLiteral("TARIH"), ftDateTime);
    ds->AddField(QStringLiteral("GUN"), ftDate);
    ds->AddField(QStringLiteral("SAAT"), ftTime);
    ds->AddField(QStringLiteral("ACIKLAMA"), ftMemo);
    ds->AddField(QStringLiteral("TUTAR"), ftBCD);
    // With open false the nine fields are only declared and the set stays closed. closedAndMissing
    // relies on this to check that loading opens the set.
    if (open)
        ds->CreateDataSet();
    return ds;
}

// Fills every field of one new record. These values reappear in fileText's expected text: 18:00
// becomes the fraction .75 of TARIH, and 6:00 becomes SAAT=0.25, since 6 hours is a quarter of 24.
void appendFull(TKvDataSet *ds)
{
    ds->Append();
    ds->FieldByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("Elma & Armut"));
    ds->FieldByName(QStringLiteral("ADET"))->SetAsInteger(3);
    ds->FieldByName(QStringLiteral("FIYAT"))->SetAsFloat(1234.5);
    ds->FieldByName(QStringLiteral("AKTIF"))->SetAsBoolean(true);
    ds->FieldByName(QStringLiteral("TARIH"))->SetValue(QDateTime(QDate(2024, 3, 1), QTime(18, 0)));
    ds->FieldByName(QStringLiteral("GUN"))->SetValue(QDate(2024, 3, 1));
    ds->FieldByName(QStringLiteral("SAAT"))->SetValue(QTime(6, 0));
    // The memo holds a lone LF. The file must show it as ^J and give it back as a lone LF.
    ds->FieldByName(QStringLiteral("ACIKLAMA"))->SetAsString(QStringLiteral("satır1\nsatır2"));
    // TUTAR is the BCD field, set through a float. 10.25 is exact in binary, so no rounding enters
    // any later comparison.
    ds->FieldByName(QStringLiteral("TUTAR"))->SetAsFloat(10.25);
    ds->Post();
}

// Only AD and AKTIF are set, so the other seven fields stay null and are written to the file as
// empty values.
void appendName(TKvDataSet *ds, const QString &name, bool active = false)
{
    ds->Append();
    ds->FieldByName(QStringLiteral("AD"))->SetAsString(name);
    ds->FieldByName(QStringLiteral("AKTIF"))->SetAsBoolean(active);
    ds->Post();
}

// Collects AD from the first record to the last. The cursor is left past the last record, at Eof.
QStringList names(TKvDataSet *ds)
{
    QStringList list;
    ds->First();
    while (!ds->Eof()) {
        list << ds->FieldByName(QStringLiteral("AD"))->AsString();
        ds->Next();
    }
    return list;
}

// Switches the default locale for a scope.
struct LocaleScope {
    // Setting the default locale changes how a plain QLocale() formats and parses numbers. The
    // destructor goes back to the C locale, which is the default initTestCase sets, and not to
    // whatever was in force before the scope began.
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
};

} // namespace

class TstKvJvStorage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Every test reaches the saving, loading and placement code through this one object.
    TKvGenelCmp m_genel;

    // Joins a name onto the temporary folder. The folder and everything in it are removed when
    // m_dir is destroyed at the end of the run.
    QString file(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Points the program directory at the temporary folder. cleanupTestCase sets it back to an
        // empty string after the last test.
        kv::app::setProgramDir(m_dir.path());
        // Starts from the C locale, so a test's numbers do not depend on the machine's own locale.
        // Only decimalSeparator and exactNumbersInFiles switch the locale, and each does so inside
        // a LocaleScope.
        QLocale::setDefault(QLocale::c());
    }
    void cleanupTestCase() { kv::app::setProgramDir(QString()); }

    // ---- memory data sets ---------------------------------------------------------------------------------

    void fileText()
    {
        auto ds = makeDataSet();
        appendFull(ds.get());
        appendName(ds.get(), QStringLiteral("Kiraz"));
        const QString path = file(QStringLiteral("text.ini"));
        // The expected text fixes the format. Each record gets its own [RecNoN] section, numbered
        // from 1. Keys follow the order of the fields, lines end in CR LF, and a blank line
        // follows each section. Booleans are written as 1 or 0, and null fields as an empty value.
        m_genel.JvMemorySaveToFile(ds.get(), path);
        // TARIH=45352.75 and GUN=45352 share the same whole day count. The fraction .75 is 18 of
        // 24 hours, and SAAT=0.25 is 6 of 24 hours with no day part.
        const QString expected = QStringLiteral(
            "[RecNo1]\r\nAD=Elma & Armut\r\nADET=3\r\nFIYAT=1234.5\r\nAKTIF=1\r\nTARIH=45352.75\r\nGUN=45352\r\n"
            "SAAT=0.25\r\nACIKLAMA=satır1^Jsatır2\r\nTUTAR=10.25\r\n\r\n"
            "[RecNo2]\r\nAD=Kiraz\r\nADET=\r\nFIYAT=\r\nAKTIF=0\r\nTARIH=\r\nGUN=\r\nSAAT=\r\nACIKLAMA=\r\nTUTAR=\r\n\r\n");
        // 8-bit text in the system code page, without a byte-order mark
        QCOMPARE(readFile(path), kv::codepage::encodeAnsi(expected));
    }

    void roundTrip()
    {
        auto ds = makeDataSet();
        appendFull(ds.get());
        appendName(ds.get(), QStringLiteral("Kiraz"));
        const QString path = file(QStringLiteral("round.ini"));
        m_genel.JvMemorySaveToFile(ds.get(), path);

        auto back = makeDataSet();
        // The second set is declared with the same fields, so each key of the file finds its
        // field.
        m_genel.JvMemoryLoadFromFile(back.get(), path);
        QCOMPARE(back->RecordCount(), 2);
        // Loading leaves the cursor on the first record. The checks below read record 1 before
        // Next moves on to record 2.
        QCOMPARE(back->RecNo(), 1);
        QCOMPARE(back->FieldByName(QStringLiteral("AD"))->AsString(), QStringLiteral("Elma & Armut"));
        QCOMPARE(back->FieldByName(QStringLiteral("ADET"))->AsInteger(), 3);
        QCOMPARE(back->FieldByName(QStringLiteral("FIYAT"))->AsFloat(), 1234.5);
        QCOMPARE(back->FieldByName(QStringLiteral("AKTIF"))->AsBoolean(), true);
        QCOMPARE(back->FieldByName(QStringLiteral("TARIH"))->AsDateTime(), QDateTime(QDate(2024, 3, 1), QTime(18, 0)));
        QCOMPARE(back->FieldByName(QStringLiteral("GUN"))->Value().toDate(), QDate(2024, 3, 1));
        QCOMPARE(back->FieldByName(QStringLiteral("SAAT"))->Value().toTime(), QTime(6, 0));
        // two lines come back as the same two lines, their line break as it was
        QCOMPARE(back->FieldByName(QStringLiteral("ACIKLAMA"))->AsString(), QStringLiteral("satır1\nsatır2"));
        QCOMPARE(back->FieldByName(QStringLiteral("TUTAR"))->AsFloat(), 10.25);
        back->Next();
        QCOMPARE(back->FieldByName(QStringLiteral("AD"))->AsString(), QStringLiteral("Kiraz"));
        QCOMPARE(back->FieldByName(QStringLiteral("AKTIF"))->AsBoolean(), false);
        // AKTIF=0 loads as a real false and not as null, unlike the empty values of ADET and TARIH
        // checked just after.
        QVERIFY(back->FieldByName(QStringLiteral("AKTIF"))->Value().isValid());
        QVERIFY(back->FieldByName(QStringLiteral("ADET"))->IsNull()); // empty values keep the default
        QVERIFY(back->FieldByName(QStringLiteral("TARIH"))->IsNull());
    }

    void textsComeBackAsTheyWere_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        // Each row pairs a text with the way it must appear after AD= in the file. CR LF becomes
        // one ^M, a lone LF becomes ^J, and a lone CR becomes ^R. Every caret belonging to the
        // text itself is doubled, so it cannot be read back as an escape.
        QTest::newRow("CR LF") << "a\r\nb" << "a^Mb";
        QTest::newRow("lone LF") << "a\nb" << "a^Jb";
        QTest::newRow("lone CR") << "a\rb" << "a^Rb";
        QTest::newRow("LF CR") << "a\n\rb" << "a^J^Rb";
        // The two characters ^M typed as text are written as ^^M. On load this gives back a caret
        // followed by M, not a line break.
        QTest::newRow("the escape as text") << "a^Mb" << "a^^Mb";
        QTest::newRow("carets") << "^a^^b^" << "^^a^^^^b^^";
        // The caret is doubled to ^^ and the CR LF after it becomes ^M, which gives four
        // characters in all.
        QTest::newRow("caret before a line break") << "^\r\n" << "^^^M";
        QTest::newRow("no line break") << "Elma & Armut" << "Elma & Armut";
    }
    void textsComeBackAsTheyWere()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        auto ds = makeDataSet();
        ds->Append();
        ds->FieldByName(QStringLiteral("AD"))->SetAsString(text);
        ds->FieldByName(QStringLiteral("ACIKLAMA"))->SetAsString(text);
        ds->Post();
        const QString path = file(QStringLiteral("texts.ini"));
        m_genel.JvMemorySaveToFile(ds.get(), path);
        const QString fileText = kv::codepage::decodeAnsi(readFile(path));
        // Requiring CR LF on both sides makes the match cover the whole value written after AD=,
        // not just a prefix of it.
        QVERIFY2(fileText.contains(QStringLiteral("\r\nAD=") + written + QStringLiteral("\r\n")), qPrintable(fileText));
        auto back = makeDataSet();
        m_genel.JvMemoryLoadFromFile(back.get(), path);
        QCOMPARE(back->FieldByName(QStringLiteral("AD"))->AsString(), text);
        // Both the length-limited string field and the memo field must give back the text exactly
        // as it was set.
        QCOMPARE(back->FieldByName(QStringLiteral("ACIKLAMA"))->AsString(), text);
    }

    void escapesOfOlderFiles()
    {
        // "^M" has always been a line break; a caret before anything else is the caret.
        const QString path = file(QStringLiteral("older.ini"));
        // This file is written by hand in the older form. ^M stands for CR LF, while ^x and the
        // caret at the end of the value are not escapes. Traced through, a^Mb^xc^ loads as a, CR
        // LF, b^xc^.
        QVERIFY(kv::writeTextFileAtomic(path, QStringLiteral("[RecNo1]\r\nACIKLAMA=a^Mb^xc^\r\n"),
                                        kv::IniFile::Encoding::Ansi));
        auto back = makeDataSet();
        m_genel.JvMemoryLoadFromFile(back.get(), path);
        QCOMPARE(back->FieldByName(QStringLiteral("ACIKLAMA"))->AsString(), QStringLiteral("a\r\nb^xc^"));
    }

    void exactTimes()
    {
        auto ds = makeDataSet();
        ds->Append();
        // The last millisecond of a day checks that milliseconds survive the fractional day count
        // written for TARIH.
        const QDateTime odd(QDate(2023, 12, 31), QTime(23, 59, 59, 999));
        ds->FieldByName(QStringLiteral("TARIH"))->SetValue(odd);
        // 0.1 + 0.2 is 0.30000000000000004 as a double. It needs 17 significant digits in the file
        // to come back as the same value.
        ds->FieldByName(QStringLiteral("FIYAT"))->SetAsFloat(0.1 + 0.2);
        ds->Post();
        const QString path = file(QStringLiteral("times.ini"));
        m_genel.JvMemorySaveToFile(ds.get(), path);
        auto back = makeDataSet();
        m_genel.JvMemoryLoadFromFile(back.get(), path);
        QCOMPARE(back->FieldByName(QStringLiteral("TARIH"))->AsDateTime(), odd);
        QCOMPARE(back->FieldByName(QStringLiteral("FIYAT"))->AsFloat(), 0.1 + 0.2);
    }

    void floatsComeBackExactly_data()
    {
        QTest::addColumn<double>("value");
        // Each value needs all 17 significant digits, or a large exponent of either sign, to be
        // read back bit for bit.
        QTest::newRow("a sum") << 0.1 + 0.2;
        QTest::newRow("seventeen digits") << 1.2222222222222221e+87;
        QTest::newRow("small") << -4.9406564584124654e-300;
        QTest::newRow("fraction") << -123456789.12345678;
    }
    void floatsComeBackExactly()
    {
        QFETCH(double, value);
        auto ds = makeDataSet();
        ds->Append();
        ds->FieldByName(QStringLiteral("FIYAT"))->SetAsFloat(value);
        ds->Post();
        const QString path = file(QStringLiteral("floats.ini"));
        m_genel.JvMemorySaveToFile(ds.get(), path);
        auto back = makeDataSet();
        m_genel.JvMemoryLoadFromFile(back.get(), path);
        // (QCOMPARE forgives the last digits of a double)
        const double read = back->FieldByName(QStringLiteral("FIYAT"))->AsFloat();
        // An exact == comparison is used, and on failure the read value is printed with 17 digits.
        QVERIFY2(read == value, qPrintable(QString::number(read, 'g', 17)));
    }

    // A 64-bit integer field keeps every digit through the file: the text "L=9007199254740993"
    // reads back as that number, not as the nearest double.
    void largeIntegersComeBackExactly_data()
    {
        QTest::addColumn<qlonglong>("value");
        // 2^53 + 1 is the smallest positive integer a double cannot hold. If the value passed
        // through a double anywhere on the way, it would come back as 2^53.
        QTest::newRow("2^53 + 1") << qlonglong(9007199254740993);
        // This is −(2^63 − 1), one above the lowest 64-bit value.
        QTest::newRow("lowest but one") << qlonglong(-9223372036854775807);
        QTest::newRow("18 digits") << qlonglong(123456789012345678);
        QTest::newRow("highest") << std::numeric_limits<qlonglong>::max();
    }
    void largeIntegersComeBackExactly()
    {
        QFETCH(qlonglong, value);
        TKvDataSet ds;
        ds.AddField(QStringLiteral("L"), ftLargeint);
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName(QStringLiteral("L"))->SetAsLargeInt(value);
        ds.Post();
        const QString path = file(QStringLiteral("large.ini"));
        m_genel.JvMemorySaveToFile(&ds, path);
        // The file must carry the plain decimal digits, with every digit present.
        QVERIFY(readFile(path).contains("L=" + QByteArray::number(value) + "\r\n"));
        TKvDataSet back;
        // back is not opened with CreateDataSet. Loading opens it, and RecordCount then shows the
        // one record read.
        back.AddField(QStringLiteral("L"), ftLargeint);
        m_genel.JvMemoryLoadFromFile(&back, path);
        QCOMPARE(back.RecordCount(), 1);
        QCOMPARE(back.FieldByName(QStringLiteral("L"))->AsLargeInt(), value);
    }

    // A file's exact numbers (64-bit integers, exact decimals) load with every digit and are
    // written back the same, in any locale; a number its field cannot hold is refused and the
    // field keeps its default (null), never a number cut to fit.
    void exactNumbersInFiles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("back"); // the field's text once loaded; empty: refused
        // The field types are kept as int so they fit the int column. TFieldType(type) turns each
        // back into a field type when the field is added.
        const int large = ftLargeint, exact = ftBCD, integer = ftInteger, small = ftSmallint;
        // 922337203685477.5807 is 2^63 − 1 read with four fraction digits, the top of the decimal
        // field's range. The row below is −2^63, scaled the same way.
        QTest::newRow("decimal, largest") << exact << "922337203685477.5807" << "C" << "922337203685477.5807";
        QTest::newRow("decimal, lowest") << exact << "-922337203685477.5808" << "C" << "-922337203685477.5808";
        QTest::newRow("decimal, 18 digits") << exact << "12345678901234.5678" << "C" << "12345678901234.5678";
        QTest::newRow("decimal, small fraction") << exact << "-0.0001" << "C" << "-0.0001";
        // Turkish uses a comma as its decimal separator. The point in the file must still load,
        // and it must be written back as a point.
        QTest::newRow("decimal in Turkish") << exact << "12345678901234.5678" << "tr_TR" << "12345678901234.5678";
        QTest::newRow("64 bits, 2^53 + 1") << large << "9007199254740993" << "tr_TR" << "9007199254740993";
        QTest::newRow("32 bits, highest") << integer << "2147483647" << "C" << "2147483647";
        QTest::newRow("32 bits, lowest") << integer << "-2147483648" << "C" << "-2147483648";
        // 2147483648 is 2^31, one past the largest 32-bit value. It must be refused, not wrapped
        // to −2147483648.
        QTest::newRow("32 bits, beyond") << integer << "2147483648" << "C" << "";
        QTest::newRow("32 bits, far beyond") << integer << "5000000000" << "C" << "";
        // 40000 is beyond 32767, the top of a 16-bit field.
        QTest::newRow("16 bits, beyond") << small << "40000" << "C" << "";
        // 9223372036854775808 is 2^63, one past the largest 64-bit value.
        QTest::newRow("64 bits, beyond") << large << "9223372036854775808" << "C" << "";
    }
    void exactNumbersInFiles()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QString, locale);
        QFETCH(QString, back);
        LocaleScope scope{QLocale(locale)};
        const QString path = file(QStringLiteral("exact.ini"));
        // Writes a one-record file whose only key is V, with the row's text as its value.
        QVERIFY(kv::writeTextFileAtomic(path, QStringLiteral("[RecNo1]\r\nV=%1\r\n").arg(text), kv::IniFile::Encoding::Ansi));
        TKvDataSet ds;
        ds.AddField(QStringLiteral("V"), TFieldType(type));
        m_genel.JvMemoryLoadFromFile(&ds, path);
        QCOMPARE(ds.RecordCount(), 1);
        TKvField *v = ds.FieldByName(QStringLiteral("V"));
        // A refused value leaves the field null with empty text. An accepted value reads back as
        // the row's back text.
        QCOMPARE(v->IsNull(), back.isEmpty());
        QCOMPARE(v->AsString(), back);
        // Saving over the same file writes V= followed by back. For a refused value, nothing
        // follows the equals sign.
        m_genel.JvMemorySaveToFile(&ds, path);
        QVERIFY(readFile(path).contains("V=" + back.toLatin1() + "\r\n"));
    }

    void emptyDataSet()
    {
        auto ds = makeDataSet();
        const QString path = file(QStringLiteral("empty.ini"));
        // The file is given old content first, so the check below shows that saving an empty set
        // replaces it.
        QVERIFY(kv::writeTextFileAtomic(path, QStringLiteral("[RecNo1]\r\nAD=old\r\n"), kv::IniFile::Encoding::Ansi));
        m_genel.JvMemorySaveToFile(ds.get(), path);
        QVERIFY(QFile::exists(path));
        // Saving a set with no records leaves the file in place but zero bytes long, with no
        // section left.
        QCOMPARE(readFile(path), QByteArray());
        auto back = makeDataSet();
        appendName(back.get(), QStringLiteral("kept"));
        m_genel.JvMemoryLoadFromFile(back.get(), path);
        // Loading a file with no sections appends nothing and keeps the record that was already
        // there.
        QCOMPARE(names(back.get()), QStringList{QStringLiteral("kept")});
    }

    void decimalSeparator_data()
    {
        QTest::addColumn<QLocale>("writer");
        QTest::addColumn<QLocale>("reader");
        const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("comma writes, point reads") << turkish << english;
        QTest::newRow("point writes, comma reads") << english << turkish;
        QTest::newRow("comma both") << turkish << turkish;
    }
    void decimalSeparator()
    {
        QFETCH(QLocale, writer);
        QFETCH(QLocale, reader);
        const QString path = file(QStringLiteral("separator.ini"));
        {
            // The writer's locale holds only inside these braces, so it has ended before the file
            // is read.
            LocaleScope scope(writer);
            auto ds = makeDataSet();
            ds->Append();
            ds->FieldByName(QStringLiteral("FIYAT"))->SetAsFloat(1234.5);
            ds->FieldByName(QStringLiteral("TARIH"))->SetValue(QDateTime(QDate(2024, 3, 1), QTime(18, 0)));
            ds->Post();
            m_genel.JvMemorySaveToFile(ds.get(), path);
        }
        const QByteArray bytes = readFile(path);
        // Numbers and date values are written with a point whatever the writer's locale is.
        QVERIFY2(bytes.contains("FIYAT=1234.5\r\n"), bytes.constData());
        QVERIFY2(bytes.contains("TARIH=45352.75\r\n"), bytes.constData());
        LocaleScope scope(reader);
        auto back = makeDataSet();
        m_genel.JvMemoryLoadFromFile(back.get(), path);
        QCOMPARE(back->FieldByName(QStringLiteral("FIYAT"))->AsFloat(), 1234.5);
        QCOMPARE(back->FieldByName(QStringLiteral("TARIH"))->AsDateTime(), QDateTime(QDate(2024, 3, 1), QTime(18, 0)));
    }

    void loadingTwiceDoubles()
    {
        auto ds = makeDataSet();
        appendName(ds.get(), QStringLiteral("a"));
        appendName(ds.get(), QStringLiteral("b"));
        const QString path = file(QStringLiteral("twice.ini"));
        m_genel.JvMemorySaveToFile(ds.get(), path);
        auto back = makeDataSet();
        m_genel.JvMemoryLoadFromFile(back.get(), path);
        // Loading appends after the records already present and clears nothing. Two loads of a
        // two-record file therefore give four records, in file order.
        m_genel.JvMemoryLoadFromFile(back.get(), path);
        QCOMPARE(names(back.get()), (QStringList{"a", "b", "a", "b"}));
    }

    void handWrittenFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("count");
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<bool>("active");
        QTest::newRow("key without field, field without key")
            << "[RecNo1]\r\nAD=X\r\nESKI=1\r\n" << "X" << QVariant() << QVariant() << false;
        QTest::newRow("values that do not fit are skipped")
            << "[RecNo1]\r\nADET=abc\r\nFIYAT=x\r\nTARIH=yesterday\r\nAD=Y\r\nAKTIF=1\r\n" << "Y" << QVariant()
            << QVariant() << true;
        QTest::newRow("keys in any case and order")
            << "[RecNo7]\r\nfiyat=2.5\r\nad=Z\r\nadet=4\r\n" << "Z" << QVariant(4) << QVariant(2.5) << false;
        // Numbers that hold no date: each is a failure of its own value, the others load.
        QTest::newRow("dates beyond the range")
            << "[RecNo1]\r\nGUN=1e30\r\nTARIH=nan\r\nSAAT=-inf\r\nAD=V\r\nADET=7\r\nAKTIF=1\r\n"
            << "V" << QVariant(7) << QVariant() << true;
        QTest::newRow("dates beyond qint64 and the year 9999")
            << "[RecNo1]\r\nGUN=9.3e18\r\nTARIH=2958466\r\nSAAT=-1e300\r\nFIYAT=1.5\r\nAD=U\r\n" << "U"
            << QVariant() << QVariant(1.5) << false;
        // Numbers no integer field holds: a failure of that value alone, never a wrapped number.
        QTest::newRow("counts beyond the integer range")
            << "[RecNo1]\r\nADET=1e30\r\nAD=T\r\nFIYAT=2\r\n" << "T" << QVariant() << QVariant(2.0) << false;
        QTest::newRow("counts that are not finite")
            << "[RecNo1]\r\nADET=nan\r\nAD=S\r\nAKTIF=1\r\n" << "S" << QVariant() << QVariant() << true;
        QTest::newRow("a count just inside the range")
            << "[RecNo1]\r\nADET=-2147483648\r\nAD=R\r\n" << "R" << QVariant(-2147483647 - 1) << QVariant() << false;
        // True is neither 1 nor 0, so AKTIF does not become true and reads as false.
        QTest::newRow("a Boolean that is neither digit") << "[RecNo1]\r\nAD=W\r\nAKTIF=True\r\n" << "W" << QVariant()
                                                         << QVariant() << false;
    }
    void handWrittenFile()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QVariant, count);
        QFETCH(QVariant, price);
        QFETCH(bool, active);
        const QString path = file(QStringLiteral("hand.ini"));
        QVERIFY(kv::writeTextFileAtomic(path, text, kv::IniFile::Encoding::Ansi));
        auto back = makeDataSet();
        m_genel.JvMemoryLoadFromFile(back.get(), path);
        QCOMPARE(back->RecordCount(), 1);
        QCOMPARE(back->FieldByName(QStringLiteral("AD"))->AsString(), name);
        // Null or not is compared first, and the value only when the row expects one.
        QCOMPARE(back->FieldByName(QStringLiteral("ADET"))->Value().isNull(), count.isNull());
        if (!count.isNull())
            QCOMPARE(back->FieldByName(QStringLiteral("ADET"))->AsInteger(), count.toInt());
        QCOMPARE(back->FieldByName(QStringLiteral("FIYAT"))->Value().isNull(), price.isNull());
        if (!price.isNull())
            QCOMPARE(back->FieldByName(QStringLiteral("FIYAT"))->AsFloat(), price.toDouble());
        QCOMPARE(back->FieldByName(QStringLiteral("AKTIF"))->AsBoolean(), active);
        // Each row either gives no date keys or gives date values that hold no date, so all three
        // date fields stay null.
        for (const char *date : {"TARIH", "GUN", "SAAT"}) // no row here gives a date that holds
            QVERIFY2(back->FieldByName(QLatin1String(date))->IsNull(), date);
    }

    void readOnlyFieldIsSkipped()
    {
        const QString path = file(QStringLiteral("readonly.ini"));
        QVERIFY(kv::writeTextFileAtomic(path, QStringLiteral("[RecNo1]\r\nAD=A\r\nADET=5\r\n"),
                                        kv::IniFile::Encoding::Ansi));
        auto back = makeDataSet();
        // A read-only field is left alone on load. It stays null while AD, in the same section,
        // loads.
        back->FieldByName(QStringLiteral("ADET"))->SetReadOnly(true);
        m_genel.JvMemoryLoadFromFile(back.get(), path);
        QCOMPARE(back->FieldByName(QStringLiteral("AD"))->AsString(), QStringLiteral("A"));
        QVERIFY(back->FieldByName(QStringLiteral("ADET"))->IsNull());
    }

    void textsOutsideTheCodePage()
    {
        auto ds = makeDataSet();
        appendName(ds.get(), QStringLiteral("ğüşİöç"));
        const QString ansiPath = file(QStringLiteral("turkish.ini"));
        m_genel.JvMemorySaveToFile(ds.get(), ansiPath);
        // These letters are expected to fit the system code page, so the file stays 8-bit with no
        // UTF-8 mark.
        QVERIFY(!kv::codepage::hasUtf8Bom(readFile(ansiPath)));
        QVERIFY(readFile(ansiPath).contains(kv::codepage::encodeAnsi(QStringLiteral("AD=ğüşİöç"))));

        // a text the code page cannot hold is not lost: the file is written in UTF-8 with its mark
        appendName(ds.get(), QStringLiteral("日本 €"));
        const QString utf8Path = file(QStringLiteral("wide.ini"));
        m_genel.JvMemorySaveToFile(ds.get(), utf8Path);
        QVERIFY(kv::codepage::hasUtf8Bom(readFile(utf8Path)));
        auto back = makeDataSet();
        m_genel.JvMemoryLoadFromFile(back.get(), utf8Path);
        QCOMPARE(names(back.get()), (QStringList{QStringLiteral("ğüşİöç"), QStringLiteral("日本 €")}));
    }

    void positionAndControls()
    {
        auto ds = makeDataSet();
        appendName(ds.get(), QStringLiteral("a"));
        appendName(ds.get(), QStringLiteral("b"));
        appendName(ds.get(), QStringLiteral("c"));
        ds->SetRecNo(2);
        int scrolls = 0;
        // The handler counts scroll events during the save. A count above zero shows the save
        // moves through the records.
        ds->AfterScroll = [&](TKvDataSet *) { ++scrolls; };
        const QString path = file(QStringLiteral("position.ini"));
        m_genel.JvMemorySaveToFile(ds.get(), path);
        // After the save, the cursor is back on record 2 and controls are no longer disabled.
        QCOMPARE(ds->RecNo(), 2);
        QCOMPARE(ds->DisableCount(), 0);
        QVERIFY(scrolls > 0);

        auto back = makeDataSet();
        m_genel.JvMemoryLoadFromFile(back.get(), path);
        // After the load, the cursor sits on the first record in browse state, with controls
        // enabled again.
        QCOMPARE(back->RecNo(), 1);
        QCOMPARE(back->DisableCount(), 0);
        QCOMPARE(back->State(), dsBrowse);
    }

    void saveFailure()
    {
        auto ds = makeDataSet();
        appendName(ds.get(), QStringLiteral("a"));
        // A folder that does not exist cannot take the file, so the save throws EKvFileError. The
        // disable count must still return to zero.
        QVERIFY_THROWS_EXCEPTION(EKvFileError,
                                 m_genel.JvMemorySaveToFile(ds.get(), file(QStringLiteral("missing/folder.ini"))));
        QCOMPARE(ds->DisableCount(), 0);

        // a save that fails on its way leaves the old file as it was
        const QString path = file(QStringLiteral("kept.ini"));
        QVERIFY(kv::writeTextFileAtomic(path, QStringLiteral("[RecNo1]\r\nAD=old\r\n"), kv::IniFile::Encoding::Ansi));
        appendName(ds.get(), QStringLiteral("b"));
        // The handler throws when the save's walk reaches record 2, so the save fails partway
        // through.
        ds->AfterScroll = [](TKvDataSet *d) {
            if (d->RecNo() == 2)
                throw EDatabaseError(QStringLiteral("scroll failed"));
        };
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, m_genel.JvMemorySaveToFile(ds.get(), path));
        // The failed save leaves the old file's bytes exactly as they were.
        QCOMPARE(readFile(path), QByteArray("[RecNo1]\r\nAD=old\r\n"));
        QCOMPARE(ds->DisableCount(), 0);
    }

    void closedAndMissing()
    {
        // a closed memory data set is opened with its fields
        auto ds = makeDataSet();
        appendName(ds.get(), QStringLiteral("a"));
        const QString path = file(QStringLiteral("closed.ini"));
        m_genel.JvMemorySaveToFile(ds.get(), path);
        auto closed = makeDataSet(false);
        QVERIFY(!closed->Active());
        m_genel.JvMemoryLoadFromFile(closed.get(), path);
        QVERIFY(closed->Active());
        QCOMPARE(names(closed.get()), QStringList{QStringLiteral("a")});

        // a missing file opens the data set and appends nothing
        auto none = makeDataSet(false);
        // A missing file throws nothing. The set is opened and left with zero records.
        m_genel.JvMemoryLoadFromFile(none.get(), file(QStringLiteral("nosuch.ini")));
        QVERIFY(none->Active());
        QCOMPARE(none->RecordCount(), 0);
    }

    // ---- window placement ------------------------------------------------------------------------------------

    void placementStorage()
    {
        // The storage file is the form-settings folder joined with the class name and .ini.
        // Removing it first means there is nothing to restore.
        const QString path = m_genel.FormAyarDizini() + QStringLiteral("TPlacementTestF.ini");
        QFile::remove(path);

        TPlacementTestF first;
        auto *placement = new TJvFormPlacement(&first);
        first.setGeometry(40, 50, 300, 200);
        // Gives the placement an ini storage parented by the form, with a custom location pointing
        // at path. It restores at once, and since nothing is stored yet, the geometry stays as
        // set.
        m_genel.CreateJvStorage(&first, placement);
        TJvAppIniFileStorage *storage = placement->AppStorage();
        QVERIFY(storage);
        QCOMPARE(storage->parent(), &first);
        QCOMPARE(storage->Location(), TJvAppIniFileStorage::flCustom);
        QCOMPARE(storage->FileName(), path);
        QCOMPARE(first.geometry(), QRect(40, 50, 300, 200)); // nothing stored yet
        first.show();
        // The window is first shown and exposed, so that close is the event that writes the file.
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        first.setGeometry(60, 70, 320, 240);
        first.close(); // saved as the window closes
        QVERIFY(QFile::exists(path));

        TPlacementTestF second;
        second.setGeometry(0, 0, 100, 100);
        // A second window of the same class reads the same file. It takes the geometry saved at
        // close as soon as the storage is created, and it is not maximised.
        m_genel.CreateJvStorage(&second, new TJvFormPlacement(&second));
        QCOMPARE(second.geometry(), QRect(60, 70, 320, 240));
        QVERIFY(!(second.windowState() & Qt::WindowMaximized));
    }

    void placementOffScreen_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QRect>("expected");
        // 20000 lies on no screen, so the stored place is dropped and only the stored size is
        // taken.
        QTest::newRow("on no screen") << "Left=20000\r\nTop=20000\r\nWidth=333\r\nHeight=222" << QRect(10, 20, 333, 222);
        QTest::newRow("far left") << "Left=-30000\r\nTop=-30000\r\nWidth=333\r\nHeight=222" << QRect(10, 20, 333, 222);
        // Near the integer limit the window's far edge would overflow.
        QTest::newRow("near the integer limit")
            << "Left=2147483600\r\nTop=2147483600\r\nWidth=333\r\nHeight=222" << QRect(10, 20, 333, 222);
        QTest::newRow("at the negative limit")
            << "Left=-2147483648\r\nTop=-2147483648\r\nWidth=333\r\nHeight=222" << QRect(10, 20, 333, 222);
        QTest::newRow("a size no window has")
            << "Left=30\r\nTop=40\r\nWidth=2147483600\r\nHeight=2147483600" << QRect(10, 20, 100, 100);
    }

    // A place on no screen is not taken, only the size; numbers no window has are not taken at
    // all, and nothing overflows on the way.
    void placementOffScreen()
    {
        QFETCH(QString, stored);
        QFETCH(QRect, expected);
        const QString path = m_genel.FormAyarDizini() + QStringLiteral("TPlacementTestF.ini");
        // Writes a section named after the class with the row's keys. WindowState=0 stands for a
        // window in its normal state.
        QVERIFY(kv::writeTextFileAtomic(
            path, QStringLiteral("[TPlacementTestF]\r\n%1\r\nWindowState=0\r\n").arg(stored), kv::IniFile::Encoding::Ansi));
        TPlacementTestF form;
        form.setGeometry(10, 20, 100, 100);
        m_genel.CreateJvStorage(&form, new TJvFormPlacement(&form));
        QCOMPARE(form.geometry(), expected);
    }

    void placementMaximised()
    {
        const QString path = m_genel.FormAyarDizini() + QStringLiteral("TPlacementTestF.ini");
        QVERIFY(kv::writeTextFileAtomic(path,
                                        QStringLiteral("[TPlacementTestF]\r\nLeft=30\r\nTop=40\r\nWidth=333\r\n"
                                                       "Height=222\r\nWindowState=2\r\n"),
                                        kv::IniFile::Encoding::Ansi));
        TPlacementTestF form;
        m_genel.CreateJvStorage(&form, new TJvFormPlacement(&form));
        // The window is maximised as soon as the storage is created, before it is ever shown.
        QVERIFY(form.windowState() & Qt::WindowMaximized);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.close();
        // the normal place and size stay stored beside the state
        kv::IniFile saved(path);
        const QString section = QStringLiteral("TPlacementTestF");
        QCOMPARE(saved.readInteger(section, QStringLiteral("WindowState"), -1), 2);
        QCOMPARE(saved.readInteger(section, QStringLiteral("Left"), -1), 30);
        QCOMPARE(saved.readInteger(section, QStringLiteral("Width"), -1), 333);
    }

    void placementOfMdiChild()
    {
        const QString path = m_genel.FormAyarDizini() + QStringLiteral("TPlacementTestF.ini");
        QFile::remove(path);
        QMdiArea area;
        area.resize(700, 500);
        area.show();
        auto *form = new TPlacementTestF;
        // addSubWindow wraps the form in a frame. From here on the frame's geometry is what the
        // user sees.
        QMdiSubWindow *frame = area.addSubWindow(form);
        m_genel.CreateJvStorage(form, new TJvFormPlacement(form));
        frame->show();
        frame->setGeometry(15, 25, 260, 180);
        // The saved Left 15 and Height 180 are the frame's values, not the inner form's.
        frame->close(); // the child hears of it and its frame's place is saved
        kv::IniFile saved(path);
        QCOMPARE(saved.readInteger(QStringLiteral("TPlacementTestF"), QStringLiteral("Left"), -1), 15);
        QCOMPARE(saved.readInteger(QStringLiteral("TPlacementTestF"), QStringLiteral("Height"), -1), 180);

        auto *again = new TPlacementTestF;
        QMdiSubWindow *frame2 = area.addSubWindow(again);
        m_genel.CreateJvStorage(again, new TJvFormPlacement(again));
        // A new child of the same class takes the stored geometry onto its frame.
        QCOMPARE(frame2->geometry(), QRect(15, 25, 260, 180));
    }

    void placementWithoutStorageDoesNothing()
    {
        TPlacementTestF form;
        // CreateJvStorage is never called, so this placement has no storage to read from or write
        // to.
        TJvFormPlacement placement(&form);
        form.setGeometry(10, 20, 100, 100);
        placement.RestoreFormPlacement();
        placement.SaveFormPlacement();
        form.show();
        form.close();
        // Restore, save and close all leave the geometry as set, and the placement reports that
        // nothing was restored.
        QCOMPARE(form.geometry(), QRect(10, 20, 100, 100));
        QVERIFY(!placement.Restored());
    }
};

// QTEST_MAIN creates the application object and runs the private slots, with each _data slot
// feeding the test of the same name.
QTEST_MAIN(TstKvJvStorage)
#include "tst_KvGenelJvStorage.moc"
