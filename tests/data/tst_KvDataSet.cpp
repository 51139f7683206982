// The data layer on real embedded Firebird databases: open, navigate, locate, bookmarks,
// edit / insert / delete with post and cancel, transactions, cached updates, parameters,
// field links and memory data sets.
#include "KvAbort.h"
#include "KvAdQuery.h"
#include "KvDataSet.h"
#include "KvDataSetRows.h"
#include "KvDateValue.h"
#include "KvFloatText.h"
#include "KvFirebird.h"
#include "KvIBQuery.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <ctime>
#include <memory>
#include <set>

// Each private slot below runs as one Qt Test case. Slots ending in _data fill the rows that the
// slot of the same name reads with QFETCH, and init and cleanup run around every case, so no case
// sees another's rows, tables or query settings.
class TstKvData : public QObject
{
    Q_OBJECT

private:
    // The three STOK rows many cases count on: IDs 1 to 3, with 'Elma' first in ID order. Only row
    // 1 has TARIH and NOTLAR, so rows 2 and 3 give the null cases.
    static QStringList schema()
    {
        return {QStringLiteral("CREATE TABLE STOK (ID INTEGER NOT NULL PRIMARY KEY, KOD CHAR(10), AD VARCHAR(40), "
                               "FIYAT NUMERIC(15,2), TARIH TIMESTAMP, NOTLAR BLOB SUB_TYPE TEXT)"),
                QStringLiteral("INSERT INTO STOK VALUES (1, 'A1', 'Elma', 1.5, '2020-01-05 09:05:00', 'kırmızı')"),
                QStringLiteral("INSERT INTO STOK VALUES (2, 'B2', 'Armut', 2.25, NULL, NULL)"),
                QStringLiteral("INSERT INTO STOK VALUES (3, 'C3', 'Şeftali', 3, NULL, NULL)")};
    }

    // Passes where on unchanged, as a clause such as "WHERE ID=9". The default empty where counts
    // the whole table, which is 3 on a fresh database.
    static int count(TKvConnection *c, const QString &where = QString())
    {
        return kvtest::countRows(c, QStringLiteral("STOK"), where);
    }

    // Every test starts on a fresh database with the stock table and a query on it.
    std::unique_ptr<kvtest::FirebirdDb> m_db;
    // Rebuilt in init, so options such as cached updates or fetch-all never carry from one case to
    // the next.
    std::unique_ptr<TKvAdQuery> m_query;

    // Larger than the rows a data set reads on opening (TKvDataSet::kFetchRows), so the on-demand
    // cases have rows left unread after Open.
    static constexpr int kBigRows = 1000;

    // A table of kBigRows rows, ID 1 to kBigRows, on the test's database.
    void makeBigTable()
    {
        // The PSQL loop inserts ID i with AD 'Satır ' followed by i. ID 700 therefore gets 'Satır
        // 700', which the Lookup case expects.
        const QString error = m_db->exec(
            {QStringLiteral("CREATE TABLE BIG (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20))"),
             QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                            "INSERT INTO BIG VALUES (:I, 'Satır ' || :I); I = I + 1; END END")
                 .arg(kBigRows)});
        // A failed QVERIFY2 returns from this helper only; the case is already marked failed, but
        // its caller keeps running.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Only the SQL is set, not opened: each caller sets its own options, such as cached
        // updates or fetch-all, before Open.
        m_query->SetSQLText(QStringLiteral("SELECT ID, AD FROM BIG ORDER BY ID"));
    }

    // Walks from the current record to the end; every ID seen, in order.
    static QList<int> walkIds(TKvDataSet &q)
    {
        // Starts wherever the data set stands and never calls First, so callers call First when
        // they want the whole set.
        QList<int> ids;
        // Looked up once: the same field object gives each row's value as Next moves, including
        // rows read on demand during the walk.
        TKvField *id = q.FieldByName(QStringLiteral("ID"));
        for (; !q.Eof(); q.Next())
            ids << id->AsInteger();
        return ids;
    }

    // Inclusive on both ends, e.g. oneTo(3) is {1, 2, 3}; empty when last is below first.
    static QList<int> oneTo(int last, int first = 1)
    {
        QList<int> ids;
        for (int i = first; i <= last; ++i)
            ids << i;
        return ids;
    }

private slots:
    void init()
    {
        // A database that fails to build stops the case here, before the query is made.
        m_db = std::make_unique<kvtest::FirebirdDb>(schema());
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        m_query = std::make_unique<TKvAdQuery>();
        // The query works through the test database's connection, the same one that count() and
        // the direct ExecSQL calls use.
        m_query->SetConnection(m_db->connection());
    }
    void cleanup()
    {
        // The query goes first, so it never outlives the connection it was given.
        m_query.reset();
        m_db.reset();
    }

    void openAndNavigate()
    {
        TKvAdQuery &q = *m_query;
        q.SetSQLText(QStringLiteral("SELECT ID, KOD, AD, FIYAT, TARIH, NOTLAR FROM STOK ORDER BY ID"));
        int scrolls = 0;
        // Counts record moves. Next, Next, Prior, First, Last and MoveBy give six, which is why
        // the check below asks for at least 6 whatever Open or a Next at the end adds.
        q.AfterScroll = [&](TKvDataSet *) { ++scrolls; };
        q.Open();
        QVERIFY(q.Active());
        // Right after Open the set browses, stands on record 1 and has Bof set.
        QCOMPARE(q.State(), dsBrowse);
        QCOMPARE(q.RecordCount(), 3);
        QCOMPARE(q.RecNo(), 1);
        QVERIFY(q.Bof());
        QCOMPARE(q.FieldCount(), 6);
        // Field names match without regard to case: "kod" finds KOD.
        TKvField *kod = q.FieldByName(QStringLiteral("kod"));
        QCOMPARE(kod->AsString(), QStringLiteral("A1")); // CHAR comes back without padding
        // The field keeps the column's declared SQL type and its table-qualified origin, not just
        // its value.
        QCOMPARE(kod->SQLTypeName(), QStringLiteral("CHAR(10)"));
        QCOMPARE(kod->Origin(), QStringLiteral("STOK.KOD"));
        QCOMPARE(q.FieldByName(QStringLiteral("NOTLAR"))->AsString(), QStringLiteral("kırmızı"));
        QCOMPARE(q.FieldByName(QStringLiteral("NOTLAR"))->DataType(), ftMemo);
        QCOMPARE(q.FieldByName(QStringLiteral("FIYAT"))->AsFloat(), 1.5);
        QCOMPARE(q.FieldByName(QStringLiteral("TARIH"))->DataType(), ftTimeStamp);
        QCOMPARE(q.FieldByName(QStringLiteral("TARIH"))->AsDateTime(), QDateTime(QDate(2020, 1, 5), QTime(9, 5)));
        // ID is the table's primary key, so it alone is reported as key.
        QVERIFY(q.FieldByName(QStringLiteral("ID"))->IsKey());
        QCOMPARE(q.GetPrimaryKey(), QStringLiteral("ID"));
        QVERIFY(!q.FieldByName(QStringLiteral("AD"))->IsKey());
        // Only the last two characters are checked, so the result holds whatever decimal separator
        // the locale uses: 1.5 with "0.00" ends in "50".
        q.FieldByName(QStringLiteral("FIYAT"))->SetDisplayFormat(QStringLiteral("0.00"));
        QCOMPARE(q.FieldByName(QStringLiteral("FIYAT"))->DisplayText().right(2), QStringLiteral("50"));

        q.Next();
        QCOMPARE(q.FieldByName(QStringLiteral("AD"))->AsString(), QStringLiteral("Armut"));
        QVERIFY(q.FieldByName(QStringLiteral("TARIH"))->IsNull());
        q.Next();
        QVERIFY(!q.Eof());
        // A Next from the last record only sets Eof: the set stays on record 3, so RecNo stays 3.
        q.Next();
        QVERIFY(q.Eof());
        QCOMPARE(q.RecNo(), 3);
        q.Prior();
        QCOMPARE(q.RecNo(), 2);
        q.First();
        QCOMPARE(q.RecNo(), 1);
        // Last also sets Eof and stands on the last record, ID 3.
        q.Last();
        QVERIFY(q.Eof());
        QCOMPARE(q.FieldByName(QStringLiteral("ID"))->AsInteger(), 3);
        // MoveBy returns how far it moved: from record 3 back two gives -2 and record 1.
        QCOMPARE(q.MoveBy(-2), -2);
        QCOMPARE(q.RecNo(), 1);
        QVERIFY(scrolls >= 6);

        // bookmarks and locate
        q.Next();
        // The bookmark is taken on record 2 (ID 2) and used again after several Locate calls.
        const TBookmark mark = q.GetBookmark();
        // The case-insensitive option matches 'Şeftali' to the lower-case search, including its
        // non-ASCII first letter; the next call, without the option, finds nothing.
        QVERIFY(q.Locate(QStringLiteral("AD"), QStringLiteral("şeftali"), loCaseInsensitive));
        QCOMPARE(q.RecNo(), 3);
        QVERIFY(!q.Locate(QStringLiteral("AD"), QStringLiteral("şeftali")));
        // Several key fields are joined with ';' and take a value list in the same order.
        QVERIFY(q.Locate(QStringLiteral("KOD;ID"), QVariantList{QStringLiteral("A1"), 1}));
        QCOMPARE(q.RecNo(), 1);
        // loPartialKey matches a leading part: "Ar" finds 'Armut'.
        QVERIFY(q.Locate(QStringLiteral("AD"), QStringLiteral("Ar"), loPartialKey));
        q.First();
        QVERIFY(q.BookmarkValid(mark));
        q.GotoBookmark(mark);
        QCOMPARE(q.FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
        // Lookup returns the AD of the row whose ID is 3.
        QCOMPARE(q.Lookup(QStringLiteral("ID"), {3}, QStringLiteral("AD")).toString(), QStringLiteral("Şeftali"));

        q.Close();
        QVERIFY(!q.Active());
        // Closing drops the fields, and any move on a closed set throws EDatabaseError.
        QCOMPARE(q.FieldCount(), 0);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.Next());
    }

    void editPostCancelDelete()
    {
        kvtest::FirebirdDb &db = *m_db;
        TKvAdQuery &q = *m_query;
        q.SetSQLText(QStringLiteral("SELECT * FROM STOK ORDER BY ID"));
        q.Open();
        // Created after Open, so the spy counts only the state changes of the edits below.
        QSignalSpy states(&q, &TKvDataSet::StateChanged);

        // cancel leaves everything as it was
        q.Edit();
        QCOMPARE(q.State(), dsEdit);
        q.FieldByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("Ayva"));
        // While the edit is pending, OldValue still gives the value that was read, and Modified is
        // set.
        QCOMPARE(q.FieldByName(QStringLiteral("AD"))->OldValue().toString(), QStringLiteral("Elma"));
        QVERIFY(q.Modified());
        q.Cancel();
        QCOMPARE(q.State(), dsBrowse);
        QCOMPARE(q.FieldByName(QStringLiteral("AD"))->AsString(), QStringLiteral("Elma"));
        // Two changes: Browse to Edit, then Edit back to Browse on Cancel.
        QCOMPARE(states.count(), 2);

        // post writes to the database
        q.Edit();
        q.FieldByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("Ayva"));
        q.FieldByName(QStringLiteral("FIYAT"))->SetAsFloat(9.75);
        q.Post();
        QCOMPARE(q.FieldByName(QStringLiteral("AD"))->AsString(), QStringLiteral("Ayva"));
        // Without cached updates, Post writes at once, so a count through the connection already
        // finds the new values.
        QCOMPARE(count(db.connection(), QStringLiteral("WHERE AD='Ayva' AND FIYAT=9.75")), 1);

        // insert and append
        q.Append();
        QCOMPARE(q.State(), dsInsert);
        q.FieldByName(QStringLiteral("ID"))->SetAsInteger(10);
        q.FieldByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("Kiraz"));
        q.Post();
        // Append places the new record last: record 4 of 4.
        QCOMPARE(q.RecordCount(), 4);
        QCOMPARE(q.RecNo(), 4);
        QCOMPARE(count(db.connection()), 4);

        // a duplicate key fails and leaves the data set editing
        q.Insert();
        q.FieldByName(QStringLiteral("ID"))->SetAsInteger(10);
        // A duplicate ID makes the server refuse the row. Post throws but keeps dsInsert and the
        // server's message, so the caller can still correct or cancel it.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.Post());
        QCOMPARE(q.State(), dsInsert);
        QVERIFY(q.GetLastError().contains(QStringLiteral("PRIMARY or UNIQUE KEY")));
        q.Cancel();
        // Cancel drops the refused record: the count is back to 4.
        QCOMPARE(q.RecordCount(), 4);

        // delete
        QVERIFY(q.Locate(QStringLiteral("ID"), 2));
        // Delete removes the row from the set and the table, and the set moves to the following
        // record, ID 3.
        q.Delete();
        QCOMPARE(q.RecordCount(), 3);
        QCOMPARE(count(db.connection()), 3);
        QCOMPARE(q.FieldByName(QStringLiteral("ID"))->AsInteger(), 3);

        // scrolling posts a pending edit
        q.Edit();
        q.FieldByName(QStringLiteral("KOD"))->SetAsString(QStringLiteral("ZZ"));
        // Moving with an edit pending posts it first: the state returns to browse and the server
        // has the new KOD.
        q.First();
        QCOMPARE(q.State(), dsBrowse);
        QCOMPARE(count(db.connection(), QStringLiteral("WHERE KOD='ZZ'")), 1);

        // refresh sees other writers and keeps the record
        QVERIFY(q.Locate(QStringLiteral("ID"), 3));
        // Written straight through the connection, not through the data set, so only a refresh can
        // show it.
        db.connection()->ExecSQL(QStringLiteral("UPDATE STOK SET AD='Dış' WHERE ID=3"));
        // Cleared so that no handler runs before this refresh.
        q.BeforeRefresh = nullptr;
        // Refresh reads the rows again and stays on ID 3, which now shows the value written from
        // outside.
        q.Refresh();
        QCOMPARE(q.FieldByName(QStringLiteral("AD"))->AsString(), QStringLiteral("Dış"));
    }

    void transactions()
    {
        kvtest::FirebirdDb &db = *m_db;
        TKvTransaction *t = db.connection()->Transaction();
        t->StartTransaction();
        QVERIFY(t->Active());
        db.connection()->ExecSQL(QStringLiteral("DELETE FROM STOK WHERE ID=1"));
        // RollbackRetaining undoes the delete of ID 1 and leaves the transaction active.
        t->RollbackRetaining();
        QVERIFY(t->Active());
        db.connection()->ExecSQL(QStringLiteral("DELETE FROM STOK WHERE ID=2"));
        // CommitRetaining keeps the delete of ID 2 and the transaction. After the Commit below,
        // only ID 2 is gone, which leaves 2 rows.
        t->CommitRetaining();
        QVERIFY(t->Active());
        t->Commit();
        QVERIFY(!t->Active());
        QCOMPARE(count(db.connection()), 2);
    }

    // A host's own COMMIT or ROLLBACK, run by a data set or a TKvIBSQL, ends the transaction
    // through the transaction object: it reports what the server has, and the next statement
    // runs. The pending row 9 goes with the COMMIT or the ROLLBACK.
    void hostCommitAndRollbackGoThroughTheTransaction_data()
    {
        // Per row: which runner sends the statement, the statement text, whether pending row 9
        // must be committed, and whether the transaction is still active after it.
        QTest::addColumn<bool>("ibsql");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("committed");
        QTest::addColumn<bool>("activeAfter");
        for (const bool ibsql : {false, true}) {
            const char *kind = ibsql ? "ibsql" : "data set";
            QTest::addRow("%s, commit", kind) << ibsql << "COMMIT" << true << false;
            // A leading comment, lower case and the optional WORK keyword must still be read as a
            // commit.
            QTest::addRow("%s, commit work, comment", kind) << ibsql << "/* done */ commit work" << true << false;
            QTest::addRow("%s, commit retain", kind) << ibsql << "COMMIT RETAIN" << true << true;
            QTest::addRow("%s, rollback", kind) << ibsql << "ROLLBACK" << false << false;
            QTest::addRow("%s, rollback work retain", kind) << ibsql << "ROLLBACK WORK RETAIN" << false << true;
        }
    }
    void hostCommitAndRollbackGoThroughTheTransaction()
    {
        QFETCH(bool, ibsql);
        QFETCH(QString, statement);
        QFETCH(bool, committed);
        QFETCH(bool, activeAfter);
        kvtest::FirebirdDb &db = *m_db;
        TKvTransaction *t = db.connection()->Transaction();
        TKvIBSQL sql;
        sql.SetDatabase(db.connection());
        // Sends text through TKvIBSQL::ExecQuery or through the shared query's ExecSQL, as the row
        // asks.
        auto run = [&](const QString &text) {
            if (ibsql) {
                sql.SetSQL(text);
                sql.ExecQuery();
            } else {
                m_query->SetSQLText(text);
                m_query->ExecSQL();
            }
        };
        t->StartTransaction();
        // Row 9 stays pending in t until the statement under test ends the transaction.
        db.connection()->ExecSQL(QStringLiteral("INSERT INTO STOK (ID) VALUES (9)"));
        // opened as a query it runs nowhere: it has no rows
        m_query->SetSQLText(statement);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, m_query->Open());
        QVERIFY(t->Active());
        // Opening the statement as a query neither ended t nor committed row 9.
        QCOMPARE(db.committedRows(QStringLiteral("STOK"), QStringLiteral("WHERE ID=9")), 0);
        run(statement);
        QCOMPARE(t->Active(), activeAfter);
        // The committed count and the connection's own count must agree with what the statement
        // did to row 9.
        QCOMPARE(db.committedRows(QStringLiteral("STOK"), QStringLiteral("WHERE ID=9")), committed ? 1 : 0);
        QCOMPARE(count(db.connection(), QStringLiteral("WHERE ID=9")), committed ? 1 : 0);
        // Whether t ended or retained, the next statement still runs, and committing t if it is
        // active leaves row 10 committed.
        run(QStringLiteral("INSERT INTO STOK (ID) VALUES (10)"));
        if (t->Active())
            t->Commit();
        QCOMPARE(db.committedRows(QStringLiteral("STOK"), QStringLiteral("WHERE ID=10")), 1);
        // one that would start a transaction of its own runs nowhere
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, run(QStringLiteral("SET TRANSACTION")));
    }

    void cachedUpdates()
    {
        kvtest::FirebirdDb &db = *m_db;
        TKvAdQuery &q = *m_query;
        // Set before Open; from here on, Post and Delete change only the data set until the
        // changes are applied.
        q.SetCachedUpdates(true);
        q.SetSQLText(QStringLiteral("SELECT ID, AD FROM STOK ORDER BY ID"));
        q.Open();
        q.Edit();
        q.FieldByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("X"));
        q.Post();
        q.Append();
        q.FieldByName(QStringLiteral("ID"))->SetAsInteger(7);
        q.Post();
        QVERIFY(q.Locate(QStringLiteral("ID"), 2));
        q.Delete();
        QVERIFY(q.UpdatesPending());
        // The edit, the append of ID 7 and the delete of ID 2 are all still held in the data set.
        QCOMPARE(count(db.connection()), 3); // nothing written yet

        // cancelling brings every record back
        q.CancelUpdates();
        QVERIFY(!q.UpdatesPending());
        QCOMPARE(q.RecordCount(), 3);
        q.First();
        QCOMPARE(q.FieldByName(QStringLiteral("AD"))->AsString(), QStringLiteral("Elma"));

        // applied in a transaction, rolled back, applied again and committed
        q.Edit();
        q.FieldByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("X"));
        q.Post();
        q.Append();
        q.FieldByName(QStringLiteral("ID"))->SetAsInteger(7);
        q.Post();
        TKvTransaction *t = db.connection()->Transaction();
        t->StartTransaction();
        // ApplyUpdates returns the number of changes that failed, here 0; the writes still belong
        // to t.
        QCOMPARE(q.ApplyUpdates(), 0);
        // The rollback removes the writes from the table, but the data set still holds its
        // changes, since CommitUpdates has not run, so they can be applied again.
        t->Rollback();
        QCOMPARE(count(db.connection()), 3);
        t->StartTransaction();
        QCOMPARE(q.ApplyUpdates(), 0);
        t->Commit();
        // Called after the commit, CommitUpdates clears the pending changes.
        q.CommitUpdates();
        QVERIFY(!q.UpdatesPending());
        // The original three rows plus ID 7, with one AD set to 'X'.
        QCOMPARE(count(db.connection()), 4);
        QCOMPARE(count(db.connection(), QStringLiteral("WHERE AD='X'")), 1);

        // a failing change is counted and its message kept
        q.Append();
        q.FieldByName(QStringLiteral("ID"))->SetAsInteger(7);
        q.Post();
        // ID 7 exists now, so this one change fails: it is counted as 1, and the server's message
        // is kept.
        QCOMPARE(q.ApplyUpdates(), 1);
        QVERIFY(q.GetLastError().contains(QStringLiteral("PRIMARY or UNIQUE KEY")));
    }

    void parameters()
    {
        kvtest::FirebirdDb &db = *m_db;
        TKvAdQuery &q = *m_query;
        // ':X' inside a quoted literal is text, not a parameter, so only ID and ID2 count. With ID
        // 2 and ID2 3 the query returns 2 rows.
        q.SetSQLText(QStringLiteral("SELECT ID, AD FROM STOK WHERE ID>=:ID AND AD<>':X' AND ID<=:ID2 ORDER BY ID"));
        QCOMPARE(q.ParamCount(), 2);
        q.ParamByName(QStringLiteral("ID")).SetValue(2);
        q.ParamByName(QStringLiteral("ID2")).SetValue(3);
        q.Open();
        QCOMPARE(q.RecordCount(), 2);
        // Asking for a parameter the SQL does not name throws EDatabaseError.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.ParamByName(QStringLiteral("NONE")));

        TKvAdQuery upd;
        upd.SetConnection(db.connection());
        upd.SetSQLText(QStringLiteral("UPDATE STOK SET AD=:AD WHERE ID=:ID"));
        upd.ParamByName(QStringLiteral("AD")).SetAsString(QStringLiteral("Yeni"));
        upd.ParamByName(QStringLiteral("ID")).SetAsInteger(1);
        upd.ExecSQL();
        // RowsAffected reports the single row the update changed.
        QCOMPARE(upd.RowsAffected(), 1);
        QCOMPARE(count(db.connection(), QStringLiteral("WHERE AD='Yeni'")), 1);

        // PSQL variables are no parameters
        TKvAdQuery block;
        block.SetConnection(db.connection());
        block.SetSQLText(QStringLiteral("EXECUTE BLOCK AS DECLARE VARIABLE S VARCHAR(10); BEGIN "
                                        "SELECT AD FROM STOK WHERE ID=1 INTO :S; END"));
        // :S inside EXECUTE BLOCK is a PSQL variable, so the block has no parameters and runs as
        // it stands.
        QCOMPARE(block.ParamCount(), 0);
        block.ExecSQL();
    }

    // Parameter values are data, never SQL: both query kinds send them exactly as given, and
    // the server stores and answers them unchanged.
    void parameterValuesReachTheServerAsGiven_data()
    {
        // Each value looks like SQL or like a marker; the case expects it stored and read back
        // character for character.
        QTest::addColumn<QString>("value");
        QTest::newRow("date marker") << QStringLiteral("Invoice #0012 paid");
        QTest::newRow("marker section") << QStringLiteral("#002 plain #002");
        QTest::newRow("generator call") << QStringLiteral("note GEN_ID(X,1) here");
        QTest::newRow("FIRST and concatenation") << QStringLiteral("FIRST || x");
        QTest::newRow("prefix-match markers") << QStringLiteral("AB#004 #004");
        QTest::newRow("document number call") << QStringLiteral("GM_FISNOURET('FT'))");
    }
    void parameterValuesReachTheServerAsGiven()
    {
        QFETCH(QString, value);
        TKvAdQuery insert;
        insert.SetConnection(m_db->connection());
        insert.SetSQLText(QStringLiteral("INSERT INTO STOK (ID, AD, NOTLAR) VALUES (:ID, :AD, :NOTLAR)"));
        insert.ParamByName(QStringLiteral("ID")).SetAsInteger(10);
        insert.ParamByName(QStringLiteral("AD")).SetAsString(value);
        // Typed ftMemo, the NOTLAR parameter reaches the text blob column, so the value goes
        // through the blob path as well as the VARCHAR path.
        insert.ParamByName(QStringLiteral("NOTLAR")).SetDataType(ftMemo);
        insert.ParamByName(QStringLiteral("NOTLAR")).SetAsString(value);
        insert.ExecSQL();
        TKvAdQuery &q = *m_query;
        q.SetSQLText(QStringLiteral("SELECT AD, NOTLAR FROM STOK WHERE ID=10"));
        q.Open();
        QCOMPARE(q.FieldByName(QStringLiteral("AD"))->AsString(), value);
        QCOMPARE(q.FieldByName(QStringLiteral("NOTLAR"))->AsString(), value);

        // The InterBase query finds the row by the value and hands the value back unchanged.
        TKvIBQuery ib;
        ib.SetDatabase(m_db->connection());
        // V is cast on the server, so the returned column holds exactly what was sent. The WHERE
        // must match AD with the same text, and only the row with ID 10 does.
        ib.SetSQLText(QStringLiteral("SELECT ID, CAST(:V AS VARCHAR(60)) AS V FROM STOK WHERE AD = :AD"));
        // A wide memo type sends the V parameter the way a blob is sent, although the select casts
        // it to VARCHAR(60).
        ib.ParamByName(QStringLiteral("V")).SetDataType(ftWideMemo);
        ib.ParamByName(QStringLiteral("V")).SetAsString(value);
        ib.ParamByName(QStringLiteral("AD")).SetAsString(value);
        ib.Open();
        QCOMPARE(ib.RecordCount(), 1);
        QCOMPARE(ib.FieldByName(QStringLiteral("ID"))->AsInteger(), 10);
        QCOMPARE(ib.FieldByName(QStringLiteral("V"))->AsString(), value);
    }

    // A text blob read back keeps a U+FEFF it begins with: the bytes are the text's own, with no
    // byte-order mark to drop. (Qt's Firebird driver decodes CHAR and VARCHAR values itself and
    // drops one there.)
    void textBlobsKeepALeadingMark()
    {
        // The value begins with U+FEFF, so any step that dropped a leading mark would shorten it.
        const QString value = QStringLiteral("\uFEFFKFormStok");
        TKvAdQuery insert;
        insert.SetConnection(m_db->connection());
        insert.SetSQLText(QStringLiteral("INSERT INTO STOK (ID, NOTLAR) VALUES (11, :NOTLAR)"));
        // ftMemo makes the value go into the blob, the path this case checks.
        insert.ParamByName(QStringLiteral("NOTLAR")).SetDataType(ftMemo);
        insert.ParamByName(QStringLiteral("NOTLAR")).SetAsString(value);
        insert.ExecSQL();
        TKvAdQuery &q = *m_query;
        q.SetSQLText(QStringLiteral("SELECT NOTLAR FROM STOK WHERE ID=11"));
        q.Open();
        QCOMPARE(q.FieldByName(QStringLiteral("NOTLAR"))->AsString(), value);
    }

    // Integer fields take integer text and integer values exactly (all 64 bits, never through
    // a double) and refuse a value that does not fit instead of cutting it; a refused value
    // leaves the field as it was.
    void integerFieldsKeepEveryDigit_data()
    {
        // Type of the field, how the input is set, the input itself, and the AsString expected
        // after posting.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("asText"); // SetAsString with the input's text, else SetValue
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QString>("text"); // AsString afterwards; null: the input is refused
        // A null QString marks a refused input; an empty but non-null text means the input was
        // taken and left the field null.
        const QString refused;
        const auto text = [](const char *s) { return QVariant(QString::fromLatin1(s)); };
        // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so this row fails if
        // the text ever goes through a double.
        QTest::newRow("2^53 + 1") << int(ftLargeint) << true << text("9007199254740993") << "9007199254740993";
        QTest::newRow("lowest but one") << int(ftLargeint) << true << text("-9223372036854775807")
                                        << "-9223372036854775807";
        QTest::newRow("18 digits") << int(ftLargeint) << true << text("123456789012345678") << "123456789012345678";
        QTest::newRow("highest") << int(ftLargeint) << true << text("9223372036854775807") << "9223372036854775807";
        QTest::newRow("lowest") << int(ftLargeint) << true << text("-9223372036854775808") << "-9223372036854775808";
        QTest::newRow("blanks around") << int(ftLargeint) << true << text(" 42 ") << "42";
        // Decimals are rounded, not cut: 12.5 becomes 13.
        QTest::newRow("decimals round") << int(ftLargeint) << true << text("12.5") << "13";
        QTest::newRow("exponent") << int(ftLargeint) << true << text("1E3") << "1000";
        QTest::newRow("empty text") << int(ftLargeint) << true << text("") << "";
        // 9223372036854775808 is 2^63, one past the largest 64-bit value, so it is refused.
        QTest::newRow("beyond 64 bits") << int(ftLargeint) << true << text("9223372036854775808") << refused;
        QTest::newRow("no number") << int(ftLargeint) << true << text("12a") << refused;
        QTest::newRow("text value") << int(ftLargeint) << false << text("9007199254740993") << "9007199254740993";
        QTest::newRow("text value, no number") << int(ftLargeint) << false << text("abc") << refused;
        QTest::newRow("64-bit value") << int(ftLargeint) << false << QVariant(qlonglong(9007199254740993))
                                      << "9007199254740993";
        // qulonglong(1) << 63 is 2^63, beyond the signed 64-bit range.
        QTest::newRow("unsigned beyond 64 bits") << int(ftLargeint) << false << QVariant(qulonglong(1) << 63) << refused;
        QTest::newRow("integer, highest") << int(ftInteger) << true << text("2147483647") << "2147483647";
        // 2147483648 is 2^31, one past the largest 32-bit value, so an ftInteger field refuses it.
        QTest::newRow("integer, beyond") << int(ftInteger) << true << text("2147483648") << refused;
        QTest::newRow("integer, 64-bit value beyond") << int(ftInteger) << false << QVariant(qlonglong(5000000000))
                                                      << refused;
        QTest::newRow("integer, text value") << int(ftInteger) << false << text("77") << "77";
    }
    void integerFieldsKeepEveryDigit()
    {
        QFETCH(int, type);
        QFETCH(bool, asText);
        QFETCH(QVariant, input);
        QFETCH(QString, text);
        TKvDataSet ds;
        // An in-memory data set with a single field N of the row's type; CreateDataSet opens it
        // empty.
        TKvField *f = ds.AddField(QStringLiteral("N"), TFieldType(type));
        ds.CreateDataSet();
        ds.Append();
        // Starts at 1, so a refused input can be seen to leave 1 in place.
        f->SetAsInteger(1);
        const auto set = [&] {
            if (asText)
                f->SetAsString(input.toString());
            else
                f->SetValue(input);
        };
        // Refused rows must throw and keep the earlier 1; they never reach Post.
        if (text.isNull()) {
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, set());
            QCOMPARE(f->AsString(), QStringLiteral("1"));
            return;
        }
        set();
        ds.Post();
        QCOMPARE(f->AsString(), text);
        // Empty text leaves the field null, and AsLargeInt then gives 0, the same as
        // "".toLongLong().
        QCOMPARE(f->IsNull(), text.isEmpty());
        QCOMPARE(f->AsLargeInt(), text.toLongLong());
    }

    // AsInteger gives a 64-bit value only when it fits: never a number cut to 32 bits.
    void asIntegerRefusesWhatDoesNotFit()
    {
        TKvDataSet ds;
        TKvField *big = ds.AddField(QStringLiteral("BIG"), ftLargeint);
        TKvField *real = ds.AddField(QStringLiteral("REAL"), ftFloat);
        ds.CreateDataSet();
        ds.Append();
        // 5000000000 lies beyond the 32-bit range, as does the float 3e9, so AsInteger must throw
        // for both instead of cutting them.
        big->SetAsLargeInt(5000000000);
        real->SetAsFloat(3e9);
        QCOMPARE(big->AsLargeInt(), qint64(5000000000));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, big->AsInteger());
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, real->AsInteger());
        // -2147483648 is the smallest 32-bit value, so it fits. It is written as -2147483647 - 1
        // because 2147483648 alone does not fit in int.
        big->SetAsLargeInt(-2147483648LL);
        QCOMPARE(big->AsInteger(), int(-2147483647 - 1));
    }

    // Exact numbers and narrow integers on the server: a table with a key and one without.
    QString makeExactTables()
    {
        // Returns the server's error text, empty on success. NUMERIC(18,4) keeps a 64-bit count of
        // ten-thousandths, e.g. 922337203685477.5807 is 9223372036854775807, the largest 64-bit
        // value. LOOSE has no key, so its rows can be found only by their values.
        return m_db->exec({QStringLiteral("CREATE TABLE EXACT (ID INTEGER NOT NULL PRIMARY KEY, N NUMERIC(18,4), "
                                          "S SMALLINT, AD VARCHAR(10))"),
                           QStringLiteral("CREATE TABLE LOOSE (N NUMERIC(18,4), AD VARCHAR(10))")});
    }
    // The server's own text of a column of the one row of a table that matches where.
    QString serverText(const QString &column, const QString &table, const QString &where)
    {
        TKvIBSQL sql;
        sql.SetDatabase(m_db->connection());
        // The cast happens on the server, so the text is the server's own formatting, e.g.
        // '1.5000' for 1.5 at scale 4, not the client's.
        sql.SetSQL(QStringLiteral("SELECT CAST(%1 AS VARCHAR(40)) FROM %2 %3").arg(column, table, where));
        sql.ExecQuery();
        // A readable '(no row)' in place of a value makes a failed comparison show that nothing
        // matched.
        return sql.Eof() ? QStringLiteral("(no row)") : sql.Fields(0).toString();
    }

    // An exact numeric parameter keeps every digit, through both query kinds; decimals beyond
    // the column's scale are rounded as the server rounds them; a value the column cannot
    // hold is refused with the conversion error and nothing is written.
    void exactDecimalsThroughParameters_data()
    {
        QTest::addColumn<bool>("ib");
        QTest::addColumn<QVariant>("value");
        // Per row: which query kind runs the insert, the value given to :N, and the server's text
        // of the stored value.
        QTest::addColumn<QString>("stored"); // the server's text; empty: refused
        for (const bool ib : {false, true}) {
            const char *kind = ib ? "IB " : "AD ";
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow((QByteArray(kind) + name).constData()) << ib;
            };
            row("18 digits") << QVariant(QStringLiteral("12345678901234.5678")) << "12345678901234.5678";
            row("largest") << QVariant(QStringLiteral("922337203685477.5807")) << "922337203685477.5807";
            row("lowest") << QVariant(QStringLiteral("-922337203685477.5808")) << "-922337203685477.5808";
            row("64-bit integer") << QVariant(qlonglong(123456789012345)) << "123456789012345.0000";
            row("double") << QVariant(1.5) << "1.5000";
            row("small fraction") << QVariant(QStringLiteral("-0.0001")) << "-0.0001";
            // Rounded at the column's scale of 4: 1.23456 becomes 1.2346.
            row("more decimals round") << QVariant(QStringLiteral("1.23456")) << "1.2346";
            // Rounded to 4 decimals this gives 922337203685477.5808, one past the largest, so the
            // server refuses it.
            row("beyond the largest") << QVariant(QStringLiteral("922337203685477.58079")) << "";
            // Sixteen digits before the point, one more than NUMERIC(18,4) leaves room for.
            row("far beyond") << QVariant(QStringLiteral("9223372036854775.807")) << "";
            row("no number") << QVariant(QStringLiteral("12a")) << "";
        }
    }
    void exactDecimalsThroughParameters()
    {
        QFETCH(bool, ib);
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
        QVERIFY2(makeExactTables().isEmpty(), "tables");
        std::unique_ptr<TKvDataSet> insert;
        if (ib)
            insert = std::make_unique<TKvIBQuery>();
        else
            insert = std::make_unique<TKvAdQuery>();
        // Set through the base TKvDataSet, so the same call serves both query kinds.
        insert->SetConnection(m_db->connection());
        insert->SetSQLText(QStringLiteral("INSERT INTO EXACT (ID, N) VALUES (1, :N)"));
        insert->ParamByName(QStringLiteral("N")).SetValue(value);
        if (stored.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, insert->ExecSQL());
            QCOMPARE(count(m_db->connection()), 3); // the stock table's rows only: nothing else ran
            // A refused value writes nothing to EXACT.
            QCOMPARE(kvtest::countRows(m_db->connection(), QStringLiteral("EXACT")), 0);
            return;
        }
        insert->ExecSQL();
        QCOMPARE(serverText(QStringLiteral("N"), QStringLiteral("EXACT"), QStringLiteral("WHERE ID=1")), stored);
        // A select finds the row by the exact value and reads it back with every digit.
        std::unique_ptr<TKvDataSet> select;
        if (ib)
            select = std::make_unique<TKvIBQuery>();
        else
            select = std::make_unique<TKvAdQuery>();
        select->SetConnection(m_db->connection());
        select->SetSQLText(QStringLiteral("SELECT ID, N FROM EXACT WHERE N = :N"));
        // Matching with the server's text as the parameter value shows that the select sends every
        // digit; RecordCount of 1 means it found the row.
        select->ParamByName(QStringLiteral("N")).SetValue(stored);
        select->Open();
        QCOMPARE(select->RecordCount(), 1);
        TKvField *n = select->FieldByName(QStringLiteral("N"));
        QCOMPARE(n->DataType(), ftBCD);
        QCOMPARE(n->Origin(), QStringLiteral("EXACT.N"));
        QString exact;
        // The expected field text comes from KvDecimalFromText applied to the server's text, and
        // the QVERIFY requires that call to accept it.
        QVERIFY(KvDecimalFromText(stored, exact));
        QCOMPARE(n->AsString(), exact);
    }

    // An exact numeric field keeps every digit: value, text, display text, posting, the where
    // clause of a table without a key, and Locate.
    void exactDecimalFields()
    {
        QVERIFY2(makeExactTables().isEmpty(), "tables");
        // The two LOOSE rows differ only in the last digit. Near 1.2e13 adjacent doubles are about
        // 0.002 apart, wider than 0.0001, so a match through a double could not tell them apart.
        QVERIFY(m_db->exec({QStringLiteral("INSERT INTO EXACT (ID, N) VALUES (1, 123456789012.3456)"),
                            QStringLiteral("INSERT INTO EXACT (ID, N) VALUES (2, 12345678901234.5678)"),
                            QStringLiteral("INSERT INTO LOOSE VALUES (12345678901234.5678, 'a')"),
                            QStringLiteral("INSERT INTO LOOSE VALUES (12345678901234.5679, 'b')")})
                    .isEmpty());
        // US English for the DisplayText checks, so the group separator is ',' and the decimal
        // point '.'; the system locale is set back below.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        TKvAdQuery &q = *m_query;
        q.SetSQLText(QStringLiteral("SELECT ID, N FROM EXACT ORDER BY ID"));
        q.Open();
        TKvField *n = q.FieldByName(QStringLiteral("N"));
        QCOMPARE(n->AsString(), QStringLiteral("123456789012.3456"));
        QCOMPARE(n->DisplayText(), QStringLiteral("123456789012.3456"));
        n->SetDisplayFormat(QStringLiteral("#,##0.0000"));
        QCOMPARE(n->DisplayText(), QStringLiteral("123,456,789,012.3456"));
        n->SetDisplayFormat(QStringLiteral("#,##0.00"));
        // Two decimals round .3456 up to .35.
        QCOMPARE(n->DisplayText(), QStringLiteral("123,456,789,012.35"));
        QLocale::setDefault(QLocale::system());
        QCOMPARE(n->AsFloat(), 123456789012.3456); // a double, as its name says
        // Locate compares the exact value: .5678 finds ID 2, while .5679 exists nowhere in EXACT
        // yet.
        QVERIFY(q.Locate(QStringLiteral("N"), QStringLiteral("12345678901234.5678")));
        QCOMPARE(q.FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
        QVERIFY(!q.Locate(QStringLiteral("N"), QStringLiteral("12345678901234.5679")));
        // A change in the last digit is written.
        q.Edit();
        n->SetAsString(QStringLiteral("12345678901234.5679"));
        q.Post();
        // Only the last of the 18 digits changed, and the server has the new value.
        QCOMPARE(serverText(QStringLiteral("N"), QStringLiteral("EXACT"), QStringLiteral("WHERE ID=2")),
                 QStringLiteral("12345678901234.5679"));
        // A value the column cannot hold is refused; the field keeps its value.
        q.Edit();
        // 922337203685477.5808 is one past the largest NUMERIC(18,4) value.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, n->SetAsString(QStringLiteral("922337203685477.5808")));
        QCOMPARE(n->AsString(), QStringLiteral("12345678901234.5679"));
        // Cancel ends the edit that the refused value left open.
        q.Cancel();

        // Without a key the row is found by its exact values.
        TKvAdQuery loose;
        loose.SetConnection(m_db->connection());
        // Ordered by AD, so the set stands on 'a', the row holding .5678.
        loose.SetSQLText(QStringLiteral("SELECT N, AD FROM LOOSE ORDER BY AD"));
        loose.Open();
        loose.Edit();
        loose.FieldByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("c"));
        // Without a key, the update must find the row by its exact N; row .5679 keeps 'b' only if
        // it is told apart from row .5678.
        loose.Post();
        QCOMPARE(serverText(QStringLiteral("AD"), QStringLiteral("LOOSE"), QStringLiteral("WHERE N=12345678901234.5678")),
                 QStringLiteral("c"));
        QCOMPARE(serverText(QStringLiteral("AD"), QStringLiteral("LOOSE"), QStringLiteral("WHERE N=12345678901234.5679")),
                 QStringLiteral("b"));
    }

    // A SMALLINT column takes only what fits in 16 bits: through a parameter and through a
    // field, a value beyond is refused and nothing is written.
    void narrowIntegersRefuseWhatDoesNotFit_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("fits");
        // SMALLINT holds -32768 to 32767; 40000, 70000, the text '40000' and 'x' fall outside or
        // are no number.
        QTest::newRow("highest") << QVariant(32767) << true;
        QTest::newRow("lowest") << QVariant(-32768) << true;
        QTest::newRow("40000") << QVariant(40000) << false;
        QTest::newRow("70000") << QVariant(70000) << false;
        QTest::newRow("text 40000") << QVariant(QStringLiteral("40000")) << false;
        QTest::newRow("no number") << QVariant(QStringLiteral("x")) << false;
    }
    void narrowIntegersRefuseWhatDoesNotFit()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, fits);
        QVERIFY2(makeExactTables().isEmpty(), "tables");
        TKvAdQuery insert;
        insert.SetConnection(m_db->connection());
        insert.SetSQLText(QStringLiteral("INSERT INTO EXACT (ID, S) VALUES (1, :S)"));
        insert.ParamByName(QStringLiteral("S")).SetValue(value);
        if (fits) {
            insert.ExecSQL();
            // A taken value is stored as given, e.g. the server's text for 32767 is '32767'.
            QCOMPARE(serverText(QStringLiteral("S"), QStringLiteral("EXACT"), QStringLiteral("WHERE ID=1")), value.toString());
        } else {
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, insert.ExecSQL());
            QCOMPARE(kvtest::countRows(m_db->connection(), QStringLiteral("EXACT")), 0);
        }
        // Empties EXACT and leaves a single row with S = 5, so the field half of the case starts
        // the same whatever the parameter half did.
        QVERIFY(m_db->exec({QStringLiteral("DELETE FROM EXACT"), QStringLiteral("INSERT INTO EXACT (ID, S) VALUES (2, 5)")})
                    .isEmpty());
        TKvAdQuery &q = *m_query;
        q.SetSQLText(QStringLiteral("SELECT ID, S FROM EXACT"));
        q.Open();
        TKvField *s = q.FieldByName(QStringLiteral("S"));
        // A SMALLINT column gives an ftSmallint field.
        QCOMPARE(s->DataType(), ftSmallint);
        q.Edit();
        if (fits) {
            s->SetValue(value);
            q.Post();
            QCOMPARE(serverText(QStringLiteral("S"), QStringLiteral("EXACT"), QStringLiteral("WHERE ID=2")), value.toString());
        } else {
            // The field refuses the value before any Post, and S keeps 5.
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, s->SetValue(value));
            QCOMPARE(s->AsInteger(), 5);
        }
    }

    // A stored date-time that the local time zone skips (the hour a daylight-saving change
    // jumps over) is shown and written back as stored.
    void dateTimesInADaylightSavingGapStayAsStored()
    {
        // The earlier TZ is kept, and tzset makes the C library read the new zone.
        const QByteArray previous = qgetenv("TZ");
        qputenv("TZ", "Europe/Istanbul");
        tzset();
        // Runs however the case ends, including QSKIP and failed checks: it unsets TZ if it was
        // empty or unset before, otherwise restores it, then calls tzset again.
        const auto restore = qScopeGuard([&] {
            if (previous.isEmpty())
                qunsetenv("TZ");
            else
                qputenv("TZ", previous);
            tzset();
        });
        // With the zone's data present, 03:30 on that day does not exist in local time; if it is
        // valid, the data is missing.
        if (QDateTime(QDate(2015, 3, 29), QTime(3, 30)).isValid())
            QSKIP("no time zone data for Europe/Istanbul on this machine");
        // ID 1 gets the skipped time; ID 2 gets the same clock time on the day before, which
        // exists.
        QVERIFY(m_db->exec({QStringLiteral("UPDATE STOK SET TARIH='2015-03-29 03:30:00' WHERE ID=1"),
                            QStringLiteral("UPDATE STOK SET TARIH='2015-03-28 03:30:00' WHERE ID=2")})
                    .isEmpty());
        TKvAdQuery &q = *m_query;
        q.SetSQLText(QStringLiteral("SELECT ID, AD, TARIH FROM STOK ORDER BY ID"));
        q.Open();
        TKvField *tarih = q.FieldByName(QStringLiteral("TARIH"));
        // The date and time come back as stored, not moved past the gap to a later hour.
        QCOMPARE(tarih->AsDateTime().date(), QDate(2015, 3, 29));
        QCOMPARE(tarih->AsDateTime().time(), QTime(3, 30));
        // AsString uses the day.month.year form with seconds.
        QCOMPARE(tarih->AsString(), QStringLiteral("29.03.2015 03:30:00"));
        // Turned into the numeric form and back, the time is still 03:30.
        const double value = kvDateTimeToValue(tarih->AsDateTime());
        QCOMPARE(kvValueToTime(value), QTime(3, 30)); // what the time edit shows
        // Another column changed: the stored date-time stays.
        q.Edit();
        q.FieldByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("Yeni"));
        q.Post();
        // Posting a change to AD leaves TARIH at the stored skipped time.
        QCOMPARE(serverText(QStringLiteral("TARIH"), QStringLiteral("STOK"), QStringLiteral("WHERE ID=1")),
                 QStringLiteral("2015-03-29 03:30:00.0000"));
        // The record of the day before moved to that day, as the date and time edits write it.
        q.Next();
        q.Edit();
        // The date moves onto the gap day and the read time is kept, so the result is the skipped
        // 03:30.
        tarih->SetAsDateTime(QDateTime(QDate(2015, 3, 29), tarih->AsDateTime().time()));
        q.Post();
        QCOMPARE(serverText(QStringLiteral("TARIH"), QStringLiteral("STOK"), QStringLiteral("WHERE ID=2")),
                 QStringLiteral("2015-03-29 03:30:00.0000"));
        // Typed as text, and through a parameter.
        q.Next();
        q.Edit();
        // ID 3 had no TARIH; a skipped time typed as text is stored as typed.
        tarih->SetAsString(QStringLiteral("29.03.2015 03:45:00"));
        q.Post();
        QCOMPARE(serverText(QStringLiteral("TARIH"), QStringLiteral("STOK"), QStringLiteral("WHERE ID=3")),
                 QStringLiteral("2015-03-29 03:45:00.0000"));
        TKvIBQuery update;
        update.SetDatabase(m_db->connection());
        update.SetSQLText(QStringLiteral("UPDATE STOK SET TARIH=:T WHERE ID=3"));
        // A QDateTime in the gap, sent as a parameter through the other query kind, reaches the
        // server unchanged.
        update.ParamByName(QStringLiteral("T")).SetValue(QDateTime(QDate(2015, 3, 29), QTime(3, 15)));
        update.ExecSQL();
        QCOMPARE(serverText(QStringLiteral("TARIH"), QStringLiteral("STOK"), QStringLiteral("WHERE ID=3")),
                 QStringLiteral("2015-03-29 03:15:00.0000"));
    }

    // A parameter's AsInteger gives a value only when it fits in 32 bits.
    void parameterAsIntegerRefusesWhatDoesNotFit()
    {
        TKvParam p(QStringLiteral("P"));
        // 5000000000 fits in 64 bits but not in 32, so AsLargeInt gives it and AsInteger throws.
        p.SetValue(qlonglong(5000000000));
        QCOMPARE(p.AsLargeInt(), qint64(5000000000));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, p.AsInteger());
        // Text that is a number converts; text that is not throws.
        p.SetValue(QStringLiteral("12"));
        QCOMPARE(p.AsInteger(), 12);
        p.SetValue(QStringLiteral("abc"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, p.AsInteger());
        // A cleared parameter gives 0 and does not throw.
        p.Clear();
        QCOMPARE(p.AsInteger(), 0);
    }

    // A field replaced by one of a type that cannot take one of its values: nothing changes.
    void replacingAFieldThatCannotTakeAValueChangesNothing()
    {
        TKvDataSet ds;
        TKvField *code = ds.AddField(QStringLiteral("KOD"), ftString, 10);
        ds.CreateDataSet();
        // Two rows: '12' would convert to an integer, 'abc' would not.
        for (const char *value : {"12", "abc"}) {
            ds.Append();
            code->SetAsString(QString::fromLatin1(value));
            ds.Post();
        }
        // One value that cannot convert is enough for the whole replacement to be refused.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds.ReplaceField(code, ftInteger));
        // The same field object is still found by name, with its type and both row values as
        // before.
        QCOMPARE(ds.FieldByName(QStringLiteral("KOD")), code);
        QCOMPARE(code->DataType(), ftString);
        ds.First();
        QCOMPARE(code->AsString(), QStringLiteral("12"));
        ds.Next();
        QCOMPARE(code->AsString(), QStringLiteral("abc"));
    }

    void fieldLinkAndControls()
    {
        TKvDataSet ds;
        ds.AddField(QStringLiteral("ID"), ftInteger);
        ds.AddField(QStringLiteral("AD"), ftString, 20);
        ds.CreateDataSet();
        // CreateDataSet opens the in-memory set with no records.
        QVERIFY(ds.Active());
        QVERIFY(ds.IsEmpty());

        TKvFieldDataLink link;
        QSignalSpy data(&link, &TKvFieldDataLink::DataChange);
        QSignalSpy editing(&link, &TKvFieldDataLink::EditingChange);
        link.SetDataSet(&ds);
        link.SetFieldName(QStringLiteral("AD"));
        QString controlText = QStringLiteral("Ali");
        // Stands for a control: when asked, it writes the control's text into the linked AD field.
        link.UpdateData = [&] { link.Field()->SetAsString(controlText); };

        ds.Append();
        // Starting an append signals EditingChange to the link at least once.
        QVERIFY(editing.count() >= 1);
        ds.FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
        // Marks the control as changed, so Post first calls UpdateData, and AD gets 'Ali' although
        // nothing set it directly.
        link.Modified();
        ds.Post(); // the control's value is asked for before posting
        QCOMPARE(ds.FieldByName(QStringLiteral("AD"))->AsString(), QStringLiteral("Ali"));
        QCOMPARE(ds.RecordCount(), 1);

        // while controls are disabled nothing is signalled; enabling signals once
        const int before = int(data.count());
        // While controls are disabled, the append, the post and the move below emit no DataChange.
        ds.DisableControls();
        ds.Append();
        ds.FieldByName(QStringLiteral("ID"))->SetAsInteger(2);
        ds.Post();
        ds.First();
        QCOMPARE(int(data.count()), before);
        ds.EnableControls();
        QVERIFY(data.count() > before);
        // Through the link the set goes from browse to edit, and Edit returns true.
        QVERIFY(link.Edit());
        QCOMPARE(ds.State(), dsEdit);
        ds.Cancel();
        // After Cancel the set is browsing again, and setting a field without Edit throws.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds.FieldByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("x")));
    }

    void keyRefresh()
    {
        kvtest::FirebirdDb &db = *m_db;
        TKvAdQuery &q = *m_query;
        // Filtered by the ID parameter, so the refreshes below can find the record only through
        // that parameter.
        q.SetSQLText(QStringLiteral("SELECT ID, AD FROM STOK WHERE ID=:ID"));
        q.ParamByName(QStringLiteral("ID")).SetValue(1);
        q.Open();
        // the record's key grows past 255 while the parameter still holds a small value: the
        // query opens again with the new key and the refresh itself ends silently
        q.Edit();
        q.FieldByName(QStringLiteral("ID"))->SetAsInteger(300);
        q.Post();
        // EKvSilentAbort ends the refresh after the parameter has taken 300, and the record still
        // shows 'Elma'.
        QVERIFY_THROWS_EXCEPTION(EKvSilentAbort, q.Refresh());
        QCOMPARE(q.ParamByName(QStringLiteral("ID")).Value().toLongLong(), 300);
        QCOMPARE(q.FieldByName(QStringLiteral("AD"))->AsString(), QStringLiteral("Elma"));
        // a small key: the parameter takes it and the refresh runs
        db.connection()->ExecSQL(QStringLiteral("UPDATE STOK SET AD='Yeni' WHERE ID=300"));
        q.Refresh();
        QCOMPARE(q.FieldByName(QStringLiteral("AD"))->AsString(), QStringLiteral("Yeni"));
    }

    void moveBy()
    {
        TKvDataSet ds;
        ds.AddField(QStringLiteral("N"), ftInteger);
        ds.CreateDataSet();
        // Five records with N 1 to 5.
        for (int i = 1; i <= 5; ++i) {
            ds.Append();
            ds.FieldByName(QStringLiteral("N"))->SetAsInteger(i);
            ds.Post();
        }
        ds.First();
        QCOMPARE(ds.MoveBy(2), 2);
        QCOMPARE(ds.RecNo(), 3);
        QVERIFY(!ds.Bof() && !ds.Eof());
        // Only two records remain after record 3, so MoveBy(10) moves 2, returns 2 and sets Eof.
        QCOMPARE(ds.MoveBy(10), 2);
        QVERIFY(ds.Eof());
        // From record 5 only four moves back are possible: -4, and Bof is set.
        QCOMPARE(ds.MoveBy(-10), -4);
        QVERIFY(ds.Bof());
        ds.SetRecNo(4);
        QCOMPARE(ds.FieldByName(QStringLiteral("N"))->AsInteger(), 4);
        // Deleting N = 4 leaves the set on the following record, N = 5.
        ds.Delete();
        QCOMPARE(ds.FieldByName(QStringLiteral("N"))->AsInteger(), 5);
        // Insert places the new record before the current one, at position 4, and the count goes
        // back to 5.
        ds.Insert();
        ds.FieldByName(QStringLiteral("N"))->SetAsInteger(9);
        ds.Post();
        QCOMPARE(ds.RecNo(), 4); // inserted before the current record
        QCOMPARE(ds.RecordCount(), 5);
    }

    // ---- rows read as they are needed ------------------------------------------------------------

    void openReadsTheFirstRowsOnly()
    {
        makeBigTable();
        TKvAdQuery &q = *m_query;
        QSignalSpy inserted(&q, &TKvDataSet::RecordsInserted);
        q.Open();
        // Open reads exactly kFetchRows rows; SourceEof false means the cursor still has rows to
        // give.
        QCOMPARE(q.FetchedCount(), TKvDataSet::kFetchRows);
        QVERIFY(!q.SourceEof());
        QVERIFY(!q.IsEmpty());
        QVERIFY(q.Bof());
        QVERIFY(!q.Eof());
        QCOMPARE(inserted.size(), 0); // rows read while opening are no inserts for a view
        QCOMPARE(q.FetchNext(10), 10);
        QCOMPARE(inserted.size(), 1);
        // One signal for the ten rows read: it carries kFetchRows, where the new rows begin after
        // those already read, and 10, how many came.
        QCOMPARE(inserted.first(), (QVariantList{TKvDataSet::kFetchRows, 10}));
    }

    void walkPastTheReadRowsReachesEveryRowOnce()
    {
        makeBigTable();
        TKvAdQuery &q = *m_query;
        int scrolls = 0;
        q.AfterScroll = [&](TKvDataSet *) { ++scrolls; };
        q.Open();
        // Reset after Open, so only the walk's own moves are counted.
        scrolls = 0;
        QCOMPARE(walkIds(q), oneTo(kBigRows));
        // A walk over 1000 records moves 999 times; the final Next meets the end without a move.
        QCOMPARE(scrolls, kBigRows - 1);
        QVERIFY(q.Eof());
        QVERIFY(q.SourceEof());
        // Reading past kFetchRows during the walk fetched the rest: the set stands on the last of
        // 1000 and the source is used up.
        QCOMPARE(q.RecNo(), kBigRows);
        QCOMPARE(q.RecordCount(), kBigRows);
        q.Next();
        QVERIFY(q.Eof());
        QCOMPARE(q.RecNo(), kBigRows);
        // Back and forth over the rows read: each record keeps its bookmark.
        q.First();
        QCOMPARE(walkIds(q), oneTo(kBigRows));
        std::set<TBookmark> marks;
        // Every row read must give a different bookmark: 1000 rows, 1000 distinct marks.
        for (int i = 0; i < q.FetchedCount(); ++i)
            marks.insert(q.BookmarkAt(i));
        QCOMPARE(int(marks.size()), kBigRows);
    }

    void everyRowIsReadWhereAllAreNeeded_data()
    {
        QTest::addColumn<QString>("operation");
        // allRead: whether the operation had to read every row of BIG.
        QTest::addColumn<int>("recNo");   // where the data set stands after it
        QTest::addColumn<bool>("allRead");
        QTest::newRow("Last") << "Last" << kBigRows << true;
        QTest::newRow("RecordCount") << "RecordCount" << 1 << true;
        QTest::newRow("FetchAll") << "FetchAll" << 1 << true;
        // Appending goes after the last row, so it reads them all first and stands on record
        // kBigRows + 1.
        QTest::newRow("Append") << "Append" << kBigRows + 1 << true;
        QTest::newRow("Locate past the rows read") << "Locate" << 600 << false;
        QTest::newRow("Lookup past the rows read") << "Lookup" << 1 << false;
        QTest::newRow("RecNo past the rows read") << "RecNo" << 700 << false;
        // MoveBy(500) from record 1 stands on record 501 and reads only as far as it needs.
        QTest::newRow("MoveBy past the rows read") << "MoveBy" << 501 << false;
        QTest::newRow("Refresh keeps its record") << "Refresh" << 600 << false;
    }

    void everyRowIsReadWhereAllAreNeeded()
    {
        QFETCH(QString, operation);
        QFETCH(int, recNo);
        QFETCH(bool, allRead);
        makeBigTable();
        TKvAdQuery &q = *m_query;
        // With cached updates, the appended ID 5000 stays in the data set only, and the walk below
        // still finds it at the end.
        q.SetCachedUpdates(true);
        // Fetch-all must be set before Open to take effect while opening.
        if (operation == QLatin1String("FetchAll"))
            q.SetFetchAll(true);
        q.Open();
        if (operation == QLatin1String("Last")) {
            q.Last();
            QVERIFY(q.Eof());
        } else if (operation == QLatin1String("RecordCount")) {
            QCOMPARE(q.RecordCount(), kBigRows);
        } else if (operation == QLatin1String("Append")) {
            q.Append();
            q.FieldByName(QStringLiteral("ID"))->SetAsInteger(5000);
            q.Post();
        } else if (operation == QLatin1String("Locate")) {
            QVERIFY(q.Locate(QStringLiteral("ID"), 600));
        } else if (operation == QLatin1String("Lookup")) {
            QCOMPARE(q.Lookup(QStringLiteral("ID"), {700}, QStringLiteral("AD")).toString(), QStringLiteral("Satır 700"));
        } else if (operation == QLatin1String("RecNo")) {
            q.SetRecNo(700);
        } else if (operation == QLatin1String("MoveBy")) {
            QCOMPARE(q.MoveBy(500), 500);
        } else if (operation == QLatin1String("Refresh")) {
            q.SetRecNo(600);
            q.Refresh();
        }
        QCOMPARE(q.RecNo(), recNo);
        if (operation == QLatin1String("Append"))
            QCOMPARE(q.FieldByName(QStringLiteral("ID"))->AsInteger(), 5000);
        else
            QCOMPARE(q.FieldByName(QStringLiteral("ID"))->AsInteger(), recNo);
        QCOMPARE(q.SourceEof(), allRead);
        // The appended record is counted among the fetched rows, so all read means kBigRows + 1 in
        // that case.
        QCOMPARE(q.FetchedCount() == kBigRows + (operation == QLatin1String("Append") ? 1 : 0), allRead);
        // However far it read, the rest of the walk still sees every row once.
        q.First();
        QList<int> expected = oneTo(kBigRows);
        if (operation == QLatin1String("Append"))
            expected << 5000;
        QCOMPARE(walkIds(q), expected);
    }

    void transactionEndLosesNoUnreadRow_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("commit") << "commit";
        QTest::newRow("commit retaining") << "commit retaining";
        QTest::newRow("roll-back") << "roll-back";
        QTest::newRow("roll-back retaining") << "roll-back retaining";
        QTest::newRow("connection closed") << "close";
    }

    // A commit, a roll-back or a close ends the cursor of a data set that has not read all its
    // rows: the data set reads them first, so none is lost.
    void transactionEndLosesNoUnreadRow()
    {
        QFETCH(QString, end);
        makeBigTable();
        TKvConnection *c = m_db->connection();
        TKvTransaction *t = c->Transaction();
        // The query opens inside this explicit transaction, so ending it ends the query's cursor.
        t->StartTransaction();
        TKvAdQuery &q = *m_query;
        q.Open();
        // Record 10 stands well inside the first rows read, so rows are still unread and the
        // connection holds a cursor.
        q.SetRecNo(10);
        QVERIFY(!q.SourceEof());
        QVERIFY(c->HoldsCursors());
        if (end == QLatin1String("commit"))
            t->Commit();
        else if (end == QLatin1String("commit retaining"))
            t->CommitRetaining();
        else if (end == QLatin1String("roll-back"))
            t->Rollback();
        else if (end == QLatin1String("roll-back retaining"))
            t->RollbackRetaining();
        else
            c->Close();
        QVERIFY(q.SourceEof());
        QVERIFY(!c->HoldsCursors());
        // Before the end, all 1000 rows were read, and the set did not move from record 10.
        QCOMPARE(q.FetchedCount(), kBigRows);
        QCOMPARE(q.RecNo(), 10); // the data set stays where it was
        q.First();
        QCOMPARE(walkIds(q), oneTo(kBigRows));
        // The retaining ends leave t active; committing it leaves no transaction open.
        if (t->Active())
            t->Commit();
    }

    // A row that the server cannot give (here: a division by zero in row 500) fails the read
    // that reaches it; the rows before it stay and nothing is passed over in silence.
    void aRowThatCannotBeReadIsReported_data()
    {
        QTest::addColumn<bool>("fetchAll");
        QTest::newRow("read on demand") << false;
        QTest::newRow("read at once") << true;
    }

    void aRowThatCannotBeReadIsReported()
    {
        QFETCH(bool, fetchAll);
        // Row 500's divisor is zero, so the server fails when that row is computed.
        makeBigTable();
        TKvAdQuery &q = *m_query;
        // Without ORDER BY the rows are computed as they are read (a sort would compute them all
        // while opening); the table's rows lie in the order they were inserted.
        q.SetSQLText(QStringLiteral("SELECT ID, 1000 / (ID - 500) AS Q FROM BIG"));
        q.SetFetchAll(fetchAll);
        if (fetchAll) {
            // Reading every row while opening meets row 500: Open throws and leaves the set
            // closed.
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.Open());
            QVERIFY(!q.Active());
            return;
        }
        q.Open();
        q.SetRecNo(200);
        // The next rows read reach row 500.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.MoveBy(100));
        QVERIFY(q.SourceEof());
        // The rows before the failure, IDs 1 to 499, are kept, and the set stays on record 200.
        QCOMPARE(q.FetchedCount(), 499);
        QCOMPARE(q.RecNo(), 200);
        // No row after the failure is read: the last record is ID 499.
        q.Last();
        QCOMPARE(q.FieldByName(QStringLiteral("ID"))->AsInteger(), 499);
    }

    void deletingTheLastReadRowReadsOn()
    {
        makeBigTable();
        TKvAdQuery &q = *m_query;
        // Cached, so the delete never reaches the table and CancelUpdates can bring it back.
        q.SetCachedUpdates(true);
        q.Open();
        // Stands on the last row read so far.
        q.SetRecNo(TKvDataSet::kFetchRows);
        QCOMPARE(q.FetchedCount(), TKvDataSet::kFetchRows);
        // With the last read row gone, the set reads on and stands on ID kFetchRows + 1 instead of
        // setting Eof.
        q.Delete();
        QVERIFY(!q.Eof());
        QCOMPARE(q.FieldByName(QStringLiteral("ID"))->AsInteger(), TKvDataSet::kFetchRows + 1);
        q.First();
        QList<int> expected = oneTo(kBigRows);
        expected.removeOne(TKvDataSet::kFetchRows);
        QCOMPARE(walkIds(q), expected);
        q.CancelUpdates();
        q.First();
        QCOMPARE(walkIds(q), oneTo(kBigRows));
    }

    void recordStoreGivesBackWhatItKept_data()
    {
        // The record store's column kind and a value to keep in it. The rows cover typed nulls, a
        // null QString next to an empty one, local time next to UTC, a value whose type differs
        // from its kind, an invalid QVariant, and bytes holding a zero.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("value");
        using K = TKvRecordStore::Kind;
        const QDateTime local(QDate(2020, 1, 5), QTime(9, 5, 7, 123));
        QTest::newRow("integer") << int(K::Int32) << QVariant(-42);
        QTest::newRow("integer null") << int(K::Int32) << QVariant(QMetaType(QMetaType::Int));
        QTest::newRow("big integer") << int(K::Int64) << QVariant(qlonglong(1) << 40);
        QTest::newRow("number") << int(K::Double) << QVariant(1.25);
        QTest::newRow("truth") << int(K::Bool) << QVariant(true);
        QTest::newRow("date") << int(K::Date) << QVariant(QDate(1899, 12, 30));
        QTest::newRow("time") << int(K::Time) << QVariant(QTime(23, 59, 59, 999));
        QTest::newRow("time stamp") << int(K::DateTime) << QVariant(local);
        QTest::newRow("time stamp in UTC") << int(K::DateTime) << QVariant(local.toUTC());
        QTest::newRow("text") << int(K::Text) << QVariant(QStringLiteral("Şeftali ağacı"));
        QTest::newRow("empty text") << int(K::Text) << QVariant(QStringLiteral(""));
        QTest::newRow("null text") << int(K::Text) << QVariant(QString());
        QTest::newRow("text null") << int(K::Text) << QVariant(QMetaType(QMetaType::QString));
        QTest::newRow("another type") << int(K::Int32) << QVariant(qlonglong(7));
        QTest::newRow("a null of another type") << int(K::Int32) << QVariant(QMetaType(QMetaType::QString));
        QTest::newRow("nothing") << int(K::Text) << QVariant();
        QTest::newRow("bytes") << int(K::Variant) << QVariant(QByteArray("\0x", 2));
    }

    void recordStoreGivesBackWhatItKept()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, value);
        TKvRecordStore store;
        // Two columns: the row's index as Int32, then the kind under test.
        store.Reset({TKvRecordStore::Kind::Int32, TKvRecordStore::Kind(kind)});
        // Enough rows for a few pages, the value in every one of them.
        for (int i = 0; i < 3000; ++i) {
            const QVariant row[] = {i, value};
            // Append returns the new row's slot, here the same as its index i.
            QCOMPARE(store.Append(row, 2), std::uint32_t(i));
        }
        // Slots 1023 and 1024 sit on either side of a multiple of 1024, and 2999 is the last row.
        for (std::uint32_t slot : {0u, 1023u, 1024u, 2999u}) {
            QCOMPARE(store.Value(slot, 0), QVariant(int(slot)));
            const QVariant back = store.Value(slot, 1);
            // Type, null state and validity are checked apart from equality, which alone would let
            // a different type or a lost null pass.
            QCOMPARE(back.typeId(), value.typeId());
            QCOMPARE(back.isNull(), value.isNull());
            QCOMPARE(back.isValid(), value.isValid());
            QCOMPARE(back, value);
            // QString equality treats a null string and an empty one as the same, so null state
            // needs its own check.
            if (value.typeId() == QMetaType::QString)
                QCOMPARE(back.toString().isNull(), value.toString().isNull());
            // QDateTime equality compares only the moment in time, so a UTC value coming back as
            // local time would pass without this check.
            if (value.typeId() == QMetaType::QDateTime)
                QCOMPARE(back.toDateTime().timeSpec(), value.toDateTime().timeSpec());
        }
    }

    void missingDatabase()
    {
        // No FirebirdDb is built here, so the environment it would set up is prepared directly.
        kvtest::prepareFirebirdEnvironment();
        QTemporaryDir dir;
        TKvConnection c;
        // The temporary folder exists, but the file named in it does not.
        c.SetParam(QStringLiteral("Database"), dir.path() + QStringLiteral("/none.fdb"));
        try {
            c.Open();
            // Reaching this line means Open returned without the expected EDatabaseError.
            QFAIL("opened a missing database");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("I/O error"), Qt::CaseInsensitive), qPrintable(e.Message()));
        }
        // The failed Open leaves the connection closed.
        QVERIFY(!c.Connected());
    }
};

QTEST_MAIN(TstKvData)
#include "tst_KvDataSet.moc"
