#pragma once
// Internal to the grid: a scope in which the fields of a data set read one record, used while
// the grid's model and cell drawing look at a row other than the current one.
class TKvDataSet;

// Makes fields read a record of the data set while it lives (see TKvDataSet::SetDisplayRecord).
class TKvDisplayRecord
{
public:
    // dataSet is not owned and must outlive this object; null does nothing.
    TKvDisplayRecord(TKvDataSet *dataSet, int row);
    ~TKvDisplayRecord();
    TKvDisplayRecord(const TKvDisplayRecord &) = delete;
    TKvDisplayRecord &operator=(const TKvDisplayRecord &) = delete;

private:
    TKvDataSet *m_dataSet;
    int m_old;
};
