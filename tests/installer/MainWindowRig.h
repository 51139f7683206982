#pragma once
// The installer's main window in a program folder of the test's own, for the tests of the
// windows it opens: its start-up timer is stopped, so those windows are driven one by one.
// Reads like the window itself (get(), ->); the folder and the window go with the rig.
#include "AnaFormU.h"
#include "Application.h"

#include <QTemporaryDir>

#include <memory>

class MainWindowRig
{
public:
    MainWindowRig()
    {
        kv::app::setProgramDir(m_dir.path());
        m_main = std::make_unique<TAnaFormF>();
        m_main->TimerProgramYukle->stop();
    }
    ~MainWindowRig()
    {
        m_main.reset();
        kv::app::setProgramDir(QString());
    }
    MainWindowRig(const MainWindowRig &) = delete;
    MainWindowRig &operator=(const MainWindowRig &) = delete;

    TAnaFormF *get() const { return m_main.get(); }
    TAnaFormF *operator->() const { return m_main.get(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TAnaFormF> m_main;
};
