#pragma once
// The field types and field kinds of the data layer (the platform's TFieldType and TFieldKind,
// the part this library uses), shared by fields, parameters and data sets.

enum TFieldType : int {
    ftUnknown = 0,
    ftString,
    ftSmallint,
    ftInteger,
    ftLargeint,
    ftBoolean,
    ftFloat,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftTimeStamp, // the SQL time stamp field class of the data-access pack
    ftMemo,
    ftWideString,
    ftWideMemo,
    ftBlob,
};

// Where a field's value comes from: a column, a calculation, a look-up.
enum TFieldKind : int { fkData = 0, fkCalculated = 1, fkLookup = 2, fkInternalCalc = 3 };
