#pragma once
// TKvDBMemo: a memo bound to a text field, as the grids' BLOB panel shows it. It shows the
// field, typing starts the edit, and the text is written into the field when the data set
// asks (before it posts) or when WriteBack is called.
#include "KvDataSet.h"

#include <QPlainTextEdit>

class TKvDBMemo : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(TKvDataSet *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
public:
    explicit TKvDBMemo(QWidget *parent = nullptr);
    QString DataField() const { return m_link->FieldName(); }
    void SetDataField(const QString &name);
    // The data set is not owned; null without one.
    TKvDataSet *DataSource() const { return m_link->DataSet(); }
    void SetDataSource(TKvDataSet *dataSet);
    bool ReadOnly() const { return m_link->ReadOnly(); }
    void SetReadOnly(bool readOnly);
    // The memo's field link; owned by the memo, never null.
    TKvFieldDataLink *DataLink() const { return m_link; }
    // Writes a changed text into the field now; the data set's exceptions pass through.
    void WriteBack() { m_link->UpdateRecord(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void showField();
    void userChange();
    TKvFieldDataLink *m_link;
    bool m_showing = false;
};
