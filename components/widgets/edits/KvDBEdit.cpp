/*
 * Implements the field link that binds an edit to a data-set field, and the two data-aware edits
 * built on it. The link wires its data, editing and active signals to ShowField and
 * UpdateEditState, so the edit shows the current field and is writable only while the data set
 * edits. Text changes made while showing are not reported as modifications. TKvDBTimeEdit and
 * TsDBDateEdit convert the field's date-time to the edit's numeric time or date and back in
 * UpdateData, each keeping the other part of the field. Leaving either edit writes the record
 * through WriteOnExit.
 */
#include "KvDBEdit.h"

#include "KvAbort.h"
#include "KvDataSet.h"
#include "KvDateValue.h"

#include <algorithm>

// ---- TKvEditDataLink -----------------------------------------------------------------------

TKvEditDataLink::TKvEditDataLink(TKvCustomEdit *edit) : TKvFieldDataLink(edit), m_edit(edit)
{
    // The edit starts read-only until the link reports that the data set edits.
    edit->setReadOnly(true);
    connect(this, &TKvFieldDataLink::DataChange, this, &TKvEditDataLink::ShowField);
    connect(this, &TKvFieldDataLink::EditingChange, this, &TKvEditDataLink::UpdateEditState);
    connect(this, &TKvFieldDataLink::ActiveChange, this, &TKvEditDataLink::UpdateEditState);
}

void TKvEditDataLink::UpdateEditState()
{
    // A read-only link (or field) does not edit, whatever state the data set is in.
    if (m_edit)
        m_edit->setReadOnly(!(Editing() && CanModify()));
}

void TKvEditDataLink::ShowField()
{
    // Show may be unset; the data-aware edit's destructor clears it.
    if (!Show)
        return;
    // While m_showing is set, ControlChanged ignores the text changes Show makes. kvGuard reports
    // a failure instead of passing it on, so the flag is always reset.
    m_showing = true;
    kvGuard([this] { Show(Field()); });
    m_showing = false;
}

void TKvEditDataLink::ControlChanged()
{
    if (!m_showing)
        Modified();
}

void TKvEditDataLink::EditKey()
{
    if (!ReadOnly())
        Edit();
}

bool TKvEditDataLink::IsEditingKeyDown(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Delete
           || (event->key() == Qt::Key_Insert && (event->modifiers() & Qt::ShiftModifier));
}

bool TKvEditDataLink::IsEditingChar(QChar key)
{
    const char16_t c = key.unicode();
    return c == KvKey::Backspace || c == KvKey::CtrlV || c == KvKey::CtrlX || (c >= u'0' && c <= u'9');
}

bool TKvEditDataLink::WriteOnExit()
{
    // A successful record write returns true at once; a failure has been reported by kvGuard when
    // it gets here.
    if (kvGuard([this] { UpdateRecord(); }))
        return true;
    if (m_edit) {
        // The text is selected now, and again once the queued call has given the focus back to the
        // edit. The QPointer skips that call if the edit is gone.
        m_edit->SelectAll();
        QPointer<TKvCustomEdit> edit = m_edit;
        QMetaObject::invokeMethod(
            edit,
            [edit] {
                if (edit && edit->isVisible() && edit->isEnabled()) {
                    edit->setFocus(Qt::OtherFocusReason);
                    edit->SelectAll();
                }
            },
            Qt::QueuedConnection);
    }
    return false;
}

// ---- TKvDBTimeEdit ---------------------------------------------------------------------------

void TKvDBTimeEdit::DataChange(TKvField *field)
{
    // An empty field or a null value shows time 1.0. UpdateData reads 1.0 as no time, so writing
    // back an untouched empty edit clears the field.
    if (field && !field->IsNull())
        SetTime(kvDateTimeToValue(field->AsDateTime()));
    else
        SetTime(1.0);
}

void TKvDBTimeEdit::DoExit()
{
    NormalizeTime();
    WriteRecordAndExit();
}

void TKvDBTimeEdit::UpdateData()
{
    TKvField *field = DataLink()->Field();
    if (!field)
        return;
    const QString text = Text();
    // A text with no digit, such as separators only, or the time 1.0 clears the field instead of
    // storing a time.
    const bool hasDigit = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    const double time = GetTime();
    if (!hasDigit || time == 1.0) {
        field->Clear();
        return;
    }
    // The date part stays; a null field gets the time on day 0.
    const QDate date = field->IsNull() ? kvValueToDate(0) : field->AsDateTime().date();
    // The field's date part is combined with the edited time.
    field->SetAsDateTime(QDateTime(date, kvValueToTime(time)));
}

// ---- TsDBDateEdit ----------------------------------------------------------------------------

void TsDBDateEdit::DataChange(TKvField *field)
{
    if (field && !field->IsNull())
        SetDate(kvDateToValue(field->AsDateTime().date()));
    else
        SetDate(0);
}

bool TsDBDateEdit::IsEditingChar(QChar key) const
{
    return TKvDataAwareEdit::IsEditingChar(key) || key == u'T' || key == u't';
}

bool TsDBDateEdit::CanDropDown()
{
    // A read-only edit first asks the link to edit. If the data set enters edit state,
    // UpdateEditState makes the edit writable, so the check after the request decides whether the
    // calendar opens.
    if (isReadOnly())
        DataLink()->EditKey();
    return !isReadOnly();
}

void TsDBDateEdit::DoExit()
{
    if (CheckOnExit && !kvGuard([this] { CheckValidDate(); }))
        return; // reported; the edit took the focus back
    // Unlike the base DoExit, this neither clamps to MinDate/MaxDate nor resets the typed-key
    // flag.
    WriteRecordAndExit();
}

void TsDBDateEdit::UpdateData()
{
    TKvField *field = DataLink()->Field();
    if (!field)
        return;
    if (!CheckValidDate()) { // nothing typed: the user emptied the edit
        field->Clear();
        return;
    }
    // Date reads the text that CheckValidDate has just completed.
    const double date = Date();
    // The time of day the field held stays.
    const QTime time = field->IsNull() ? QTime(0, 0) : field->AsDateTime().time();
    field->SetAsDateTime(QDateTime(kvValueToDate(date), time));
}
