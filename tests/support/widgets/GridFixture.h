#pragma once
// The rig of the grid and dialog tests. For a whole test case: a temporary program folder and a
// database built from a schema. For each test: a window holding the services the grid asks for,
// a query on the database and a grid in the window's layout.
//
//     kvtest::GridFixture m_rig;                      // a member of the test class
//     initTestCase: QVERIFY2(m_rig.createDatabase(schema), qPrintable(m_rig.error()));
//     init:         m_rig.createWindow();
//     a test:       QVERIFY(m_rig.openGrid("SELECT ..."));
//     cleanup:      m_rig.reset();
//
// The services are a TestServices here; the hub's fixture (HubFixture) gives the window the
// general component instead.
#include "KvConnection.h"
#include "KvFieldType.h"
#include "KvFirebird.h"
#include "KvWidgetTestSupport.h"
#include "TestProgramDir.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class KvGenelServices;
class TKVRXDBGrid;
class TKvAdQuery;
class TKvDataSet;

namespace kvtest {

class GridFixture
{
public:
    // Points the program's folder at a temporary folder of the fixture's own, and lets the
    // grids of the process open the library's dialogs and panels (KvInstallGridDialogs).
    GridFixture();
    // Ends the window (see reset), then the database and the program folder.
    virtual ~GridFixture();
    GridFixture(const GridFixture &) = delete;
    GridFixture &operator=(const GridFixture &) = delete;

    // The program's folder while the fixture lives.
    const TestProgramDir &programDir() const { return m_programDir; }

    // Builds the test case's database from schema (see FirebirdDb); it lives as long as the
    // fixture. False when that failed: error() says why.
    bool createDatabase(const QStringList &schema, TKvPack pack = TKvPack::AnyDAC);
    // Owned by the fixture; null before createDatabase.
    FirebirdDb *db() const { return m_db.get(); }
    // Why the database could not be built; empty when it was (or none was asked for).
    QString error() const;

    // What a window holds besides its services and its grid.
    enum class Data { Query, None };

    // Builds a test's window and, as its children in this order, the services, a query on the
    // database (for Data::Query when the fixture has a database) and a grid in its layout; the
    // grid is bound to nothing yet. window, when given, is taken over (a class of its own names
    // the grid's files); otherwise the window is a KvTestWindow. A window left from an earlier
    // test is reset() first.
    void createWindow(KvTestWindow *window = nullptr, Data data = Data::Query);
    // Deletes the window with everything in it (unless the test deleted it already) and rolls
    // back the transaction a test left open in the database.
    virtual void reset();

    // The parts of the window, owned by it; null before createWindow and after reset.
    KvTestWindow *window() const;
    KvGenelServices *services() const;
    TKvAdQuery *query() const;
    TKVRXDBGrid *grid() const;

    // A field of a memory data set.
    struct Field {
        QString name;
        TFieldType type;
        int size = 0;
    };
    // A memory data set in the window (owned by it) with the fields and rows given (one value
    // per field, in field order; an invalid value leaves the field empty), open on its first
    // record. Call after createWindow.
    TKvDataSet *memoryData(const QList<Field> &fields, const QList<QVariantList> &rows);

    // Binds the grid to data (the query when null) and to the services.
    void bind(TKvDataSet *data = nullptr);
    // Sets the query's SQL text, binds the grid, opens the query (a failure throws
    // EDatabaseError) and shows the window active; false when it did not become active.
    bool openGrid(const QString &sql);

protected:
    // The services a new window gets, as a child of window.
    virtual KvGenelServices *createServices(QWidget *window);

private:
    TestProgramDir m_programDir;
    std::unique_ptr<FirebirdDb> m_db;
    QPointer<KvTestWindow> m_window;
    QPointer<KvGenelServices> m_services;
    QPointer<TKvAdQuery> m_query;
    QPointer<TKVRXDBGrid> m_grid;
};

} // namespace kvtest
