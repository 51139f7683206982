// The field links: the data set's side (attach, detach, notify) and the link itself.
#include "KvDataSet.h"

// ---- the data set's side ---------------------------------------------------------------------------------

void TKvDataSet::AttachLink(TKvFieldDataLink *link)
{
    // A link that is already registered is not added again, so each link gets every event once
    // however often it attaches.
    if (!m_links.contains(link))
        m_links.append(link);
}

void TKvDataSet::DetachLink(TKvFieldDataLink *link) { m_links.removeAll(link); }

void TKvDataSet::notifyLinks(int kind, TKvField *field)
{
    // While notifications are disabled, the kind and field of the event are not kept; only
    // m_pendingNotify remembers that something was missed.
    if (m_disableCount > 0) {
        m_pendingNotify = true;
        return;
    }
    if (kind == 0)
        emit DataSetChanged();
    // Null entries are purged first. The loop then runs over a copy, so a link that attaches or
    // detaches from inside its own dataSetEvent does not disturb the iteration.
    m_links.removeAll(nullptr);
    const auto links = m_links;
    for (const auto &link : links)
        if (link) {
            link->dataSetEvent(kind, field);
            // After a whole-record change (0) or an open/close (3), each link also gets a state
            // event (2). This lets it resynchronise its editing flag, for example when the data
            // set is still in dsEdit after the change.
            if (kind == 0 || kind == 3)
                link->dataSetEvent(2, nullptr);
        }
}

// ---- the link --------------------------------------------------------------------------------------------

TKvFieldDataLink::TKvFieldDataLink(QObject *parent) : QObject(parent) {}

// Detaching here keeps the data set from holding a pointer to a destroyed link.
TKvFieldDataLink::~TKvFieldDataLink()
{
    if (m_dataSet)
        m_dataSet->DetachLink(this);
}

TKvDataSet *TKvFieldDataLink::DataSet() const { return m_dataSet.data(); }

// The link detaches from the old data set before it attaches to the new one. Its modified and
// editing flags then restart from the new data set's state, and listeners are told both the active
// state and the data may have changed.
void TKvFieldDataLink::SetDataSet(TKvDataSet *dataSet)
{
    if (m_dataSet == dataSet)
        return;
    if (m_dataSet)
        m_dataSet->DetachLink(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->AttachLink(this);
    m_modified = false;
    m_editing = Editing();
    emit ActiveChange();
    emit DataChange();
}

void TKvFieldDataLink::SetFieldName(const QString &name)
{
    // Setting a name drops the cached index, and a change is signalled even when the name is the
    // same.
    m_fieldName = name;
    m_fieldIndex = -1;
    m_modified = false;
    emit DataChange();
}

void TKvFieldDataLink::SetFieldIndex(int index)
{
    if (index == m_fieldIndex)
        return;
    m_fieldIndex = index;
    m_modified = false;
    emit DataChange();
}

TKvField *TKvFieldDataLink::Field() const
{
    if (!m_dataSet || !m_dataSet->Active())
        return nullptr;
    // The stored index is only a hint: the field at that position is used if its name matches
    // case-insensitively, otherwise the field is looked up by name.
    if (TKvField *placed = m_dataSet->Fields(m_fieldIndex);
        placed && placed->FieldName().compare(m_fieldName, Qt::CaseInsensitive) == 0)
        return placed;
    return m_dataSet->FindField(m_fieldName);
}

bool TKvFieldDataLink::Active() const { return m_dataSet && m_dataSet->Active(); }

bool TKvFieldDataLink::Editing() const
{
    return m_dataSet && (m_dataSet->State() == dsEdit || m_dataSet->State() == dsInsert);
}

bool TKvFieldDataLink::CanModify() const
{
    TKvField *field = Field();
    // All four conditions must hold. Field() is null when the data set is missing or inactive, so
    // this is false then too.
    return !m_readOnly && field && !field->ReadOnly() && m_dataSet->CanModify();
}

bool TKvFieldDataLink::Edit()
{
    if (!CanModify())
        return false;
    // The return value reports the state after the call, so it is false if the data set's Edit
    // left it outside dsEdit or dsInsert.
    if (!Editing())
        m_dataSet->Edit();
    return Editing();
}

void TKvFieldDataLink::UpdateRecord()
{
    // The UpdateData callback runs only for a link that is both modified and has a callback. The
    // flag is cleared in every case.
    if (m_modified && UpdateData) {
        UpdateData();
    }
    m_modified = false;
}

void TKvFieldDataLink::Reset()
{
    m_modified = false;
    emit DataChange();
}

void TKvFieldDataLink::dataSetEvent(int kind, TKvField *field)
{
    // kind: 0 record / data set changed, 1 one field changed, 2 state changed, 3 opened or closed
    switch (kind) {
    case 1:
        // A single-field change only concerns the link bound to that very field; other links
        // ignore it.
        if (field && field == Field()) {
            m_modified = false;
            emit DataChange();
        }
        break;
    case 2: {
        const bool editing = Editing();
        // EditingChange fires only on a real transition, and leaving edit mode discards the link's
        // modified flag.
        if (editing != m_editing) {
            m_editing = editing;
            if (!editing)
                m_modified = false;
            emit EditingChange();
        }
        break;
    }
    case 3:
        m_modified = false;
        m_editing = Editing();
        emit ActiveChange();
        emit DataChange();
        break;
    // This also handles kind 0, a whole-record or data set change.
    default:
        m_modified = false;
        emit DataChange();
        break;
    }
}
