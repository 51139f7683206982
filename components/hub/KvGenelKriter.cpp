// Saved filter criteria: the contents of a window's filter edits stored under a name the user
// chooses, one ini section per set, and filled in again later.
#include "KvGenelU.h"

#include "Application.h"
#include "Dialogs.h"
#include "IniFile.h"
#include "KvAbort.h"
#include "KvDateValue.h"
#include "KvFiltreEdit.h"
#include "KvFloatText.h"
#include "KvGenelForm_p.h"
#include "KvSettingsFile.h"

#include <QAction>
#include <QDate>
#include <QLocale>
#include <QMainWindow>

namespace {

// What a date filter showing 11.11.1111 (the current date) is stored as.
const QString TodayText = QStringLiteral("Date");

// A set's name: not blank, and nothing that would end its section's line or its name.
bool validSetName(const QString &name)
{
    return !name.trimmed().isEmpty() && !name.contains(u']') && !name.contains(u'\n') && !name.contains(u'\r');
}

bool showsToday(const TKvFiltreDateEdit *edit)
{
    const QString sep(edit->DateSeparator());
    return edit->text() == QStringLiteral("11") + sep + QStringLiteral("11") + sep + QStringLiteral("1111");
}

// A stored number: "." as decimal point; what older files wrote in the locale's own format
// ("12,5") is read too. 0 when it is none.
double storedNumber(const QString &text)
{
    // "2,500" is no number of the file's own form: a comma is a decimal comma here.
    double value = 0;
    if (KvReadPointNumber(text, value) || KvReadPointNumber(QString(text).replace(u',', u'.'), value)
        || KvReadStoredNumber(text, value))
        return value;
    return 0;
}

// A number as a set keeps it: "." as decimal point, as the SQL number texts write it, but with
// every digit the value needs (those keep 15), so it reads back the same.
QString storedNumberText(double value)
{
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

// The filter edits a set keeps, the window's frames included; time filters are not kept.
QList<QObject *> criteriaEdits(QObject *window)
{
    QList<QObject *> edits;
    for (QObject *o : kvComponentsWithFrames(window))
        if (qobject_cast<TKvFiltreEdit *>(o) || qobject_cast<TKvFiltreCalcEdit *>(o)
            || qobject_cast<TKvFiltreDateEdit *>(o))
            edits << o;
    return edits;
}

// Writes the contents of the window's filter edits as the set section of fileName. The file
// is read, changed and written back under its lock, so that the sets another program saves
// meanwhile stay.
void saveCriteria(QObject *window, const QString &fileName, const QString &section)
{
    const kv::settings::SaveLock lock(fileName);
    kv::IniFile ini(fileName);
    ini.eraseSection(section);
    for (QObject *o : criteriaEdits(window)) {
        if (o->objectName().isEmpty())
            continue;
        // One edit that can't be read is left out; the others are kept all the same.
        try {
            if (auto *text = qobject_cast<TKvFiltreEdit *>(o)) {
                if (!text->text().trimmed().isEmpty())
                    ini.writeString(section, o->objectName(), text->text());
            } else if (auto *number = qobject_cast<TKvFiltreCalcEdit *>(o)) {
                if (number->Value() != 0) // 0 asks for nothing; every other value, negative too, is a filter
                    ini.writeString(section, o->objectName(), storedNumberText(number->Value()));
            } else if (auto *date = qobject_cast<TKvFiltreDateEdit *>(o)) {
                ini.writeString(section, o->objectName(), showsToday(date) ? TodayText : KvFloatToStr(date->Date()));
            }
        } catch (const std::exception &) {
        }
    }
    kv::settings::saveIni(ini);
}

} // namespace

void TKvGenelCmp::FFormPopupKriteriKaydet(QObject *Window, const QString &FileName, const QString &Section)
{
    if (!Window)
        return;
    QString section = Section;
    if (!section.isEmpty()) {
        if (MesajYESNO(_(QStringLiteral("Seçilen kayıt değiştirilsin mi?")), kv::dialogs::MB_ICONQUESTION, 0)
            != kv::dialogs::IDYES)
            return;
    } else {
        QMainWindow *main = MainForm();
        QString name;
        if (!kv::dialogs::inputQuery(kvHoldingForm(Window), main ? main->windowTitle() : kv::app::title(),
                                     _(QStringLiteral("Kayıt Adı")), name))
            return;
        if (!validSetName(name)) {
            MesajBilgi(_(QStringLiteral("Geçersiz kayıt adı.")), MesajTipi, nullptr);
            KvThrowAbort();
        }
        section = QString::fromLatin1(Window->metaObject()->className()) + u'|' + name;
    }

    saveCriteria(Window, FileName, section);
    // The filter types of the set's customised edits are kept per set.
    FFormOzellestirmeKaydet(Window, QStringLiteral("2"), section);
}

void TKvGenelCmp::FFormPopupKriteriYukle(QObject *Window, const QString &FileName, const QString &Section)
{
    if (!Window)
        return;
    const kv::IniFile ini(FileName);
    const QList<QPair<QString, QString>> lines = ini.sectionValues(Section);

    if (auto *clear = qobject_cast<QAction *>(FindComponent(Window, QStringLiteral("TemizleA"))))
        emit clear->triggered(clear->isChecked());

    for (const auto &[key, value] : lines) {
        QObject *o = FindComponent(Window, key);
        if (auto *text = qobject_cast<TKvFiltreEdit *>(o))
            text->setText(value);
        else if (auto *number = qobject_cast<TKvFiltreCalcEdit *>(o))
            number->SetValue(SQLdenSayiCevir(value.isEmpty() ? QStringLiteral("0") : value, 0));
        else if (auto *date = qobject_cast<TKvFiltreDateEdit *>(o))
            date->SetDate(value == TodayText ? kvDateToValue(QDate::currentDate()) : storedNumber(value));
    }
    FFormOzellestirmeYukle(Window, QStringLiteral("2"), Section);
    if (Window->metaObject()->indexOfProperty("NesneOzellestirmeYuklendi") >= 0)
        Window->setProperty("NesneOzellestirmeYuklendi", true);
}
