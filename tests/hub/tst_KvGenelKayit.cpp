// Record navigation of a record card (along a list or by the neighbouring key) and the record
// counts, on real embedded Firebird databases; the SQL Server forms through the text the
// library sends (the sqldebug.txt switch).
#include "KvAdQuery.h"
#include "KvDataSet.h"
#include "KvFirebird.h"
#include "KvGenelU.h"
#include "KvIBQuery.h"
#include "TestProgramDir.h"
#include "TestSupport.h"
#include "TSqlReader.h"

#include <QtTest>

#include <memory>

namespace {

// Checks TKvGenelCmp's record-card navigation (DsPriorNext) and its record-count helpers against
// two embedded Firebird databases built from one schema. One database is reached through the
// dialect-translating TKvAdQuery classes, the other through the Firebird-only IB classes. Each
// navigation case opens a card on one key with card() and presses a Buttons object through
// press(). It then checks the card's key, the list's position and the dialog texts captured by
// ScriptedDialogs; First, Last and Finish are the three texts those checks expect. Count cases
// compare returned counts and the statement text dumped while the debug switch is on, and init()
// resets the switch and the captured dialogs before every case.
const QString First = QStringLiteral("Şu an ilk kayıttasınız.");
const QString Last = QStringLiteral("Şu an son kayıttasınız.");
const QString Finish = QStringLiteral("Öncelikle kaydı tamamlayınız.");

// Both databases get this same schema. STOK holds keys 10 to 40 in groups A, B, A, B, so GRUP='A'
// matches 10 and 30 and GRUP='B' matches 20 and 40. BOS stays empty, and TERS holds 10, 20 and 30.
QStringList schema()
{
    return {QStringLiteral("CREATE TABLE STOK (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(40), GRUP VARCHAR(10))"),
            QStringLiteral("CREATE TABLE BOS (ID INTEGER NOT NULL PRIMARY KEY)"),
            // rows stored in falling key order: the server returns them so without ORDER BY
            QStringLiteral("CREATE TABLE TERS (ID INTEGER NOT NULL PRIMARY KEY)"),
            QStringLiteral("INSERT INTO TERS VALUES (30)"),
            QStringLiteral("INSERT INTO TERS VALUES (20)"),
            QStringLiteral("INSERT INTO TERS VALUES (10)"),
            QStringLiteral("INSERT INTO STOK VALUES (10, 'Elma', 'A')"),
            QStringLiteral("INSERT INTO STOK VALUES (20, 'Armut', 'B')"),
            QStringLiteral("INSERT INTO STOK VALUES (30, 'Kiraz', 'A')"),
            QStringLiteral("INSERT INTO STOK VALUES (40, 'Erik', 'B')")};
}

// The four navigation buttons of a window and one that is none of them.
struct Buttons {
    // other is a sender that matches none of the four. In key mode it moves like next (from 20 to
    // 30), and along a list it moves nothing.
    QObject first, last, prior, next, other;
    // Turns the text used in data rows into a button; any unknown name, "other" included, falls
    // through to other.
    QObject *byName(const QString &name)
    {
        if (name == QLatin1String("first"))
            return &first;
        if (name == QLatin1String("last"))
            return &last;
        if (name == QLatin1String("prior"))
            return &prior;
        if (name == QLatin1String("next"))
            return &next;
        return &other;
    }
};

} // namespace

class TstKvKayit : public QObject
{
    Q_OBJECT

    kvtest::TestProgramDir m_programDir;
    // Collects the message dialogs the library shows; cases compare texts() with the expected
    // messages and clear shown between steps.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<kvtest::FirebirdDb> m_db;   // the dialect-translating pack
    std::unique_ptr<kvtest::FirebirdDb> m_ibDb; // the Firebird-only pack
    QWidget m_window;
    Buttons m_buttons;
    // Created in initTestCase as children of m_window, which deletes them; press hands them to
    // DsPriorNext as the prior and next controls.
    QWidget *m_priorCtrl = nullptr;
    QWidget *m_nextCtrl = nullptr;

    // Cases compare this file whole with a single statement, so it is expected to hold only the
    // text of the last statement sent.
    QString dumpFile() const { return kvtest::sqlDumpFile(m_programDir.path()); }
    void debugSwitch(bool on) { kvtest::setSqlDebugSwitch(m_programDir.path(), on); }

    // A record card of table opened on the record with key.
    std::unique_ptr<TKvAdQuery> card(qint64 key, const QString &table = QStringLiteral("STOK"))
    {
        auto query = std::make_unique<TKvAdQuery>();
        query->SetConnection(m_db->connection());
        query->SetSQLText(QStringLiteral("SELECT * FROM %1 WHERE ID=:ID").arg(table));
        TKvGenelCmp genel;
        // The card's statement selects by :ID, and DataSetAcInt supplies key for it and leaves the
        // card open. A key with no row, as with BOS, gives an empty card rather than an error.
        genel.DataSetAcInt(query.get(), {key});
        return query;
    }

    // Opens list on the stock keys in the given order.
    void openList(TKvAdQuery &list, const QString &order = QStringLiteral("ID"))
    {
        list.SetConnection(m_db->connection());
        // order is appended as text, so a case can pass "ID DESC" as well as a plain column.
        list.SetSQLText(QStringLiteral("SELECT ID FROM STOK ORDER BY ") + order);
        list.Open();
    }

    // Presses button (one of m_buttons, or none of them) on the record card cardDs: along list
    // when there is one, otherwise to the neighbouring key of table that meets where.
    void press(TKvDataSet *list, TKvDataSet *cardDs, QObject *button, const QString &table = QStringLiteral("STOK"),
               const QString &where = QString())
    {
        Buttons &b = m_buttons;
        TKvGenelCmp genel;
        // With list null, DsPriorNext builds a neighbouring-key statement on table over the key
        // field ID and appends where verbatim. For example, next from 40 with " AND GRUP='A'"
        // becomes "WHERE ID>40  AND GRUP='A' ORDER BY ID".
        genel.DsPriorNext(list, cardDs, button, &b.first, &b.last, &b.prior, &b.next, m_priorCtrl, m_nextCtrl, table,
                          QStringLiteral("ID"), where);
    }

    // A Firebird-only query or data set on sql, its parameter G (when it has one) set to 'A'.
    std::unique_ptr<TKvDataSet> firebirdOnly(bool query, const QString &sql)
    {
        std::unique_ptr<TKvDataSet> ds;
        // Either class goes back as a TKvDataSet, so the IB count helpers can be tried on both.
        if (query)
            ds = std::make_unique<TKvIBQuery>();
        else
            ds = std::make_unique<TKvIBDataSet>();
        ds->SetConnection(m_ibDb->connection());
        ds->SetSQLText(sql);
        // Statements without :G have no such parameter and are used unchanged; with it, G='A'
        // keeps keys 10 and 30.
        if (TKvParam *g = ds->Params().FindParam(QStringLiteral("G")))
            g->SetAsString(QStringLiteral("A"));
        return ds;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<kvtest::FirebirdDb>(schema());
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        // The second database uses the IBX pack; firebirdOnly and the IB cases attach to this
        // connection.
        m_ibDb = std::make_unique<kvtest::FirebirdDb>(schema(), TKvPack::IBX);
        QVERIFY2(m_ibDb->ok(), qPrintable(m_ibDb->error()));
        // Both controls exist before the first press and are never deleted by hand, since m_window
        // owns them.
        m_priorCtrl = new QWidget(&m_window);
        m_nextCtrl = new QWidget(&m_window);
    }
    void cleanupTestCase()
    {
        // Both databases are released at the end of the run, before the object's members are
        // destroyed.
        m_db.reset();
        m_ibDb.reset();
    }
    void init()
    {
        // Cases that read the dump turn the switch on themselves; turning it off here keeps other
        // cases' statements out of the file.
        debugSwitch(false);
        m_dialogs.shown.clear();
    }

    // ---- navigation by the neighbouring key ------------------------------------------------------

    void queryMode_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("message");
        // From 20, next finds the smallest greater key, 30, and prior finds the largest smaller
        // key, 10.
        QTest::newRow("next") << "STOK" << 20 << "next" << "" << 30 << "";
        QTest::newRow("prior") << "STOK" << 20 << "prior" << "" << 10 << "";
        QTest::newRow("first") << "STOK" << 30 << "first" << "" << 10 << "";
        QTest::newRow("last") << "STOK" << 10 << "last" << "" << 40 << "";
        // The condition starts with AND because it is appended after the key comparison. From 10,
        // next with GRUP='A' skips 20 and lands on 30.
        QTest::newRow("next with condition") << "STOK" << 10 << "next" << " AND GRUP='A'" << 30 << "";
        QTest::newRow("prior with condition") << "STOK" << 40 << "prior" << " AND GRUP='A'" << 30 << "";
        QTest::newRow("first with condition") << "STOK" << 40 << "first" << " AND GRUP='B'" << 20 << "";
        QTest::newRow("last with condition") << "STOK" << 10 << "last" << " AND GRUP='A'" << 30 << "";
        // No key is above 40, so the card stays on 40 and shows Last; the mirror row at 10 shows
        // First.
        QTest::newRow("next at the newest") << "STOK" << 40 << "next" << "" << 40 << Last;
        QTest::newRow("prior at the oldest") << "STOK" << 10 << "prior" << "" << 10 << First;
        QTest::newRow("none of the buttons goes next") << "STOK" << 20 << "other" << "" << 30 << "";
        QTest::newRow("none of the buttons at the newest") << "STOK" << 40 << "other" << "" << 40 << Last;
        // A condition on a missing column makes the key statement fail. The card stays on 20, and
        // the failure is reported like the end in that direction: Last for next, First for prior.
        QTest::newRow("failing key statement") << "STOK" << 20 << "next" << " AND NOSUCH=1" << 20 << Last;
        // TERS returns 30, 20, 10 without ORDER BY, so these rows show that first and last depend
        // on the ordered statement and not on stored order. From 20, first gives 10 and last gives
        // 30.
        QTest::newRow("first of rows stored in falling order") << "TERS" << 20 << "first" << "" << 10 << "";
        QTest::newRow("last of rows stored in falling order") << "TERS" << 20 << "last" << "" << 30 << "";
        QTest::newRow("failing key statement, prior") << "STOK" << 20 << "prior" << " AND NOSUCH=1" << 20 << First;
    }
    void queryMode()
    {
        QFETCH(QString, table);
        QFETCH(int, start);
        QFETCH(QString, button);
        QFETCH(QString, where);
        QFETCH(int, expected);
        QFETCH(QString, message);
        auto cardDs = card(start, table);
        press(nullptr, cardDs.get(), m_buttons.byName(button), table, where);
        QCOMPARE(cardDs->FieldByName(QStringLiteral("ID"))->AsInteger(), expected);
        // An empty message means no dialog at all; otherwise exactly one dialog with that text, so
        // a message shown twice also fails.
        QCOMPARE(m_dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    void queryModeStatements_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("statement");
        // Only statements that find no record leave their text in the dump (a found key reopens
        // the card, whose own statement is dumped last).
        QTest::newRow("prior, empty condition: two blanks before ORDER BY")
            << 10 << "prior" << "" << "SELECT FIRST 1 ID FROM STOK WHERE ID<10  ORDER BY ID DESC";
        // No key above 40 is in group A, so nothing is found and this statement stays the last one
        // in the dump.
        QTest::newRow("next") << 40 << "next" << " AND GRUP='A'"
                              << "SELECT FIRST 1 ID FROM STOK WHERE ID>40  AND GRUP='A' ORDER BY ID";
        // first and last compare with 1=1 instead of a key and sort ascending or descending.
        // GRUP='C' matches nothing, so the text survives in the dump.
        QTest::newRow("first: ordered by the key") << 10 << "first" << " AND GRUP='C'"
                                                   << "SELECT FIRST 1 ID FROM STOK WHERE 1=1  AND GRUP='C' ORDER BY ID";
        QTest::newRow("last") << 10 << "last" << " AND GRUP='C'"
                              << "SELECT FIRST 1 ID FROM STOK WHERE 1=1  AND GRUP='C' ORDER BY ID DESC";
    }
    void queryModeStatements()
    {
        QFETCH(int, start);
        QFETCH(QString, button);
        QFETCH(QString, where);
        QFETCH(QString, statement);
        auto cardDs = card(start);
        debugSwitch(true);
        press(nullptr, cardDs.get(), m_buttons.byName(button), QStringLiteral("STOK"), where);
        QCOMPARE(readUtf8Text(dumpFile()), statement);
        // SQL Server receives the same statement through the dialect rewrite: FIRST 1 is TOP 1.
        QString sqlServer = statement;
        // Only FIRST 1 changes; the rest, double blank included, must come through the translation
        // unchanged.
        sqlServer.replace(QLatin1String("FIRST 1"), QLatin1String("TOP 1"));
        // TranslateSQL only rewrites text; no SQL Server is contacted.
        QCOMPARE(TKvAdQuery::TranslateSQL(QStringLiteral("MSSQL"), statement), sqlServer);
    }

    void queryModeEmptyTable()
    {
        // Key 1 in the empty BOS opens an empty card. last then finds no key, shows Last and
        // leaves the card empty.
        auto cardDs = card(1, QStringLiteral("BOS"));
        press(nullptr, cardDs.get(), &m_buttons.last, QStringLiteral("BOS"));
        QCOMPARE(m_dialogs.texts(), QStringList{Last});
        QVERIFY(cardDs->IsEmpty());
    }

    void queryModeFirebirdOnlyPack()
    {
        TKvIBDataSet cardDs;
        cardDs.SetDatabase(m_ibDb->connection());
        cardDs.SetSelectSQL(QStringLiteral("SELECT * FROM STOK WHERE ID=:ID"));
        TKvGenelCmp genel;
        // The card is a TKvIBDataSet on the IBX connection, and press uses the default table STOK.
        // The steps run from 20 to 30 with next, then to 40 with last, then stay at 40 with next,
        // which shows Last once.
        genel.DataSetAcIntIB(&cardDs, {20});
        press(nullptr, &cardDs, &m_buttons.next);
        QCOMPARE(cardDs.FieldByName(QStringLiteral("ID"))->AsInteger(), 30);
        press(nullptr, &cardDs, &m_buttons.last);
        QCOMPARE(cardDs.FieldByName(QStringLiteral("ID"))->AsInteger(), 40);
        press(nullptr, &cardDs, &m_buttons.next);
        QCOMPARE(cardDs.FieldByName(QStringLiteral("ID"))->AsInteger(), 40);
        QCOMPARE(m_dialogs.texts(), QStringList{Last});
        // the work of the key statement is not committed: the transaction stays as it was
        QVERIFY(m_ibDb->connection()->Transaction()->Active());
    }

    void cardOfAnotherClassIsRefused()
    {
        TKvIBQuery cardDs;
        cardDs.SetDatabase(m_ibDb->connection());
        cardDs.SetSQLText(QStringLiteral("SELECT * FROM STOK WHERE ID=:ID"));
        TKvGenelCmp genel;
        genel.DataSetAcIntIB(&cardDs, {20});
        // The same card as a TKvIBQuery is refused with EDatabaseError, whereas TKvIBDataSet and
        // TKvAdQuery cards are navigated.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, press(nullptr, &cardDs, &m_buttons.next));
    }

    void cardBeingEditedRefusesEveryButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<bool>("withList");
        // Each of the four buttons in insert and edit state without a list, and in insert state
        // with a list: twelve rows.
        for (const char *button : {"first", "last", "prior", "next"}) {
            QTest::addRow("%s, insert", button) << button << true << false;
            QTest::addRow("%s, edit", button) << button << false << false;
            QTest::addRow("%s, insert, list", button) << button << true << true;
        }
    }
    void cardBeingEditedRefusesEveryButton()
    {
        QFETCH(QString, button);
        QFETCH(bool, inserting);
        QFETCH(bool, withList);
        auto cardDs = card(20);
        if (inserting)
            cardDs->Insert();
        else
            cardDs->Edit();
        QObject owner;
        TKvAdQuery list(&owner);
        openList(list);
        // In either mode a card in Insert or Edit is refused with Finish. The state is kept and
        // the list stays on row 1.
        press(withList ? &list : nullptr, cardDs.get(), m_buttons.byName(button));
        QCOMPARE(m_dialogs.texts(), QStringList{Finish});
        QCOMPARE(cardDs->State(), inserting ? dsInsert : dsEdit);
        QCOMPARE(list.RecNo(), 1);
        // Drops the pending insert or edit before the card is destroyed.
        cardDs->Cancel();
    }

    // ---- navigation along a list ---------------------------------------------------------------------

    void listMode()
    {
        QObject owner;
        // The list has an owner; listWithoutOwnerIsNotUsed shows that an ownerless list falls back
        // to keys.
        TKvAdQuery list(&owner);
        openList(list);
        auto cardDs = card(10);
        Buttons &b = m_buttons;
        const auto step = [&](QObject *button) {
            m_dialogs.shown.clear();
            // NOSUCHTABLE would make any key statement fail, so a correct move proves the list was
            // used. Clearing shown first makes each step's messages its own.
            press(&list, cardDs.get(), button, QStringLiteral("NOSUCHTABLE"));
            return cardDs->FieldByName(QStringLiteral("ID"))->AsInteger();
        };
        QCOMPARE(step(&b.prior), 10); // a list just opened is at its beginning
        QCOMPARE(m_dialogs.texts(), QStringList{First});
        QCOMPARE(step(&b.next), 20);
        QCOMPARE(m_dialogs.texts(), QStringList());
        QCOMPARE(step(&b.next), 30);
        QCOMPARE(step(&b.prior), 20);
        // last moves the list to its fourth row and the card to key 40.
        QCOMPARE(step(&b.last), 40);
        QCOMPARE(list.RecNo(), 4);
        QCOMPARE(step(&b.next), 40);
        QCOMPARE(m_dialogs.texts(), QStringList{Last});
        QCOMPARE(step(&b.first), 10);
        QCOMPARE(list.RecNo(), 1);
        // none of the four buttons: nothing happens along a list
        QCOMPARE(step(&b.next), 20);
        // other leaves list and card where next put them, on row 2 and key 20, and shows nothing.
        QCOMPARE(step(&b.other), 20);
        QCOMPARE(m_dialogs.texts(), QStringList());
        QCOMPARE(list.RecNo(), 2);
    }

    void listWithoutOwnerIsNotUsed()
    {
        TKvAdQuery list;
        // In descending order, next along the list would also reach 30 (40 then 30). RecNo staying
        // at 1 is what shows the key path was taken.
        openList(list, QStringLiteral("ID DESC"));
        auto cardDs = card(20);
        press(&list, cardDs.get(), &m_buttons.next);
        QCOMPARE(cardDs->FieldByName(QStringLiteral("ID"))->AsInteger(), 30); // by key, not along the list
        QCOMPARE(list.RecNo(), 1);
    }

    // ---- counts ----------------------------------------------------------------------------------------

    void countOfQuery_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("countExpr");
        QTest::addColumn<int>("expected");
        // G='A' keeps 10 and 30, so the count is 2.
        QTest::newRow("conditions stay, ORDER BY goes")
            << QStringList{"SELECT ID, AD FROM STOK", "WHERE GRUP=:G", "ORDER BY ID DESC"} << "STOK" << "*" << 2;
        // Self-join on GRUP: A's rows 10 and 30 each pair with both group-A rows of B, 2 × 2 = 4,
        // counted by A.ID.
        QTest::newRow("join on the following line")
            << QStringList{"SELECT A.ID, B.ID FROM STOK A", "JOIN STOK B ON B.GRUP=A.GRUP", "WHERE A.GRUP=:G"}
            << "STOK A" << "A.ID" << 4;
        // counted as the query returns its rows: one group, not the group's two rows
        QTest::newRow("grouped") << QStringList{"SELECT GRUP, COUNT(*) FROM STOK", "WHERE GRUP=:G", "GROUP BY GRUP"}
                                 << "STOK" << "*" << 1;
        // STOK has two distinct groups, A and B.
        QTest::newRow("distinct") << QStringList{"SELECT DISTINCT GRUP FROM STOK", "ORDER BY GRUP"} << "STOK" << "*" << 2;
        QTest::newRow("distinct expression without a name")
            << QStringList{"SELECT DISTINCT GRUP || 'x', GRUP FROM STOK"} << "STOK" << "*" << 2;
        // UNION drops duplicates, so STOK's four keys plus TERS's 10, 20 and 30 give 4. UNION ALL
        // keeps all 4 + 3 = 7.
        QTest::newRow("union") << QStringList{"SELECT ID FROM STOK", "UNION SELECT ID FROM TERS"} << "STOK" << "*" << 4;
        QTest::newRow("union all") << QStringList{"SELECT ID, AD FROM STOK", "UNION ALL SELECT ID, 'x' FROM TERS", "ORDER BY 1"}
                                   << "STOK" << "*" << 7;
        // An aggregate without GROUP BY returns one row.
        QTest::newRow("aggregate") << QStringList{"SELECT MAX(ID) FROM STOK"} << "STOK" << "*" << 1;
        // Both groups have two rows, so HAVING COUNT(*) > 1 keeps both: 2.
        QTest::newRow("having") << QStringList{"SELECT GRUP FROM STOK", "GROUP BY GRUP", "HAVING COUNT(*) > 1"} << "STOK"
                                << "*" << 2;
        // FIRST 1 cuts the two distinct groups to one.
        QTest::newRow("distinct, row limit") << QStringList{"SELECT FIRST 1 DISTINCT GRUP FROM STOK", "ORDER BY GRUP"}
                                             << "STOK" << "*" << 1;
        // FIRST 3 of four rows gives 3.
        QTest::newRow("row limit: the whole query is counted")
            << QStringList{"SELECT FIRST 3 ID FROM STOK", "ORDER BY ID"} << "STOK" << "*" << 3;
        // A terminator followed by a comment must not break the counting statement.
        QTest::newRow("distinct, its own terminator")
            << QStringList{"SELECT DISTINCT GRUP FROM STOK; -- the groups"} << "STOK" << "*" << 2;
        QTest::newRow("row limit, its own terminator")
            << QStringList{"SELECT FIRST 3 ID FROM STOK", "ORDER BY ID;", "/* three; */"} << "STOK" << "*" << 3;
        // -1 is what the count returns when its statement fails.
        QTest::newRow("failing statement") << QStringList{"SELECT ID FROM NOSUCH"} << "NOSUCH" << "*" << -1;
    }
    void countOfQuery()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, table);
        QFETCH(QString, countExpr);
        QFETCH(int, expected);
        TKvAdQuery query;
        query.SetConnection(m_db->connection());
        query.SetSQLLines(lines);
        if (TKvParam *g = query.Params().FindParam(QStringLiteral("G")))
            g->SetAsString(QStringLiteral("A"));
        TKvGenelCmp genel;
        // The count is worked out from the query's lines, the table text and the count expression.
        QCOMPARE(genel.KayitSayisiAl1(&query, table, countExpr), expected);
        // the query itself is untouched
        QCOMPARE(query.SQLLines(), lines);
        // No TKvAdQuery is left under the application, so any helper query made for the count is
        // gone afterwards.
        QCOMPARE(QCoreApplication::instance()->findChildren<TKvAdQuery *>().size(), 0);
    }

    void countOfQuerySqlServerText_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("statement");
        // Plain query: the select list becomes COUNT(*), the lines are joined with newlines and
        // ORDER BY is dropped.
        QTest::newRow("plain") << QStringList{"SELECT ID, AD FROM STOK", "WHERE GRUP='A'", "ORDER BY ID"}
                               << "SELECT COUNT(*) FROM STOK\nWHERE GRUP='A'";
        // A row limit wraps the whole query, TOP included, in a derived table named MTH, and ORDER
        // BY is dropped.
        QTest::newRow("row limit") << QStringList{"SELECT FIRST 10 ID FROM STOK", "ORDER BY ID"}
                                   << "SELECT COUNT(*) FROM \n( \nSELECT TOP 10 ID FROM STOK\n) MTH";
        // DISTINCT wraps in CNT with one column name per select-list item (C1, C2), since a SQL
        // Server derived table needs names for unnamed expressions.
        QTest::newRow("distinct") << QStringList{"SELECT DISTINCT GRUP, AD + 'x' FROM STOK", "ORDER BY GRUP"}
                                  << "SELECT COUNT(*) FROM (\nSELECT DISTINCT GRUP, AD + 'x' FROM STOK\n) CNT (C1, C2)";
        // The first line loses its terminator; the comment line is kept whole, semicolon included.
        QTest::newRow("distinct, its own terminator")
            << QStringList{"SELECT DISTINCT GRUP FROM STOK;", "-- the groups;"}
            << "SELECT COUNT(*) FROM (\nSELECT DISTINCT GRUP FROM STOK\n-- the groups;\n) CNT (C1)";
        // With TOP, the ORDER BY stays inside the derived table together with the limit.
        QTest::newRow("grouped, top") << QStringList{"SELECT TOP 2 GRUP FROM STOK GROUP BY GRUP", "ORDER BY GRUP"}
                                      << "SELECT COUNT(*) FROM (\nSELECT TOP 2 GRUP FROM STOK GROUP BY GRUP\nORDER BY GRUP\n) CNT (C1)";
    }
    void countOfQuerySqlServerText()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, statement);
        debugSwitch(true);
        TKvConnection ms;
        // ms points at a SQL Server that is not there, so the count's text is dumped and then the
        // count gives -1.
        kvtest::pointAtMissingSqlServer(ms);
        TKvAdQuery query;
        query.SetConnection(&ms);
        // the host's query as it stands after its own rewrite for SQL Server
        QStringList translated;
        // Each line is rewritten on its own and trimmed, so the count sees lines as the host would
        // hand them over.
        for (const QString &line : lines)
            translated << TKvAdQuery::TranslateSQL(QStringLiteral("MSSQL"), line).trimmed();
        query.SetSQLLines(translated);
        TKvGenelCmp genel;
        // Sets the dialect the count text is built for, independently of the connection.
        genel.DatabaseType = dbtSQLServer;
        QCOMPARE(genel.KayitSayisiAl1(&query, QStringLiteral("STOK"), QStringLiteral("*")), -1); // no server here
        QCOMPARE(readUtf8Text(dumpFile()), statement);
        // kvtest::tsqlProblem must find nothing to report in the dumped statement.
        QCOMPARE(kvtest::tsqlProblem(statement), QString());
    }

    void countWithCondition_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("statement");
        // No condition leaves a trailing blank after the table name.
        QTest::newRow("none") << "" << 4 << "SELECT COUNT(*) FROM STOK ";
        // A bare condition gets WHERE in front; one that already starts with WHERE, in any case
        // and even after blanks, is appended as it stands.
        QTest::newRow("bare condition") << "GRUP='A'" << 2 << "SELECT COUNT(*) FROM STOK WHERE GRUP='A'";
        QTest::newRow("WHERE") << "WHERE GRUP='B'" << 2 << "SELECT COUNT(*) FROM STOK WHERE GRUP='B'";
        QTest::newRow("where in lower case") << "where ID>15" << 3 << "SELECT COUNT(*) FROM STOK where ID>15";
        QTest::newRow("Where after blanks") << "  Where ID>35" << 1 << "SELECT COUNT(*) FROM STOK   Where ID>35";
        // Blanks only count as no condition, 4 rows, and the blanks stay in the text.
        QTest::newRow("blanks only") << "  " << 4 << "SELECT COUNT(*) FROM STOK   ";
        // On failure, the last argument (-5 here) is returned instead of a count.
        QTest::newRow("failing") << "NOSUCH=1" << -5 << "SELECT COUNT(*) FROM STOK WHERE NOSUCH=1";
    }
    void countWithCondition()
    {
        QFETCH(QString, where);
        QFETCH(int, expected);
        QFETCH(QString, statement);
        TKvGenelCmp genel;
        debugSwitch(true);
        QCOMPARE(genel.KayitSayisiAl2(m_db->connection(), QStringLiteral("STOK"), QStringLiteral("*"), where, -5),
                 expected);
        QCOMPARE(readUtf8Text(dumpFile()), statement);
        // The Firebird-only form runs the same condition through a TKvIBSQL the caller supplies.
        TKvIBSQL ibsql;
        ibsql.SetDatabase(m_ibDb->connection());
        QCOMPARE(genel.KayitSayisiAlIB2(&ibsql, QStringLiteral("STOK"), QStringLiteral("*"), where, -5), expected);
        // After the count the caller's TKvIBSQL must be left closed.
        QVERIFY(!ibsql.Open());
    }

    void countOfFirebirdOnlyDataSet_data()
    {
        QTest::addColumn<bool>("query");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("expected");
        QTest::newRow("query with a parameter")
            << true << QStringList{"SELECT ID, AD FROM STOK", "WHERE GRUP=:G", "ORDER BY ID"} << "STOK" << 2;
        QTest::newRow("data set") << false << QStringList{"SELECT ID, AD FROM STOK", "ORDER BY ID"} << "STOK" << 4;
        // With an empty table text and a derived table on one line, the count is still the two
        // group-A keys.
        QTest::newRow("derived table on one line")
            << true << QStringList{"SELECT X.ID FROM (SELECT ID FROM STOK WHERE GRUP=:G) X"} << "" << 2;
        QTest::newRow("row limit") << false << QStringList{"SELECT FIRST 3 ID FROM STOK", "ORDER BY ID"} << "STOK"
                                   << 3;
        // The count is 4, so the AND 1=0 between the #002 markers is not applied.
        QTest::newRow("dialect markers go") << false << QStringList{"SELECT ID FROM STOK", "WHERE 1=1 #002AND 1=0#002"}
                                            << "STOK" << 4;
        QTest::newRow("failing") << false << QStringList{"SELECT ID FROM NOSUCH"} << "NOSUCH" << -1;
        QTest::newRow("distinct") << true << QStringList{"SELECT DISTINCT GRUP FROM STOK"} << "STOK" << 2;
        QTest::newRow("grouped with a parameter")
            << false << QStringList{"SELECT GRUP, COUNT(*) FROM STOK", "WHERE GRUP=:G", "GROUP BY GRUP"} << "STOK" << 1;
        QTest::newRow("union") << false << QStringList{"SELECT ID FROM STOK", "UNION ALL SELECT ID FROM TERS"} << "STOK" << 7;
        QTest::newRow("data set with a parameter")
            << false << QStringList{"SELECT ID FROM STOK", "WHERE GRUP=:G"} << "STOK" << 2;
    }
    void countOfFirebirdOnlyDataSet()
    {
        QFETCH(bool, query);
        QFETCH(QStringList, lines);
        QFETCH(QString, table);
        QFETCH(int, expected);
        // The lines become one newline-joined statement, so the IB helpers work on a single text.
        const auto ds = firebirdOnly(query, lines.join(u'\n'));
        TKvGenelCmp genel;
        QCOMPARE(genel.KayitSayisiAlIB1(ds.get(), table, QStringLiteral("*")), expected);
        // No TKvIBQuery is left under the application after counting.
        QCOMPARE(QCoreApplication::instance()->findChildren<TKvIBQuery *>().size(), 0);
    }

    void countAroundWholeQuery_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("countField");
        QTest::addColumn<QString>("text");
        // Kept as int because the data column holds the dialect as int.
        const int FB = dbtFirebird, MS = dbtSQLServer;
        // Only the count field stays in the select list. The query is wrapped as CNT and counted
        // by CNT plus the part after the point, and the ORDER BY line is dropped.
        QTest::newRow("alias and point") << FB << "SELECT A.ID, A.AD FROM STOK A\nWHERE A.GRUP=:G\nORDER BY A.ID"
                                         << "A.ID"
                                         << "SELECT COUNT(CNT.ID) FROM (\nSELECT A.ID FROM STOK A\nWHERE A.GRUP=:G\n) CNT";
        QTest::newRow("no alias") << FB << "SELECT ID, AD FROM STOK" << "ID"
                                  << "SELECT COUNT(CNT.ID) FROM (\nSELECT ID FROM STOK\n) CNT";
        // Every ORDER BY at a line start goes. A UNION is counted with COUNT(*) and a column list
        // C1.
        QTest::newRow("every ORDER BY line goes")
            << FB << "SELECT ID FROM STOK\nORDER BY ID\nUNION SELECT ID FROM STOK\nORDER BY 1" << "ID"
            << "SELECT COUNT(*) FROM (\nSELECT ID FROM STOK\nUNION SELECT ID FROM STOK\n) CNT (C1)";
        // Only ORDER BY at the very start of a line is dropped; an indented one stays.
        QTest::newRow("indented ORDER BY stays") << FB << "SELECT ID FROM STOK\n ORDER BY ID" << "ID"
                                                 << "SELECT COUNT(CNT.ID) FROM (\nSELECT ID FROM STOK\n ORDER BY ID\n) CNT";
        // With FIRST and SKIP the ORDER BY stays, since it decides which rows the limit takes.
        QTest::newRow("row limit keeps its order and its limit")
            << FB << "SELECT FIRST 2 SKIP 1 A.ID FROM STOK A\nORDER BY A.ID" << "A.ID"
            << "SELECT COUNT(CNT.ID) FROM (\nSELECT FIRST 2 SKIP 1 A.ID FROM STOK A\nORDER BY A.ID\n) CNT";
        QTest::newRow("rows clause keeps the order")
            << FB << "SELECT A.ID FROM STOK A\nORDER BY A.ID ROWS 2" << "A.ID"
            << "SELECT COUNT(CNT.ID) FROM (\nSELECT A.ID FROM STOK A\nORDER BY A.ID ROWS 2\n) CNT";
        // FIRST followed by FROM reads as a column, not a limit, so the select list is replaced as
        // usual.
        QTest::newRow("a column named like a limit is no limit") << FB << "SELECT FIRST FROM T" << "ID"
                                                                   << "SELECT COUNT(CNT.ID) FROM (\nSELECT ID FROM T\n) CNT";
        QTest::newRow("sql server") << MS << "SELECT A.ID FROM STOK A WHERE A.ID>0\n ORDER BY A.ID" << "A.ID"
                                    << "SELECT COUNT(CNT.ID) FROM (\nSELECT A.ID FROM STOK A WHERE A.ID>0\n ORDER BY A.ID\n) CNT";
        QTest::newRow("sql server top") << MS << "SELECT TOP 5 A.ID FROM STOK A\nORDER BY A.ID" << "A.ID"
                                        << "SELECT COUNT(CNT.ID) FROM (\nSELECT TOP 5 A.ID FROM STOK A\nORDER BY A.ID\n) CNT";
        // The line-start ORDER BY goes, while the one inside the sub-select stays.
        QTest::newRow("sql server order by") << MS << "SELECT ID FROM T WHERE X IN (SELECT Y FROM Z ORDER BY Y)\nORDER BY ID"
                                             << "ID"
                                             << "SELECT COUNT(CNT.ID) FROM (\nSELECT ID FROM T WHERE X IN (SELECT Y FROM Z ORDER BY Y)\n) CNT";
        // The select list ends at the outer FROM, not at the FROM inside the sub-select.
        QTest::newRow("sub-select in the select list")
            << FB << "SELECT A.ID, (SELECT COUNT(*) FROM STOK B WHERE B.GRUP=A.GRUP) AS N FROM STOK A" << "A.ID"
            << "SELECT COUNT(CNT.ID) FROM (\nSELECT A.ID FROM STOK A\n) CNT";
        // Lower-case keywords are found; the new head is written upper-case and the rest is kept
        // as written.
        QTest::newRow("lower-case from") << FB << "select a.id from stok a\nwhere a.grup=:G" << "A.ID"
                                         << "SELECT COUNT(CNT.ID) FROM (\nSELECT A.ID from stok a\nwhere a.grup=:G\n) CNT";
        // FROM inside a string literal or a quoted name does not end the select list.
        QTest::newRow("FROM in a literal and a quoted name")
            << FB << "SELECT 'x FROM y' AS \"FROM\", A.ID\nFROM STOK A" << "A.ID"
            << "SELECT COUNT(CNT.ID) FROM (\nSELECT A.ID FROM STOK A\n) CNT";
        QTest::newRow("FROM after a line break, tab and comment")
            << FB << "SELECT A.ID, A.AD -- not FROM here\n\tFROM STOK A" << "A.ID"
            << "SELECT COUNT(CNT.ID) FROM (\nSELECT A.ID FROM STOK A\n) CNT";
        // DISTINCT is counted with COUNT(*) and C1 for its one column, whatever countField says.
        QTest::newRow("distinct") << FB << "SELECT DISTINCT A.GRUP FROM STOK A\nORDER BY A.GRUP" << "A.ID"
                                  << "SELECT COUNT(*) FROM (\nSELECT DISTINCT A.GRUP FROM STOK A\n) CNT (C1)";
        // A grouped star query gets COUNT(*) and no column list.
        QTest::newRow("grouped, a star") << FB << "SELECT A.* FROM STOK A GROUP BY A.ID, A.AD, A.GRUP" << "A.ID"
                                         << "SELECT COUNT(*) FROM (\nSELECT A.* FROM STOK A GROUP BY A.ID, A.AD, A.GRUP\n) CNT";
        // A line inside a literal that begins with ORDER BY stays, and only the real ORDER BY line
        // goes.
        QTest::newRow("a literal's line that reads ORDER BY stays")
            << FB << "SELECT A.ID FROM STOK A WHERE A.AD<>'x\nORDER BY y'\nORDER BY A.ID" << "A.ID"
            << "SELECT COUNT(CNT.ID) FROM (\nSELECT A.ID FROM STOK A WHERE A.AD<>'x\nORDER BY y'\n) CNT";
        // Empty input gives empty output.
        QTest::newRow("empty") << FB << "" << "ID" << "";
    }
    void countAroundWholeQuery()
    {
        QFETCH(int, dialect);
        QFETCH(QString, sql);
        QFETCH(QString, countField);
        QFETCH(QString, text);
        TKvGenelCmp genel;
        genel.DatabaseType = TDatabaseType(dialect);
        // Starts non-empty, so the empty case proves that out is written rather than left as it
        // was.
        QString out = QStringLiteral("old");
        genel.KayitSayisiAlBase(sql, countField, out);
        QCOMPARE(out, text);
    }

    void countAroundWholeQueryOnServer_data()
    {
        QTest::addColumn<bool>("query");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("query with a parameter")
            << true << "SELECT A.ID, A.AD FROM STOK A\nWHERE A.GRUP=:G\nORDER BY A.ID" << qint64(2);
        QTest::newRow("data set") << false << "SELECT A.ID, A.AD FROM STOK A\nORDER BY A.ID DESC" << qint64(4);
        QTest::newRow("data set with a parameter") << false << "SELECT A.ID FROM STOK A\nWHERE A.GRUP=:G" << qint64(2);
        // FIRST 3 of four rows counts 3.
        QTest::newRow("row limit") << false << "SELECT FIRST 3 A.ID FROM STOK A\nORDER BY A.ID" << qint64(3);
        QTest::newRow("sub-select in the select list")
            << true << "SELECT A.ID, (SELECT COUNT(*) FROM STOK B WHERE B.GRUP=A.GRUP) AS N FROM STOK A\nWHERE A.GRUP=:G"
            << qint64(2);
        QTest::newRow("lower-case from") << false << "select a.id from stok a\nwhere a.grup=:G" << qint64(2);
        QTest::newRow("distinct") << true << "SELECT DISTINCT A.GRUP FROM STOK A\nORDER BY A.GRUP" << qint64(2);
        // G='A' leaves one distinct pair, so the count is 1.
        QTest::newRow("distinct, with a parameter")
            << false << "SELECT DISTINCT A.GRUP, A.GRUP FROM STOK A\nWHERE A.GRUP=:G" << qint64(1);
        // Two groups give two rows.
        QTest::newRow("grouped") << true << "SELECT A.GRUP, COUNT(*) FROM STOK A\nGROUP BY A.GRUP" << qint64(2);
        // UNION drops duplicates, so four distinct keys remain.
        QTest::newRow("union") << false << "SELECT A.ID FROM STOK A\nUNION SELECT B.ID FROM TERS B" << qint64(4);
        QTest::newRow("aggregate") << true << "SELECT SUM(A.ID) FROM STOK A" << qint64(1);
        // An empty statement and a failing one both give -1.
        QTest::newRow("empty statement") << true << "" << qint64(-1);
        QTest::newRow("failing") << true << "SELECT A.ID FROM NOSUCH A" << qint64(-1);
    }
    void countAroundWholeQueryOnServer()
    {
        QFETCH(bool, query);
        QFETCH(QString, sql);
        QFETCH(qint64, expected);
        const auto ds = firebirdOnly(query, sql);
        TKvGenelCmp genel;
        // The whole query is wrapped and counted by A.ID, and the result comes back as qint64.
        QCOMPARE(genel.KayitSayisiAlIB3(ds.get(), QStringLiteral("A.ID")), expected);
        // No TKvIBQuery is left as a child of genel after the count.
        QCOMPARE(genel.findChildren<TKvIBQuery *>().size(), 0);
    }

    void countsRefuseOtherDataSets()
    {
        TKvAdQuery query;
        query.SetConnection(m_db->connection());
        query.SetSQLText(QStringLiteral("SELECT ID FROM STOK"));
        TKvGenelCmp genel;
        // The IB helpers return -1 for a TKvAdQuery instead of counting it, although its statement
        // would give 4.
        QCOMPARE(genel.KayitSayisiAlIB1(&query, QStringLiteral("STOK"), QStringLiteral("*")), -1);
        QCOMPARE(genel.KayitSayisiAlIB3(&query, QStringLiteral("ID")), qint64(-1));
    }
};

QTEST_MAIN(TstKvKayit)
#include "tst_KvGenelKayit.moc"
