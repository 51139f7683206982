#include "ProgramStart.h"

#include "AnaFormU.h"
#include "Application.h"
#include "FileLock.h"
#include "Genel.h"
#include "InstallerImages.h"
#include "InstallerMessages.h"
#include "QtLanguage.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>

QString InstallerLockFileName() { return ExeDir() + QStringLiteral("kelpin1.lock"); }

int RunKelpin1()
{
    QApplication::setWindowIcon(InstallerImages::ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("kelpin1"));
    // The interface is Turkish; the general component follows a language file when one is chosen.
    kv::qtlanguage::setLanguage(QLocale(QLocale::Turkish, QLocale::Turkey));

    // Two installers in one folder would share "Temp/temp.zip", "version.txt" and the settings.
    // Only a live installer holds the lock: the lock of a process that is gone is taken over.
    // A folder that cannot be written has no lock; the main window reports that folder.
    QLockFile lock(InstallerLockFileName());
    lock.setStaleLockTime(0);
    bool locked = lock.tryLock(0);
    if (!locked && lock.error() == QLockFile::LockFailedError && kv::removeOwnerlessLock(lock))
        locked = lock.tryLock(0); // the lock of an installer killed before it wrote its name
    if (!locked && lock.error() == QLockFile::LockFailedError) {
        // The lock is the folder's: an installer in another folder may run beside this one.
        ShowInformation(nullptr, QStringLiteral("Tamvik Installer bu klasörden zaten çalışıyor:\n%1\n"
                                                "Açık olan Tamvik Installer penceresini kullanınız.")
                                     .arg(QDir::toNativeSeparators(QDir::cleanPath(ExeDir()))));
        return 1;
    }

    kv::app::resetTerminateRequest();
    int status = 0;
    {
        // The main window lives until the message loop has ended, so code that is still waiting
        // in a nested loop when the window closes never runs into a freed window.
        TAnaFormF mainWindow;
        mainWindow.show();
        status = QApplication::exec();
    }
    return status != 0 ? status : kv::app::terminateExitCode();
}
