// The sort page of data windows: five field choosers with a reverse check box each, their
// choices kept per window class in "FilterSort.Ini", and the "ORDER BY" line they make.
#include "KvGenelU.h"

#include "FR_FiltreSiralamaU.h"
#include "KVFormHeader.h"
#include "KvAdQuery.h"
#include "KvDataSet.h"
#include "KvFilterSortFile.h"
#include "KvIBQuery.h"
#include "KvKeyPressHook.h"
#include "KvLangComboBox.h"
#include "KvOwnedComponents.h"

#include <QCheckBox>
#include <QCollator>
#include <QMdiSubWindow>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The number of sort levels, taken from the sort file's record layout so that saving and loading
// cover the same number of combos and checks.
const int SortFieldCount = kv::sortfile::FieldCount;

// The file name is joined to IniDizini's result as it is.
QString sortFileName(TKvGenelCmp *genel) { return genel->IniDizini() + QStringLiteral("FilterSort.Ini"); }

// Origins may carry quoted identifiers. The quotes are removed before origins are shown, compared
// or stored.
QString withoutQuotes(QString origin) { return origin.remove(u'"'); }

// The table part of an origin: the text before its first ".", empty when there is none.
QString tableOf(const QString &origin)
{
    const qsizetype dot = origin.indexOf(u'.');
    return dot < 0 ? QString() : origin.left(dot);
}

// The fields a data set can be sorted by: those with an origin, in field order.
QList<TKvField *> fieldsWithOrigin(TKvDataSet *dataSet)
{
    QList<TKvField *> fields;
    for (TKvField *field : dataSet->FieldList())
        if (!field->Origin().trimmed().isEmpty())
            fields << field;
    return fields;
}

// Fields whose origin has no "." all count as one table with an empty name.
int distinctTableCount(const QList<TKvField *> &fields)
{
    QSet<QString> tables;
    for (TKvField *field : fields)
        tables.insert(tableOf(withoutQuotes(field->Origin()))); // "STOK" and "stok" are two
    return int(tables.size());
}

QStringList itemsOf(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Items and the field list are parallel: item i shows the caption of origin i. No item is selected
// after filling.
void fillCombo(TKvLangComboBox *combo, const QStringList &items, const QStringList &fields)
{
    combo->clear();
    combo->addItems(items);
    combo->SetFieldList(fields);
    combo->setCurrentIndex(-1);
}

// Returns the first match, compared without regard to case, or -1 when there is none.
qsizetype indexOfText(const QStringList &list, const QString &text)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The window that holds a widget: the first ancestor that is a window of its own or the
// content of an MDI sub-window.
QObject *holdingForm(QObject *component)
{
    for (QObject *o = component->parent(); o; o = o->parent()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget())))
            return w;
    }
    return nullptr;
}

} // namespace

// For the sort frame, the class name of the window that holds it is used, so each window class
// gets one key. Any other component, or a frame with no such window, gives its own class name.
QString TKvGenelCmp::SiralamaFormClassName(QObject *Component)
{
    if (!Component)
        return QString();
    QObject *owner = Component;
    if (qobject_cast<TFR_FiltreSiralama *>(Component))
        if (QObject *form = holdingForm(Component))
            owner = form;
    return QString::fromLatin1(owner->metaObject()->className());
}

// Adds a "Sıralama" tab holding the sort frame, at the end when PageIndex is -1. Each combo's
// drop-down is wired to ComboDropDown, and OnKeyPress, when given, to every combo and check box.
// PageControl is the parent of the page.
QWidget *TKvGenelCmp::CreateFilterSortPage(QTabWidget *PageControl, int PageIndex,
                                           const std::function<void(QObject *, QChar &)> &OnKeyPress)
{
    if (!PageControl)
        return nullptr;
    auto *sheet = new QWidget(PageControl);
    sheet->setObjectName(QStringLiteral("TabSIRA"));
    const QString caption = _(QStringLiteral("Sıralama"));
    if (PageIndex == -1)
        PageControl->addTab(sheet, caption);
    else
        PageControl->insertTab(PageIndex, sheet, caption);

    auto *frame = new TFR_FiltreSiralama(sheet);
    frame->setObjectName(QStringLiteral("FR_FilterSort1"));
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame); // aligned to the top: full width, the frame's own height
    layout->addStretch();

    // The lambdas hold a guarded pointer, so a drop-down that comes after this component is
    // destroyed does nothing.
    const QPointer<TKvGenelCmp> self(this);
    for (TKvLangComboBox *combo : frame->Combos()) {
        combo->OnDropDown = [self](QObject *sender) {
            if (self)
                self->ComboDropDown(sender);
        };
        if (OnKeyPress)
            KvSetKeyPressHandler(combo, OnKeyPress);
    }
    if (OnKeyPress)
        for (QCheckBox *check : frame->Checks())
            KvSetKeyPressHandler(check, OnKeyPress);
    return sheet;
}

// Every combo is emptied first, so a null data set or a missing first combo leaves them all empty.
// The first combo gets the non-blob fields that have an origin, sorted by caption, with "Yok" at
// index 0 paired with an empty origin. The other combos copy its items and field list.
void TKvGenelCmp::FFormSiralamaComboAktar(TKvDataSet *DataSet, const QList<TKvLangComboBox *> &Combos)
{
    for (TKvLangComboBox *combo : Combos)
        if (combo)
            fillCombo(combo, {}, {});
    TKvLangComboBox *first = Combos.value(0);
    if (!first || !DataSet)
        return;

    const QList<TKvField *> fields = fieldsWithOrigin(DataSet);
    const bool severalTables = distinctTableCount(fields) >= 2;
    QStringList captions;
    QStringList origins;
    for (TKvField *field : fields) {
        if (field->IsBlob())
            continue;
        const QString origin = withoutQuotes(field->Origin());
        QString caption = _(origin);
        // When the fields come from two or more tables, the translated table name is added, as in
        // "TUTAR (STOK)".
        if (severalTables)
            caption += QStringLiteral(" (") + _(tableOf(origin)) + QStringLiteral(")");
        captions << caption;
        origins << origin;
    }
    fillCombo(first, captions, origins);
    // Sorted before "Yok" is inserted, so that entry stays first.
    FFormSiraComboSirala(first);
    first->insertItem(0, _(QStringLiteral("Yok")));
    // Keeps the field list parallel with the items after the insert.
    first->FieldListRef().insert(0, QString());
    first->setCurrentIndex(-1);

    const QStringList items = itemsOf(first);
    for (TKvLangComboBox *combo : Combos.mid(1))
        if (combo)
            fillCombo(combo, items, first->FieldList());
}

void TKvGenelCmp::FFormSiraComboSirala(TKvLangComboBox *Combo)
{
    if (!Combo)
        return;
    struct Entry
    {
        QString joined;
        QString caption;
        QString origin;
    };
    QList<Entry> entries;
    const QStringList origins = Combo->FieldList();
    for (int i = 0; i < Combo->count(); ++i) {
        const QString caption = Combo->itemText(i);
        const QString origin = origins.value(i);
        entries.append({caption + QStringLiteral("/*") + origin, caption, origin});
    }
    // As a sorted list box orders them: without regard to case, in the user's language.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // stable_sort keeps entries that compare equal in their current order.
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Entry &a, const Entry &b) { return collator.compare(a.joined, b.joined) < 0; });
    QStringList captions;
    QStringList sortedOrigins;
    for (const Entry &entry : entries) {
        captions << entry.caption;
        sortedOrigins << entry.origin;
    }
    fillCombo(Combo, captions, sortedOrigins);
}

// The key is Prefix plus the window class name, so every window of one class shares its sort
// choices. A missing combo stores an empty field, and a missing check stores false.
void TKvGenelCmp::FFormSiralamaKaydet(QObject *Component, const QList<TKvLangComboBox *> &Combos,
                                      const QList<QCheckBox *> &Checks, const QString &Prefix)
{
    kv::sortfile::SortRecord record;
    record.key = Prefix + SiralamaFormClassName(Component);
    for (int i = 0; i < SortFieldCount; ++i) {
        const TKvLangComboBox *combo = Combos.value(i);
        const QCheckBox *check = Checks.value(i);
        record.fields[i] = combo ? combo->SelectedField() : QString();
        record.descending[i] = check && check->isChecked();
    }
    kv::sortfile::saveRecord(sortFileName(this), record);
}

// With no saved record, each combo goes to index 0 ("Yok") and each check is cleared. A saved
// field that is not in a combo's list gives index -1, which leaves that combo with no selection.
void TKvGenelCmp::FFormSiralamaYukle(QObject *Component, const QList<TKvLangComboBox *> &Combos,
                                     const QList<QCheckBox *> &Checks, const QString &Prefix)
{
    const std::optional<kv::sortfile::SortRecord> record =
        kv::sortfile::findRecord(sortFileName(this), Prefix + SiralamaFormClassName(Component));
    for (int i = 0; i < SortFieldCount; ++i) {
        if (TKvLangComboBox *combo = Combos.value(i))
            combo->setCurrentIndex(record ? int(indexOfText(combo->FieldList(), record->fields[i])) : 0);
        if (QCheckBox *check = Checks.value(i))
            check->setChecked(record && record->descending[i]);
    }
}

// Finds the combos and checks by name (Prefix + "ComboSIRA" or "CheckTERS" + 1 to SortFieldCount)
// under the sort frame, or under the component when it has no frame. It then appends an ORDER BY
// line to a TKvAdQuery or TKvIBQuery. Nothing is added when the first combo is missing, when no
// field is chosen or when Query is neither type.
void TKvGenelCmp::FFormSiralamaSQLAktar(QObject *Component, QObject *Query, const QString &Prefix)
{
    if (!Component)
        return;
    // The window's own components only: an MDI child it holds has its own sort page.
    QObject *container = KvFindOwnedComponent(Component, QStringLiteral("FR_FilterSort1"));
    if (!container)
        container = Component;
    const auto named = [&](const QString &name, int i) {
        return KvFindOwnedComponent(container, Prefix + name + QString::number(i));
    };
    if (!qobject_cast<TKvLangComboBox *>(named(QStringLiteral("ComboSIRA"), 1)))
        return;

    QString text;
    QStringList chosen;
    for (int i = 1; i <= SortFieldCount; ++i) {
        const auto *combo = qobject_cast<TKvLangComboBox *>(named(QStringLiteral("ComboSIRA"), i));
        // Index 0 is "Yok" and -1 means no choice; either one skips that level.
        if (!combo || combo->currentIndex() <= 0)
            continue;
        const QString field = combo->FieldList().value(combo->currentIndex());
        if (field.isEmpty() || chosen.contains(field))
            continue; // a field sorts once, by its first choice
        chosen << field;
        const auto *check = qobject_cast<QAbstractButton *>(named(QStringLiteral("CheckTERS"), i));
        // Choosing STOK.KOD and then a reversed STOK.TARIH builds " STOK.KOD, STOK.TARIH DESC,".
        // The chop below removes the last comma.
        text += QStringLiteral(" ") + field;
        if (check && check->isChecked())
            text += QStringLiteral(" DESC");
        text += u',';
    }
    text.chop(1);
    if (text.trimmed().isEmpty())
        return;
    TKvDataSet *dataSet = qobject_cast<TKvAdQuery *>(Query);
    if (!dataSet)
        dataSet = qobject_cast<TKvIBQuery *>(Query);
    if (!dataSet)
        return;
    QStringList lines = dataSet->SQLLines();
    // Added as a new last line after whatever SQL the query already holds.
    lines << QStringLiteral("ORDER BY ") + text;
    dataSet->SetSQLLines(lines);
}
