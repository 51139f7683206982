// Combo and pick-list fillers of the general component.
#include "KvGenelU.h"

#include "KvAdQuery.h"
#include "KvDataSet.h"
#include "KvDataSetModel.h"
#include "KvIBQuery.h"
#include "KvLangComboBox.h"

#include <QAbstractItemView>
#include <QMenu>
#include <QToolButton>

#include <memory>

namespace {

// The text of a column of the current row; a missing column is reported, not read past.
QString columnText(TKvDataSet *dataSet, int column)
{
    TKvField *field = dataSet->Fields(column);
    if (!field)
        throw EDatabaseError(QStringLiteral("The query returns no column %1").arg(column + 1));
    return field->AsString();
}

// Runs fn for each row from the current one to the end, then closes the data set.
template <typename F>
void forEachRow(TKvDataSet *dataSet, F fn)
{
    while (!dataSet->Eof()) {
        fn();
        dataSet->Next();
    }
    dataSet->Close();
}

// The first column of every row of a query.
QStringList firstColumn(TKvDataSet *query)
{
    QStringList texts;
    forEachRow(query, [&] { texts << columnText(query, 0); });
    return texts;
}

// Empties the items and values of each two-list control; with addEmpty each starts with an
// empty entry.
void clearTwoLists(const QList<TKvLangComboBox *> &controls, bool addEmpty)
{
    for (TKvLangComboBox *control : controls) {
        if (!control)
            continue;
        control->clear();
        control->FieldListRef().clear();
        if (addEmpty) {
            control->addItem(QString());
            control->FieldListRef() << QString();
        }
    }
}

// Every row's first column becomes an item of each control and its second column (or the
// first again, with textIsValue) the value beside it; the data set is closed afterwards.
void fillTwoLists(TKvDataSet *rows, const QList<TKvLangComboBox *> &controls, bool textIsValue)
{
    forEachRow(rows, [&] {
        const QString text = columnText(rows, 0);
        const QString value = textIsValue ? text : columnText(rows, 1);
        for (TKvLangComboBox *control : controls) {
            if (!control)
                continue;
            control->addItem(text);
            control->FieldListRef() << value;
        }
    });
}

} // namespace

void TKvGenelCmp::ComboVeriAktar(TKvConnection *Connection, const QString &SQL, const QList<QComboBox *> &Combos,
                                 bool AddBlank, QStringList *Values)
{
    std::unique_ptr<TKvAdQuery> query(QueryCreate(Connection, SQL, true));
    ComboVeriAktarBase(query.get(), Combos, AddBlank, Values);
}

void TKvGenelCmp::ComboVeriAktarIB(TKvConnection *Database, const QString &SQL, const QList<QComboBox *> &Combos,
                                   bool AddBlank, QStringList *Values)
{
    std::unique_ptr<TKvIBQuery> query(QueryCreateIB(Database, SQL, true));
    ComboVeriAktarBase(query.get(), Combos, AddBlank, Values);
}

void TKvGenelCmp::ComboVeriAktarBase(TKvDataSet *DataSet, const QList<QComboBox *> &Combos, bool AddBlank,
                                     QStringList *Values)
{
    const QString blank = QStringLiteral(" ");
    for (QComboBox *combo : Combos) {
        if (!combo)
            continue;
        combo->clear();
        if (AddBlank)
            combo->addItem(blank);
    }
    // The values list follows the combo boxes: with none, nothing is filled.
    const bool fillValues = Values && !Combos.isEmpty();
    if (fillValues) {
        Values->clear();
        if (AddBlank)
            *Values << blank;
    }
    forEachRow(DataSet, [&] {
        const QString text = columnText(DataSet, 0);
        for (QComboBox *combo : Combos)
            if (combo)
                combo->addItem(text);
        // One value per row, whatever the number of combo boxes: index i of the values
        // belongs to item i of every combo box.
        if (fillValues)
            *Values << columnText(DataSet, 1);
    });
}

void TKvGenelCmp::ComboVeriAktarB(TKvConnection *Connection, const QString &SQL,
                                  const QList<TKvLangComboBox *> &Controls)
{
    clearTwoLists(Controls, false);
    std::unique_ptr<TKvAdQuery> query(QueryCreate(Connection, SQL, true));
    fillTwoLists(query.get(), Controls, false);
}

void TKvGenelCmp::ComboVeriAktarC(TKvConnection *Connection, const QString &SQL,
                                  const QList<TKvLangComboBox *> &Controls, bool AddBlank)
{
    if (!Connection)
        return;
    std::unique_ptr<TKvDataSet> query;
    if (Connection->Pack() == TKvPack::IBX)
        query.reset(QueryCreateIB(Connection, SQL, true));
    else
        query.reset(QueryCreate(Connection, SQL, true));
    clearTwoLists(Controls, AddBlank);
    fillTwoLists(query.get(), Controls, query->FieldCount() < 2);
}

void TKvGenelCmp::PickListVeriAktar(TKvConnection *Connection, const QString &SQL, TKvGridColumn *Column)
{
    std::unique_ptr<TKvAdQuery> query(QueryCreate(Connection, SQL, true));
    const QStringList texts = firstColumn(query.get());
    if (Column)
        Column->PickList = texts;
}

void TKvGenelCmp::PickListVeriAktarIB(TKvConnection *Database, const QString &SQL, TKvGridColumn *Column)
{
    std::unique_ptr<TKvIBQuery> query(QueryCreateIB(Database, SQL, true));
    const QStringList texts = firstColumn(query.get());
    if (Column)
        Column->PickList = texts;
}

void TKvGenelCmp::PersonelComboYukle(const QList<QComboBox *> &Combos)
{
    for (QComboBox *combo : Combos) {
        if (!combo)
            continue;
        combo->clear();
        combo->addItems(PersonelList);
        if (qobject_cast<TsComboBox *>(combo))
            combo->insertItem(0, QStringLiteral(" "));
        if (!DBUserName.trimmed().isEmpty()) {
            if (combo->count() >= 2)
                combo->insertItem(1, DBUserName);
            else
                combo->addItem(DBUserName);
        }
    }
}

void TKvGenelCmp::ComboBoxAutoDropDownWidht(QComboBox *Combo)
{
    if (!Combo)
        return;
    int width = 0;
    for (int i = 0; i < Combo->count(); ++i) {
        const int textWidth = GetTextWidth(Combo->window(), Combo->itemText(i));
        if (textWidth > width)
            width = textWidth + 25;
    }
    Combo->view()->setMinimumWidth(width);
}

void TKvGenelCmp::ComboDropDown(QObject *Sender)
{
    ComboBoxAutoDropDownWidht(qobject_cast<QComboBox *>(Sender));
}

void TKvGenelCmp::SendDropdownMsg(QToolButton *Button)
{
    if (!Button || Button->isHidden() || !Button->isEnabled() || !Button->menu())
        return;
    // As if the button's arrow had been clicked; the menu does not block the caller.
    Button->menu()->popup(Button->mapToGlobal(QPoint(0, Button->height())));
}
