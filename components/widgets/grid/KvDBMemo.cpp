/*
 * Binds a plain-text editor to one field through a field data link. Data and active changes of the
 * link reload the text. The first editing key or paste puts the data set into edit. The link's
 * UpdateData writes the text back into the field. m_showing keeps the memo's own reloads apart
 * from the user's typing.
 */
#include "KvDBMemo.h"

#include "KvAbort.h"

#include <QKeyEvent>

TKvDBMemo::TKvDBMemo(QWidget *parent) : QPlainTextEdit(parent), m_link(new TKvFieldDataLink(this))
{
    connect(m_link, &TKvFieldDataLink::DataChange, this, &TKvDBMemo::showField);
    connect(m_link, &TKvFieldDataLink::ActiveChange, this, &TKvDBMemo::showField);
    connect(this, &QPlainTextEdit::textChanged, this, &TKvDBMemo::userChange);
    // The link calls this when the record is to be updated. Without a field, nothing is written.
    m_link->UpdateData = [this] {
        if (TKvField *field = m_link->Field())
            field->SetAsString(toPlainText());
    };
}

void TKvDBMemo::SetDataField(const QString &name)
{
    m_link->SetFieldName(name);
    showField();
}

void TKvDBMemo::SetDataSource(TKvDataSet *dataSet)
{
    m_link->SetDataSet(dataSet);
    showField();
}

void TKvDBMemo::SetReadOnly(bool readOnly)
{
    m_link->SetReadOnly(readOnly);
    setReadOnly(readOnly);
}

void TKvDBMemo::showField()
{
    // m_showing stays true across setPlainText, so the textChanged it raises does not mark the
    // link modified.
    m_showing = true;
    TKvField *field = m_link->Field();
    setPlainText(field ? field->AsString() : QString());
    m_showing = false;
}

void TKvDBMemo::userChange()
{
    if (!m_showing)
        m_link->Modified();
}

void TKvDBMemo::keyPressEvent(QKeyEvent *event)
{
    const bool editing = !event->text().isEmpty() || event->key() == Qt::Key_Delete
                         || event->key() == Qt::Key_Backspace;
    // When the edit cannot start (ok stays false), the key is consumed, so the text keeps what the
    // field holds.
    if (editing && !m_link->ReadOnly() && m_link->Field()) {
        bool ok = false;
        kvGuard([&] { ok = m_link->Edit(); });
        if (!ok) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TKvDBMemo::insertFromMimeData(const QMimeData *source)
{
    bool ok = false;
    // A paste is dropped unless the link is writable and the edit starts.
    kvGuard([&] { ok = !m_link->ReadOnly() && m_link->Edit(); });
    if (ok)
        QPlainTextEdit::insertFromMimeData(source);
}
