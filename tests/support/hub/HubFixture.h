#pragma once
// The rig of the tests of the general component: GridFixture with the general component
// TKvGenelCmp as the window's services, so a grid or dialog in a test reaches the real one.
// Tests of the general component's own operations that need no window take one of their own
// from createGenel().
#include "GridFixture.h"
#include "KvGenelU.h"

#include <memory>

namespace kvtest {

class HubFixture : public GridFixture
{
public:
    HubFixture();
    ~HubFixture() override;

    // The window's general component; null before createWindow and after reset.
    TKvGenelCmp *genel() const;
    // A general component without a window, owned by the fixture until reset; a second call
    // replaces the first one.
    TKvGenelCmp *createGenel();
    // Ends the window (see GridFixture::reset) and the general component without a window.
    void reset() override;

protected:
    // A TKvGenelCmp, as a child of window.
    KvGenelServices *createServices(QWidget *window) override;

private:
    std::unique_ptr<TKvGenelCmp> m_genel;
};

} // namespace kvtest
