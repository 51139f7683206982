#pragma once
// The folder layout around the executable. Every folder is given with a trailing "/"; each
// one is built on the folder it lies in, which the caller passes (the general component
// passes its own answers, so that the layout follows them). Folders marked "made" are
// created when missing; a folder that cannot be made shows when a file is opened there.
#include <QString>

namespace kv::folders {

// The program's folder.
QString programDir();
// Below the program folder: "Settings/" (made).
QString dataDir(const QString &programFolder);
// Below the data folder: "Ini/" (made).
QString iniDir(const QString &dataFolder);
// Below the ini folder: "FormSetting/", "Grid/", "ShortCuts/", "Report/" (all made).
QString formSettingsDir(const QString &iniFolder);
QString gridDir(const QString &iniFolder);
QString shortCutsDir(const QString &iniFolder);
QString reportIniDir(const QString &iniFolder);
// Below the program folder: the user's work folder "TEMP/ADMIN/" (made).
QString tempDir(const QString &programFolder);
// Below the program folder: "Reports/" and "DefDesign/" (not made).
QString reportsDir(const QString &programFolder);
QString defaultDesignDir(const QString &programFolder);
// "Utils/" beside the program folder, in the folder above it (not made).
QString utilsDir(const QString &programFolder);

} // namespace kv::folders
