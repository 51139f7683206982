// The data set's cached updates (the change log, applying, cancelling and reverting it) and the
// statements that write one change to the update table, for a post or delete without cached
// updates as well as for ApplyUpdates.
#include "KvDataSet.h"
#include "KvDataSet_p.h"

#include "KvAbort.h"
#include "KvDataSetBinding.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Names made only of uppercase letters, digits, _ and $, and not starting with a digit, are left
// bare. Any other name is quoted, which keeps its case: Firebird uses double quotes with inner
// quotes doubled, and other servers use brackets with ] doubled. For example, order line becomes
// "order line" or [order line].
QString quoteName(const QString &name, bool firebird)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Z_][A-Z0-9_$]*$"));
    if (plain.match(name).hasMatch())
        return name;
    if (firebird)
        return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
}

// A null old key value becomes IS NULL, because =? never matches NULL. Binds and labels are added
// only for non-null keys, after any SET binds, so they stay in step with the ? marks. Keys ID and
// CODE with old values 5 and null give ID=? AND CODE IS NULL and bind only 5.
QString whereClause(const QStringList &keys, const QList<int> &keyColumns, const std::vector<QVariant> &old,
                    QVariantList &binds, QStringList &labels, bool firebird)
{
    QStringList parts;
    for (int i = 0; i < keys.size(); ++i) {
        const QVariant &v = old[size_t(keyColumns[i])];
        if (v.isNull()) {
            parts << quoteName(keys[i], firebird) + QStringLiteral(" IS NULL");
        } else {
            parts << quoteName(keys[i], firebird) + QStringLiteral("=?");
            binds << v;
            labels << keys[i];
        }
    }
    return parts.join(QStringLiteral(" AND "));
}
} // namespace

// ---- cached updates ---------------------------------------------------------------------------------------------

void TKvDataSet::SetCachedUpdates(bool value)
{
    if (m_cachedUpdates == value)
        return;
    // The mode cannot change while an active data set has logged changes, because those would be
    // lost or written under the other mode.
    if (Active() && !m_changes.empty())
        raise(QStringLiteral("%1: Cannot change the update mode while updates are pending").arg(objectName()));
    m_cachedUpdates = value;
}

bool TKvDataSet::UpdatesPending() const
{
    // Besides the log, an unposted edit of the current record counts as pending when updates are
    // cached.
    return !m_changes.empty() || (m_cachedUpdates && (m_state == dsEdit || m_state == dsInsert) && m_modified);
}

TUpdateStatus TKvDataSet::UpdateStatus() const
{
    if (m_state == dsInsert)
        return usInserted;
    if (m_cursor < 0)
        return usUnmodified;
    // The current record's status comes from the log entry with the same row id, the first one
    // found.
    for (const Change &c : m_changes)
        if (c.id == m_ids[size_t(m_cursor)])
            return c.kind == ukInsert ? usInserted : usModified;
    return usUnmodified;
}

// The log is not cleared here; CommitUpdates does that. A negative maxErrors means no limit, and
// with maxErrors 0 the loop stops after the first failed change. The result is the number of
// changes that failed and were not retried.
int TKvDataSet::ApplyUpdates(int maxErrors)
{
    checkBrowseMode();
    fireEvent(BeforeApplyUpdates);
    int errors = 0;
    // The whole log is written every time: after a rollback the same log can be applied again.
    for (Change &c : m_changes) {
        for (;;) {
            try {
                if (c.kind == ukDelete) {
                    writeChange(ukDelete, c.oldValues, nullptr);
                } else {
                    // Inserts and modifies write the row's current values, found by id. If the row
                    // no longer exists, the change is skipped and not counted as an error. A
                    // modify uses the values logged before its first change as the WHERE values.
                    const int index = indexOfId(c.id);
                    if (index < 0)
                        break;
                    // An insert reads no old values, so an empty list is passed.
                    std::vector<QVariant> none;
                    const std::vector<QVariant> values = rowValues(index);
                    writeChange(c.kind, c.kind == ukInsert ? none : c.oldValues, values.data());
                }
            } catch (const EDatabaseError &error) {
                TDataAction action = daFail;
                if (OnUpdateError)
                    OnUpdateError(this, error, c.kind, action);
                // Retrying writes the same change again, possibly many times, until it succeeds or
                // the handler chooses otherwise.
                if (action == daRetry)
                    continue;
                ++errors;
            }
            break;
        }
        if (maxErrors >= 0 && errors > maxErrors)
            break;
    }
    fireEvent(AfterApplyUpdates);
    return errors;
}

void TKvDataSet::CommitUpdates()
{
    // Only the log is dropped; nothing is written to the database.
    m_changes.clear();
}

void TKvDataSet::CancelUpdates()
{
    // An open edit is cancelled first, so the rows are back in their posted state before the log
    // is undone.
    if (m_state == dsEdit || m_state == dsInsert)
        Cancel();
    // The log is undone from newest to oldest, so each step restores the state the step before it
    // left. A modify gets its old values back, an insert is erased, and a delete is reinserted.
    for (auto it = m_changes.rbegin(); it != m_changes.rend(); ++it) {
        const Change &c = *it;
        if (c.kind == ukModify) {
            const int index = indexOfId(c.id);
            if (index >= 0)
                setRow(index, c.oldValues.data());
        } else if (c.kind == ukInsert) {
            const int index = indexOfId(c.id);
            if (index >= 0)
                eraseRecord(index);
        } else {
            // The recorded position is clamped to the current row count. For example, deletedAt 10
            // with 4 rows reinserts at 4, the end.
            const int at = qBound(0, c.deletedAt, int(m_ids.size()));
            insertRecord(at, c.id, c.oldValues.data());
        }
    }
    m_changes.clear();
    // The cursor is kept within the rows that remain, and bof and eof are recomputed before links
    // get a whole-record event.
    m_cursor = m_ids.empty() ? -1 : qBound(0, m_cursor, int(m_ids.size()) - 1);
    m_bof = m_cursor <= 0;
    m_eof = m_ids.empty();
    notifyLinks(0);
}

void TKvDataSet::RevertRecord()
{
    if (m_state == dsEdit || m_state == dsInsert) {
        // With an open edit, only that edit is undone; the row's logged change stays.
        Cancel();
        return;
    }
    if (m_cursor < 0)
        return;
    const qint64 id = m_ids[size_t(m_cursor)];
    Change *c = changeOf(id);
    if (!c)
        return;
    if (c->kind == ukModify) {
        setRow(m_cursor, c->oldValues.data());
    } else if (c->kind == ukInsert) {
        // The log entry is erased through its position, computed from the pointer, before the row
        // itself is removed.
        m_changes.erase(m_changes.begin() + (c - m_changes.data()));
        eraseRecord(m_cursor);
        // The cursor steps back if it was on the last row: removing row 4 of 5 leaves it at 3.
        m_cursor = m_ids.empty() ? -1 : qMin(m_cursor, int(m_ids.size()) - 1);
        notifyLinks(0);
        return;
    }
    m_changes.erase(m_changes.begin() + (c - m_changes.data()));
    notifyLinks(0);
}

// The returned pointer points into m_changes and is invalidated by any insertion or erasure there.
TKvDataSet::Change *TKvDataSet::changeOf(qint64 id)
{
    for (Change &c : m_changes)
        if (c.id == id)
            return &c;
    return nullptr;
}

// ---- writing one change ---------------------------------------------------------------------------------------

// Writes one change; on failure the error event decides: retry, abort silently, or fail.
void TKvDataSet::writeChangeAsking(const TDataSetErrorEvent &onError, TUpdateKind kind,
                                   const std::vector<QVariant> &oldValues, const QVariant *newValues)
{
    for (;;) {
        try {
            writeChange(kind, oldValues, newValues);
            return;
        } catch (const EDatabaseError &error) {
            TDataAction action = daFail;
            if (onError)
                onError(this, error, action);
            // Retry repeats the write. Abort leaves silently through KvThrowAbort, and any other
            // choice rethrows the original error.
            if (action == daRetry)
                continue;
            if (action == daAbort)
                KvThrowAbort();
            throw;
        }
    }
}

void TKvDataSet::writeChange(TUpdateKind kind, const std::vector<QVariant> &oldValues, const QVariant *newValues)
{
    if (!m_connection)
        raise(QStringLiteral("%1: Connection not assigned").arg(objectName()));
    const QString table = UpdateTableName();
    if (table.isEmpty())
        raise(QStringLiteral("%1: Cannot determine the table to update").arg(objectName()));
    const bool firebird = m_connection->IsFirebird();
    QList<TKvField *> tableFields;
    // Only data fields bound to a result column and coming from the update table (compared
    // case-insensitively) are written or used as keys.
    for (TKvField *f : std::as_const(m_fields))
        if (f->FieldKind() == fkData && f->m_column >= 0
            && f->OriginTable().compare(table, Qt::CaseInsensitive) == 0)
            tableFields << f;
    QStringList keys = keyFieldList();
    QList<TKvField *> keyFields;
    for (const QString &k : std::as_const(keys)) {
        TKvField *kf = nullptr;
        // A key is matched against the table's fields by origin name, and the last match wins.
        // Otherwise it is looked up by field name, and a key that is not found stops the write.
        for (TKvField *f : std::as_const(tableFields))
            if (f->OriginField().compare(k, Qt::CaseInsensitive) == 0)
                kf = f;
        if (!kf)
            kf = FindField(k);
        if (!kf)
            raise(QStringLiteral("%1: Key field '%2' not found").arg(objectName(), k));
        keyFields << kf;
    }
    if (keys.isEmpty()) {
        // Without a key every non-BLOB column of the update table identifies the row.
        for (TKvField *f : std::as_const(tableFields))
            if (!f->IsBlob()) {
                keys << f->OriginField();
                keyFields << f;
            }
    }
    QList<int> keyColumns;
    for (TKvField *f : std::as_const(keyFields))
        keyColumns << f->m_column;
    QString sql;
    QVariantList binds;
    QStringList labels; // the field of each bound value, for messages
    switch (kind) {
    case ukModify: {
        QStringList sets;
        for (TKvField *f : std::as_const(tableFields)) {
            // Only columns whose value changed are sent. If nothing changed, no statement runs and
            // the row is not checked for existence.
            const QVariant &v = newValues[f->m_column];
            if (kv::dataset::sameValue(v, oldValues[size_t(f->m_column)]))
                continue;
            sets << quoteName(f->OriginField(), firebird) + QStringLiteral("=?");
            binds << v;
            labels << f->FieldName();
        }
        if (sets.isEmpty())
            return;
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(quoteName(table, firebird), sets.join(QLatin1Char(',')));
        sql += whereClause(keys, keyColumns, oldValues, binds, labels, firebird);
        break;
    }
    case ukInsert: {
        QStringList names, marks;
        for (TKvField *f : std::as_const(tableFields)) {
            const QVariant &v = newValues[f->m_column];
            // Null values are left out so that column defaults apply, and a row with no values at
            // all is inserted with DEFAULT VALUES.
            if (v.isNull())
                continue;
            names << quoteName(f->OriginField(), firebird);
            marks << QStringLiteral("?");
            binds << v;
            labels << f->FieldName();
        }
        if (names.isEmpty())
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(table, firebird));
        else
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteName(table, firebird), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        break;
    }
    case ukDelete:
        sql = QStringLiteral("DELETE FROM %1 WHERE ").arg(quoteName(table, firebird))
              + whereClause(keys, keyColumns, oldValues, binds, labels, firebird);
        break;
    }
    // The connection is opened before the query is bound to its database.
    m_connection->Open();
    QSqlQuery query(m_connection->Database());
    query.setForwardOnly(true);
    // Every value exactly: exact decimals as text, integers only where they fit.
    const bool ok = kv::dataset::prepareBound(query, sql, binds, labels, firebird, QStringLiteral("field")) && query.exec();
    if (!ok)
        raise(TKvConnection::ErrorText(query.lastError()));
    // An update or delete that touched no row means its WHERE values no longer match. Inserts are
    // not checked this way.
    if (kind != ukInsert && query.numRowsAffected() == 0)
        raise(QStringLiteral("%1: The record was not found: it was changed or deleted by another user")
                  .arg(objectName()));
}
