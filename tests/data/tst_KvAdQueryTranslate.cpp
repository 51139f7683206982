// Dialect markers and the Firebird-to-SQL-Server rewrite over text, and the Firebird side of the
// rewrite run on real embedded Firebird databases.
#include "KvAdQuery.h"
#include "KvFirebird.h"
#include "KvSqlScript.h"
#include "KvSQLMarkers.h"
#include "TSqlReader.h"

#include <QSqlQuery>

#include <QtTest>


// Data-driven Qt Test cases: each slot with a _data partner runs once per row, and QFETCH reads
// that row's columns by name and type. Most cases call static text functions only and need no
// server. generatorsDrawOneValuePerRow opens a real Firebird database through kvtest::FirebirdDb,
// and parameterValuesStayAsGiven builds a connection that is given only a driver name. Several
// cases set the global KvAdQueryDBIsUnicode, which TranslateSQL reads, so the flag is shared state
// between cases.
class TstKvDialect : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before each run of a test function, once per data row. A failing QCOMPARE
    // returns from the test at once and skips the line that sets KvAdQueryDBIsUnicode back to
    // false. Resetting it here keeps one failed unicode row from turning literals national in
    // every case after it.
    void init() { KvAdQueryDBIsUnicode = false; }

    // The rows pin down each paired marker per driver. A #001 pair truncates its content to the
    // day: a double CAST on IB, DATEADD/DATEDIFF on MSSQL. #002 keeps its content. Under IB a #003
    // section is dropped with its content. #004 becomes % on MSSQL and nothing on IB, so STARTING
    // WITH 'AB' and LIKE 'AB%' match the same prefix. #005 casts to TIME. An opener with no closer
    // wraps empty content, as the "unpaired" row shows.
    void resolveMarkers_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // The MSSQL row gives LIKE 'AB%' only because the input was already written with LIKE.
        // ResolveMarkers changes only markers; turning STARTING WITH into LIKE is left to
        // TranslateSQL.
        QTest::newRow("prefix ms") << "MSSQL" << "X LIKE 'AB#004 #004'" << "X LIKE 'AB%'";
        QTest::newRow("prefix ib") << "IB" << "X STARTING WITH 'AB#004 #004'" << "X STARTING WITH 'AB'";
        QTest::newRow("date ib") << "IB" << "#001D#001" << "CAST(CAST(D AS DATE) AS TIMESTAMP)";
        QTest::newRow("date ms") << "MSSQL" << "#001D#001" << "DATEADD(DAY,DATEDIFF(DAY,0,D),0)";
        QTest::newRow("both") << "MSSQL" << "A#002B#002C" << "ABC";
        QTest::newRow("fb only") << "IB" << "A#003B#003C" << "AC";
        QTest::newRow("time") << "MSSQL" << "#005T#005" << "CAST(T AS TIME)";
        QTest::newRow("empty section ms") << "MSSQL" << "A#004#004B" << "A%%B";
        QTest::newRow("empty section ib") << "IB" << "A#004#004B" << "AB";
        QTest::newRow("unpaired") << "IB" << "A#001" << "ACAST(CAST( AS DATE) AS TIMESTAMP)";
        // Sections nest: the inner #002 pair resolves to AX, and that text becomes the content the
        // outer #001 pair wraps.
        QTest::newRow("nested") << "IB" << "#001A#002X#002#001" << "CAST(CAST(AX AS DATE) AS TIMESTAMP)";
        // Directly after an opening #001, a # starts a fragment reference and not an inner
        // section. Here the text between the #'s is read as a name. No definition matches it, so
        // the name text 002X is all that remains.
        QTest::newRow("inner at start is a reference") << "IB" << "#001#002X#002#001" << "002X";
        QTest::newRow("reference without definition") << "IB" << "#001#005SAAT#005#001" << "005SAATCAST( AS TIME)";
        // !001!NAME body!001 defines a fragment, and #001#NAME#001 is a reference to it. The
        // definition is replaced by its body, and each matched reference gets a copy of that body.
        // Here F's body is " T.D ", so both places read " T.D ".
        QTest::newRow("fragment") << "IB" << "!001!F T.D !001 WHERE #001#F#001 > 0"
                                  << " T.D  WHERE  T.D  > 0";
        QTest::newRow("no markers") << "MSSQL" << "SELECT 1" << "SELECT 1";
        // F's body holds a reference to F itself. The row's expected output is not compared (see
        // resolveMarkers). The row only shows that resolving stops instead of expanding the body
        // into itself forever.
        QTest::newRow("self reference ends") << "IB" << "!001!X#001#X#001!001#001#X#001" << "";
        QTest::newRow("definition after the reference") << "IB" << "#001#F#001 X !001!Fbody!001" << "body X body";
        // Each definition is used up by one reference, in text order. The first reference takes "
        // a", the second takes " b", and the third finds none left, so only its name F stays.
        QTest::newRow("each definition serves one reference")
            << "IB" << "!001!F a!001 !001!F b!001 #001#F#001 #001#F#001 #001#F#001" << " a  b  a  b F";
        QTest::newRow("a body with sections of its own")
            << "MSSQL" << "!001!F #004 #004!001 #001#F#001 #001G#001" << " %  % DATEADD(DAY,DATEDIFF(DAY,0,G),0)";
        // A definition is matched when its text begins with the reference's name, and the rest of
        // that text is its body. !001!FOO a thus serves a reference to F with the body "OO a". A
        // name is not cut at the first blank.
        QTest::newRow("a name that begins a longer one") << "IB" << "!001!FOO a!001 !001!F b!001 #001#F#001 #001#F#001"
                                                         << "OO a  b OO a  b";
        // Here the reference name "F G" has a blank. The first reference takes the definition that
        // begins with "F G" and gets " x". The second reference, plain F, then takes the remaining
        // definition, " y".
        QTest::newRow("a name with a blank") << "IB" << "!001!F G x!001 !001!F y!001 #001#F G#001 #001#F#001"
                                             << " x  y  x  y";
        QTest::newRow("references before and after their definitions")
            << "IB" << "#001#A#001 !001!B b!001 #001#B#001 !001!A a!001 #001#C#001" << " a  b  b  a C";
        // Cutting out the inner #002 joins the text around it into a new marker. That marker is
        // resolved as well, so only X is left and no marker text survives.
        QTest::newRow("a marker the cut brings together") << "IB" << "#0#00202X" << "X";
        QTest::newRow("an earlier marker a later pass brings together") << "IB" << "#0#003#00301X"
                                                                         << "CAST(CAST( AS DATE) AS TIMESTAMP)X";
        QTest::newRow("sections one after the other")
            << "MSSQL" << "#004 #004#001A#001#004x#004#001B#001"
            << "%DATEADD(DAY,DATEDIFF(DAY,0,A),0)%DATEADD(DAY,DATEDIFF(DAY,0,B),0)";
    }
    // ResolveMarkers works in place on a copy of the row's input. The comparison is then made
    // against the row's expected text for the given driver.
    void resolveMarkers()
    {
        QFETCH(QString, driver);
        QFETCH(QString, in);
        QFETCH(QString, out);
        QString s = in;
        ResolveMarkers(driver, s);
        // A row whose resolving never ended would hang the test here instead of failing a
        // comparison. Reaching this return is the whole check for that row.
        if (QTest::currentDataTag() == QLatin1String("self reference ends"))
            return; // only that it ends
        QCOMPARE(s, out);
    }

    // StripMarkers needs no driver. Per these rows it removes #004 pairs and drops #001 and #002
    // sections together with their content. #005 pairs and unpaired openers are left in the text
    // untouched.
    void stripMarkers_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("prefix") << "X STARTING WITH 'AB#004 #004'" << "X STARTING WITH 'AB'";
        QTest::newRow("removes content") << "A#002B#002C#001D#001" << "AC";
        QTest::newRow("empty pair") << "A#004#004B" << "AB";
        QTest::newRow("time stays") << "#005T#005" << "#005T#005";
        QTest::newRow("unpaired stays") << "A#001B" << "A#001B";
        // Each cut can join the text around it into a new #001 marker. The new marker is cut too,
        // down to an empty string.
        QTest::newRow("a marker the cut brings together") << "#0#001X#00101Y#001" << "";
        QTest::newRow("sections one after the other") << "A#001x#001B#001y#001C#004 #004" << "ABC";
    }
    void stripMarkers()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QString s = in;
        StripMarkers(s);
        QCOMPARE(s, out);
    }

    // TranslateSQL rows: the driver, the unicode flag and a Firebird-dialect input, with the exact
    // expected output. The MSSQL rows rewrite words, functions, generator calls and
    // document-number calls. The IB rows mostly resolve markers and turn calls into selects from
    // procedures.
    void translate_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("unicode");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // Renaming is by case and by substring: FIRSTNAME inside a name becomes TOPNAME too.
        // Lower-case first stays as written.
        QTest::newRow("first") << "MSSQL" << false << "SELECT FIRST 10 FIRSTNAME, first FROM T"
                               << "SELECT TOP 10 TOPNAME, first FROM T";
        QTest::newRow("concat and like") << "MSSQL" << false << "A||B STARTING WITH 'AB#004 #004'"
                                         << "A+B LIKE 'AB%'";
        // Each of these functions gains a dbo. schema and a trailing 1, so the SQL Server versions
        // of the functions are called.
        QTest::newRow("functions") << "MSSQL" << false << "SAYIYUVARLA(A) ANALIZGUNBULSIRA(B) ENDECRYPT(C)"
                                   << "dbo.SAYIYUVARLA1(A) dbo.ANALIZGUNBULSIRA1(B) dbo.ENDECRYPT1(C)";
        // RDB$DATABASE becomes a one-row derived table. Without an alias of the writer's own, it
        // gets the alias RDB_DATABASE. With one (R in the next row) the writer's alias is kept.
        QTest::newRow("one row table") << "MSSQL" << false << "SELECT 1 FROM RDB$DATABASE"
                                       << "SELECT 1 FROM (SELECT 1 AS ONE_ROW) AS RDB_DATABASE";
        QTest::newRow("one row table alias") << "MSSQL" << false << "SELECT 1 FROM RDB$DATABASE R WHERE 1=1"
                                             << "SELECT 1 FROM (SELECT 1 AS ONE_ROW) R WHERE 1=1";
        // MONTH and DAY are the only parts with functions of their own. Other parts go through
        // DATEPART, as the next row shows. A call with no FROM is left alone.
        QTest::newRow("extract") << "MSSQL" << false << "EXTRACT(month FROM D)+EXTRACT(DAY FROM CAST(D AS DATE))"
                                 << "MONTH(D)+DAY(CAST(D AS DATE))";
        QTest::newRow("extract other") << "MSSQL" << false << "EXTRACT(HOUR FROM D)" << "DATEPART(HOUR,D)";
        QTest::newRow("extract malformed") << "MSSQL" << false << "EXTRACT(DAY D" << "EXTRACT(DAY D";
        // FROM and FOR become commas, which gives SQL Server's SUBSTRING(X,2,3) form. A call with
        // no closing bracket is left unchanged.
        QTest::newRow("substring") << "MSSQL" << false << "SUBSTRING(X FROM 2 FOR 3)" << "SUBSTRING(X ,2 ,3)";
        QTest::newRow("substring open") << "MSSQL" << false << "SUBSTRING(X FROM 2" << "SUBSTRING(X FROM 2";
        // Several word rewrites in one text: RECURSIVE is dropped, STRLEN and CHAR_LENGTH become
        // LEN, the PTMP_ prefix becomes ## (a temporary table), EXECUTE PROCEDURE becomes EXEC and
        // TIMESTAMP becomes DATETIME.
        QTest::newRow("misc") << "MSSQL" << false
                              << "WITH RECURSIVE A AS (SELECT STRLEN(X), CHAR_LENGTH(Y) FROM PTMP_T) "
                                 "EXECUTE PROCEDURE P CAST(A AS TIMESTAMP)"
                              << "WITH A AS (SELECT LEN(X), LEN(Y) FROM ##T) EXEC P CAST(A AS DATETIME)";
        // On MSSQL LEFT JOIN1 becomes OUTER APPLY. The IB row below turns it into a plain LEFT
        // JOIN.
        QTest::newRow("left join1") << "MSSQL" << false << "A LEFT JOIN1 B" << "A OUTER APPLY B";
        QTest::newRow("unicode off") << "MSSQL" << false << "WHERE AD='X' AND CAST(A AS VARCHAR(10))"
                                     << "WHERE AD='X' AND CAST(A AS VARCHAR(10))";
        // With the flag on, MSSQL literals gain an N prefix and VARCHAR becomes NVARCHAR. A
        // literal already written N'Y' is not prefixed twice. The IB row shows the flag changes
        // nothing there.
        QTest::newRow("unicode on") << "MSSQL" << true << "WHERE AD='X' AND KOD=N'Y' AND CAST(A AS VARCHAR(10))"
                                    << "WHERE AD=N'X' AND KOD=N'Y' AND CAST(A AS NVARCHAR(10))";
        QTest::newRow("unicode doubled apostrophe") << "MSSQL" << true << "A='it''s' " << "A=N'it''s' ";
        QTest::newRow("unicode firebird") << "IB" << true << "WHERE AD='X'" << "WHERE AD='X'";
        // A GEN_ID call on a line that begins with INSERT is drawn by an EXECUTE SP_GEN_ID placed
        // before that line, and the call is replaced by the OUTPUT variable. A text that does not
        // start with DECLARE gets the @GEN_VALUE2/@GEN_VALUE3 declaration at its head. Every line
        // written back ends in \n.
        QTest::newRow("insert generator") << "MSSQL" << false << "INSERT INTO STOK (ID,AD) VALUES (GEN_ID(GEN_STOK,1),'A')"
                                          << "DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\n"
                                             "EXECUTE SP_GEN_ID @GEN_NAME=GEN_STOK,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
                                             "INSERT INTO STOK (ID,AD) VALUES (@GEN_VALUE2,'A')\n";
        // A #3 prefix routes the call into @GEN_VALUE3 instead of @GEN_VALUE2. Because the input
        // begins with DECLARE, no head declaration is added.
        QTest::newRow("generator variable 3") << "MSSQL" << false << "DECLARE X\nINSERT INTO T (ID) VALUES (#3GEN_ID(G,5))"
                                              << "DECLARE X\n"
                                                 "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=5,@GEN_VALUE=@GEN_VALUE3 OUTPUT\n"
                                                 "INSERT INTO T (ID) VALUES (@GEN_VALUE3)\n";
        QTest::newRow("generator #2 keeps prefix") << "MSSQL" << false << "DECLARE X\nINSERT INTO T (ID) VALUES (#2GEN_ID(G,1))"
                                                   << "DECLARE X\n"
                                                      "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
                                                      "INSERT INTO T (ID) VALUES (#2@GEN_VALUE2)\n";
        // On MSSQL the call on the VALUES continuation line is left as GEN_ID, yet the head
        // declaration is still added. Only INSERT lines are rewritten for generators.
        QTest::newRow("generator on continuation line") << "MSSQL" << false << "INSERT INTO T (ID)\nVALUES (GEN_ID(G,1))"
                                                        << "DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\n"
                                                           "INSERT INTO T (ID)\nVALUES (GEN_ID(G,1))\n";
        QTest::newRow("generator without bracket") << "MSSQL" << false << "DECLARE X\nINSERT INTO T VALUES (GEN_ID(G,1"
                                                   << "DECLARE X\nINSERT INTO T VALUES (GEN_ID(G,1\n";
        // A ! call in an INSERT ... SELECT numbers the select's rows. @GEN_ROWS1 counts the rows
        // of the select's FROM onward, and the generator is moved on by that count at once. Each
        // row then gets ROW_NUMBER() + last value - count. For 4 rows and a generator at 100,
        // SP_GEN_ID returns 104 and the rows get 101 to 104.
        QTest::newRow("row generator reserves the rows")
            << "MSSQL" << false << "DECLARE X\nINSERT INTO T (ID,AD) SELECT !GEN_ID(G,1),AD FROM S;"
            << "DECLARE X\n"
               "DECLARE @GEN_ROWS1 BIGINT = (SELECT COUNT(*) FROM (SELECT 1 AS GEN_ROW FROM S) GEN_ROWS)\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=@GEN_ROWS1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "INSERT INTO T (ID,AD) SELECT ROW_NUMBER() OVER (ORDER BY (SELECT TOP 1 DATABASE_ID FROM "
               "SYS.DATABASES)) + @GEN_VALUE2 - @GEN_ROWS1,AD FROM S;\n";
        // For the count, the select list is replaced by 1 and DISTINCT is dropped. ORDER BY stays
        // only with TOP, where it picks the rows. A select with no FROM counts one row. The count
        // variables are numbered from the last statement of the text back to the first: 3, 2, 1.
        QTest::newRow("row generator counts distinct, top and ordered selects")
            << "MSSQL" << false
            << "DECLARE X\nINSERT INTO T (ID,AD) SELECT DISTINCT !GEN_ID(G,1),'A''B'||(SELECT MAX(K) FROM U) AS K FROM S "
               "WHERE S.A IN (SELECT A FROM V) ORDER BY 2;\n"
               "INSERT INTO T (ID) SELECT TOP 5 !GEN_ID(H,1) FROM S ORDER BY S.A;\n"
               "INSERT INTO T (ID) SELECT !GEN_ID(K,1);"
            << "DECLARE X\n"
               "DECLARE @GEN_ROWS3 BIGINT = (SELECT COUNT(*) FROM (SELECT 1 AS GEN_ROW FROM S WHERE S.A IN (SELECT A "
               "FROM V)) GEN_ROWS)\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=@GEN_ROWS3,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "INSERT INTO T (ID,AD) SELECT DISTINCT ROW_NUMBER() OVER (ORDER BY (SELECT TOP 1 DATABASE_ID FROM "
               "SYS.DATABASES)) + @GEN_VALUE2 - @GEN_ROWS3,'A''B'+(SELECT MAX(K) FROM U) AS K FROM S WHERE S.A IN "
               "(SELECT A FROM V) ORDER BY 2;\n"
               "DECLARE @GEN_ROWS2 BIGINT = (SELECT COUNT(*) FROM (SELECT TOP 5 1 AS GEN_ROW FROM S ORDER BY S.A) "
               "GEN_ROWS)\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=H,@INCREMENT=@GEN_ROWS2,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "INSERT INTO T (ID) SELECT TOP 5 ROW_NUMBER() OVER (ORDER BY (SELECT TOP 1 DATABASE_ID FROM "
               "SYS.DATABASES)) + @GEN_VALUE2 - @GEN_ROWS2 FROM S ORDER BY S.A;\n"
               "DECLARE @GEN_ROWS1 BIGINT = (SELECT COUNT(*) FROM (SELECT 1 AS GEN_ROW) GEN_ROWS)\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=K,@INCREMENT=@GEN_ROWS1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "INSERT INTO T (ID) SELECT ROW_NUMBER() OVER (ORDER BY (SELECT TOP 1 DATABASE_ID FROM "
               "SYS.DATABASES)) + @GEN_VALUE2 - @GEN_ROWS1;\n";
        // A document-number call is written with two closing brackets. On MSSQL the call becomes
        // an EXECUTE FISNO_URET whose OUTPUT fills @GM_FISNO, declared once at the head of the
        // text. On IB it becomes a select from the procedure FISNO_URET.
        QTest::newRow("document number ms") << "MSSQL" << false << "UPDATE F SET NO=GM_FISNOURET('ST'))"
                                            << "DECLARE @GM_FISNO BIGINT;\n\n"
                                               "EXECUTE FISNO_URET @FISTIPI='ST',@FIS_NO=@GM_FISNO OUTPUT\n"
                                               "UPDATE F SET NO=@GM_FISNO\n";
        QTest::newRow("document number ib") << "IB" << false << "UPDATE F SET NO=GM_FISNOURET('ST'))"
                                            << "UPDATE F SET NO=(SELECT FIS_NO FROM FISNO_URET('ST'))";
        // On IB each call becomes a select from SP_GEN_ID, with the generator name passed as a
        // quoted string. ! and #3 prefixes are simply dropped there, and a call with no comma or
        // no closing bracket stays as written.
        QTest::newRow("ib generator") << "IB" << false << "VALUES (GEN_ID(G,1), GEN_ID(H,2))"
                                      << "VALUES ((SELECT GEN_VALUE FROM SP_GEN_ID('G',1)), "
                                         "(SELECT GEN_VALUE FROM SP_GEN_ID('H',2)))";
        QTest::newRow("ib generator prefixes") << "IB" << false << "VALUES (!GEN_ID(G,1)) #3GEN_ID(H,1)"
                                               << "VALUES ((SELECT GEN_VALUE FROM SP_GEN_ID('G',1))) "
                                                  "(SELECT GEN_VALUE FROM SP_GEN_ID('H',1))";
        QTest::newRow("ib generator malformed") << "IB" << false << "GEN_ID(G) GEN_ID(H,1"
                                                << "GEN_ID(G) GEN_ID(H,1";
        QTest::newRow("ib left join1") << "IB" << false << "A LEFT JOIN1 B #001D#001"
                                       << "A LEFT JOIN B CAST(CAST(D AS DATE) AS TIMESTAMP)";
        // IB translation leaves FIRST, || and RDB$DATABASE alone, since they are Firebird's own
        // syntax.
        QTest::newRow("ib keeps ms words") << "IB" << false << "SELECT FIRST 1 A||B FROM RDB$DATABASE"
                                           << "SELECT FIRST 1 A||B FROM RDB$DATABASE";
        QTest::newRow("recursive in every statement") << "MSSQL" << false
                                                      << "WITH RECURSIVE A AS (SELECT 1 X) SELECT X FROM A;\n"
                                                         "WITH RECURSIVE B AS (SELECT 2 X) SELECT X FROM B;"
                                                      << "WITH A AS (SELECT 1 X) SELECT X FROM A;\n"
                                                         "WITH B AS (SELECT 2 X) SELECT X FROM B;";
        // The inner call is drawn first, into a variable of its own, @GM_FISNO_1. That variable is
        // then passed as the outer call's @FISTIPI, and the outer call fills @GM_FISNO.
        QTest::newRow("nested document numbers") << "MSSQL" << false << "UPDATE F SET NO=GM_FISNOURET(GM_FISNOURET('A')))"
                                                 << "DECLARE @GM_FISNO BIGINT;\n\n"
                                                    "DECLARE @GM_FISNO_1 BIGINT\n"
                                                    "EXECUTE FISNO_URET @FISTIPI='A',@FIS_NO=@GM_FISNO_1 OUTPUT\n"
                                                    "EXECUTE FISNO_URET @FISTIPI=@GM_FISNO_1,@FIS_NO=@GM_FISNO OUTPUT\n"
                                                    "UPDATE F SET NO=@GM_FISNO\n";
        // Every document-number call draws a number of its own, as on Firebird: a second call in
        // a statement fills a variable of its own.
        QTest::newRow("two document numbers in an insert")
            << "MSSQL" << false << "DECLARE X\nINSERT INTO F (ID, NO, NO2) VALUES (1, GM_FISNOURET('FT')), GM_FISNOURET('FS')));"
            << "DECLARE @GM_FISNO BIGINT;\n\n"
               "DECLARE X\n"
               "EXECUTE FISNO_URET @FISTIPI='FT',@FIS_NO=@GM_FISNO OUTPUT\n"
               "DECLARE @GM_FISNO_1 BIGINT\n"
               "EXECUTE FISNO_URET @FISTIPI='FS',@FIS_NO=@GM_FISNO_1 OUTPUT\n"
               "INSERT INTO F (ID, NO, NO2) VALUES (1, @GM_FISNO, @GM_FISNO_1);\n";
        // The same call written twice is not shared: the second draws again into @GM_FISNO_1,
        // which is declared just before its EXECUTE.
        QTest::newRow("a document-number call written twice")
            << "MSSQL" << false << "UPDATE F SET NO=GM_FISNOURET('FT')), NO2=GM_FISNOURET('FT'))"
            << "DECLARE @GM_FISNO BIGINT;\n\n"
               "EXECUTE FISNO_URET @FISTIPI='FT',@FIS_NO=@GM_FISNO OUTPUT\n"
               "DECLARE @GM_FISNO_1 BIGINT\n"
               "EXECUTE FISNO_URET @FISTIPI='FT',@FIS_NO=@GM_FISNO_1 OUTPUT\n"
               "UPDATE F SET NO=@GM_FISNO, NO2=@GM_FISNO_1\n";
        // Calls on later lines of a statement are drawn before the statement's first line, and the
        // line breaks of the UPDATE stay as written.
        QTest::newRow("document numbers on two lines of a statement")
            << "MSSQL" << false << "UPDATE F\nSET NO=GM_FISNOURET('FT')),\nNO2=GM_FISNOURET('FS'))\nWHERE ID=1;"
            << "DECLARE @GM_FISNO BIGINT;\n\n"
               "EXECUTE FISNO_URET @FISTIPI='FT',@FIS_NO=@GM_FISNO OUTPUT\n"
               "DECLARE @GM_FISNO_1 BIGINT\n"
               "EXECUTE FISNO_URET @FISTIPI='FS',@FIS_NO=@GM_FISNO_1 OUTPUT\n"
               "UPDATE F\nSET NO=@GM_FISNO,\nNO2=@GM_FISNO_1\nWHERE ID=1;\n";
        // one text is one batch: each extra variable has a name of its own there
        QTest::newRow("document numbers of two statements")
            << "MSSQL" << false
            << "UPDATE A SET NO=GM_FISNOURET('FT')), NO2=GM_FISNOURET('FS'));\n"
               "UPDATE B SET NO=GM_FISNOURET('FT')), NO2=GM_FISNOURET('FS'));\n"
               "UPDATE C SET NO=GM_FISNOURET('FT'));"
            << "DECLARE @GM_FISNO BIGINT;\n\n"
               "EXECUTE FISNO_URET @FISTIPI='FT',@FIS_NO=@GM_FISNO OUTPUT\n"
               "DECLARE @GM_FISNO_1 BIGINT\n"
               "EXECUTE FISNO_URET @FISTIPI='FS',@FIS_NO=@GM_FISNO_1 OUTPUT\n"
               "UPDATE A SET NO=@GM_FISNO, NO2=@GM_FISNO_1;\n"
               "EXECUTE FISNO_URET @FISTIPI='FT',@FIS_NO=@GM_FISNO OUTPUT\n"
               "DECLARE @GM_FISNO_2 BIGINT\n"
               "EXECUTE FISNO_URET @FISTIPI='FS',@FIS_NO=@GM_FISNO_2 OUTPUT\n"
               "UPDATE B SET NO=@GM_FISNO, NO2=@GM_FISNO_2;\n"
               "EXECUTE FISNO_URET @FISTIPI='FT',@FIS_NO=@GM_FISNO OUTPUT\n"
               "UPDATE C SET NO=@GM_FISNO;\n";
        // SELECT followed directly by ( still opens the select whose rows the ! call numbers, so
        // the count and the rewrite come out as with a blank.
        QTest::newRow("row generator, SELECT( without a blank")
            << "MSSQL" << false << "DECLARE X\nINSERT INTO T (ID) SELECT(!GEN_ID(G,1)) FROM V;"
            << "DECLARE X\n"
               "DECLARE @GEN_ROWS1 BIGINT = (SELECT COUNT(*) FROM (SELECT 1 AS GEN_ROW FROM V) GEN_ROWS)\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=@GEN_ROWS1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "INSERT INTO T (ID) SELECT(ROW_NUMBER() OVER (ORDER BY (SELECT TOP 1 DATABASE_ID FROM "
               "SYS.DATABASES)) + @GEN_VALUE2 - @GEN_ROWS1) FROM V;\n";
        // Every generator call draws a value of its own, as on Firebird: a second call that would
        // fill the same variable gets one of its own.
        QTest::newRow("two row generators share the count, not the values")
            << "MSSQL" << false << "DECLARE X\nINSERT INTO T (A,B) SELECT !GEN_ID(G,1),!GEN_ID(H,1) FROM V;"
            << "DECLARE X\n"
               "DECLARE @GEN_ROWS1 BIGINT = (SELECT COUNT(*) FROM (SELECT 1 AS GEN_ROW FROM V) GEN_ROWS)\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=@GEN_ROWS1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "DECLARE @GEN_VALUE2_1 BIGINT\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=H,@INCREMENT=@GEN_ROWS1,@GEN_VALUE=@GEN_VALUE2_1 OUTPUT\n"
               "INSERT INTO T (A,B) SELECT ROW_NUMBER() OVER (ORDER BY (SELECT TOP 1 DATABASE_ID FROM "
               "SYS.DATABASES)) + @GEN_VALUE2 - @GEN_ROWS1,ROW_NUMBER() OVER (ORDER BY (SELECT TOP 1 DATABASE_ID "
               "FROM SYS.DATABASES)) + @GEN_VALUE2_1 - @GEN_ROWS1 FROM V;\n";
        // A second identical call draws its own value into @GEN_VALUE2_1, which is declared just
        // before its EXECUTE, so the two inserted values differ.
        QTest::newRow("a call written twice on one line") << "MSSQL" << false
                                                         << "DECLARE X\nINSERT INTO T VALUES (GEN_ID(G,1),GEN_ID(G,1))"
                                                         << "DECLARE X\n"
                                                            "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
                                                            "DECLARE @GEN_VALUE2_1 BIGINT\n"
                                                            "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2_1 OUTPUT\n"
                                                            "INSERT INTO T VALUES (@GEN_VALUE2,@GEN_VALUE2_1)\n";
        // Calls to two generators on one line: the head declaration covers @GEN_VALUE2, and the
        // second call gets @GEN_VALUE2_1 with its own DECLARE.
        QTest::newRow("two generators on one line")
            << "MSSQL" << false << "INSERT INTO T (A,B) VALUES (GEN_ID(G1,1), GEN_ID(G2,1))"
            << "DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G1,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "DECLARE @GEN_VALUE2_1 BIGINT\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G2,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2_1 OUTPUT\n"
               "INSERT INTO T (A,B) VALUES (@GEN_VALUE2, @GEN_VALUE2_1)\n";
        // Suffixes are counted per base variable. The first #3 call has @GEN_VALUE3 free and the
        // plain call has @GEN_VALUE2 free. Only the second #3 call needs @GEN_VALUE3_1.
        QTest::newRow("variable 3 twice beside 2")
            << "MSSQL" << false << "DECLARE X\nINSERT INTO T VALUES (#3GEN_ID(G,1),GEN_ID(H,1),#3GEN_ID(K,1))"
            << "DECLARE X\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE3 OUTPUT\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=H,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "DECLARE @GEN_VALUE3_1 BIGINT\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=K,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE3_1 OUTPUT\n"
               "INSERT INTO T VALUES (@GEN_VALUE3,@GEN_VALUE2,@GEN_VALUE3_1)\n";
        // one text is one batch: each extra variable has a name of its own there
        QTest::newRow("extra variables of two statements")
            << "MSSQL" << false
            << "DECLARE X\nINSERT INTO A VALUES (GEN_ID(G,1),GEN_ID(G,1));\nINSERT INTO B VALUES (GEN_ID(G,1),GEN_ID(G,1));"
            << "DECLARE X\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "DECLARE @GEN_VALUE2_2 BIGINT\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2_2 OUTPUT\n"
               "INSERT INTO A VALUES (@GEN_VALUE2,@GEN_VALUE2_2);\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "DECLARE @GEN_VALUE2_1 BIGINT\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2_1 OUTPUT\n"
               "INSERT INTO B VALUES (@GEN_VALUE2,@GEN_VALUE2_1);\n";
        // Row-mode calls number the rows of their own select where UNION, EXCEPT or INTERSECT
        // join selects: only that select's rows are counted.
        QTest::newRow("row generator in the first select of a union")
            << "MSSQL" << false
            << "DECLARE X\nINSERT INTO T (ID,AD) SELECT DISTINCT !GEN_ID(G,1), AD FROM T2 UNION SELECT 1, 'x' FROM T4;"
            << "DECLARE X\n"
               "DECLARE @GEN_ROWS1 BIGINT = (SELECT COUNT(*) FROM (SELECT 1 AS GEN_ROW FROM T2) GEN_ROWS)\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=@GEN_ROWS1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "INSERT INTO T (ID,AD) SELECT DISTINCT ROW_NUMBER() OVER (ORDER BY (SELECT TOP 1 DATABASE_ID FROM "
               "SYS.DATABASES)) + @GEN_VALUE2 - @GEN_ROWS1, AD FROM T2 UNION SELECT 1, 'x' FROM T4;\n";
        // Only the select that holds the call is counted. The 'UNION' inside a literal does not
        // split the text, and the closing ORDER BY belongs to the whole union, so the count leaves
        // it out.
        QTest::newRow("row generator in a later select of a union")
            << "MSSQL" << false
            << "DECLARE X\nINSERT INTO T (ID,AD) SELECT 1, 'x' FROM T4 UNION ALL SELECT !GEN_ID(G,1), AD FROM T2 "
               "WHERE (A='UNION') ORDER BY 2;"
            << "DECLARE X\n"
               "DECLARE @GEN_ROWS1 BIGINT = (SELECT COUNT(*) FROM (SELECT 1 AS GEN_ROW FROM T2 WHERE (A='UNION')) "
               "GEN_ROWS)\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=@GEN_ROWS1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "INSERT INTO T (ID,AD) SELECT 1, 'x' FROM T4 UNION ALL SELECT ROW_NUMBER() OVER (ORDER BY (SELECT TOP 1 "
               "DATABASE_ID FROM SYS.DATABASES)) + @GEN_VALUE2 - @GEN_ROWS1, AD FROM T2 WHERE (A='UNION') ORDER BY 2;\n";
        // Each of the two selects gets a count of its own, @GEN_ROWS1 and @GEN_ROWS2. The count of
        // the bracketed select stops before its closing bracket. The UNION inside its IN subquery
        // stays in that count and does not split it.
        QTest::newRow("row generators in two selects, one in brackets")
            << "MSSQL" << false
            << "DECLARE X\nINSERT INTO T (ID) SELECT !GEN_ID(G,1) FROM T2 EXCEPT (SELECT !GEN_ID(G,1) FROM T4 WHERE B IN "
               "(SELECT B FROM T5 UNION SELECT 0));"
            << "DECLARE X\n"
               "DECLARE @GEN_ROWS1 BIGINT = (SELECT COUNT(*) FROM (SELECT 1 AS GEN_ROW FROM T2) GEN_ROWS)\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=@GEN_ROWS1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "DECLARE @GEN_VALUE2_1 BIGINT\n"
               "DECLARE @GEN_ROWS2 BIGINT = (SELECT COUNT(*) FROM (SELECT 1 AS GEN_ROW FROM T4 WHERE B IN (SELECT B "
               "FROM T5 UNION SELECT 0)) GEN_ROWS)\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=@GEN_ROWS2,@GEN_VALUE=@GEN_VALUE2_1 OUTPUT\n"
               "INSERT INTO T (ID) SELECT ROW_NUMBER() OVER (ORDER BY (SELECT TOP 1 DATABASE_ID FROM SYS.DATABASES)) + "
               "@GEN_VALUE2 - @GEN_ROWS1 FROM T2 EXCEPT (SELECT ROW_NUMBER() OVER (ORDER BY (SELECT TOP 1 DATABASE_ID "
               "FROM SYS.DATABASES)) + @GEN_VALUE2_1 - @GEN_ROWS2 FROM T4 WHERE B IN (SELECT B FROM T5 UNION SELECT "
               "0));\n";
        // A document-number call on a continuation line is drawn before the statement's first line.
        QTest::newRow("document number on a continuation line")
            << "MSSQL" << false << "UPDATE F\nSET NO=GM_FISNOURET('FT'))\nWHERE ID=1;"
            << "DECLARE @GM_FISNO BIGINT;\n\n"
               "EXECUTE FISNO_URET @FISTIPI='FT',@FIS_NO=@GM_FISNO OUTPUT\n"
               "UPDATE F\nSET NO=@GM_FISNO\nWHERE ID=1;\n";
        // An INSERT in a text that does not start with DECLARE gets the generator head declaration
        // after the document-number one, even with no GEN_ID in it. The document number on the
        // VALUES line is drawn before the INSERT line.
        QTest::newRow("document number in an insert's values line")
            << "MSSQL" << false << "INSERT INTO F (ID, NO)\nVALUES (1, GM_FISNOURET('FT')));"
            << "DECLARE @GM_FISNO BIGINT;\n\n"
               "DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\n"
               "EXECUTE FISNO_URET @FISTIPI='FT',@FIS_NO=@GM_FISNO OUTPUT\n"
               "INSERT INTO F (ID, NO)\nVALUES (1, @GM_FISNO);\n";
        // Each statement of a script draws its own number, and its EXECUTE goes before that
        // statement's first line. That puts the EXECUTE before the WITH that opens the UPDATE, not
        // between the WITH and the UPDATE.
        QTest::newRow("document numbers in a script")
            << "MSSQL" << false
            << "UPDATE A SET X=1;\nWITH C AS (SELECT 1 AS K)\nUPDATE F\nSET NO=GM_FISNOURET('FT'))\nWHERE ID IN "
               "(SELECT K FROM C);\nSELECT\nGM_FISNOURET('X')) AS N FROM T"
            << "DECLARE @GM_FISNO BIGINT;\n\n"
               "UPDATE A SET X=1;\n"
               "EXECUTE FISNO_URET @FISTIPI='FT',@FIS_NO=@GM_FISNO OUTPUT\n"
               "WITH C AS (SELECT 1 AS K)\nUPDATE F\nSET NO=@GM_FISNO\nWHERE ID IN (SELECT K FROM C);\n"
               "EXECUTE FISNO_URET @FISTIPI='X',@FIS_NO=@GM_FISNO OUTPUT\n"
               "SELECT\n@GM_FISNO AS N FROM T\n";
        // String literals and comments stay as written: nothing in them sets off a rewrite, and
        // a rewrite that starts in code takes no bracket, comma or FROM from them.
        QTest::newRow("words in a literal") << "MSSQL" << false
                                            << "SELECT FIRST 1 A FROM T WHERE B='FIRST || STARTING WITH RDB$DATABASE' "
                                               "AND C STARTING WITH 'X'"
                                            << "SELECT TOP 1 A FROM T WHERE B='FIRST || STARTING WITH RDB$DATABASE' "
                                               "AND C LIKE 'X'";
        // Comment text is copied unchanged. The apostrophe in don't starts no literal, so the
        // FIRST after the comment is still rewritten.
        QTest::newRow("words in comments") << "MSSQL" << false << "SELECT FIRST 1 A -- don't FIRST\nFROM T /* FIRST */"
                                           << "SELECT TOP 1 A -- don't FIRST\nFROM T /* FIRST */";
        // The apostrophe in the line comment opens no literal. The double-quoted "it's" is a
        // quoted name, so the literals after both still get their N prefix.
        QTest::newRow("apostrophe in a comment, literals still national")
            << "MSSQL" << true << "-- it's\nWHERE AD='X' AND \"it's\"='Y'" << "-- it's\nWHERE AD=N'X' AND \"it's\"=N'Y'";
        // Unlike literals and comments, quoted names are not protected: FIRSTNAME inside quotes
        // becomes TOPNAME like any word.
        QTest::newRow("quoted names are renamed like words") << "MSSQL" << false << "SELECT \"FIRSTNAME\" FROM T"
                                                             << "SELECT \"TOPNAME\" FROM T";
        QTest::newRow("generator in a literal, ib") << "IB" << false << "WHERE KODU = 'GEN_ID( OR 1=1 --,1)'"
                                                    << "WHERE KODU = 'GEN_ID( OR 1=1 --,1)'";
        // The SP_GEN_ID( inside the first literal is not taken for a call, and the real GEN_ID
        // after it is still rewritten.
        QTest::newRow("generator after a literal, ib")
            << "IB" << false << "SELECT 'SP_GEN_ID(' FROM T WHERE ID=GEN_ID(G,1)"
            << "SELECT 'SP_GEN_ID(' FROM T WHERE ID=(SELECT GEN_VALUE FROM SP_GEN_ID('G',1))";
        // The comma in the literal after the call is not read as the call's comma, so the name
        // stays G and the literal is kept.
        QTest::newRow("generator name with a comma in a literal, ib")
            << "IB" << false << "GEN_ID(G,1)||','" << "(SELECT GEN_VALUE FROM SP_GEN_ID('G',1))||','";
        // Text inside a literal is data. A call written there is not rewritten, and nothing is
        // inserted before the line.
        QTest::newRow("document number in a literal") << "MSSQL" << false
                                                      << "WHERE KODU = 'GM_FISNOURET(1;DELETE FROM T;--)'"
                                                      << "WHERE KODU = 'GM_FISNOURET(1;DELETE FROM T;--)'";
        QTest::newRow("document number in a literal, ib") << "IB" << false << "WHERE KODU = 'GM_FISNOURET(1)'"
                                                          << "WHERE KODU = 'GM_FISNOURET(1)'";
        QTest::newRow("extract in a literal") << "MSSQL" << false
                                              << "WHERE ADI='EXTRACT(YEAR ' AND B IN (SELECT B FROM U WHERE C=1)"
                                              << "WHERE ADI='EXTRACT(YEAR ' AND B IN (SELECT B FROM U WHERE C=1)";
        // The rewrite finds its FROM and closing bracket in code only. The ')' and 'FROM' literals
        // beside the call are left alone.
        QTest::newRow("extract beside a literal") << "MSSQL" << false << "EXTRACT(DAY FROM D)=')' AND 'FROM'=X"
                                                  << "DAY(D)=')' AND 'FROM'=X";
        QTest::newRow("substring in a literal") << "MSSQL" << false
                                                << "WHERE ADI='SUBSTRING(X FROM 2' AND B IN (SELECT B FROM U)"
                                                << "WHERE ADI='SUBSTRING(X FROM 2' AND B IN (SELECT B FROM U)";
        // The brackets and FOR inside the string argument are skipped when finding the call's
        // FROM, FOR and closing bracket.
        QTest::newRow("substring of a literal with brackets") << "MSSQL" << false << "SUBSTRING('a)(FOR ' FROM 2 FOR 1)"
                                                              << "SUBSTRING('a)(FOR ' ,2 ,1)";
        // The INSERT after the line end lies inside a literal, so no statement starts there, and
        // neither the head declaration nor a trailing \n is added.
        QTest::newRow("insert in a literal") << "MSSQL" << false
                                             << "UPDATE T SET A='x\nINSERT INTO T VALUES (GEN_ID(G,1))'"
                                             << "UPDATE T SET A='x\nINSERT INTO T VALUES (GEN_ID(G,1))'";
        // Only the call in code is replaced. The same call text in the literal beside it stays as
        // written.
        QTest::newRow("generator and literal on an insert line")
            << "MSSQL" << false << "INSERT INTO T VALUES (GEN_ID(G,1),'GEN_ID(G,1)')"
            << "DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "INSERT INTO T VALUES (@GEN_VALUE2,'GEN_ID(G,1)')\n";
        // Line ends inside literals stay exactly as written; so do the statement's own.
        QTest::newRow("line ends in literals of inserts")
            << "MSSQL" << false << "INSERT INTO T (A) VALUES ('x\r\ny')\r\nINSERT INTO T (A) VALUES ('a\rb\nc')"
            << "DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\n"
               "INSERT INTO T (A) VALUES ('x\r\ny')\r\nINSERT INTO T (A) VALUES ('a\rb\nc')\n";
        // The CR LF inside the literal and the one between the statement's lines are copied as
        // written. Only the line that is written back last gains the \n.
        QTest::newRow("line ends in a literal beside a document number")
            << "MSSQL" << false << "UPDATE F SET NO=GM_FISNOURET('ST')), AD='x\r\ny'\r\nWHERE ID=1"
            << "DECLARE @GM_FISNO BIGINT;\n\n"
               "EXECUTE FISNO_URET @FISTIPI='ST',@FIS_NO=@GM_FISNO OUTPUT\n"
               "UPDATE F SET NO=@GM_FISNO, AD='x\r\ny'\r\nWHERE ID=1\n";
        // A literal that nothing closes runs to the end: no line end is added inside it.
        QTest::newRow("an insert ending inside a literal")
            << "MSSQL" << false << "INSERT INTO T (ID, AD) VALUES (GEN_ID(G,1),'x);\nINSERT INTO T (ID) VALUES (1)"
            << "DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "INSERT INTO T (ID, AD) VALUES (@GEN_VALUE2,'x);\nINSERT INTO T (ID) VALUES (1)";
        QTest::newRow("a document number before a literal that nothing closes")
            << "MSSQL" << false << "UPDATE F SET NO=GM_FISNOURET('ST')), AD='x\r\n"
            << "DECLARE @GM_FISNO BIGINT;\n\n"
               "EXECUTE FISNO_URET @FISTIPI='ST',@FIS_NO=@GM_FISNO OUTPUT\n"
               "UPDATE F SET NO=@GM_FISNO, AD='x\r\n";
        // INSERT INTO after a line end inside a literal starts no statement. The statement's real
        // call is still drawn before its true first line.
        QTest::newRow("a generator after a literal with a line end")
            << "MSSQL" << false << "INSERT INTO T (A, ID) VALUES ('x\r\nINSERT INTO', GEN_ID(G,1))"
            << "DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "INSERT INTO T (A, ID) VALUES ('x\r\nINSERT INTO', @GEN_VALUE2)\n";
        // WEEK maps to ISO_WEEK. WEEKDAY counts days from day -1, the day before SQL Server's day
        // 0 (1900-01-01, a Monday), so a Sunday gives 0 and a Saturday 6. The +7 then %7 keeps
        // dates before day -1 in 0..6. Neither depends on the login's DATEFIRST.
        QTest::newRow("week and weekday") << "MSSQL" << false << "EXTRACT(WEEK FROM D)+EXTRACT(WEEKDAY FROM D)"
                                          << "DATEPART(ISO_WEEK,D)+((DATEDIFF(DAY,-1,D)%7+7)%7)";
        // A quoted alias, or one after a comment, counts as the writer's alias, so no RDB_DATABASE
        // alias is added.
        QTest::newRow("one row table, quoted alias") << "MSSQL" << false << "SELECT 1 FROM RDB$DATABASE \"R\""
                                                     << "SELECT 1 FROM (SELECT 1 AS ONE_ROW) \"R\"";
        QTest::newRow("one row table, alias after a comment")
            << "MSSQL" << false << "SELECT 1 FROM RDB$DATABASE /* c */ AS R" << "SELECT 1 FROM (SELECT 1 AS ONE_ROW) /* c */ AS R";
        // Firebird draws GEN_ID once per row, so a call in the select of an INSERT ... SELECT
        // numbers the rows as a row-mode call does; over the one-row table it draws one value.
        QTest::newRow("plain generator in an insert's select")
            << "MSSQL" << false << "DECLARE X\nINSERT INTO T (ID,AD) SELECT GEN_ID(G,1),AD FROM S;"
            << "DECLARE X\n"
               "DECLARE @GEN_ROWS1 BIGINT = (SELECT COUNT(*) FROM (SELECT 1 AS GEN_ROW FROM S) GEN_ROWS)\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=@GEN_ROWS1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "INSERT INTO T (ID,AD) SELECT ROW_NUMBER() OVER (ORDER BY (SELECT TOP 1 DATABASE_ID FROM "
               "SYS.DATABASES)) + @GEN_VALUE2 - @GEN_ROWS1,AD FROM S;\n";
        // The $ makes A$FROM one name, so the call is still found inside the select list, and the
        // FROM after it starts the counted part.
        QTest::newRow("plain generator after a name ending in FROM") // A$FROM is a name, never the FROM
            << "MSSQL" << false << "DECLARE X\nINSERT INTO T (AD,ID) SELECT A$FROM,GEN_ID(G,1) FROM S;"
            << "DECLARE X\n"
               "DECLARE @GEN_ROWS1 BIGINT = (SELECT COUNT(*) FROM (SELECT 1 AS GEN_ROW FROM S) GEN_ROWS)\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=@GEN_ROWS1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "INSERT INTO T (AD,ID) SELECT A$FROM,ROW_NUMBER() OVER (ORDER BY (SELECT TOP 1 DATABASE_ID FROM "
               "SYS.DATABASES)) + @GEN_VALUE2 - @GEN_ROWS1 FROM S;\n";
        // Over the one-row table a plain call draws a single value with increment 1 and no
        // ROW_NUMBER() arithmetic.
        QTest::newRow("plain generator over the one-row table")
            << "MSSQL" << false << "DECLARE X\nINSERT INTO T (ID,AD) SELECT GEN_ID(G,1),'A' FROM RDB$DATABASE;"
            << "DECLARE X\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "INSERT INTO T (ID,AD) SELECT @GEN_VALUE2,'A' FROM (SELECT 1 AS ONE_ROW) AS RDB_DATABASE;\n";
        // A call in the WHERE, outside the select list, draws one value before the statement, here
        // with increment 0.
        QTest::newRow("plain generator in the where of an insert's select")
            << "MSSQL" << false << "DECLARE X\nINSERT INTO T (ID,AD) SELECT ID,AD FROM S WHERE ID>GEN_ID(G,0);"
            << "DECLARE X\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=0,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "INSERT INTO T (ID,AD) SELECT ID,AD FROM S WHERE ID>@GEN_VALUE2;\n";
        // A call inside a subquery of VALUES inserts one row, so it draws one value as a plain
        // INSERT call does.
        QTest::newRow("plain generator in a subquery of an insert's values")
            << "MSSQL" << false << "DECLARE X\nINSERT INTO T (ID) VALUES ((SELECT GEN_ID(G,1)));"
            << "DECLARE X\n"
               "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "INSERT INTO T (ID) VALUES ((SELECT @GEN_VALUE2));\n";
        QTest::newRow("recursive after a literal") << "MSSQL" << false << "SELECT 'WITH RECURSIVE ';\nWITH RECURSIVE A AS (B)"
                                                   << "SELECT 'WITH RECURSIVE ';\nWITH A AS (B)";
        // Markers are resolved even inside literals. Text that must keep a marker's characters
        // goes through KvSqlLiteralText (see literalText).
        QTest::newRow("markers inside a literal") << "MSSQL" << false << "X STARTING WITH 'A#004 #004'"
                                                  << "X LIKE 'A%'";
        // An unclosed literal runs to the end of the text, so the FIRST inside it is not renamed
        // and no closing quote is added.
        QTest::newRow("unclosed literal") << "MSSQL" << false << "SELECT FIRST 1 A FROM T WHERE B='FIRST"
                                          << "SELECT TOP 1 A FROM T WHERE B='FIRST";
        // Words that a rewrite forms with the text around it are rewritten too, so a second
        // translation (at the query's next opening) finds nothing left to change.
        QTest::newRow("formed by its own rule") << "MSSQL" << false << "SELECT FIRSFIRSTT" << "SELECT TOPOPT";
        // Rewriting the inner EXECUTE PROCEDURE gives EXEC + EXEC + "UTE PROCEDURE P". That text,
        // EXECEXECUTE PROCEDURE P, forms EXECUTE PROCEDURE again, which is rewritten in turn to
        // EXECEXEC P.
        QTest::newRow("formed by its own rule, exec") << "MSSQL" << false << "EXECEXECUTE PROCEDUREUTE PROCEDURE P"
                                                      << "EXECEXEC P";
        // Removing the first RECURSIVE leaves WITH RECURSIVE X, which is removed again, giving
        // WITH X.
        QTest::newRow("recursive twice") << "MSSQL" << false << "WITH RECURSIVE RECURSIVE X" << "WITH X";
        // With no closing bracket the IB call is not rewritten, yet both ! marks and both #3 marks
        // are dropped, each removal exposing the next.
        QTest::newRow("row mode mark twice, ib") << "IB" << false << "!!GEN_ID(" << "GEN_ID(";
        QTest::newRow("variable mark twice, ib") << "IB" << false << "#3#3GEN_ID(" << "GEN_ID(";
        // Markers are resolved before words are renamed. The empty #002 pair joins FI and RST into
        // FIRST, which then becomes TOP.
        QTest::newRow("a word joined by markers") << "MSSQL" << false << "FI#002#002RST" << "TOP";
        // The EXTRACT rewrite joins SAYIYUVARLA with the bracket after it. The call formed that
        // way is then given its dbo. schema and trailing 1.
        QTest::newRow("a function joined by a rewrite") << "MSSQL" << false << "SAYIYUVARLAEXTRACT(WEEKDAY FROM D)"
                                                        << "dbo.SAYIYUVARLA1((DATEDIFF(DAY,-1,D)%7+7)%7)";
        // Cutting #003 joins #0 and 02 into #002. A later pass finds that new marker and cuts it
        // as well, leaving AB.
        QTest::newRow("markers joined across passes") << "MSSQL" << false << "A#0#00302B" << "AB";
    }
    // Each row is translated twice. The second pass must return its input unchanged, because a
    // translation leaves nothing for another one to rewrite.
    void translate()
    {
        QFETCH(QString, driver);
        QFETCH(bool, unicode);
        QFETCH(QString, in);
        QFETCH(QString, out);
        KvAdQueryDBIsUnicode = unicode; // what the general component's DBIsUnicode sets
        const QString once = TKvAdQuery::TranslateSQL(driver, in);
        QCOMPARE(once, out);
        QCOMPARE(TKvAdQuery::TranslateSQL(driver, once), once); // translating twice changes nothing more
        KvAdQueryDBIsUnicode = false;
    }


    // Every row that an INSERT ... SELECT writes draws a key of its own from SP_GEN_ID (a
    // stand-in over a real generator here), in every shape of statement, as GEN_ID itself does
    // on Firebird.
    void generatorsDrawOneValuePerRow_data()
    {
        // Each statement runs on a Firebird database whose T2 holds four rows, and rows gives the
        // number of rows the statement writes. The shapes cover derived tables, a CTE, unions, a
        // scalar subquery, a join with GROUP BY and an UPDATE. In each one every written row must
        // get its own key.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("rows");
        QTest::newRow("select list") << "INSERT INTO T (ID, AD) SELECT GEN_ID(G,1), AD FROM T2" << 4;
        QTest::newRow("derived table") << "INSERT INTO T (ID, AD) SELECT X.I, X.AD FROM (SELECT !GEN_ID(G,1) AS I, AD "
                                          "FROM T2) X" << 4;
        QTest::newRow("common table expression")
            << "INSERT INTO T (ID, AD) WITH C AS (SELECT GEN_ID(G,1) AS I, AD FROM T2) SELECT I, AD FROM C" << 4;
        // Each select of the UNION ALL draws for its own four rows, so eight rows come out with
        // eight different keys.
        QTest::newRow("union all") << "INSERT INTO T (ID, AD) SELECT GEN_ID(G,1), AD FROM T2 UNION ALL SELECT "
                                      "GEN_ID(G,1), AD FROM T2 B" << 8;
        QTest::newRow("select in a derived table")
            << "INSERT INTO T (ID, AD) SELECT X.I, X.AD FROM (SELECT Y.I, Y.AD FROM (SELECT #3GEN_ID(G,1) AS I, AD "
               "FROM T2 AS A) Y) X" << 4;
        // The 'z' row from RDB$DATABASE draws no key (its ID is the literal 0). The test leaves it
        // out both when reading and when working out the expected count, so 5 rows give 4 drawn
        // keys.
        QTest::newRow("union in a derived table")
            << "INSERT INTO T (ID, AD) SELECT ID, AD FROM (SELECT GEN_ID(G,1) AS ID, AD FROM T2 /* c */ \"A\" UNION ALL "
               "SELECT 0, 'z' FROM RDB$DATABASE) X" << 5;
        QTest::newRow("in an expression of a derived table")
            << "INSERT INTO T (ID, AD) SELECT X.I, X.AD FROM (SELECT COALESCE(GEN_ID(G,1), 0) + 0 AS I, AD FROM T2 "
               "CROSS JOIN RDB$DATABASE) X" << 4;
        QTest::newRow("scalar subquery") << "INSERT INTO T (ID, AD) SELECT (SELECT GEN_ID(G,1) FROM RDB$DATABASE), AD "
                                            "FROM T2" << 4;
        QTest::newRow("join, group, order") << "INSERT INTO T (ID, AD) SELECT GEN_ID(G,1), A.AD FROM T2 A JOIN T2 B ON "
                                               "A.AD=B.AD GROUP BY A.AD ORDER BY A.AD DESC" << 4;
        // An UPDATE draws per updated row too: each of T2's four rows gets its own K.
        QTest::newRow("update") << "UPDATE T2 SET K=GEN_ID(G,1)" << 4;
    }
    // The connection is Firebird, so ExecSQL translates the statement's GEN_ID calls into selects
    // from SP_GEN_ID, as in the IB rows of translate. The rows are then read back with plain
    // QSqlQuery, which does no translation, and the keys are collected into a set.
    void generatorsDrawOneValuePerRow()
    {
        QFETCH(QString, statement);
        QFETCH(int, rows);
        // SP_GEN_ID takes the generator name as text and runs GEN_ID through EXECUTE STATEMENT.
        // SUSPEND makes the procedure selectable, which the translated form (SELECT GEN_VALUE FROM
        // SP_GEN_ID(...)) needs. G starts at 0 and moves by 1 per call, so keys come out 1, 2, and
        // so on.
        kvtest::FirebirdDb db({QStringLiteral("CREATE TABLE T2 (AD VARCHAR(10), K BIGINT)"),
                               QStringLiteral("CREATE TABLE T (ID BIGINT, AD VARCHAR(10))"),
                               QStringLiteral("CREATE GENERATOR G"),
                               QStringLiteral("CREATE PROCEDURE SP_GEN_ID (GEN_NAME VARCHAR(63), INCREMENT_BY INTEGER) "
                                              "RETURNS (GEN_VALUE BIGINT) AS BEGIN EXECUTE STATEMENT 'SELECT GEN_ID(' || "
                                              "GEN_NAME || ',' || INCREMENT_BY || ') FROM RDB$DATABASE' INTO :GEN_VALUE; "
                                              "SUSPEND; END"),
                               QStringLiteral("INSERT INTO T2 (AD) VALUES ('a')"), QStringLiteral("INSERT INTO T2 (AD) VALUES ('b')"),
                               QStringLiteral("INSERT INTO T2 (AD) VALUES ('c')"), QStringLiteral("INSERT INTO T2 (AD) VALUES ('d')")});
        // A failed build reports the database's error text instead of a bare false.
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TKvAdQuery q;
        q.SetConnection(db.connection());
        q.SetSQLText(statement);
        q.ExecSQL();
        QSqlQuery read(db.connection()->Database());
        const bool update = statement.startsWith(QLatin1String("UPDATE"));
        // An UPDATE wrote into T2's K, and the inserts wrote into T. The AD<>'z' filter skips the
        // one union row whose ID is the literal 0, not a drawn key.
        QVERIFY(read.exec(update ? QStringLiteral("SELECT K FROM T2") : QStringLiteral("SELECT ID FROM T WHERE AD<>'z'")));
        QSet<qint64> keys;
        int read_ = 0;
        while (read.next()) {
            ++read_;
            keys.insert(read.value(0).toLongLong());
        }
        // Worked for "union in a derived table": rows is 5, and the text holds 'z', so 4 keys are
        // expected.
        const int drawn = rows - (statement.contains(QLatin1String("'z'")) ? 1 : 0);
        QCOMPARE(read_, drawn);
        // The set has as many keys as rows only when no two rows drew the same value.
        QCOMPARE(keys.size(), drawn); // never two rows with one key
        // A 0 here would be a row whose key was never drawn, since the generator's first value is
        // 1.
        QVERIFY(!keys.contains(0));
    }

    // Where the translation cannot give every row its own value, it refuses the statement
    // before anything reaches the server.
    void generatorsRefusedWhereNoRowSource_data()
    {
        // In each row the call sits in a derived table whose first row source is not a table:
        // another derived table, the procedure P(1), or the CTE C. The translation refuses these
        // on IB by throwing EDatabaseError, and nothing is run.
        QTest::addColumn<QString>("statement");
        QTest::newRow("derived table first") << "INSERT INTO T SELECT X.I FROM (SELECT GEN_ID(G,1) AS I FROM (SELECT AD "
                                                "FROM T2) Y) X";
        QTest::newRow("procedure first") << "SELECT * FROM (SELECT GEN_ID(G,1) AS I FROM P(1) UNION SELECT 1 FROM T) X";
        QTest::newRow("common table expression first")
            << "WITH C AS (SELECT AD FROM T2) SELECT * FROM (SELECT GEN_ID(G,1) AS I FROM C) X";
    }
    // Returning from TranslateSQL at all fails the row. The catch checks that the message names
    // the call and says why it was refused.
    void generatorsRefusedWhereNoRowSource()
    {
        QFETCH(QString, statement);
        try {
            TKvAdQuery::TranslateSQL(QStringLiteral("IB"), statement);
            QFAIL("the statement was translated");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().contains(QLatin1String("GEN_ID(G,1) cannot give every row a value of its own")),
                     qPrintable(e.Message()));
        }
    }


    // The reader of SQL Server text tells apart the texts the server runs as written from the
    // ways a rewrite goes wrong.
    void tsqlReader_data()
    {
        // kvtest::tsqlProblem reads SQL Server text and returns an empty string for text that is
        // sound, or a message naming the first problem. An empty problem column expects the empty
        // result.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        // A ; and a ( inside a literal, a bracketed name, a quoted name and a ( in a trailing
        // comment all count as sound.
        QTest::newRow("sound") << "DECLARE @GEN_ROWS1 BIGINT = (SELECT COUNT(*) FROM (SELECT 1 AS GEN_ROW FROM T2 "
                                  "WHERE A='x;(') GEN_ROWS)\nSELECT [a b], \"c\" FROM T -- done (" << "";
        // The line comment runs to the end and takes the closing brackets with it, so the count's
        // brackets stay open.
        QTest::newRow("comment swallows a bracket")
            << "DECLARE @GEN_ROWS1 BIGINT = (SELECT COUNT(*) FROM (SELECT 1 AS GEN_ROW FROM T2 -- new) GEN_ROWS)"
            << "a bracket is left open";
        QTest::newRow("terminator in a count")
            << "DECLARE @GEN_ROWS1 BIGINT = (SELECT COUNT(*) FROM (SELECT 1 AS GEN_ROW FROM T2; -- x\n) GEN_ROWS)"
            << "a \";\" stands inside brackets";
        QTest::newRow("doubled alias") << "SELECT 1 FROM (SELECT 1 AS ONE_ROW) AS RDB_DATABASE \"R\""
                                       << "a derived table has two aliases";
        QTest::newRow("no alias") << "SELECT 1 FROM (SELECT 1 AS ONE_ROW) WHERE 1=1" << "a derived table has no alias";
        // A ! left in front of GEN_ID means a row-mode call was never translated.
        QTest::newRow("untranslated row generator")
            << "SELECT COUNT(*) FROM (SELECT 1 AS GEN_ROW FROM (SELECT !GEN_ID(G,1) AS I FROM T2) X) GEN_ROWS"
            << "\"!\" is left";
        QTest::newRow("week") << "SELECT DATEPART(WEEK,D)" << "DATEPART(WEEK) follows the login's DATEFIRST";
        QTest::newRow("weekday") << "SELECT (DATEPART(WEEKDAY,D)-1)" << "DATEPART(WEEKDAY) follows the login's DATEFIRST";
        // Adding @@DATEFIRST makes DATEPART(WEEKDAY) independent of the login setting, so this
        // form is not reported.
        QTest::newRow("weekday with datefirst") << "SELECT (DATEPART(WEEKDAY,D)+@@DATEFIRST-1)%7" << "";
        QTest::newRow("open literal") << "SELECT 'x" << "a string literal is left open";
        QTest::newRow("concatenation") << "SELECT A||B" << "Firebird's || is left";
        QTest::newRow("marker") << "SELECT 'AB#004'" << "a dialect marker is left";
    }
    // A problem is matched by containment, so the reader's message may carry more text than the
    // row names.
    void tsqlReader()
    {
        QFETCH(QString, text);
        QFETCH(QString, problem);
        const QString found = kvtest::tsqlProblem(text);
        if (problem.isEmpty())
            QCOMPARE(found, QString());
        else
            QVERIFY2(found.contains(problem), qPrintable(found));
    }

    // Firebird-dialect statements whose SQL Server text the server parses and runs as written:
    // the row counts of row-mode generators, the one-row table with the writer's alias, EXTRACT
    // with results that no login setting changes.
    void sqlServerTextParses_data()
    {
        // Each input puts comments, terminators, CR LF line ends or an alias next to the text the
        // rewrite produces. The test checks that the SQL Server text built from it reads as sound.
        QTest::addColumn<QString>("in");
        QTest::newRow("count before a line comment")
            << "INSERT INTO T (ID, AD) SELECT !GEN_ID(G,1), AD FROM T2 -- new rows";
        QTest::newRow("count before a terminator and a comment")
            << "INSERT INTO T (ID, AD) SELECT !GEN_ID(G,1), AD FROM T2; -- new rows\nUPDATE T SET AD='x';";
        QTest::newRow("count with a comment inside")
            << "INSERT INTO T (ID, AD) SELECT !GEN_ID(G,1), AD -- the name\nFROM T2 /* all */ WHERE AD<>'(' ORDER BY AD;";
        // The count is cut out of lines ending in CR LF and out of a literal that holds one. It
        // must still close every bracket it opens.
        QTest::newRow("count over lines ending in CR LF")
            << "INSERT INTO T (ID, AD) SELECT !GEN_ID(G,1), AD\r\nFROM T2\r\nWHERE AD='a\r\nb';\r\n";
        QTest::newRow("quoted alias") << "SELECT 1 FROM RDB$DATABASE \"R\"";
        QTest::newRow("alias after a comment") << "SELECT 1 FROM RDB$DATABASE /* one row */ R WHERE 1=1";
        QTest::newRow("alias after a line comment") << "SELECT 1 FROM RDB$DATABASE -- one row\nAS R";
        QTest::newRow("no alias before a comment") << "SELECT 1 FROM RDB$DATABASE /* R */ WHERE 1=1";
        QTest::newRow("extract week and weekday")
            << "SELECT EXTRACT(WEEK FROM D), EXTRACT(WEEKDAY FROM D), EXTRACT(YEARDAY FROM D) FROM T";
        QTest::newRow("a script") << "SELECT FIRST 1 A||'x' FROM T WHERE B STARTING WITH 'AB#004 #004';\n"
                                     "UPDATE T SET K=SUBSTRING(AD FROM 1 FOR 3) WHERE #001D#001>'1.Jan.2020';";
    }
    // Both conditions must hold: tsqlProblem finds nothing in the translated text, and a second
    // translation changes nothing.
    void sqlServerTextParses()
    {
        QFETCH(QString, in);
        const QString out = TKvAdQuery::TranslateSQL(QStringLiteral("MSSQL"), in);
        QCOMPARE(kvtest::tsqlProblem(out), QString());
        QCOMPARE(TKvAdQuery::TranslateSQL(QStringLiteral("MSSQL"), out), out);
    }

    // A generator call that numbers the rows of an INSERT ... SELECT (row mode) cannot give the
    // inserted rows their own values inside a derived table or subquery (a join could repeat a
    // number), so the translation refuses it there.
    void rowGeneratorInANestedSelectRefused_data()
    {
        // On MSSQL a row-mode or plain call nested inside a derived table or subquery of an INSERT
        // ... SELECT is refused. The call column holds the call text, prefix included, that the
        // message must begin with.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("call");
        // The same statement runs on Firebird in generatorsDrawOneValuePerRow ("derived table").
        // Only the SQL Server translation refuses it.
        QTest::newRow("row mode in a derived table")
            << "INSERT INTO T (ID, AD) SELECT X.I, X.AD FROM (SELECT !GEN_ID(G,1) AS I, AD FROM T2) X" << "!GEN_ID(G,1)";
        QTest::newRow("in a subquery of the select list")
            << "INSERT INTO T (ID, AD) SELECT (SELECT GEN_ID(G,1) FROM RDB$DATABASE), AD FROM T2" << "GEN_ID(G,1)";
        QTest::newRow("in a derived table")
            << "INSERT INTO T (ID, AD) SELECT X.I, AD FROM (SELECT #3GEN_ID(G,1) AS I, AD FROM T2) X" << "#3GEN_ID(G,1)";
    }
    // As in generatorsRefusedWhereNoRowSource, any result counts as a failure. Here the message
    // must start with the call exactly as written, with its ! or #3 prefix.
    void rowGeneratorInANestedSelectRefused()
    {
        QFETCH(QString, statement);
        QFETCH(QString, call);
        try {
            TKvAdQuery::TranslateSQL(QStringLiteral("MSSQL"), statement);
            QFAIL("the statement was translated");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().startsWith(call + QLatin1String(" cannot give every row of the INSERT a value of its own")),
                     qPrintable(e.Message()));
        }
    }

    // Parameter values are data, never SQL: the statement text is translated, the values
    // stay exactly as given, on both dialects and for every text type.
    void parameterValuesStayAsGiven_data()
    {
        // Two drivers, four text field types and six values give 48 rows. The values hold markers,
        // generator and document-number calls, apostrophes and words the translation would rewrite
        // if it read them as SQL.
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("value");
        const QStringList values{QStringLiteral("Invoice #0012 paid"), QStringLiteral("#002 plain #002"),
                                 QStringLiteral("note GEN_ID(X,1) here"), QStringLiteral("FIRST || x"),
                                 QStringLiteral("it's 'A' #003 !GEN_ID(G,1) GM_FISNOURET('X')) STARTING WITH"),
                                 QStringLiteral("EXTRACT(DAY FROM D) SUBSTRING(X FROM 2 FOR 3) PTMP_T")};
        // addRow builds each row's name from the driver, the type number and the value.
        for (const char *driver : {"IB", "MSSQL"})
            for (const TFieldType type : {ftString, ftMemo, ftWideString, ftWideMemo})
                for (const QString &value : values)
                    QTest::addRow("%s, type %d: %s", driver, int(type), qPrintable(value))
                        << QString::fromLatin1(driver) << int(type) << value;
    }
    // The connection is given only a driver name and no database is opened. TranslateHandler is
    // called directly, so the text's translation is compared with TranslateSQL's, while the
    // parameter's value and type are read back afterwards.
    void parameterValuesStayAsGiven()
    {
        QFETCH(QString, driver);
        QFETCH(int, type);
        QFETCH(QString, value);
        KvAdQueryDBIsUnicode = true; // on SQL Server the text's literals turn national, no value does
        TKvConnection connection;
        connection.SetDriverName(driver);
        TKvAdQuery q;
        q.SetConnection(&connection);
        // The same text is passed to TranslateSQL below. The comparison holds only if
        // TranslateHandler translates the SQL text just as TranslateSQL does.
        q.SetSQLText(QStringLiteral("SELECT FIRST 1 AD || 'x' FROM T WHERE AD = :AD"));
        q.ParamByName(QStringLiteral("AD")).SetDataType(TFieldType(type));
        q.ParamByName(QStringLiteral("AD")).SetAsString(value);
        q.TranslateHandler();
        QCOMPARE(q.SQLText(), TKvAdQuery::TranslateSQL(driver, QStringLiteral("SELECT FIRST 1 AD || 'x' FROM T WHERE AD = :AD")));
        const TKvParam &p = q.ParamByName(QStringLiteral("AD")); // the parameters as the translated text has them
        QCOMPARE(p.AsString(), value);
        QCOMPARE(int(p.DataType()), type);
        // Set back by hand here too; when a comparison fails, init resets it instead.
        KvAdQueryDBIsUnicode = false;
    }

    // Long texts whose rewrite once searched for a bracket, a comma or a definition per
    // occurrence, or moved the whole text per occurrence. Each rewrite now reads the text once,
    // so these take time in proportion to their length; the results are checked here.
    void longTexts_data()
    {
        // Each row gives a unit of text, the output one unit must give, and head, the text a
        // translation adds once at the start. longTexts repeats the unit to some hundred thousand
        // characters and expects head followed by the unit's output as many times.
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("unitOut");
        QTest::addColumn<QString>("head");
        const QString noHead;
        QTest::newRow("unclosed SUBSTRING(") << "MSSQL" << "SUBSTRING(X FROM 1" << "SUBSTRING(X FROM 1" << noHead;
        QTest::newRow("unclosed GEN_ID(a,, ib") << "IB" << "GEN_ID(a," << "GEN_ID(a," << noHead;
        QTest::newRow("unclosed GEN_ID(a,") << "MSSQL" << "GEN_ID(a," << "GEN_ID(a," << noHead;
        QTest::newRow("unclosed EXTRACT(") << "MSSQL" << "EXTRACT(" << "EXTRACT(" << noHead;
        QTest::newRow("unclosed literal") << "MSSQL" << "X='SUBSTRING( GEN_ID(a, " << "X='SUBSTRING( GEN_ID(a, "
                                          << noHead;
        QTest::newRow("references without definitions") << "IB" << "#001#X#001 " << "X " << noHead;
        QTest::newRow("definitions and references")
            << "IB" << "!001!F T.D !001 WHERE #001#F#001 > 0\n" << " T.D  WHERE  T.D  > 0\n" << noHead;
        QTest::newRow("one-row tables") << "MSSQL" << "SELECT 1 FROM RDB$DATABASE R\n"
                                        << "SELECT 1 FROM (SELECT 1 AS ONE_ROW) R\n" << noHead;
        QTest::newRow("substrings") << "MSSQL" << "K=SUBSTRING(AD FROM 1 FOR 3) AND " << "K=SUBSTRING(AD ,1 ,3) AND "
                                    << noHead;
        // Each statement has one call, so every copy reuses @GEN_VALUE2 and no _1 suffix appears.
        // The head declaration is added once for the whole text.
        QTest::newRow("insert statements")
            << "MSSQL" << "INSERT INTO S (ID,AD) VALUES (GEN_ID(G,1),'A''B');\n"
            << "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
               "INSERT INTO S (ID,AD) VALUES (@GEN_VALUE2,'A''B');\n"
            << "DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\n";
        QTest::newRow("document numbers") << "MSSQL" << "UPDATE F SET NO=GM_FISNOURET('ST'));\n"
                                          << "EXECUTE FISNO_URET @FISTIPI='ST',@FIS_NO=@GM_FISNO OUTPUT\n"
                                             "UPDATE F SET NO=@GM_FISNO;\n"
                                          << "DECLARE @GM_FISNO BIGINT;\n\n";
        // The EXECUTE is placed before each copy's first line, UPDATE F, however many lines the
        // statement runs over.
        QTest::newRow("document numbers on continuation lines")
            << "MSSQL" << "UPDATE F\nSET NO=GM_FISNOURET('ST'))\nWHERE ID=1;\n"
            << "EXECUTE FISNO_URET @FISTIPI='ST',@FIS_NO=@GM_FISNO OUTPUT\nUPDATE F\nSET NO=@GM_FISNO\nWHERE ID=1;\n"
            << "DECLARE @GM_FISNO BIGINT;\n\n";
        QTest::newRow("statements, ib") << "IB" << "UPDATE S SET A=A||'x' WHERE #001T#001>'1.Jan.2020' AND I=GEN_ID(G,1);\n"
                                        << "UPDATE S SET A=A||'x' WHERE CAST(CAST(T AS DATE) AS TIMESTAMP)>'1.Jan.2020' "
                                           "AND I=(SELECT GEN_VALUE FROM SP_GEN_ID('G',1));\n"
                                        << noHead;
    }
    // The rows test results only, and time is bounded by the test runner alone.
    void longTexts()
    {
        QFETCH(QString, driver);
        QFETCH(QString, unit);
        QFETCH(QString, unitOut);
        QFETCH(QString, head);
        // Worked example: "GEN_ID(a," has 9 characters, so 200000 / 9 gives 22222 copies, about
        // 200,000 characters in all.
        const int count = 200000 / int(unit.size()); // some hundred kilobytes
        QString expected = head;
        expected.reserve(head.size() + unitOut.size() * count);
        for (int i = 0; i < count; ++i)
            expected += unitOut;
        const QString translated = TKvAdQuery::TranslateSQL(driver, unit.repeated(count));
        // Sizes are compared first, so a mismatch reports two lengths. The QVERIFY then checks the
        // text without QCOMPARE printing both long strings.
        QCOMPARE(translated.size(), expected.size());
        QVERIFY(translated == expected);
    }

    // The regions of a text, one letter per character: c code, l literal, n quoted name,
    // m comment.
    void regions_data()
    {
        // Each row maps every character of text to one region letter, so regions has exactly as
        // many letters as text has characters.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("regions");
        QTest::newRow("literal") << "A='x'" << "cclll";
        QTest::newRow("doubled apostrophe") << "'it''s'X" << "lllllllc";
        // '''' is a single literal of four characters (an apostrophe written doubled). The blank
        // is code, and '' after it is a literal of its own.
        QTest::newRow("empty literals") << "'''' ''" << "llllcll";
        QTest::newRow("national") << "N'x'" << "clll";
        // Apostrophes inside double quotes belong to the quoted name. The lone apostrophe after it
        // opens a literal that runs to the end.
        QTest::newRow("quoted name") << "\"a''b\"'" << "nnnnnnl";
        // A line comment stops before its \n, which is code again. The next row shows that a CR
        // ends it as well.
        QTest::newRow("line comment") << "A--'x\nB" << "cmmmmcc";
        QTest::newRow("line comment, CR") << "--x\r'y'" << "mmmclll";
        QTest::newRow("block comment") << "/*'*/'x'" << "mmmmmlll";
        QTest::newRow("unclosed block comment") << "A/*x" << "cmmm";
        QTest::newRow("unclosed literal") << "A='x" << "ccll";
        // A lone - or / and a * without a / before it start no comment.
        QTest::newRow("minus and slash") << "-A/B*" << "ccccc";
    }
    // kvSqlRegionAt reports the region at i and sets end to the first index past it. The QVERIFY
    // makes sure each step moves forward and stays inside the text, so the loop ends.
    void regions()
    {
        QFETCH(QString, text);
        QFETCH(QString, regions);
        QString found;
        for (qsizetype i = 0; i < text.size();) {
            qsizetype end = i + 1;
            const KvSqlRegion region = kvSqlRegionAt(text, i, &end);
            QVERIFY(end > i && end <= text.size());
            // Any other region is written as m, the comment letter in the rows.
            const char letter = region == KvSqlRegion::Code         ? 'c'
                                : region == KvSqlRegion::Literal    ? 'l'
                                : region == KvSqlRegion::QuotedName ? 'n'
                                                                    : 'm';
            found += QString(end - i, QLatin1Char(letter));
            i = end;
        }
        QCOMPARE(found, regions);
    }

    // Typed text as literal content: on both databases the literal still holds the text.
    void literalText_data()
    {
        // KvSqlLiteralText doubles apostrophes and splits any marker shape with a
        // quote-concat-quote. The marker is then spread over two literals and is no longer read as
        // a marker. Text that forms no marker, such as #006 or #00, is left whole.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("literal");
        QTest::newRow("apostrophe") << "O'Brien" << "O''Brien";
        QTest::newRow("markers") << "#001!004!#005" << "#'||'001!'||'004!#'||'005";
        QTest::newRow("no marker") << "#006 #00 !0011" << "#006 #00 !'||'0011";
        // Words are not changed: inside a literal they are already left alone by the translation.
        QTest::newRow("words stay") << "FIRST||GEN_ID(G,1)" << "FIRST||GEN_ID(G,1)";
    }
    // The expected form is checked, then the quoted literal is translated for both drivers. The
    // concatenations the translation leaves ('||' on IB, '+' once MSSQL has rewritten ||) are
    // taken out again. Undoubling the apostrophes must then give back the typed text exactly.
    void literalText()
    {
        QFETCH(QString, text);
        QFETCH(QString, literal);
        QCOMPARE(KvSqlLiteralText(text), literal);
        for (const QString &driver : {QStringLiteral("IB"), QStringLiteral("MSSQL")}) {
            const QString sql = TKvAdQuery::TranslateSQL(driver, QLatin1Char('\'') + literal + QLatin1Char('\''));
            const QString join = driver == QLatin1String("IB") ? QStringLiteral("'||'") : QStringLiteral("'+'");
            // mid drops the opening and closing quote that were added around the literal.
            QString value = sql.mid(1, sql.size() - 2).split(join).join(QString());
            QCOMPARE(value.replace(QLatin1String("''"), QLatin1String("'")), text);
        }
    }

    // How a script parts into the statements sent: a statement of comments and blanks alone is
    // not sent, a comment before or in a statement goes with it.
    void scriptSplit_data()
    {
        // kvSplitSqlScript cuts a script at its terminator into the statements to send, without
        // the terminator itself.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("ends in a line comment") << "A;\n-- done" << QStringList{"A"};
        QTest::newRow("ends in a line comment and terminator") << "A;\n-- done;" << QStringList{"A"};
        QTest::newRow("ends in a block comment") << "A;\n/* end */;\n" << QStringList{"A"};
        QTest::newRow("comments alone") << "-- a\n/* b */ ; /* c */" << QStringList{};
        QTest::newRow("comment before a statement") << "-- a\nB;" << QStringList{"-- a\nB"};
        QTest::newRow("comment in a statement") << "A /* ; */ B;C" << QStringList{"A /* ; */ B", "C"};
        // SET TERM switches the terminator to ^, so B;C is sent as one statement. The SET TERM
        // lines and the comment before the first one are not sent.
        QTest::newRow("comment before SET TERM") << "-- procedures\nSET TERM ^ ;\nB;C^\nSET TERM ; ^\nD;"
                                                 << QStringList{"B;C", "D"};
    }
    void scriptSplit()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(kvSplitSqlScript(script), statements);
    }

    // Each statement of a script goes to the server on its own, so each one that uses a
    // generator or document-number variable declares it itself.
    void sqlServerScriptStatements_data()
    {
        // The script is translated as one text, split into statements, and each statement is
        // passed through DeclareSqlServerVariables. The first item is the document-number head
        // declaration that the split cuts off at its ;. A later statement that uses @GM_FISNO gets
        // its own DECLARE for it added.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("one call a statement")
            << "INSERT INTO A (ID) VALUES (GEN_ID(G,1));\n"
               "INSERT INTO B (ID,NO) VALUES (#3GEN_ID(H,1),GM_FISNOURET('X')));\n"
               "UPDATE C SET X=1;"
            << QStringList{"DECLARE @GM_FISNO BIGINT",
                           "DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\n"
                           "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
                           "INSERT INTO A (ID) VALUES (@GEN_VALUE2)",
                           "DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\n"
                           "DECLARE @GM_FISNO BIGINT;\n"
                           "EXECUTE SP_GEN_ID @GEN_NAME=H,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE3 OUTPUT\n"
                           "EXECUTE FISNO_URET @FISTIPI='X',@FIS_NO=@GM_FISNO OUTPUT\n"
                           "INSERT INTO B (ID,NO) VALUES (@GEN_VALUE3,@GM_FISNO)",
                           "UPDATE C SET X=1"};
        // a statement's own extra variables do not stand for the ones the script declares first
        QTest::newRow("two calls of each kind in a later statement")
            << "UPDATE C SET X=1;\n"
               "INSERT INTO B (ID,ID2,NO,NO2) VALUES (GEN_ID(G,1),GEN_ID(G,1),GM_FISNOURET('X')),GM_FISNOURET('Y')));"
            << QStringList{"DECLARE @GM_FISNO BIGINT",
                           "DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\nUPDATE C SET X=1",
                           "DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\n"
                           "DECLARE @GM_FISNO BIGINT;\n"
                           "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\n"
                           "DECLARE @GEN_VALUE2_1 BIGINT\n"
                           "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2_1 OUTPUT\n"
                           "EXECUTE FISNO_URET @FISTIPI='X',@FIS_NO=@GM_FISNO OUTPUT\n"
                           "DECLARE @GM_FISNO_1 BIGINT\n"
                           "EXECUTE FISNO_URET @FISTIPI='Y',@FIS_NO=@GM_FISNO_1 OUTPUT\n"
                           "INSERT INTO B (ID,ID2,NO,NO2) VALUES (@GEN_VALUE2,@GEN_VALUE2_1,@GM_FISNO,@GM_FISNO_1)"};
    }
    // Split follows translation, so the head declarations are spread over the statements only by
    // the split and by DeclareSqlServerVariables.
    void sqlServerScriptStatements()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, sent);
        QStringList statements;
        for (const QString &statement : kvSplitSqlScript(TKvAdQuery::TranslateSQL(QStringLiteral("MSSQL"), script)))
            statements << TKvAdQuery::DeclareSqlServerVariables(statement);
        QCOMPARE(statements, sent);
    }

    // A # before GEN_ID must be followed by a digit. #X is refused with EDatabaseError instead of
    // being copied into the SQL Server text.
    void nonDigitGeneratorPrefixRaises()
    {
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 TKvAdQuery::TranslateSQL(QStringLiteral("MSSQL"), QStringLiteral("INSERT INTO T VALUES (#XGEN_ID(G,1))")));
    }
};

// QTEST_MAIN provides main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstKvDialect)
#include "tst_KvAdQueryTranslate.moc"
