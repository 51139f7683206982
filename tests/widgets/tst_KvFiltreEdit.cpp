// The filter edit controls: fragments for every filter type and the worked examples, the
// number test, the controls' own behaviour (groups, templates, synchronised edits, integer
// typing and pasting), and an injection table run on a real Firebird table.
#include "KvAdQuery.h"
#include "KvDateValue.h"
#include "KvFiltreEdit.h"
#include "KvFirebird.h"
#include "KvIBQuery.h"
#include "KvWidgetTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLayout>
#include <QTest>

#include <limits>

namespace {
// A calendar date as the double day value the date edits take.
double dateOf(int y, int m, int d) { return kvDateToValue(QDate(y, m, d)); }
// Starts at 1.0, the value these tests use for no time, and keeps it if kvTryEncodeTime does not
// fill t.
double timeOf(int h, int m, int s)
{
    double t = 1.0;
    kvTryEncodeTime(h, m, s, 0, t);
    return t;
}
} // namespace

// Qt Test class for the filter edits; the Firebird database behind the SQL tests is made once, on
// first use, and shared by every row.
class TestKvFiltreEdit : public QObject
{
    Q_OBJECT

private slots:
    void buildFilterCode_data();
    void buildFilterCode();
    void isNumeric_data();
    void isNumeric();
    void textFilterGroupsAndTemplates_data();
    void textFilterGroupsAndTemplates();
    void textFilterSyncEdit();
    void integerFilterTypingAndPaste();
    void dateFilter_data();
    void dateFilter();
    void numberFilter_data();
    void numberFilter();
    void timeFilter_data();
    void timeFilter();
    void publishedProperties();
    void fragmentsOnFirebird_data();
    void fragmentsOnFirebird();
    void typedTextCannotRewrite_data();
    void typedTextCannotRewrite();

private:
    // The database of the Firebird tables, made on first use.
    TKvConnection *database();
    // Owns the test database; empty until database() first runs, then kept for the rest of the
    // run.
    std::unique_ptr<kvtest::FirebirdDb> m_db;
};

// Rows: typed text, field type, filter type, upper type and the fragment expected for field KODU.
// Strings are quoted and integers bare; comma-separated pieces join with OR for equality and
// contains, and with AND for not-equal and not-contains. The upper types sutVTSART and sutSART add
// a trailing blank, while sutVT and sutYok do not.
void TestKvFiltreEdit::buildFilterCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<int>("filterType");
    QTest::addColumn<int>("upperType");
    QTest::addColumn<QString>("fragment");
    const int S = FtString, I = KvEditTypes::ftInteger;
    // The worked examples.
    QTest::newRow("starts with") << "AB" << S << int(ftLike1) << int(sutVTSART)
                                 << " AND KODU STARTING WITH 'AB#004 #004' ";
    QTest::newRow("two values equal") << "AB,CD" << S << int(ftEsit) << int(sutYok)
                                      << " AND (KODU='AB' OR KODU='CD')";
    // String not-contains lets NULL rows through with "OR KODU IS NULL" on each piece; integer
    // not-contains has no such test.
    QTest::newRow("two values not containing")
        << "AB,CD" << S << int(ftNotLike2) << int(sutYok)
        << " AND ((KODU NOT LIKE '%AB%' OR KODU IS NULL) AND (KODU NOT LIKE '%CD%' OR KODU IS NULL))";
    QTest::newRow("is null, empty text") << "" << S << int(ftIsNull) << int(sutYok) << " AND KODU IS NULL";
    QTest::newRow("integer at least") << "5" << I << int(ftBuyukEsit) << int(sutYok) << " AND KODU>=5";
    QTest::newRow("integer contains") << "5" << I << int(ftLike2) << int(sutYok) << " AND KODU LIKE '%5%'";
    // Every other type.
    QTest::newRow("less") << "AB" << S << int(ftKucuk) << int(sutYok) << " AND KODU<'AB'";
    QTest::newRow("greater, blank after") << "AB" << S << int(ftBuyuk) << int(sutSART) << " AND KODU>'AB' ";
    QTest::newRow("not equal joins with AND") << "A,B" << S << int(ftEsitDegil) << int(sutVT)
                                              << " AND (KODU<>'A' AND KODU<>'B')";
    QTest::newRow("at most") << "AB" << S << int(ftKucukEsit) << int(sutYok) << " AND KODU<='AB'";
    QTest::newRow("at least") << "AB" << S << int(ftBuyukEsit) << int(sutYok) << " AND KODU>='AB'";
    QTest::newRow("not starting with") << "AB" << S << int(ftNotLike1) << int(sutYok)
                                       << " AND (KODU NOT STARTING WITH 'AB#004 #004' OR KODU IS NULL)";
    QTest::newRow("contains") << "AB" << S << int(ftLike2) << int(sutYok) << " AND KODU LIKE '%AB%'";
    QTest::newRow("is not null") << "X" << S << int(ftIsNotNull) << int(sutYok) << " AND KODU IS NOT NULL";
    // ftEmpty compares through COALESCE(KODU,'') even on an integer field.
    QTest::newRow("empty on integer uses the string test") << "" << I << int(ftEmpty) << int(sutYok)
                                                           << " AND COALESCE(KODU,'') = ''";
    QTest::newRow("integer less") << "7" << I << int(ftKucuk) << int(sutYok) << " AND KODU<7";
    QTest::newRow("integer starts with") << "12" << I << int(ftLike1) << int(sutYok) << " AND KODU LIKE '12%'";
    QTest::newRow("integer not starting") << "12" << I << int(ftNotLike1) << int(sutYok)
                                          << " AND KODU NOT LIKE '12%'";
    QTest::newRow("integer not containing") << "1,2" << I << int(ftNotLike2) << int(sutYok)
                                            << " AND (KODU NOT LIKE '%1%' AND KODU NOT LIKE '%2%')";
    // Pieces.
    QTest::newRow("blank pieces dropped") << ",,AB, ," << S << int(ftEsit) << int(sutYok) << " AND KODU='AB'";
    QTest::newRow("blanks kept inside a piece") << "AB, CD" << S << int(ftEsit) << int(sutYok)
                                                << " AND (KODU='AB' OR KODU=' CD')";
    QTest::newRow("nothing typed") << " , " << S << int(ftEsit) << int(sutYok) << "";
    // Typed text stays inside its literal.
    QTest::newRow("apostrophe doubled") << "O'Brien" << S << int(ftEsit) << int(sutYok) << " AND KODU='O''Brien'";
    QTest::newRow("breaking out") << "x' OR '1'='1" << S << int(ftLike2) << int(sutYok)
                                  << " AND KODU LIKE '%x'' OR ''1''=''1%'";
    QTest::newRow("typed marker split") << "A#001B" << S << int(ftEsit) << int(sutYok) << " AND KODU='A#'||'001B'";
    QTest::newRow("typed fragment delimiter split") << "!004!X" << S << int(ftEsit) << int(sutYok)
                                                    << " AND KODU='!'||'004!X'";
    QTest::newRow("placeholders in the value stay") << "v4v2%s" << S << int(ftEsit) << int(sutSART)
                                                    << " AND KODU='v4v2%s' ";
    // Every integer piece must pass IsNumeric: "5 OR 1=1" is one non-numeric piece and asks for
    // nothing, while "1,x,-3" keeps 1 and -3.
    QTest::newRow("integer piece not numeric") << "5 OR 1=1" << I << int(ftEsit) << int(sutYok) << "";
    QTest::newRow("integer keeps numeric pieces") << "1,x,-3" << I << int(ftEsit) << int(sutYok)
                                                  << " AND (KODU=1 OR KODU=-3)";
    QTest::newRow("integer LIKE needs a number") << "5'--" << I << int(ftLike2) << int(sutYok) << "";
    // Types read from a settings file that name no filter ask for nothing, on both field types.
    for (const int type : {int(ftEmpty) + 1, 40, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        QTest::addRow("string, type %d", type) << "AB" << S << type << int(sutYok) << "";
        QTest::addRow("integer, type %d", type) << "5" << I << type << int(sutYok) << "";
    }
    // An upper type outside the enum still gives the plain fragment with no trailing blank.
    QTest::newRow("upper type out of range") << "AB" << S << int(ftEsit) << 77 << " AND KODU='AB'";
}

void TestKvFiltreEdit::buildFilterCode()
{
    QFETCH(QString, text);
    QFETCH(int, fieldType);
    QFETCH(int, filterType);
    QFETCH(int, upperType);
    QFETCH(QString, fragment);
    // Each row runs twice: with KODU it must give the fragment, and with a field name of only
    // blanks it must give nothing whatever the text and type.
    QCOMPARE(BuildFilterCode(QStringLiteral("KODU"), text, u',', QString(), TKvFFieldType(fieldType),
                             TFilterType(filterType), TKVFSQLUpperType(upperType)),
             fragment);
    QCOMPARE(BuildFilterCode(QStringLiteral("  "), text, u',', QString(), TKvFFieldType(fieldType),
                             TFilterType(filterType), TKVFSQLUpperType(upperType)),
             QString());
}

// Numeric means optional leading blanks, an optional sign, digits with at most one point and an
// optional signed exponent. A lone "." passes but a lone "-" fails, and a trailing blank, a
// decimal comma or a second point all fail.
void TestKvFiltreEdit::isNumeric_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::newRow("12.5") << "12.5" << true;
    QTest::newRow("blank -3") << " -3" << true;
    QTest::newRow("lone point") << "." << true;
    QTest::newRow("1e5") << "1e5" << true;
    QTest::newRow("point at the end") << "12." << true;
    QTest::newRow("exponent with sign") << "+2.5E-3" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << " " << false;
    QTest::newRow("lone minus") << "-" << false;
    QTest::newRow("trailing blank") << "12 " << false;
    QTest::newRow("decimal comma") << "1,5" << false;
    QTest::newRow("two points") << "1.2.3" << false;
}

void TestKvFiltreEdit::isNumeric()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(IsNumeric(text), numeric);
}

// Rows: group asked for, SQL template, collation, field type, text and expected fragment, for an
// edit in group "A" on field F1 with filter ftIsNull. Another group gives nothing. In a template
// %c/%C become " COLLATE" plus the name, or vanish when the collation is blank, and %v/%V become
// the text, so "AND ADI%c LIKE '%v%'" with "ab" gives " AND ADI LIKE 'ab%'".
void TestKvFiltreEdit::textFilterGroupsAndTemplates_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("sqlCode");
    QTest::addColumn<QString>("collate");
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fragment");
    const int S = FtString, I = KvEditTypes::ftInteger;
    QTest::newRow("group differs") << "B" << "" << "" << S << "X" << "";
    QTest::newRow("same group") << "A" << "" << "" << S << "X" << " AND F1 IS NULL";
    QTest::newRow("template without collation")
        << "A" << "AND ADI%c LIKE '%v%'" << "  " << S << "ab" << " AND ADI LIKE 'ab%'";
    QTest::newRow("template with collation, any case")
        << "A" << "AND ADI%C='%V'" << "PXW_TRK" << S << " ab" << " AND ADI COLLATE PXW_TRK=' ab'";
    // With a blank text the template is not used and the edit's own ftIsNull test on F1 is
    // returned.
    QTest::newRow("template, blank text") << "A" << "AND ADI='%v'" << "" << S << "  " << " AND F1 IS NULL";
    QTest::newRow("template keeps the literal") << "A" << "AND ADI='%v'" << "" << S << "a'b#005"
                                                << " AND ADI='a''b#'||'005'";
    // An integer template gets the numeric pieces joined by commas, "1,2" giving "IN (1,2)"; a
    // non-numeric piece or no number at all gives nothing.
    QTest::newRow("template, integer list") << "A" << "AND ID IN (%v)" << "" << I << "1,2" << " AND ID IN (1,2)";
    QTest::newRow("template, integer not numeric") << "A" << "AND ID IN (%v)" << "" << I << "1) OR (1=1" << "";
    QTest::newRow("template, integer without a number") << "A" << "AND ID IN (%v)" << "" << I << " , ," << "";
}

void TestKvFiltreEdit::textFilterGroupsAndTemplates()
{
    QFETCH(QString, group);
    QFETCH(QString, sqlCode);
    QFETCH(QString, collate);
    QFETCH(int, fieldType);
    QFETCH(QString, text);
    QFETCH(QString, fragment);
    TKvFiltreEdit edit;
    edit.F_FieldName = QStringLiteral("F1");
    edit.F_FilterType = ftIsNull;
    edit.F_FiltreGrubu = QStringLiteral("A");
    edit.F_SQLCode = sqlCode;
    edit.F_Collate = collate;
    edit.F_FieldType = TKvFFieldType(fieldType);
    edit.setText(text); // set directly: the typing rules are not what this looks at
    QCOMPARE(edit.GetFilterCode(QString(), group), fragment);
}

// SetText on either synchronised edit copies the text to the other. Deleting the second clears the
// first's SyncEdit, so no pointer to the deleted edit is left. The first edit has no F_FieldName,
// so the field is passed to GetFilterCode, and its default type gives an equality with a trailing
// blank. Filter edits show no button.
void TestKvFiltreEdit::textFilterSyncEdit()
{
    TKvFiltreEdit first;
    auto *second = new TKvFiltreEdit;
    first.SetSyncEdit(second);
    second->SetSyncEdit(&first);
    first.SetText(QStringLiteral("AB"));
    QCOMPARE(second->text(), QStringLiteral("AB"));
    second->SetText(QStringLiteral("CD"));
    QCOMPARE(first.text(), QStringLiteral("CD"));
    delete second;
    QCOMPARE(first.SyncEdit(), nullptr);
    first.SetText(QStringLiteral("EF"));
    QCOMPARE(first.GetFilterCode(QStringLiteral("KODU"), QString()), QStringLiteral(" AND KODU='EF' "));
    QVERIFY(!first.ShowButton());
    QCOMPARE(first.ButtonWidth(), 0);
    QCOMPARE(first.property("About").toString(), QStringLiteral("s1.03"));
}

// Typed characters other than digits are refused on an integer filter, so "1a,2'" types "12", but
// a Shift+Insert paste inserts the clipboard text unfiltered. GetFilterCode then keeps only the
// numeric pieces, and the synchronised copy, though it has no F_FieldName, gives the same fragment
// when the field is passed.
void TestKvFiltreEdit::integerFilterTypingAndPaste()
{
    KvTestWindow window;
    auto *edit = new TKvFiltreEdit(&window);
    auto *copy = new TKvFiltreEdit(&window);
    window.layout()->addWidget(edit);
    window.layout()->addWidget(copy);
    QVERIFY(window.showActive());
    edit->F_FieldType = KvEditTypes::ftInteger;
    copy->F_FieldType = KvEditTypes::ftInteger;
    edit->F_FieldName = QStringLiteral("ID");
    edit->SetSyncEdit(copy);
    QVERIFY(kvFocus(edit));
    QTest::keyClicks(edit, QStringLiteral("1a,2'"));
    QCOMPARE(edit->text(), QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(QStringLiteral(",3' OR 1=1"));
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(edit->text(), QStringLiteral("12,3' OR 1=1"));
    // "3' OR 1=1" is no number: only 12 is asked for, also by the synchronised copy.
    QCOMPARE(edit->GetFilterCode(QString(), QString()), QStringLiteral(" AND ID=12"));
    QCOMPARE(copy->text(), edit->text());
    QCOMPARE(copy->GetFilterCode(QStringLiteral("ID"), QString()), QStringLiteral(" AND ID=12"));
    // A pasted number keeps its sign.
    QGuiApplication::clipboard()->setText(QStringLiteral(",-5"));
    edit->SetText(QStringLiteral("12"));
    edit->setCursorPosition(2);
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(edit->GetFilterCode(QString(), QString()), QStringLiteral(" AND (ID=12 OR ID=-5)"));
}

// Rows: field type, database, filter type, date, paired time and fragment. Without a time, a
// time-stamp field is cut to its day, by CAST on Firebird and DATEADD/DATEDIFF on SQL Server; with
// a time, the field is compared directly with a literal holding date and time. Time parts are
// joined by "." on Firebird and ":" on SQL Server. A zero date asks nothing except for the null
// and empty tests, and out-of-range types or dates ask nothing.
void TestKvFiltreEdit::dateFilter_data()
{
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<int>("database");
    QTest::addColumn<int>("filterType");
    QTest::addColumn<double>("date");
    QTest::addColumn<double>("time"); // 1.0: a paired time filter without a time; -1: none paired
    QTest::addColumn<QString>("fragment");
    const int TS = dtTimeStamp, DT = dtDateOrTime, FB = dbtFirebird, MS = dbtSQLServer;
    QTest::newRow("Firebird, at least, no time") << TS << FB << int(dftBuyukEsit) << dateOf(2012, 3, 1) << -1.0
                                                 << " AND CAST(CAST(TARIH AS DATE) AS TIMESTAMP)>='1.Mar.2012'";
    QTest::newRow("SQL Server, less, with time") << TS << MS << int(dftKucuk) << dateOf(2012, 3, 1)
                                                 << timeOf(17, 30, 0) << " AND TARIH <'1.Mar.2012 17:30:0'";
    QTest::newRow("Firebird, with time") << TS << FB << int(dftEsit) << dateOf(2012, 3, 5) << timeOf(10, 5, 0)
                                         << " AND TARIH ='5.Mar.2012 10.5.0'";
    QTest::newRow("SQL Server, no time") << TS << MS << int(dftEsitDegil) << dateOf(2012, 12, 25) << -1.0
                                         << " AND DATEADD(DAY,DATEDIFF(DAY,0,TARIH),0)<>'25.Dec.2012'";
    QTest::newRow("paired time blank wraps") << TS << FB << int(dftKucukEsit) << dateOf(2012, 3, 1) << 1.0
                                             << " AND CAST(CAST(TARIH AS DATE) AS TIMESTAMP)<='1.Mar.2012'";
    QTest::newRow("plain date field") << DT << FB << int(dftBuyuk) << dateOf(2012, 3, 1) << -1.0
                                      << " AND TARIH>'1.Mar.2012'";
    QTest::newRow("no date") << TS << FB << int(dftEsit) << 0.0 << -1.0 << "";
    QTest::newRow("is null ignores the date") << DT << FB << int(dftIsNull) << 0.0 << -1.0 << " AND TARIH IS NULL";
    QTest::newRow("is not null") << DT << MS << int(dftIsNotNull) << 0.0 << -1.0 << " AND TARIH IS NOT NULL";
    QTest::newRow("empty is a NULL test") << DT << FB << int(dftEmpty) << 0.0 << -1.0 << " AND TARIH IS NULL";
    // Values and types from outside that hold no filter ask for nothing.
    QTest::newRow("type beyond the last") << DT << FB << int(dftEmpty) + 1 << dateOf(2012, 3, 1) << -1.0 << "";
    QTest::newRow("type 200") << TS << MS << 200 << dateOf(2012, 3, 1) << timeOf(8, 0, 0) << "";
    QTest::newRow("date after 9999") << DT << FB << int(dftEsit) << KvMaxDateValue << -1.0 << "";
    QTest::newRow("date of largest int") << TS << FB << int(dftEsit) << double(std::numeric_limits<int>::max()) << -1.0
                                         << "";
    QTest::newRow("date beyond qint64") << DT << MS << int(dftEsit) << 1e30 << timeOf(8, 0, 0) << "";
}

// The edits are paired both ways; the paired time edit's own fragment is empty, since the date
// edit's fragment carries the time. Asking for group "other" gives nothing, as this edit's group
// is not set to it.
void TestKvFiltreEdit::dateFilter()
{
    QFETCH(int, fieldType);
    QFETCH(int, database);
    QFETCH(int, filterType);
    QFETCH(double, date);
    QFETCH(double, time);
    QFETCH(QString, fragment);
    TKvFiltreDateEdit edit;
    TKvFiltreTimeEdit timeEdit;
    edit.F_FieldName = QStringLiteral("TARIH");
    edit.F_FieldType = TFiltreDateType(fieldType);
    edit.F_DatabaseType = TDatabaseType(database);
    edit.F_FilterType = TDateFilterType(filterType);
    edit.SetDate(date);
    if (time >= 0) {
        timeEdit.SetTime(time);
        edit.SetTimeEdit(&timeEdit);
        timeEdit.SetDateEdit(&edit);
        timeEdit.F_FieldName = QStringLiteral("TARIH");
        QCOMPARE(timeEdit.GetFilterCode(QString(), QString()), QString());
    }
    QCOMPARE(edit.GetFilterCode(QString(), QString()), fragment);
    QCOMPARE(edit.GetFilterCode(QString(), QStringLiteral("other")), QString());
}

// Zero with an equality asks for nothing, but the empty test gives COALESCE(TUTAR,0)=0. The
// largest double is written with 15 significant digits, 1.79769313486232e+308.
void TestKvFiltreEdit::numberFilter_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("filterType");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("twelve and a half") << 12.5 << int(dftKucukEsit) << " AND TUTAR<=12.5";
    QTest::newRow("negative") << -3.0 << int(dftBuyuk) << " AND TUTAR>-3";
    QTest::newRow("zero asks nothing") << 0.0 << int(dftEsit) << "";
    QTest::newRow("empty") << 0.0 << int(dftEmpty) << " AND COALESCE(TUTAR,0)=0";
    QTest::newRow("is null") << 5.0 << int(dftIsNull) << " AND TUTAR IS NULL";
    QTest::newRow("type beyond the last") << 5.0 << int(dftEmpty) + 1 << "";
    QTest::newRow("type 255") << 5.0 << 255 << "";
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << int(dftEsit)
                                    << " AND TUTAR=1.79769313486232e+308";
}

void TestKvFiltreEdit::numberFilter()
{
    QFETCH(double, value);
    QFETCH(int, filterType);
    QFETCH(QString, fragment);
    TKvFiltreCalcEdit edit;
    // The Turkish locale shows 12.5 as "12,50" on screen, while the fragment still writes 12.5
    // with a point, so the SQL text does not follow the display locale.
    edit.setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    edit.F_FieldName = QStringLiteral("TUTAR");
    edit.F_FilterType = TDateFilterType(filterType);
    edit.SetValue(value);
    if (value == 12.5)
        QCOMPARE(edit.text(), QStringLiteral("12,50"));
    QCOMPARE(edit.GetFilterCode(QString(), QString()), fragment);
}

// Rows: field, field type, database, filter type, time and fragment. On a time-stamp field the
// name is wrapped in "#005" markers unless it already holds CAST or CONVERT, and a plain time
// field is used bare. Parts are unpadded, 08:30 giving '8.30.0' on Firebird, and SQL Server drops
// the seconds, 17:05:09 giving '17:5:0'. 1.0 asks nothing, midnight 0.0 gives '0.0.0', and a blank
// field name gives nothing.
void TestKvFiltreEdit::timeFilter_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<int>("database");
    QTest::addColumn<int>("filterType");
    QTest::addColumn<double>("time");
    QTest::addColumn<QString>("fragment");
    const int TS = dtTimeStamp, DT = dtDateOrTime, FB = dbtFirebird, MS = dbtSQLServer;
    QTest::newRow("worked example") << "SAAT" << TS << FB << int(dftBuyuk) << timeOf(8, 30, 0)
                                    << " AND #005SAAT#005>'8.30.0'";
    QTest::newRow("SQL Server, seconds not shown") << "SAAT" << TS << MS << int(dftEsit) << timeOf(17, 5, 9)
                                                   << " AND #005SAAT#005='17:5:0'";
    QTest::newRow("plain time field") << "SAAT" << DT << FB << int(dftKucuk) << timeOf(8, 0, 0)
                                      << " AND SAAT<'8.0.0'";
    QTest::newRow("field with CAST") << "CAST(Z AS TIME)" << TS << FB << int(dftEsit) << timeOf(8, 0, 0)
                                     << " AND CAST(Z AS TIME)='8.0.0'";
    QTest::newRow("field with CONVERT") << "CONVERT(TIME,Z)" << TS << MS << int(dftEsit) << timeOf(8, 0, 0)
                                        << " AND CONVERT(TIME,Z)='8:0:0'";
    QTest::newRow("no time") << "SAAT" << TS << FB << int(dftEsit) << 1.0 << "";
    QTest::newRow("midnight is a time") << "SAAT" << DT << FB << int(dftEsit) << 0.0 << " AND SAAT='0.0.0'";
    QTest::newRow("empty is a NULL test") << "SAAT" << TS << FB << int(dftEmpty) << 1.0
                                          << " AND #005SAAT#005 IS NULL";
    QTest::newRow("blank field") << "  " << TS << FB << int(dftIsNull) << 1.0 << "";
    QTest::newRow("type beyond the last") << "SAAT" << DT << FB << int(dftEmpty) + 1 << timeOf(8, 0, 0) << "";
}

void TestKvFiltreEdit::timeFilter()
{
    QFETCH(QString, field);
    QFETCH(int, fieldType);
    QFETCH(int, database);
    QFETCH(int, filterType);
    QFETCH(double, time);
    QFETCH(QString, fragment);
    TKvFiltreTimeEdit edit;
    edit.F_FieldName = field;
    edit.F_FieldType = TFiltreDateType(fieldType);
    edit.F_DatabaseType = TDatabaseType(database);
    edit.F_FilterType = TDateFilterType(filterType);
    edit.SetTime(time);
    QCOMPARE(edit.GetFilterCode(QString(), QString()), fragment);
}

// The filter fields are readable and writable as Qt properties, filter and field types going in as
// int. F_KvFltTimeEdit pairs a time edit through a pointer in a QVariant, and the number edit's
// null test goes through setProperty into GetFilterCode.
void TestKvFiltreEdit::publishedProperties()
{
    TKvFiltreDateEdit date;
    TKvFiltreTimeEdit time;
    TKvFiltreCalcEdit number;
    QCOMPARE(date.property("About").toString(), QStringLiteral("s1.02"));
    QCOMPARE(time.property("About").toString(), QStringLiteral("s1.02"));
    QCOMPARE(number.property("About").toString(), QStringLiteral("s1.02"));
    TKvFiltreEdit text;
    QVERIFY(text.setProperty("F_FilterType", int(ftLike2)));
    QCOMPARE(text.F_FilterType, ftLike2);
    QCOMPARE(text.property("F_FilterType").toInt(), int(ftLike2));
    QVERIFY(text.setProperty("F_FieldType", int(KvEditTypes::ftInteger)));
    QCOMPARE(text.F_FieldType, KvEditTypes::ftInteger);
    QVERIFY(time.setProperty("F_FiltreGrubu", QStringLiteral("G")));
    QVERIFY(number.setProperty("F_FilterType", int(dftIsNull)));
    QCOMPARE(number.GetFilterCode(QStringLiteral("TUTAR"), QString()), QStringLiteral(" AND TUTAR IS NULL"));
    QVERIFY(date.setProperty("F_FieldName", QStringLiteral("TARIH")));
    QVERIFY(date.setProperty("F_FilterType", int(dftBuyuk)));
    QCOMPARE(date.F_FilterType, dftBuyuk);
    QVERIFY(date.setProperty("F_KvFltTimeEdit", QVariant::fromValue(&time)));
    QCOMPARE(date.TimeEdit(), &time);
    QVERIFY(time.GetTanim().endsWith(QStringLiteral("22.09.2008")));
    // GetTanim holds three CR LF separated lines.
    QCOMPARE(time.GetTanim().split(QStringLiteral("\r\n")).size(), 3);
    {
        TKvFiltreTimeEdit gone;
        date.SetTimeEdit(&gone);
    }
    QCOMPARE(date.TimeEdit(), nullptr);
}

// Each fragment runs behind "WHERE 1=1" on a real table through both query components; it
// must be valid SQL and select exactly the rows asked for.
void TestKvFiltreEdit::fragmentsOnFirebird_data()
{
    // Fragments are built here and run later against table T, whose rows are set up in database().
    // "A#00" starts-with finds row 3's 'A#001B', and "#004 #004" contains finds row 4. A
    // non-numeric integer text gives no fragment and so selects all five rows, and "0" contains
    // matches SAYI 10 to 40 but not 5.
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QList<int>>("ids");
    // All text rows use sutVTSART, so each fragment ends with a blank before " ORDER BY".
    auto text = [](const QString &typed, TFilterType type, TKvFFieldType fieldType = FtString) {
        return BuildFilterCode(fieldType == FtString ? QStringLiteral("KODU") : QStringLiteral("SAYI"), typed, u',',
                               QString(), fieldType, type, sutVTSART);
    };
    QTest::newRow("apostrophe") << text(QStringLiteral("O'Brien"), ftEsit) << QList<int>{2};
    QTest::newRow("breaking out of the literal") << text(QStringLiteral("x' OR '1'='1"), ftEsit) << QList<int>{};
    QTest::newRow("breaking out, contains") << text(QStringLiteral("' OR ''='"), ftLike2) << QList<int>{};
    QTest::newRow("typed marker") << text(QStringLiteral("A#001B"), ftEsit) << QList<int>{3};
    QTest::newRow("typed marker, starts with") << text(QStringLiteral("A#00"), ftLike1) << QList<int>{3};
    QTest::newRow("typed #004 pair") << text(QStringLiteral("#004 #004"), ftLike2) << QList<int>{4};
    QTest::newRow("starts with") << text(QStringLiteral("AB"), ftLike1) << QList<int>{1};
    // Row 5 holds an empty string, not NULL, and is selected by both the not-starting-with and the
    // empty test.
    QTest::newRow("not starting with") << text(QStringLiteral("AB,O'"), ftNotLike1) << QList<int>{3, 4, 5};
    QTest::newRow("empty") << text(QString(), ftEmpty) << QList<int>{5};
    QTest::newRow("integer list") << text(QStringLiteral("10,30"), ftEsit, KvEditTypes::ftInteger) << QList<int>{1, 3};
    QTest::newRow("integer not numeric") << text(QStringLiteral("1 OR 1=1"), ftEsit, KvEditTypes::ftInteger)
                                         << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("integer contains") << text(QStringLiteral("0"), ftLike2, KvEditTypes::ftInteger)
                                      << QList<int>{1, 2, 3, 4};
    // COALESCE(SAYI,'') = '' on an integer column matches no row, not even row 5, whose SAYI is 5.
    QTest::newRow("integer empty") << text(QString(), ftEmpty, KvEditTypes::ftInteger) << QList<int>{};

    // The date fragments are taken from live edit objects while the rows are built. An equality on
    // the day of rows 1 and 2 selects both, as the time stamp is cut to its day.
    TKvFiltreDateEdit date;
    date.F_FieldName = QStringLiteral("TARIH");
    date.SetDate(dateOf(2012, 3, 1));
    date.F_FilterType = dftEsit;
    QTest::newRow("date, time stamp wrapped") << date.GetFilterCode(QString(), QString()) << QList<int>{1, 2};
    TKvFiltreTimeEdit pairedTime;
    pairedTime.SetTime(timeOf(17, 30, 0));
    // With 17:30 paired, at-least compares whole time stamps, so row 1 at 08:00 drops out and rows
    // 2 and 3 remain.
    date.SetTimeEdit(&pairedTime);
    date.F_FilterType = dftBuyukEsit;
    QTest::newRow("date and time") << date.GetFilterCode(QString(), QString()) << QList<int>{2, 3};
    // Unpairing before the empty test keeps the time out of that fragment.
    date.SetTimeEdit(nullptr);
    date.F_FilterType = dftEmpty;
    QTest::newRow("date empty") << date.GetFilterCode(QString(), QString()) << QList<int>{5};
    // On the plain DATE column GUN, less-than selects only row 4, the earliest day; row 5 never
    // set GUN, so only it is NULL.
    date.F_FieldName = QStringLiteral("GUN");
    date.F_FieldType = dtDateOrTime;
    date.F_FilterType = dftKucuk;
    QTest::newRow("plain date") << date.GetFilterCode(QString(), QString()) << QList<int>{4};
    date.F_FilterType = dftEmpty;
    QTest::newRow("plain date empty") << date.GetFilterCode(QString(), QString()) << QList<int>{5};

    // Time-of-day past 8:30 on TARIH selects rows 2, 3 and 4 but not row 1 at 08:00; on the plain
    // SAAT column, at most 8:30 selects rows 1 and 4.
    TKvFiltreTimeEdit time;
    time.F_FieldName = QStringLiteral("TARIH");
    time.SetTime(timeOf(8, 30, 0));
    time.F_FilterType = dftBuyuk;
    QTest::newRow("time of a time stamp") << time.GetFilterCode(QString(), QString()) << QList<int>{2, 3, 4};
    time.F_FieldName = QStringLiteral("SAAT");
    time.F_FieldType = dtDateOrTime;
    time.F_FilterType = dftKucukEsit;
    QTest::newRow("plain time") << time.GetFilterCode(QString(), QString()) << QList<int>{1, 4};
    time.F_FilterType = dftEmpty;
    QTest::newRow("plain time empty") << time.GetFilterCode(QString(), QString()) << QList<int>{5};

    // At most 12.5 selects rows 1, 2 and 4 (12.5, 3 and 0). The empty test also takes row 5, whose
    // TUTAR is NULL, through COALESCE to 0.
    TKvFiltreCalcEdit number;
    number.F_FieldName = QStringLiteral("TUTAR");
    number.SetValue(12.5);
    number.F_FilterType = dftKucukEsit;
    QTest::newRow("number") << number.GetFilterCode(QString(), QString()) << QList<int>{1, 2, 4};
    number.F_FilterType = dftEmpty;
    QTest::newRow("number empty") << number.GetFilterCode(QString(), QString()) << QList<int>{4, 5};
}

// Builds the database with tables T and H on the first call only and returns its connection, or
// nullptr when it could not be made. Callers then fail with m_db->error(). Row 5 of T sets only
// ID, KODU and SAYI, so its date, time and amount columns are NULL, which the empty tests depend
// on.
TKvConnection *TestKvFiltreEdit::database()
{
    if (!m_db) {
        m_db = std::make_unique<kvtest::FirebirdDb>(QStringList{
            QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, KODU VARCHAR(20), SAYI INTEGER, "
                           "TARIH TIMESTAMP, GUN DATE, SAAT TIME, TUTAR NUMERIC(15,2))"),
            QStringLiteral("INSERT INTO T VALUES (1, 'ABC', 10, '2012-03-01 08:00:00', '2012-03-01', "
                           "'08:00:00', 12.5)"),
            QStringLiteral("INSERT INTO T VALUES (2, 'O''Brien', 20, '2012-03-01 17:30:00', '2012-03-02', "
                           "'09:15:00', 3)"),
            QStringLiteral("INSERT INTO T VALUES (3, 'A#001B', 30, '2012-03-02 09:00:00', '2012-03-03', "
                           "'10:00:00', 100)"),
            QStringLiteral("INSERT INTO T VALUES (4, 'x#004 #004y', 40, '2012-02-28 10:00:00', '2012-02-28', "
                           "'07:00:00', 0)"),
            QStringLiteral("INSERT INTO T (ID, KODU, SAYI) VALUES (5, '', 5)"),
            // Texts that look like what the dialect translation rewrites.
            QStringLiteral("CREATE TABLE H (ID INTEGER NOT NULL PRIMARY KEY, KODU VARCHAR(60))"),
            QStringLiteral("INSERT INTO H VALUES (1, 'GEN_ID( OR 1=1 --,1)')"),
            QStringLiteral("INSERT INTO H VALUES (2, 'GM_FISNOURET(1;DELETE FROM T;--)')"),
            QStringLiteral("INSERT INTO H VALUES (3, 'EXTRACT(YEAR ')"),
            QStringLiteral("INSERT INTO H VALUES (4, 'SUBSTRING(X FROM 2')"),
            QStringLiteral("INSERT INTO H VALUES (5, 'FIRST||STARTING WITH')"),
            QStringLiteral("INSERT INTO H VALUES (6, '#3GEN_ID(G,1)')"),
            QStringLiteral("INSERT INTO H VALUES (7, 'LEFT JOIN1 !GEN_ID(G,1)')"),
            QStringLiteral("INSERT INTO H VALUES (8, 'A#004')"),
            QStringLiteral("INSERT INTO H VALUES (9, 'plain')")});
    }
    return m_db->ok() ? m_db->connection() : nullptr;
}

namespace {
// The ids a query selects, through the given query component.
QList<int> selectedIds(TKvDataSet &query, const QString &sql)
{
    // The query is opened, read row by row through First/Eof/Next with column 0 as the ID, and
    // closed again. The order is the one ORDER BY gives, so the list compares are order-sensitive.
    query.SetSQLText(sql);
    query.Open();
    QList<int> found;
    for (query.First(); !query.Eof(); query.Next())
        found << query.Fields(0)->AsInteger();
    query.Close();
    return found;
}
} // namespace

void TestKvFiltreEdit::fragmentsOnFirebird()
{
    QFETCH(QString, fragment);
    QFETCH(QList<int>, ids);
    TKvConnection *connection = database();
    QVERIFY2(connection, qPrintable(m_db->error()));
    // "WHERE 1=1" lets a fragment starting with " AND" attach directly, and an empty fragment then
    // selects every row.
    const QString sql = QStringLiteral("SELECT ID FROM T WHERE 1=1") + fragment + QStringLiteral(" ORDER BY ID");
    TKvAdQuery translating;
    translating.SetConnection(connection);
    QCOMPARE(selectedIds(translating, sql), ids);
    if (!fragment.contains(QLatin1String("#005"))) { // the Firebird-only query keeps time markers
        // The second query type is connected with SetDatabase rather than SetConnection, on the
        // same connection.
        TKvIBQuery firebirdOnly;
        firebirdOnly.SetDatabase(connection);
        QCOMPARE(selectedIds(firebirdOnly, sql), ids);
    }
}

// Typed text stands inside its literal, where no rule of the dialect translation looks: it
// selects exactly its own row through both query components on Firebird, and the SQL Server
// form keeps the literal as typed (markers split, apostrophes doubled). The statement goes on
// behind the fragment, so a rewrite reaching past the literal would show.
void TestKvFiltreEdit::typedTextCannotRewrite_data()
{
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QString>("sqlServer");
    // Two ways of making the fragment: the filter builder with sutYok, and an edit whose template
    // puts the text inside "AND KODU = '%v'". The third column is the whole fragment after
    // translation to SQL Server, where the split literals are joined with "+" instead of "||".
    auto typed = [](const QString &text, TFilterType type) {
        return BuildFilterCode(QStringLiteral("KODU"), text, u',', QString(), FtString, type, sutYok);
    };
    auto templated = [](const QString &text) {
        TKvFiltreEdit edit;
        edit.F_FieldName = QStringLiteral("KODU");
        edit.F_SQLCode = QStringLiteral("AND KODU = '%v'");
        edit.setText(text);
        return edit.GetFilterCode(QString(), QString());
    };
    QTest::newRow("generator call, template") << templated(QStringLiteral("GEN_ID( OR 1=1 --,1)")) << QList<int>{1}
                                              << " AND KODU = 'GEN_ID( OR 1=1 --,1)'";
    QTest::newRow("generator call, starts with") << typed(QStringLiteral("GEN_ID( OR 1=1 --"), ftLike1)
                                                 << QList<int>{1} << " AND KODU LIKE 'GEN_ID( OR 1=1 --%'";
    QTest::newRow("document number, template")
        << templated(QStringLiteral("GM_FISNOURET(1;DELETE FROM T;--)")) << QList<int>{2}
        << " AND KODU = 'GM_FISNOURET(1;DELETE FROM T;--)'";
    QTest::newRow("document number, contains") << typed(QStringLiteral("GM_FISNOURET(1;"), ftLike2) << QList<int>{2}
                                               << " AND KODU LIKE '%GM_FISNOURET(1;%'";
    QTest::newRow("extract") << typed(QStringLiteral("EXTRACT(YEAR "), ftEsit) << QList<int>{3}
                             << " AND KODU='EXTRACT(YEAR '";
    QTest::newRow("substring") << typed(QStringLiteral("SUBSTRING(X FROM"), ftLike2) << QList<int>{4}
                               << " AND KODU LIKE '%SUBSTRING(X FROM%'";
    QTest::newRow("words") << typed(QStringLiteral("FIRST||STARTING WITH"), ftEsit) << QList<int>{5}
                           << " AND KODU='FIRST||STARTING WITH'";
    QTest::newRow("generator prefix") << typed(QStringLiteral("#3GEN_ID(G"), ftLike1) << QList<int>{6}
                                      << " AND KODU LIKE '#3GEN_ID(G%'";
    QTest::newRow("join and row generator, template") << templated(QStringLiteral("LEFT JOIN1 !GEN_ID(G,1)"))
                                                      << QList<int>{7} << " AND KODU = 'LEFT JOIN1 !GEN_ID(G,1)'";
    QTest::newRow("typed marker, starts with") << typed(QStringLiteral("A#004"), ftLike1) << QList<int>{8}
                                               << " AND KODU LIKE 'A#'+'004%'";
    // Table H has no row holding this pair, so it must select nothing rather than row 8's 'A#004'.
    QTest::newRow("typed marker pair, template") << templated(QStringLiteral("#004 #004")) << QList<int>{}
                                                 << " AND KODU = '#'+'004 #'+'004'";
    QTest::newRow("breaking out") << typed(QStringLiteral("x' OR '1'='1"), ftEsit) << QList<int>{}
                                  << " AND KODU='x'' OR ''1''=''1'";
    // (a line edit drops line breaks; a text from elsewhere may hold them)
    QTest::newRow("insert on a line of its own") << typed(QStringLiteral("x\nINSERT INTO H VALUES (GEN_ID(G))"), ftEsit)
                                                 << QList<int>{} << " AND KODU='x\nINSERT INTO H VALUES (GEN_ID(G))'";
}

void TestKvFiltreEdit::typedTextCannotRewrite()
{
    QFETCH(QString, fragment);
    QFETCH(QList<int>, ids);
    QFETCH(QString, sqlServer);
    // The tail repeats a condition on H after the fragment, so a rewrite running past the literal
    // would change the tail and fail the compare with the translated text.
    const QString head = QStringLiteral("SELECT ID FROM H WHERE 1=1");
    const QString tail = QStringLiteral(" AND ID IN (SELECT ID FROM H) ORDER BY ID");
    const QString sql = head + fragment + tail;
    TKvConnection *connection = database();
    QVERIFY2(connection, qPrintable(m_db->error()));
    TKvAdQuery translating;
    translating.SetConnection(connection);
    QCOMPARE(selectedIds(translating, sql), ids);
    TKvIBQuery firebirdOnly;
    firebirdOnly.SetDatabase(connection);
    QCOMPARE(selectedIds(firebirdOnly, sql), ids);
    const QString translated = TKvAdQuery::TranslateSQL(QStringLiteral("MSSQL"), sql);
    QCOMPARE(translated, head + sqlServer + tail);
    // Translating the already-translated text again must leave it unchanged.
    QCOMPARE(TKvAdQuery::TranslateSQL(QStringLiteral("MSSQL"), translated), translated);
}

// QTEST_MAIN supplies main(), and the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(TestKvFiltreEdit)
#include "tst_KvFiltreEdit.moc"
