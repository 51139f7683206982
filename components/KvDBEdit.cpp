/*
 * Ties the time and date edits to one data-set field through TKvEditDataLink. Each edit's
 * constructor gives the link two callbacks: Show fills the edit from the field, and UpdateData
 * writes the edit's value back. Key handlers call EditKey before the base edit handles the key,
 * and Change reports text changes through ControlChanged. DoExit writes the record through
 * WriteOnExit and emits OnExit only when the write succeeded.
 */
#include "KvDBEdit.h"

#include "KvAbort.h"
#include "KvDataSet.h"
#include "KvDateValue.h"

#include <QKeyEvent>

namespace {

// Delete and Shift+Insert change the text without a character key.
bool isEditingKeyDown(const QKeyEvent *event)
{
    // Shift+Insert counts only with Shift held; a plain Insert is not an editing key.
    return event->key() == Qt::Key_Delete
           || (event->key() == Qt::Key_Insert && (event->modifiers() & Qt::ShiftModifier));
}

// Backspace, Ctrl+V, Ctrl+X and digits change the text of a time or date edit.
bool isEditingChar(QChar key)
{
    // Digits and the clipboard and backspace control characters change the text; other keys, such
    // as separators, do not start editing.
    const char16_t c = key.unicode();
    return c == KvKey::Backspace || c == KvKey::CtrlV || c == KvKey::CtrlX || (c >= u'0' && c <= u'9');
}

} // namespace

// ---- TKvEditDataLink -----------------------------------------------------------------------

TKvEditDataLink::TKvEditDataLink(TKvCustomEdit *edit) : TKvFieldDataLink(edit), m_edit(edit)
{
    // The edit starts read-only and leaves that state only when EditingChange or ActiveChange
    // finds the data set editing.
    edit->setReadOnly(true);
    connect(this, &TKvFieldDataLink::DataChange, this, &TKvEditDataLink::ShowField);
    // m_edit is a QPointer, so these handlers do nothing once the edit is destroyed.
    connect(this, &TKvFieldDataLink::EditingChange, this, [this] {
        if (m_edit)
            m_edit->setReadOnly(!Editing());
    });
    connect(this, &TKvFieldDataLink::ActiveChange, this, [this] {
        if (m_edit)
            m_edit->setReadOnly(!Editing());
    });
}

void TKvEditDataLink::ShowField()
{
    // Without a Show callback, nothing is written into the edit.
    if (!Show)
        return;
    m_showing = true;
    // kvGuard catches anything Show throws, so m_showing is reset on every path.
    kvGuard([this] { Show(Field()); });
    m_showing = false;
}

void TKvEditDataLink::ControlChanged()
{
    // Text set by ShowField does not mark the record modified; only user changes do.
    if (!m_showing)
        Modified();
}

void TKvEditDataLink::EditKey()
{
    // On a read-only link, editing keys do not ask the data set to edit, so the edit stays
    // read-only.
    if (!ReadOnly())
        Edit();
}

bool TKvEditDataLink::WriteOnExit()
{
    // kvGuard has already reported a failed UpdateRecord, or swallowed a silent abort, before this
    // falls through.
    if (kvGuard([this] { UpdateRecord(); }))
        return true;
    if (m_edit) {
        m_edit->SelectAll();
        QPointer<TKvCustomEdit> edit = m_edit;
        // Focus is taken back in a queued call, after the current focus change has finished; the
        // QPointer copy skips the call if the edit is gone by then.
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

TKvDBTimeEdit::TKvDBTimeEdit(QWidget *parent) : TKvTimeEdit(parent), m_link(new TKvEditDataLink(this))
{
    m_link->Show = [this](TKvField *field) { DataChange(field); };
    m_link->UpdateData = [this] { UpdateData(); };
}

void TKvDBTimeEdit::DataChange(TKvField *field)
{
    // An absent or null field shows 1.0, the time edits' "no time" value.
    if (field && !field->IsNull())
        SetTime(kvDateTimeToValue(field->AsDateTime()));
    else
        SetTime(1.0);
}

bool TKvDBTimeEdit::KeyDown(QKeyEvent *event)
{
    // A key the base edit handled never reaches the link.
    if (TKvTimeEdit::KeyDown(event))
        return true;
    if (isEditingKeyDown(event))
        m_link->EditKey();
    return false;
}

void TKvDBTimeEdit::KeyPress(QChar &key)
{
    // The data set is asked to edit before the base edit applies the character.
    if (isEditingChar(key))
        m_link->EditKey();
    TKvTimeEdit::KeyPress(key);
}

void TKvDBTimeEdit::Change()
{
    // The link hears of the change before the base edit's own Change runs.
    m_link->ControlChanged();
    TKvTimeEdit::Change();
}

void TKvDBTimeEdit::DoExit()
{
    // The time is normalized before WriteOnExit, so UpdateData reads the normalized value.
    NormalizeTime();
    if (m_link->WriteOnExit())
        emit OnExit();
}

void TKvDBTimeEdit::UpdateData()
{
    TKvField *field = m_link->Field();
    if (!field)
        return;
    const QString text = Text();
    // A text without any digit, or the 1.0 "no time" value, clears the field instead of writing a
    // time.
    const bool hasDigit = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    const double time = GetTime();
    if (!hasDigit || time == 1.0) {
        field->Clear();
        return;
    }
    // The date part stays; a null field gets the time on day 0.
    const QDate date = field->IsNull() ? kvValueToDate(0) : field->AsDateTime().date();
    field->SetAsDateTime(QDateTime(date, kvValueToTime(time)));
}

// ---- TsDBDateEdit ----------------------------------------------------------------------------

TsDBDateEdit::TsDBDateEdit(QWidget *parent) : TsCustomDateEdit(parent), m_link(new TKvEditDataLink(this))
{
    m_link->Show = [this](TKvField *field) { DataChange(field); };
    m_link->UpdateData = [this] { UpdateData(); };
}

void TsDBDateEdit::DataChange(TKvField *field)
{
    if (field && !field->IsNull())
        SetDate(kvDateToValue(field->AsDateTime().date()));
    else
        SetDate(0);
}

bool TsDBDateEdit::KeyDown(QKeyEvent *event)
{
    if (TsCustomDateEdit::KeyDown(event))
        return true;
    if (isEditingKeyDown(event))
        m_link->EditKey();
    return false;
}

void TsDBDateEdit::KeyPress(QChar &key)
{
    // T and t also count as editing keys for the date edit.
    if (isEditingChar(key) || key == u'T' || key == u't')
        m_link->EditKey();
    TsCustomDateEdit::KeyPress(key);
}

void TsDBDateEdit::Change()
{
    m_link->ControlChanged();
    TsCustomDateEdit::Change();
}

void TsDBDateEdit::DoExit()
{
    if (CheckOnExit && !kvGuard([this] { CheckValidDate(); }))
        return; // reported; the edit took the focus back
    if (m_link->WriteOnExit())
        emit OnExit();
}

void TsDBDateEdit::UpdateData()
{
    TKvField *field = m_link->Field();
    if (!field)
        return;
    const double date = Date();
    // Zero or a negative value means "no date", so the field is cleared.
    if (date <= 0) {
        field->Clear();
        return;
    }
    // The time of day the field held stays.
    const QTime time = field->IsNull() ? QTime(0, 0) : field->AsDateTime().time();
    field->SetAsDateTime(QDateTime(kvValueToDate(date), time));
}
