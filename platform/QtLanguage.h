#pragma once
// Qt's own texts (the standard buttons of message boxes, the file and folder dialogs, the
// context menus of edits) in the program's interface language, from the translations that
// come with Qt (the folder QLibraryInfo names for translations).
#include <QLocale>
#include <QString>

namespace kv::qtlanguage {

// Installs Qt's translation for language in place of the one installed before. A language
// Qt has no translation for, English included, leaves Qt's own English texts. Returns whether
// a translation is installed now; false also when there is no application object (nothing is
// installed then). The translator belongs to the application object.
bool setLanguage(const QLocale &language);
// The language last given to setLanguage (QLocale::C before the first call).
QLocale language();
// The folder the translations are read from.
QString translationsPath();

} // namespace kv::qtlanguage
