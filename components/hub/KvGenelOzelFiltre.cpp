// Custom filter pages: filter boxes the user adds on a window's scroll box "SCRL_OZEL", kept
// per window class in "FilterCustField.ini", or the field chosen in "ComboOZEL", kept in
// "FilterCustCriter.ini".
#include "KvGenelU.h"

#include "IniFile.h"
#include "KvDataSet.h"
#include "KvFiltreEdit.h"
#include "KvGenelForm_p.h"
#include "KvLangComboBox.h"
#include "KvOwnedComponents.h"
#include "KvSettingsFile.h"
#include "sGroupBox.h"

#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Tag marking the group boxes built here; FFormFiltreFree deletes only boxes carrying it.
constexpr int BoxTag = 1111;
// Tag marking the first edit of each box. FFormOzelKriterKaydet writes only edits with this tag,
// so each box is saved as one key.
constexpr int FirstEditTag = 1112;
const char *const TagProperty = "Tag";
// Window property listing the object names of custom edits whose boxes FFormFiltreFree deleted.
const char *const FreedEditsProperty = "kvFreedCustomEdits";
const QString ScrollBoxName = QStringLiteral("SCRL_OZEL");
const QString ChooserName = QStringLiteral("ComboOZEL");

QString customFieldFile(TKvGenelCmp *genel) { return genel->IniDizini() + QStringLiteral("FilterCustField.ini"); }
QString customCriterionFile(TKvGenelCmp *genel) { return genel->IniDizini() + QStringLiteral("FilterCustCriter.ini"); }
QString formClass(const QObject *form) { return QString::fromLatin1(form->metaObject()->className()); }
int tagOf(const QObject *o) { return o->property(TagProperty).toInt(); }

enum class EditKind { Text, Number, Date, Time, TimeStamp, None };

// ftSmallint counts as text; the create method then gives such an edit an integer field type and
// right alignment. Any type not listed gives None, whose box gets no edit.
EditKind editKindOf(TFieldType type)
{
    switch (type) {
    case ftString:
    case ftWideString:
    case ftSmallint:
        return EditKind::Text;
    case ftInteger:
    case ftFloat:
    case ftLargeint:
        return EditKind::Number;
    case ftDate:
        return EditKind::Date;
    case ftTime:
        return EditKind::Time;
    case ftDateTime:
    case ftTimeStamp:
        return EditKind::TimeStamp;
    default:
        return EditKind::None;
    }
}

// The window that holds a widget: the first ancestor that is a window of its own or the
// content of an MDI sub-window.
QWidget *holdingForm(QWidget *widget)
{
    // The search starts at the parent, so the widget itself is never returned. An MDI window's
    // content widget is a child of the QMdiSubWindow; if no ancestor qualifies, the top-level
    // window is used.
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            return w;
    return widget->window();
}

// A component of the window itself (not of an MDI child it holds) by its name.
bool hasChild(QObject *form, const QString &name) { return KvFindOwnedComponent(form, name) != nullptr; }

// Only the first row's name is checked. For field "T.TARIH" as a date, "KvFiltreD_T_TARIH_1" or
// "KvFiltreT_T_TARIH_1" blocks a second box. Date, time and timestamp fields all check both
// prefixes.
bool editsExist(QObject *form, EditKind kind, const QString &f)
{
    switch (kind) {
    case EditKind::Text:
        return hasChild(form, QStringLiteral("KvFiltre_") + f);
    case EditKind::Number:
        return hasChild(form, QStringLiteral("KvFiltreCalc_") + f + QStringLiteral("_1"));
    case EditKind::Date:
    case EditKind::Time:
    case EditKind::TimeStamp:
        return hasChild(form, QStringLiteral("KvFiltreD_") + f + QStringLiteral("_1"))
            || hasChild(form, QStringLiteral("KvFiltreT_") + f + QStringLiteral("_1"));
    case EditKind::None:
        break;
    }
    return false;
}

// The widget inside the scroll box that holds the boxes one below the other.
QVBoxLayout *boxColumn(QScrollArea *scrollBox)
{
    // The content widget and its column are created on first use. The column is top-aligned with
    // no spacing, so the boxes stack from the top without gaps.
    QWidget *content = scrollBox->widget();
    if (!content) {
        content = new QWidget;
        scrollBox->setWidget(content);
        scrollBox->setWidgetResizable(true);
    }
    auto *column = qobject_cast<QVBoxLayout *>(content->layout());
    if (!column) {
        column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->setAlignment(Qt::AlignTop);
    }
    return column;
}

// What every edit of a box shares.
template<typename Edit>
Edit *addEdit(TsGroupBox *box, const QString &name, const QString &field, const QString &group,
              const std::function<void(QObject *, QChar &)> &onKeyPress, QRect geometry)
{
    // The edit is a child of the box, so deleting the box deletes it too. Bold is switched off
    // because the box's font is made bold before its edits are created. Black text is set against
    // the box's navy title colour. F_FieldName keeps the field as given, dots included.
    auto *edit = new Edit(box);
    edit->setObjectName(name);
    QFont font = edit->font();
    font.setBold(false);
    edit->setFont(font);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, Qt::black);
    edit->setPalette(palette);
    edit->F_Customized = true;
    edit->F_FieldName = field;
    edit->F_FiltreGrubu = group;
    edit->OnKeyPress = onKeyPress;
    edit->setGeometry(geometry);
    edit->show();
    return edit;
}

// For example, ("KvFiltreCalc_", "T_TUTAR", 2) gives "KvFiltreCalc_T_TUTAR_2".
QString rowName(const QString &prefix, const QString &f, int row)
{
    return prefix + f + u'_' + QString::number(row);
}

} // namespace

void TKvGenelCmp::FFormOzelFiltreCreate(const QString &Caption, const QString &Field, TFieldType DataType,
                                        QScrollArea *ScrollBox,
                                        const std::function<void(QObject *, QChar &)> &OnKeyPress,
                                        const QString &FiltreGrubu)
{
    if (!ScrollBox)
        return;
    // Existing edits are looked up on the window that holds the scroll box, where
    // FFormOzelKriterKaydet and FFormFiltreFree also look.
    QWidget *form = holdingForm(ScrollBox);
    const EditKind kind = editKindOf(DataType);
    QString f = Field;
    // Dots are replaced only in the object names; "STOK.KOD" becomes "STOK_KOD", while the edits
    // still carry "STOK.KOD" as their field.
    f.replace(u'.', u'_');
    if (editsExist(form, kind, f))
        return;

    QVBoxLayout *column = boxColumn(ScrollBox);
    auto *box = new TsGroupBox(ScrollBox->widget());
    box->setProperty(TagProperty, BoxTag);
    box->setTitle(Caption);
    QFont boxFont = box->font();
    boxFont.setBold(true);
    box->setFont(boxFont);
    QPalette boxPalette = box->palette();
    boxPalette.setColor(QPalette::WindowText, QColor(0, 0, 128) /* navy */);
    box->setPalette(boxPalette);
    // Number and date or time kinds get two edit rows (height 63); text and None get one (height
    // 45).
    const bool twoRows = kind != EditKind::Text && kind != EditKind::None;
    box->setFixedHeight(twoRows ? 63 : 45);
    column->addWidget(box);
    box->show();

    // Edit widths are taken from the scroll box's width at creation time and are not recalculated
    // afterwards.
    const int width = ScrollBox->width();
    // The null pointer passed in only carries the edit's type, so one lambda serves every kind.
    const auto add = [&](auto *type, const QString &name, QRect geometry) {
        using Edit = std::remove_pointer_t<decltype(type)>;
        return addEdit<Edit>(box, name, Field, FiltreGrubu, OnKeyPress, geometry);
    };
    switch (kind) {
    case EditKind::Text: {
        auto *edit = add((TKvFiltreEdit *)nullptr, QStringLiteral("KvFiltre_") + f, {10, 15, width - 40, 21});
        edit->setText(QString());
        edit->F_Collate = DBCollate;
        if (DataType == ftSmallint) {
            edit->F_FieldType = KvEditTypes::ftInteger;
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        edit->setProperty(TagProperty, FirstEditTag);
        break;
    }
    case EditKind::Number:
        // Two edits are built for the field. The first gets dftBuyukEsit and the FirstEditTag; the
        // second gets dftKucukEsit.
        for (int row = 1; row <= 2; ++row) {
            auto *edit = add((TKvFiltreCalcEdit *)nullptr, rowName(QStringLiteral("KvFiltreCalc_"), f, row),
                             {10, row == 1 ? 15 : 38, width - 40, 21});
            edit->F_FilterType = row == 1 ? dftBuyukEsit : dftKucukEsit;
            // ftFloat fields get two decimals and a ",0.00" display format; the integer types get
            // none.
            edit->SetDecimalPlaces(DataType == ftFloat ? 2 : 0);
            if (DataType == ftFloat)
                edit->SetDisplayFormat(QStringLiteral(",0.00"));
            edit->SetValue(0);
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (row == 1)
                edit->setProperty(TagProperty, FirstEditTag);
        }
        break;
    case EditKind::Date:
        for (int row = 1; row <= 2; ++row) {
            auto *edit = add((TKvFiltreDateEdit *)nullptr, rowName(QStringLiteral("KvFiltreD_"), f, row),
                             {10, row == 1 ? 15 : 38, width - 40, 21});
            edit->F_FilterType = row == 1 ? dftBuyukEsit : dftKucukEsit;
            edit->F_DatabaseType = DatabaseType;
            edit->F_FieldType = dtTimeStamp;
            edit->SetDate(0);
            if (row == 1)
                edit->setProperty(TagProperty, FirstEditTag);
        }
        break;
    case EditKind::Time:
        for (int row = 1; row <= 2; ++row) {
            auto *edit = add((TKvFiltreTimeEdit *)nullptr, rowName(QStringLiteral("KvFiltreT_"), f, row),
                             {10, row == 1 ? 15 : 38, width - 45, 21});
            edit->F_FilterType = row == 1 ? dftBuyukEsit : dftKucukEsit;
            edit->F_DatabaseType = DatabaseType;
            edit->SetTime(1.0);
            if (row == 1)
                edit->setProperty(TagProperty, FirstEditTag);
        }
        break;
    case EditKind::TimeStamp:
        for (int row = 1; row <= 2; ++row) {
            // The date and time edits share one row. With a width of 300, the date spans x 10 to
            // 220 and the time x 225 to 270. Each edit is linked to the other.
            const int top = row == 1 ? 15 : 38;
            auto *date = add((TKvFiltreDateEdit *)nullptr, rowName(QStringLiteral("KvFiltreD_"), f, row),
                             {10, top, width - 90, 21});
            auto *time = add((TKvFiltreTimeEdit *)nullptr, rowName(QStringLiteral("KvFiltreT_"), f, row),
                             {width - 75, top, 45, 21});
            for (TKvFiltreValueFields *edit : {static_cast<TKvFiltreValueFields *>(date),
                                               static_cast<TKvFiltreValueFields *>(time)})
                edit->F_FilterType = row == 1 ? dftBuyukEsit : dftKucukEsit;
            date->F_DatabaseType = DatabaseType;
            date->F_FieldType = dtTimeStamp;
            date->SetDate(0);
            time->F_DatabaseType = DatabaseType;
            time->SetTime(1.0);
            date->SetTimeEdit(time);
            time->SetDateEdit(date);
            if (row == 1)
                date->setProperty(TagProperty, FirstEditTag);
        }
        break;
    case EditKind::None:
        break;
    }

    // Lay the new box out in order before the user sees it.
    QScrollBar *bar = ScrollBox->verticalScrollBar();
    bar->setValue(1);
    bar->setValue(0);
    ScrollBox->widget()->adjustSize();
    ScrollBox->viewport()->update();
}

void TKvGenelCmp::FFormOzelKriterKaydet(QObject *Form)
{
    if (!Form)
        return;
    // Settings are kept per window class, so every window of the same class shares them.
    const QString section = formClass(Form);
    // A window with the SCRL_OZEL scroll box saves its boxes' fields; otherwise the chooser's
    // field is saved.
    if (hasChild(Form, ScrollBoxName)) {
        const kv::settings::SaveLock lock(customFieldFile(this)); // held from the read to the write
        kv::IniFile ini(customFieldFile(this));
        // The fields whose boxes were freed stay saved as they are: a second save of the
        // window (a close it refused) must not lose them.
        const QStringList freed = kvFreedCustomEdits(Form);
        // With nothing freed the whole section is rewritten. Otherwise only keys not named in the
        // freed list are removed (case-insensitively), and the freed ones keep their stored
        // fields.
        if (freed.isEmpty())
            ini.eraseSection(section);
        for (const QString &key : ini.keys(section))
            if (!freed.contains(key, Qt::CaseInsensitive))
                ini.deleteKey(section, key);
        for (QObject *o : KvOwnedComponents(Form)) {
            if (tagOf(o) != FirstEditTag || o->metaObject()->indexOfProperty("F_FieldName") < 0)
                continue;
            // Each box is saved as one line, such as KvFiltreCalc_STOK_FIYAT_1=STOK.FIYAT.
            ini.writeString(section, o->objectName(), o->property("F_FieldName").toString());
        }
        kv::settings::saveIni(ini);
        return;
    }
    auto *chooser = qobject_cast<TKvLangComboBox *>(KvFindOwnedComponent(Form, ChooserName));
    // Without a selection nothing is written, so the value saved earlier stays in the file.
    if (!chooser || chooser->currentIndex() < 0)
        return;
    const kv::settings::SaveLock lock(customCriterionFile(this)); // held from the read to the write
    kv::IniFile ini(customCriterionFile(this));
    ini.writeString(section, QStringLiteral("Value"), chooser->SelectedField());
    kv::settings::saveIni(ini);
}

namespace {

// The table is the part before the first dot: "STOK.KOD" gives "STOK". Its position in Tables
// picks the entry in Groups. An unknown table, or a Groups list too short, gives an empty group.
QString groupOf(const QString &v, const QStringList &tables, const QStringList &groups)
{
    const QString table = v.section(u'.', 0, 0);
    const qsizetype i = tables.indexOf(table);
    return i < 0 ? QString() : groups.value(i);
}

QString unquoted(QString text) { return text.remove(u'"'); }

// A field matches when its Origin equals v once double quotes are removed, ignoring case;
// "\"STOK\".\"KOD\"" matches "stok.kod".
TKvField *fieldOfOrigin(TKvDataSet *dataSet, const QString &v)
{
    if (!dataSet)
        return nullptr;
    const QString wanted = unquoted(v);
    for (TKvField *field : dataSet->FieldList())
        if (unquoted(field->Origin()).compare(wanted, Qt::CaseInsensitive) == 0)
            return field;
    return nullptr;
}

qsizetype indexOfField(const QStringList &fields, const QString &v)
{
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(v, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

void TKvGenelCmp::FFormOzelKriterYukle(QObject *Form, TKvLangComboBox *Source, const QStringList &Tables,
                                       TKvDataSet *DataSet,
                                       const std::function<void(QObject *, QChar &)> &OnKeyPress,
                                       const QStringList &Groups)
{
    if (!Form)
        return;
    const QString section = formClass(Form);
    if (auto *scrollBox = qobject_cast<QScrollArea *>(KvFindOwnedComponent(Form, ScrollBoxName))) {
        if (!Source)
            return;
        const kv::IniFile ini(customFieldFile(this));
        // Each saved field gets its box back only if the data set has a field with that origin and
        // Source lists it. The caption is Source's item text at that position. Lines failing
        // either test are skipped without notice, and fields already holding a box are skipped by
        // FFormOzelFiltreCreate.
        for (const auto &[name, v] : ini.sectionValues(section)) {
            Q_UNUSED(name)
            TKvField *field = fieldOfOrigin(DataSet, v);
            if (!field)
                continue;
            const qsizetype i = indexOfField(Source->FieldList(), v);
            if (i < 0)
                continue;
            FFormOzelFiltreCreate(Source->itemText(int(i)), v, field->DataType(), scrollBox, OnKeyPress,
                                  groupOf(v, Tables, Groups));
        }
        return;
    }
    auto *chooser = qobject_cast<TKvLangComboBox *>(KvFindOwnedComponent(Form, ChooserName));
    if (!chooser)
        return;
    // Failures while restoring the choice are swallowed: the window opens all the same.
    try {
        // Signals are blocked while the list is refilled and the choice is set, so handlers do not
        // run for each intermediate change.
        const QSignalBlocker quiet(chooser);
        if (Source) {
            QStringList items;
            // Source's first item is left out, and FieldList().mid(1) drops the matching field, so
            // items and fields stay aligned by index.
            for (int i = 1; i < Source->count(); ++i)
                items << Source->itemText(i);
            chooser->clear();
            chooser->addItems(items);
            chooser->SetFieldList(Source->FieldList().mid(1));
        }
        const kv::IniFile ini(customCriterionFile(this));
        const QString value = ini.readString(section, QStringLiteral("Value"));
        // A saved value that is not in the list gives index -1, which leaves the chooser with no
        // selection.
        chooser->setCurrentIndex(int(chooser->FieldList().indexOf(value)));
    } catch (...) {
    }
    // The chooser's change handlers run once for the restored choice.
    try {
        emit chooser->currentIndexChanged(chooser->currentIndex());
    } catch (...) {
    }
}

QStringList kvFreedCustomEdits(const QObject *window)
{
    // A null window gives an empty list.
    return window ? window->property(FreedEditsProperty).toStringList() : QStringList();
}

void TKvGenelCmp::FFormFiltreFree(QObject *Form)
{
    if (!Form)
        return;
    // The boxes are held through QPointer, so a box already deleted together with an enclosing box
    // reads as null, and deleting null does nothing.
    QList<QPointer<TsGroupBox>> boxes;
    // The list grows across calls, and a name already present is not added twice.
    QStringList freed = kvFreedCustomEdits(Form);
    for (QObject *component : KvOwnedComponents(Form))
        if (auto *box = qobject_cast<TsGroupBox *>(component); box && tagOf(box) == BoxTag) {
            boxes << box;
            for (const QObject *edit : box->findChildren<QObject *>())
                if (edit->property("F_Customized").toBool() && !edit->objectName().isEmpty()
                    && !freed.contains(edit->objectName()))
                    freed << edit->objectName();
        }
    if (!freed.isEmpty())
        Form->setProperty(FreedEditsProperty, freed);
    for (auto it = boxes.crbegin(); it != boxes.crend(); ++it)
        delete it->data(); // a box inside another one has gone with it
}
