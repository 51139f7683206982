/*
 * Builds and tears down the window, services, query and grid a grid test works on, over a database
 * the fixture owns. createWindow resets first, so nothing from an earlier test is left, and
 * parents every part to the window. The members are QPointers, so they read null once the window
 * is deleted. A test fills the grid through memoryData and bind, or through openGrid, which needs
 * a window made with a query.
 */
#include "GridFixture.h"

#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h" // the editor types the grid header names
#include "KvAdQuery.h"
#include "KvGridDialogSet.h"
#include "TestServices.h"

#include <QLayout>

namespace kvtest {

GridFixture::GridFixture() { KvInstallGridDialogs(); }

// The qualified call makes plain that the base reset runs here, as any virtual call in a
// destructor would.
GridFixture::~GridFixture() { GridFixture::reset(); }

bool GridFixture::createDatabase(const QStringList &schema, TKvPack pack)
{
    // A second call replaces the earlier database.
    m_db = std::make_unique<FirebirdDb>(schema, pack);
    return m_db->ok();
}

QString GridFixture::error() const { return m_db ? m_db->error() : QString(); }

void GridFixture::createWindow(KvTestWindow *window, Data data)
{
    reset();
    m_window = window ? window : new KvTestWindow;
    m_services = createServices(m_window);
    // Without a database, or with Data::None, query() stays null.
    if (data == Data::Query && m_db) {
        m_query = new TKvAdQuery(m_window);
        m_query->SetConnection(m_db->connection());
    }
    m_grid = new TKVRXDBGrid(m_window);
    m_window->layout()->addWidget(m_grid);
}

void GridFixture::reset()
{
    // Deleting a null pointer does nothing, so reset also works after a test deleted the window
    // itself.
    delete m_window.data();
    if (m_db && m_db->connection() && m_db->connection()->Transaction()->Active())
        m_db->connection()->Transaction()->Rollback();
}

KvTestWindow *GridFixture::window() const { return m_window; }

KvGenelServices *GridFixture::services() const { return m_services; }

TKvAdQuery *GridFixture::query() const { return m_query; }

TKVRXDBGrid *GridFixture::grid() const { return m_grid; }

TKvDataSet *GridFixture::memoryData(const QList<Field> &fields, const QList<QVariantList> &rows)
{
    auto *data = new TKvDataSet(m_window);
    // Fields must all be added before CreateDataSet builds the set.
    for (const Field &f : fields)
        data->AddField(f.name, f.type, f.size);
    data->CreateDataSet();
    for (const QVariantList &row : rows) {
        data->Append();
        // Values beyond the field count are ignored. For example, the row {1, QVariant(), "x"}
        // sets fields 0 and 2 and leaves field 1 empty.
        for (int i = 0; i < row.size() && i < data->FieldCount(); ++i)
            if (row.at(i).isValid())
                data->Fields(i)->SetValue(row.at(i));
        data->Post();
    }
    data->First();
    return data;
}

void GridFixture::bind(TKvDataSet *data)
{
    // A null data falls back to the query, which is itself null when the window has none.
    m_grid->SetDataSource(data ? data : m_query.data());
    m_grid->SetGenelCmp(m_services);
}

bool GridFixture::openGrid(const QString &sql)
{
    // The grid is bound before the query opens, so the open reaches it.
    m_query->SetSQLText(sql);
    bind();
    m_query->Open();
    return m_window->showActive();
}

KvGenelServices *GridFixture::createServices(QWidget *window) { return new TestServices(window); }

} // namespace kvtest
