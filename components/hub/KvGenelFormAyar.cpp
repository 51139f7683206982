// Form settings files: a data window's sort page, the filter types the user chose for its
// customised filter edits and its custom filter fields, saved when the window closes and
// restored when it opens.
#include "KvGenelU.h"

#include "IniFile.h"
#include "KvDataSet.h"
#include "KvFiltreEdit.h"
#include "KvGenelForm_p.h"
#include "KvLangComboBox.h"
#include "KvSettingsFile.h"

#include <QCheckBox>

#include <exception>
#include <memory>

namespace {

// The custom filter page's own key in a window's customisation section (its chosen field).
const QString CriterionKey = QStringLiteral("Value");

QString classOf(const QObject *window) { return QString::fromLatin1(window->metaObject()->className()); }

// The filter edits whose filter type is kept: text filters (TFilterType) and the date and
// number filters (TDateFilterType). Time filters take no part.
enum class FilterKind { None, Text, Value };

FilterKind kindOf(QObject *o)
{
    if (qobject_cast<TKvFiltreEdit *>(o))
        return FilterKind::Text;
    if (qobject_cast<TKvFiltreDateEdit *>(o) || qobject_cast<TKvFiltreCalcEdit *>(o))
        return FilterKind::Value;
    return FilterKind::None;
}

TKvFiltreValueFields *valueFieldsOf(QObject *o)
{
    if (auto *date = qobject_cast<TKvFiltreDateEdit *>(o))
        return date;
    return qobject_cast<TKvFiltreCalcEdit *>(o);
}

int filterTypeOf(QObject *o, FilterKind kind)
{
    if (kind == FilterKind::Text)
        return int(static_cast<TKvFiltreEdit *>(o)->F_FilterType);
    return int(valueFieldsOf(o)->F_FilterType);
}

// A stored type the edit's kind has: text filters know ftEsit .. ftEmpty, date and number
// filters dftEsit .. dftEmpty. 10 and 11 are never taken back.
bool takesFilterType(FilterKind kind, int value)
{
    if (value == 10 || value == 11)
        return false;
    const int last = kind == FilterKind::Text ? int(ftEmpty) : int(dftEmpty);
    return value >= 0 && value <= last;
}

void setFilterType(QObject *o, FilterKind kind, int value)
{
    if (kind == FilterKind::Text)
        static_cast<TKvFiltreEdit *>(o)->F_FilterType = TFilterType(value);
    else
        valueFieldsOf(o)->F_FilterType = TDateFilterType(value);
}

bool publishedTrue(const QObject *window, const char *name)
{
    return window->metaObject()->indexOfProperty(name) >= 0 && window->property(name).toBool();
}

// Runs every step of a settings operation; what failed is raised once all have run (the one
// failure as it was, several together as one file error).
class Steps
{
public:
    void run(const std::function<void()> &step)
    {
        try {
            step();
        } catch (const EKvSilentAbort &) {
            throw;
        } catch (const EKvError &e) {
            add(std::current_exception(), e.Message());
        } catch (const std::exception &e) {
            add(std::current_exception(), QString::fromUtf8(e.what()));
        }
    }
    void finish()
    {
        if (m_failures.size() == 1)
            std::rethrow_exception(m_failures.first());
        if (!m_failures.isEmpty())
            throw EKvFileError(m_messages.join(QLatin1Char('\n')));
    }

private:
    void add(std::exception_ptr failure, const QString &message)
    {
        m_failures << failure;
        m_messages << message;
    }
    QList<std::exception_ptr> m_failures;
    QStringList m_messages;
};

// The sort page: the frame "FR_FilterSort1" or the window itself, with its five choosers and
// check boxes; false when it has no "ComboSIRA1".
bool sortPage(TKvGenelCmp *genel, QObject *window, QObject *&container, QList<TKvLangComboBox *> &combos,
              QList<QCheckBox *> &checks)
{
    container = genel->FindComponent(window, QStringLiteral("FR_FilterSort1"));
    if (!container)
        container = window;
    if (!qobject_cast<TKvLangComboBox *>(genel->FindComponent(container, QStringLiteral("ComboSIRA1"))))
        return false;
    for (int i = 1; i <= 5; ++i) {
        combos << qobject_cast<TKvLangComboBox *>(
            genel->FindComponent(container, QStringLiteral("ComboSIRA%1").arg(i)));
        checks << qobject_cast<QCheckBox *>(genel->FindComponent(container, QStringLiteral("CheckTERS%1").arg(i)));
    }
    return true;
}

} // namespace

void TKvGenelCmp::FFormAyarKaydet(QObject *Window, const QString &Prefix)
{
    if (!Window)
        return;
    Steps steps;
    QObject *container = nullptr;
    QList<TKvLangComboBox *> combos;
    QList<QCheckBox *> checks;
    if (sortPage(this, Window, container, combos, checks))
        steps.run([&] { FFormSiralamaKaydet(container, combos, checks, Prefix); });
    steps.run([&] { FFormOzellestirmeKaydet(Window, QString()); });
    steps.run([&] { FFormOzelKriterKaydet(Window); });
    steps.run([&] { FFormFiltreFree(Window); });
    steps.finish();
}

void TKvGenelCmp::FFormAyarYukle(QObject *Window, const QStringList &Tables, const QStringList &Groups,
                                 TKvDataSet *DataSet, const std::function<void(QObject *, QChar &)> &OnKeyPress,
                                 const QString &Prefix)
{
    if (!Window)
        return;
    Steps steps;
    QObject *container = nullptr;
    QList<TKvLangComboBox *> combos;
    QList<QCheckBox *> checks;
    TKvLangComboBox *source = nullptr;
    if (sortPage(this, Window, container, combos, checks)) {
        source = combos.first();
        steps.run([&] {
            FFormSiralamaComboAktar(DataSet, combos);
            FFormSiralamaYukle(container, combos, checks, Prefix);
        });
    }
    // Without a sort page the custom filter fields are offered as the sort page would offer
    // them: the data set's fields.
    std::unique_ptr<TKvLangComboBox> fields;
    if (!source && DataSet) {
        fields = std::make_unique<TKvLangComboBox>();
        FFormSiralamaComboAktar(DataSet, {fields.get()});
        source = fields.get();
    }
    steps.run([&] { FFormOzelKriterYukle(Window, source, Tables, DataSet, OnKeyPress, Groups); });
    steps.run([&] { FFormOzellestirmeYukle(Window, QString()); });
    steps.finish();
}

void TKvGenelCmp::FFormOzellestirmeKaydet(QObject *Window, const QString &Suffix, const QString &Section)
{
    if (!Window || publishedTrue(Window, "NesneOzellestirmeYuklendi"))
        return;
    // The file's lock is held from the read to the write.
    const kv::settings::SaveLock lock(IniDizini() + QStringLiteral("FilterCustCriter") + Suffix + QStringLiteral(".ini"));
    const QString section = Section.isEmpty() ? classOf(Window) : Section;
    kv::IniFile ini(IniDizini() + QStringLiteral("FilterCustCriter") + Suffix + QStringLiteral(".ini"));
    // The section is this step's, except the custom filter page's chosen field and the types
    // of the custom edits that were freed (the window no longer has them to save).
    const QStringList freed = kvFreedCustomEdits(Window);
    for (const QString &key : ini.keys(section))
        if (key.compare(CriterionKey, Qt::CaseInsensitive) != 0 && !freed.contains(key, Qt::CaseInsensitive))
            ini.deleteKey(section, key);
    for (QObject *o : kvComponentsWithFrames(Window)) {
        const FilterKind kind = kindOf(o);
        if (kind == FilterKind::None || o->objectName().isEmpty() || !o->property("F_Customized").toBool())
            continue;
        ini.writeInteger(section, o->objectName(), filterTypeOf(o, kind));
    }
    kv::settings::saveIni(ini);
}

void TKvGenelCmp::FFormOzellestirmeYukle(QObject *Window, const QString &Suffix, const QString &Section)
{
    if (!Window)
        return;
    const kv::IniFile ini(IniDizini() + QStringLiteral("FilterCustCriter") + Suffix + QStringLiteral(".ini"));
    QString section = Section.isEmpty() ? classOf(Window) : Section;
    if (!ini.sectionExists(section) && !Section.isEmpty())
        section = classOf(Window); // a set stored before sets kept their types per window
    if (!ini.sectionExists(section))
        return;
    for (QObject *o : kvComponentsWithFrames(Window)) {
        const FilterKind kind = kindOf(o);
        if (kind == FilterKind::None || o->objectName().isEmpty() || !ini.valueExists(section, o->objectName()))
            continue;
        const int value = ini.readInteger(section, o->objectName(), 0);
        if (takesFilterType(kind, value))
            setFilterType(o, kind, value);
    }
}
