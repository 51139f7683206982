#include "GridFixture.h"

#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h" // the editor types the grid header names
#include "KvAdQuery.h"
#include "TestServices.h"

#include <QLayout>

namespace kvtest {

GridFixture::GridFixture() = default;

GridFixture::~GridFixture() { GridFixture::reset(); }

bool GridFixture::createDatabase(const QStringList &schema, TKvPack pack)
{
    m_db = std::make_unique<FirebirdDb>(schema, pack);
    return m_db->ok();
}

QString GridFixture::error() const { return m_db ? m_db->error() : QString(); }

void GridFixture::createWindow(KvTestWindow *window, Data data)
{
    reset();
    m_window = window ? window : new KvTestWindow;
    m_services = createServices(m_window);
    if (data == Data::Query && m_db) {
        m_query = new TKvAdQuery(m_window);
        m_query->SetConnection(m_db->connection());
    }
    m_grid = new TKVRXDBGrid(m_window);
    m_window->layout()->addWidget(m_grid);
}

void GridFixture::reset()
{
    delete m_window.data();
    if (m_db && m_db->connection() && m_db->connection()->Transaction()->Active())
        m_db->connection()->Transaction()->Rollback();
}

KvTestWindow *GridFixture::window() const { return m_window; }

KvGenelServices *GridFixture::services() const { return m_services; }

TKvAdQuery *GridFixture::query() const { return m_query; }

TKVRXDBGrid *GridFixture::grid() const { return m_grid; }

void GridFixture::bind(TKvDataSet *data)
{
    m_grid->SetDataSource(data ? data : m_query.data());
    m_grid->SetGenelCmp(m_services);
}

bool GridFixture::openGrid(const QString &sql)
{
    m_query->SetSQLText(sql);
    bind();
    m_query->Open();
    return m_window->showActive();
}

KvGenelServices *GridFixture::createServices(QWidget *window) { return new TestServices(window); }

} // namespace kvtest
