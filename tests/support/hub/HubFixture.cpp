/*
 * Builds the general component in two ways: as the window's services through createServices, which
 * genel() finds again, and standalone in m_genel, which reset drops after the window's own reset.
 */
#include "HubFixture.h"

namespace kvtest {

HubFixture::HubFixture() = default;

HubFixture::~HubFixture() = default;

TKvGenelCmp *HubFixture::genel() const { return qobject_cast<TKvGenelCmp *>(services()); }

TKvGenelCmp *HubFixture::createGenel()
{
    m_genel = std::make_unique<TKvGenelCmp>();
    return m_genel.get();
}

void HubFixture::reset()
{
    GridFixture::reset();
    m_genel.reset();
}

KvGenelServices *HubFixture::createServices(QWidget *window) { return new TKvGenelCmp(window); }

} // namespace kvtest
