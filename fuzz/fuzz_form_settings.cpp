// Form settings and saved filter criteria files: a criteria set read from any file (with the
// filter types of the customised edits from the same bytes as "FilterCustCriter2.ini"), saved
// under its name into a new file and read again, fills the window's filter edits the same way;
// the files written are the ones named, in the scratch folder.
#include "FuzzSupport.h"
#include "Application.h"
#include "Dialogs.h"
#include "IniFile.h"
#include "KvAbort.h"
#include "KvDateValue.h"
#include "KvFiltreEdit.h"
#include "KvGenelU.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace {

constexpr size_t kMaxInput = 4 * 1024;

// Answers every question with Yes and every input with its start text.
class YesHandler : public kv::dialogs::Handler
{
public:
    int messageBox(QWidget *, const QString &, const QString &, int) override { return kv::dialogs::IDYES; }
    int execModal(QDialog *) override { return 0; }
    QString selectDirectory(QWidget *, const QString &) override { return QString(); }
    QString openFile(QWidget *, const QString &, const QString &) override { return QString(); }
    QString saveFile(QWidget *, const QString &, const QString &) override { return QString(); }
    bool inputQuery(QWidget *, const QString &, const QString &, QString &) override { return false; }
};

struct Rig {
    YesHandler answers;
    TKvGenelCmp *genel = nullptr;
    QWidget *window = nullptr;
    TKvFiltreEdit *text = nullptr;
    TKvFiltreEdit *other = nullptr;
    TKvFiltreCalcEdit *number = nullptr;
    TKvFiltreDateEdit *date = nullptr;

    Rig()
    {
        kv::dialogs::setHandler(&answers);
        kv::app::setProgramDir(kvfuzz::scratchFolder());
        genel = new TKvGenelCmp;
        window = new QWidget;
        text = new TKvFiltreEdit(window);
        text->setObjectName(QStringLiteral("KvFiltre_STOK_ADI"));
        text->F_Customized = true;
        other = new TKvFiltreEdit(window);
        other->setObjectName(QStringLiteral("KvFiltre_STOK_KODU"));
        number = new TKvFiltreCalcEdit(window);
        number->setObjectName(QStringLiteral("KvFiltreCalc_STOK_FIYAT_1"));
        number->F_Customized = true;
        date = new TKvFiltreDateEdit(window);
        date->setObjectName(QStringLiteral("KvFiltreD_STOK_TARIH_1"));
        date->F_Customized = true;
    }
    void reset()
    {
        text->setText(QString());
        text->F_FilterType = ftEsit;
        other->setText(QString());
        other->F_FilterType = ftEsit;
        number->SetValue(0);
        number->F_FilterType = dftEsit;
        date->SetDate(0);
        date->F_FilterType = dftEsit;
    }
    // What a criteria set keeps: blank texts are not kept, and a date shown as 11.11.1111 stands
    // for the day it is read on.
    QString state() const
    {
        auto textOf = [](const TKvFiltreEdit *e) { return e->text().trimmed().isEmpty() ? QString() : e->text(); };
        double day = date->Date();
        if (QDate(1111, 11, 11) == kvValueToDate(day) && date->text().contains(QLatin1String("1111")))
            day = kvDateToValue(QDate::currentDate());
        // (The filter type of an edit that is not customised is read from the file but not kept.)
        return QStringLiteral("%1 t%2 | %3 | %4 t%5 | %6 t%7")
            .arg(textOf(text))
            .arg(int(text->F_FilterType))
            .arg(textOf(other))
            .arg(number->Value(), 0, 'g', 17)
            .arg(int(number->F_FilterType))
            .arg(day, 0, 'g', 17)
            .arg(int(date->F_FilterType));
    }
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxInput)
        return 0;
    kvfuzz::ensureApplication();
    static Rig *rig = new Rig;
    const QByteArray bytes = kvfuzz::bytes(data, size);
    const QString iniFolder = rig->genel->IniDizini();
    const QString folder = kvfuzz::scratchFolder() + QStringLiteral("/criteria");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile::remove(iniFolder + QStringLiteral("FilterCustCriter2.ini"));
    const QString input = folder + QStringLiteral("/input.ini");
    writeFile(input, bytes);
    writeFile(iniFolder + QStringLiteral("FilterCustCriter2.ini"), bytes);

    // The set to read: the file's first section.
    const kv::IniFile ini(input);
    const QStringList sections = ini.sections();
    const QString section = sections.isEmpty() ? QStringLiteral("QWidget|Kayıt") : sections.first();
    if (section.isEmpty() || section.contains(u']') || section.contains(u'\n') || section.contains(u'\r'))
        return 0; // a name the file's section line could not hold: never offered as a set

    rig->reset();
    rig->genel->FFormPopupKriteriYukle(rig->window, input, section);
    const QString first = rig->state();

    const QString saved = folder + QStringLiteral("/saved.ini");
    QFile::remove(iniFolder + QStringLiteral("FilterCustCriter2.ini"));
    try {
        rig->genel->FFormPopupKriteriKaydet(rig->window, saved, section);
    } catch (const EKvFileError &e) {
        kvfuzz::check(false, "the criteria file can be written", saved, e.Message());
    }
    rig->reset();
    rig->genel->FFormPopupKriteriYukle(rig->window, saved, section);
    const QString second = rig->state();
    kvfuzz::check(second == first, "a criteria set saved and read again fills the edits the same", first, second);

    kvfuzz::check(QDir(folder).entryList(QDir::Files | QDir::Hidden) == QStringList({"input.ini", "saved.ini"}),
                  "only the criteria file is written", "input.ini saved.ini",
                  QDir(folder).entryList(QDir::Files | QDir::Hidden).join(u' '));
    return 0;
}
