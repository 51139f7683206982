#pragma once
// The link between one field of a data set and a control. Controls connect to its signals and
// answer UpdateData with the control's value before the data set posts.
//
// The link and its data set call each other, so this header only declares TKvDataSet; the
// link is implemented in KvDataSetLinks.cpp, next to the data set's side of the links.
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class TKvDataSet;
class TKvField;

class TKvFieldDataLink : public QObject
{
    Q_OBJECT
public:
    // parent is the Qt parent (usually the control) and owns the link.
    explicit TKvFieldDataLink(QObject *parent = nullptr);
    ~TKvFieldDataLink() override; // leaves the data set's list of links

    // The data set the link follows; not owned (the link forgets a data set that is deleted);
    // null when none is set.
    TKvDataSet *DataSet() const;
    // Leaves the old data set's links and joins the new one's; null leaves only.
    void SetDataSet(TKvDataSet *dataSet);
    QString FieldName() const { return m_fieldName; }
    // Also forgets the field place (SetFieldIndex).
    void SetFieldName(const QString &name);
    // Where two fields share a name (a join's two AD fields), the place of the one meant in the
    // data set's field list; -1 (the default): the first field of the name. A place whose
    // field does not carry the name is not used.
    int FieldIndex() const { return m_fieldIndex; }
    void SetFieldIndex(int index);
    // The data set's field of that name (at the place given, when there is one), owned by the
    // data set; null while the data set is closed or has no such field. Valid until the data
    // set closes or replaces its fields.
    TKvField *Field() const;
    bool Active() const;
    bool Editing() const;
    bool CanModify() const;
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Puts the data set into edit state when it browses; false when it cannot be edited.
    // Raises what the data set's Edit raises.
    bool Edit();
    // Marks the control's value as changed; the data set asks for it before it posts.
    void Modified() { m_modified = true; }
    bool IsModified() const { return m_modified; }
    // Asks the control for its value now (UpdateData), when it was modified.
    void UpdateRecord();
    void Reset(); // the control shows the field's value again

    // The control writes its value into Field() here.
    std::function<void()> UpdateData;

signals:
    void DataChange();   // the record or the field's value changed: show Field() again
    void EditingChange(); // the data set entered or left edit / insert state
    void ActiveChange();  // the data set opened or closed

private:
    friend class TKvDataSet;
    void dataSetEvent(int kind, TKvField *field);
    QPointer<TKvDataSet> m_dataSet;
    QString m_fieldName;
    int m_fieldIndex = -1;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_editing = false;
};
