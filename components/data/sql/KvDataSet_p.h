#pragma once
// What the data set's sources share: the server's column type numbers and the value
// comparison of Locate and of the statements that write a change.
#include <QVariant>

#include <limits>

namespace kv::dataset {
// Firebird's column type ids (the driver reports them with bit 0 set for nullable columns).
enum FbType { FB_VARYING = 448, FB_TEXT = 452, FB_DOUBLE = 480, FB_FLOAT = 482, FB_TIMESTAMP = 510,
              FB_BLOB = 520, FB_TIME = 560, FB_DATE = 570, FB_INT64 = 580, FB_SHORT = 500,
              FB_LONG = 496, FB_BOOLEAN = 32764 };

// The range of an exact number's scaled value by its type id (without the nullable bit):
// 16, 32 or 64 bits. False, lowest and highest untouched, for a type that is no exact number.
inline bool exactRange(int type, qint64 &lowest, qint64 &highest)
{
    switch (type) {
    case FB_SHORT: lowest = std::numeric_limits<qint16>::min(); highest = std::numeric_limits<qint16>::max(); return true;
    case FB_LONG: lowest = std::numeric_limits<qint32>::min(); highest = std::numeric_limits<qint32>::max(); return true;
    case FB_INT64: lowest = std::numeric_limits<qint64>::min(); highest = std::numeric_limits<qint64>::max(); return true;
    default: return false;
    }
}

// Two values are the same when both are null, or neither is and they compare equal.
inline bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
}
} // namespace kv::dataset
