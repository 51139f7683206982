/*
 * Implements the paged row store: Reset fixes a row layout of one flag byte per column followed by
 * each column's fixed-width cell, Append encodes a row into the last page, and Value decodes one
 * cell back into a QVariant. Reset must come before any Append, because offsets, widths and Qt
 * types all come from the kinds it receives. Each page holds kPageRows rows and owns its own text
 * buffer and list of other values, so offsets and indexes kept in cells are relative to that page.
 * A slot number maps to page slot / kPageRows and row slot % kPageRows.
 */
#include "KvDataSetRows.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstring>

namespace {

constexpr qint64 kMsecsPerDay = 86400000;

// Eight bytes hold a 64-bit integer, a double, a Julian day, a millisecond stamp, or a text cell's
// offset and length (two 32-bit values). Four bytes hold Int32, Bool as 0/1, Time in milliseconds,
// or the others-list index used by Variant columns.
int widthOf(TKvRecordStore::Kind kind)
{
    using K = TKvRecordStore::Kind;
    switch (kind) {
    case K::Int64: case K::Double: case K::Date: case K::DateTime: case K::Text:
        return 8;
    default:
        return 4; // also the index of a value kept as it is
    }
}

int metaTypeOf(TKvRecordStore::Kind kind)
{
    using K = TKvRecordStore::Kind;
    switch (kind) {
    case K::Int32: return QMetaType::Int;
    case K::Int64: return QMetaType::LongLong;
    case K::Double: return QMetaType::Double;
    case K::Bool: return QMetaType::Bool;
    case K::Date: return QMetaType::QDate;
    case K::Time: return QMetaType::QTime;
    case K::DateTime: return QMetaType::QDateTime;
    case K::Text: return QMetaType::QString;
    case K::Variant: break;
    }
    return QMetaType::UnknownType;
}

// Cells start at arbitrary byte offsets (with three columns the first value sits at byte 3), so
// values are copied with memcpy instead of being read through a typed pointer.
template <class T>
void put(std::uint8_t *at, T value)
{
    std::memcpy(at, &value, sizeof value);
}

template <class T>
T get(const std::uint8_t *at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

QDateTime localDateTime(qint64 stamp)
{
    // Integer division truncates toward zero, so a negative remainder is moved into the previous
    // day. For example, stamp -1 gives day 0 and -1 ms, which becomes day -1 and 86399999 ms.
    qint64 day = stamp / kMsecsPerDay;
    qint64 msecs = stamp % kMsecsPerDay;
    if (msecs < 0) {
        msecs += kMsecsPerDay;
        --day;
    }
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

} // namespace

TKvRecordStore::Kind TKvRecordStore::KindOf(int metaTypeId)
{
    switch (metaTypeId) {
    case QMetaType::Int: return Kind::Int32;
    case QMetaType::LongLong: return Kind::Int64;
    case QMetaType::Double: return Kind::Double;
    case QMetaType::Bool: return Kind::Bool;
    case QMetaType::QDate: return Kind::Date;
    case QMetaType::QTime: return Kind::Time;
    case QMetaType::QDateTime: return Kind::DateTime;
    case QMetaType::QString: return Kind::Text;
    default: return Kind::Variant;
    }
}

void TKvRecordStore::Reset(std::vector<Kind> kinds)
{
    m_kinds = std::move(kinds);
    m_offsets.clear();
    m_metaTypes.clear();
    const int columns = int(m_kinds.size());
    // For kinds {Int32, Text, Bool}, bytes 0 to 2 are the flags and the value offsets are 3, 7 and
    // 15. That makes m_rowBytes 19.
    int offset = columns; // the flags come first
    for (Kind k : m_kinds) {
        m_offsets.push_back(offset);
        m_metaTypes.push_back(metaTypeOf(k));
        offset += widthOf(k);
    }
    m_rowBytes = offset;
    // All pages and their memory are released, and slots count from 0 again, so no slot from
    // before the reset may be used.
    m_pages.clear();
    m_pages.shrink_to_fit();
    m_slots = 0;
}

std::uint32_t TKvRecordStore::Append(const QVariant *values, int count)
{
    const std::uint32_t slot = m_slots;
    const std::uint32_t index = slot % kPageRows;
    // A new page is allocated at slots 0, 1024, 2048 and so on. With no columns, m_rowBytes is 0,
    // and a row width of 1 is used only to keep the allocation non-empty.
    if (index == 0) {
        Page page;
        page.cells.reset(new std::uint8_t[size_t(kPageRows) * size_t(m_rowBytes ? m_rowBytes : 1)]);
        m_pages.push_back(std::move(page));
    }
    Page &page = m_pages.back();
    std::uint8_t *row = page.cells.get() + size_t(index) * size_t(m_rowBytes);
    const int columns = int(m_kinds.size());
    for (int c = 0; c < columns; ++c) {
        std::uint8_t *at = row + m_offsets[size_t(c)];
        std::uint8_t &flag = row[c];
        // Missing trailing values and invalid QVariants only set the Invalid flag, and their cell
        // bytes are left untouched.
        if (c >= count || !values[c].isValid()) {
            flag = Invalid;
            continue;
        }
        const QVariant &v = values[c];
        const Kind kind = m_kinds[size_t(c)];
        bool stored = false;
        // Compact storage needs the exact Qt type of the column. A QString in an Int32 column, for
        // instance, goes to the others list, so it comes back as the same QString.
        if (kind != Kind::Variant && v.typeId() == m_metaTypes[size_t(c)]) {
            // A null of the column's own type needs no cell; Value rebuilds it from the column's
            // Qt type.
            if (v.isNull()) {
                flag = TypedNull;
                continue;
            }
            stored = true;
            switch (kind) {
            case Kind::Int32: put<qint32>(at, *static_cast<const int *>(v.constData())); break;
            case Kind::Int64: put<qint64>(at, *static_cast<const qlonglong *>(v.constData())); break;
            case Kind::Double: put<double>(at, *static_cast<const double *>(v.constData())); break;
            case Kind::Bool: put<qint32>(at, *static_cast<const bool *>(v.constData()) ? 1 : 0); break;
            case Kind::Date: {
                const QDate d = *static_cast<const QDate *>(v.constData());
                // An invalid date or time has no Julian day or millisecond count, so it falls
                // through to the others list.
                stored = d.isValid();
                if (stored)
                    put<qint64>(at, d.toJulianDay());
                break;
            }
            case Kind::Time: {
                const QTime t = *static_cast<const QTime *>(v.constData());
                stored = t.isValid();
                if (stored)
                    put<qint32>(at, t.msecsSinceStartOfDay());
                break;
            }
            case Kind::DateTime: {
                const QDateTime &dt = *static_cast<const QDateTime *>(v.constData());
                stored = false;
                if (dt.isValid() && dt.timeSpec() == Qt::LocalTime) {
                    // The stamp is Julian day × 86400000 plus the milliseconds of the day: day 2
                    // at 01:00 gives 176400000. Only local-time values are encoded this way.
                    const qint64 stamp = dt.date().toJulianDay() * kMsecsPerDay + dt.time().msecsSinceStartOfDay();
                    // Only a value that comes back the same is kept this way.
                    if (localDateTime(stamp) == dt && localDateTime(stamp).time() == dt.time()) {
                        put<qint64>(at, stamp);
                        stored = true;
                    }
                }
                break;
            }
            case Kind::Text: {
                const QString &s = *static_cast<const QString *>(v.constData());
                // A null QString is kept in the others list so that it comes back null rather than
                // empty. The size check keeps the page's text buffer addressable by the 32-bit
                // offset stored in the cell.
                stored = !s.isNull() && page.text.size() + size_t(s.size()) <= 0xFFFFFFFFu;
                if (stored) {
                    put<std::uint32_t>(at, std::uint32_t(page.text.size()));
                    put<std::uint32_t>(at + 4, std::uint32_t(s.size()));
                    page.text.insert(page.text.end(), s.utf16(), s.utf16() + s.size());
                }
                break;
            }
            case Kind::Variant:
                break;
            }
        }
        if (stored) {
            flag = Stored;
        } else {
            // The cell then holds the value's index in this page's others list, 4 bytes, which
            // fits every column width.
            flag = Other;
            put<std::uint32_t>(at, std::uint32_t(page.others.size()));
            page.others.push_back(v);
        }
    }
    // The slot count grows only after every cell of the row is written.
    ++m_slots;
    return slot;
}

QVariant TKvRecordStore::Value(std::uint32_t slot, int column) const
{
    // For example, slot 2050 is row 2 of page 2.
    const Page &page = m_pages[slot / kPageRows];
    const std::uint8_t *row = page.cells.get() + size_t(slot % kPageRows) * size_t(m_rowBytes);
    const std::uint8_t *at = row + m_offsets[size_t(column)];
    switch (row[column]) {
    case Invalid:
        return QVariant();
    case TypedNull:
        // TypedNull gives back a null QVariant of the column's Qt type.
        return QVariant(QMetaType(m_metaTypes[size_t(column)]));
    case Other:
        return page.others[get<std::uint32_t>(at)];
    default:
        break;
    }
    switch (m_kinds[size_t(column)]) {
    case Kind::Int32: return QVariant(int(get<qint32>(at)));
    case Kind::Int64: return QVariant(qlonglong(get<qint64>(at)));
    case Kind::Double: return QVariant(get<double>(at));
    case Kind::Bool: return QVariant(get<qint32>(at) != 0);
    case Kind::Date: return QVariant(QDate::fromJulianDay(get<qint64>(at)));
    case Kind::Time: return QVariant(QTime::fromMSecsSinceStartOfDay(get<qint32>(at)));
    case Kind::DateTime: return QVariant(localDateTime(get<qint64>(at)));
    case Kind::Text: {
        const std::uint32_t length = get<std::uint32_t>(at + 4);
        // A stored empty string comes back empty but not null, which keeps it distinct from a null
        // string, since that one is held in the others list.
        if (length == 0)
            return QVariant(QString(QLatin1String("")));
        // The offset indexes this page's UTF-16 buffer, and length counts UTF-16 units.
        return QVariant(QString(reinterpret_cast<const QChar *>(page.text.data() + get<std::uint32_t>(at)), length));
    }
    // Variant columns only ever carry the Invalid or Other flag, which are both handled above.
    case Kind::Variant:
        break;
    }
    return QVariant();
}

void TKvRecordStore::Read(std::uint32_t slot, QVariant *out) const
{
    // out must have room for ColumnCount entries.
    for (int c = 0; c < int(m_kinds.size()); ++c)
        out[c] = Value(slot, c);
}

std::vector<QVariant> TKvRecordStore::Row(std::uint32_t slot) const
{
    std::vector<QVariant> row(m_kinds.size());
    Read(slot, row.data());
    return row;
}
