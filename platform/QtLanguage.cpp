#include "QtLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace kv::qtlanguage {

namespace {
struct State {
    QLocale language = QLocale::c();
    QPointer<QTranslator> translator;
    QPointer<QCoreApplication> appliedTo; // the application the language was last applied to
};
State &state()
{
    static State s;
    return s;
}
} // namespace

QString translationsPath() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool setLanguage(const QLocale &language)
{
    State &s = state();
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    // The same language again: what is installed stays (windows are translated often).
    if (s.appliedTo == app && s.language == language)
        return s.translator != nullptr;
    s.language = language;
    s.appliedTo = app;
    if (s.translator) {
        QCoreApplication::removeTranslator(s.translator);
        delete s.translator.data();
    }
    // "qt" is the catalogue that gathers the Qt modules' texts (qtbase and the others).
    auto *translator = new QTranslator(app);
    if (language.language() == QLocale::C || language.language() == QLocale::English
        || !translator->load(language, QStringLiteral("qt"), QStringLiteral("_"), translationsPath())) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    s.translator = translator;
    return true;
}

QLocale language() { return state().language; }

} // namespace kv::qtlanguage
