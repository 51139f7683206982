#pragma once
// The record buffer of a data set: rows kept compactly in pages of a fixed number of rows, one
// block per page for the fixed-width cells (numbers, dates, times, flags) and, where a page
// has them, one text block and one list of other values. A cell gives back exactly the
// QVariant that was stored (type, null and invalid alike): a value that does not fit its
// column's compact form (another type, a null of another type, a time stamp that is not in
// local time, a BLOB) is kept as it is in its page's list of other values.
//
// Rows are written once and never changed: a changed row is written again as a new row, and
// the data set points its record at the new one. A row is named by its slot number (0, 1, ...
// in the order rows were written); slots stay valid until Reset.
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

class TKvRecordStore
{
public:
    // How a column keeps its values.
    enum class Kind : std::uint8_t { Variant, Int32, Int64, Double, Bool, Date, Time, DateTime, Text };

    // The kind that keeps values of a Qt type compactly; Variant for the others.
    static Kind KindOf(int metaTypeId);

    // Forgets every row and takes a new column layout.
    void Reset(std::vector<Kind> kinds);
    int ColumnCount() const { return int(m_kinds.size()); }
    const std::vector<Kind> &Kinds() const { return m_kinds; }

    // Writes a row and returns its slot. values has count entries; columns beyond count are
    // stored as invalid values, entries beyond the column count are ignored.
    std::uint32_t Append(const QVariant *values, int count);
    // One cell of a row written before (slot and column in range: not checked).
    QVariant Value(std::uint32_t slot, int column) const;
    // Every cell of a row into out (ColumnCount entries).
    void Read(std::uint32_t slot, QVariant *out) const;
    std::vector<QVariant> Row(std::uint32_t slot) const;

    std::uint32_t SlotCount() const { return m_slots; }

private:
    enum Flag : std::uint8_t { Stored = 0, TypedNull = 1, Invalid = 2, Other = 3 };
    static constexpr std::uint32_t kPageRows = 1024;

    struct Page {
        std::unique_ptr<std::uint8_t[]> cells; // kPageRows rows of m_rowBytes
        std::vector<char16_t> text;
        std::vector<QVariant> others;
    };

    std::vector<Kind> m_kinds;
    std::vector<int> m_offsets;  // of each column's value in a row, after the row's flags
    std::vector<int> m_metaTypes; // the Qt type of each column's compact values
    int m_rowBytes = 0;
    std::vector<Page> m_pages;
    std::uint32_t m_slots = 0;
};
