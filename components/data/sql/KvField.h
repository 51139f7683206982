#pragma once
// The library's data layer over Qt SQL: connections with their transaction, fields,
// parameters and the link between a field and a control. The data set itself is in
// KvDataSet.h; the two query components (KvAdQuery.h, KvIBQuery.h) build on it.
//
// This is the one place that knows the quirks of the Qt drivers:
//  - Firebird (QIBASE) reports no row count: a data set fetches all rows when it opens;
//  - CHAR values come back padded with blanks (by bytes, so a UTF-8 CHAR(10) carries up
//    to 40): the layer trims trailing blanks of CHAR fields;
//  - text BLOBs come back as bytes: the layer decodes them as UTF-8;
//  - commit retaining is a commit followed by a new transaction.
#include "KvErrors.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <stdexcept>

class QSqlError;
class TKvConnection;
class TKvDataSet;
class TKvTransaction;

// Field types (the platform's TFieldType, the part this library uses).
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

enum TDataSetState : int { dsInactive = 0, dsBrowse = 1, dsEdit = 2, dsInsert = 3, dsSetKey = 4 };
enum TFieldKind : int { fkData = 0, fkCalculated = 1, fkLookup = 2, fkInternalCalc = 3 };
enum TUpdateKind : int { ukModify = 0, ukInsert = 1, ukDelete = 2 };
enum TUpdateStatus : int { usUnmodified = 0, usModified = 1, usInserted = 2, usDeleted = 3 };
// What an error handler asks for: fail (raise), abort (silently) or go on.
enum TDataAction : int { daFail = 0, daAbort = 1, daRetry = 2, daContinue = 3 };
enum TLocateOption : int { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = int;

// Which of the two data-access packs a connection stands for: the dialect-translating pack
// for Firebird and SQL Server, or the Firebird-only pack.
enum class TKvPack : int { AnyDAC = 0, IBX = 1 };

// ---------------------------------------------------------------------------------------------
// The transaction of a connection. Qt keeps one transaction per connection, so a connection
// owns exactly one of these.
class TKvTransaction : public QObject
{
    Q_OBJECT
public:
    explicit TKvTransaction(TKvConnection *database, QObject *parent = nullptr);

    TKvConnection *DefaultDatabase() const { return m_database; }
    bool Active() const { return m_active; }
    void StartTransaction();
    void Commit();
    void Rollback();
    void CommitRetaining();   // commit, then start a new transaction at once
    void RollbackRetaining(); // roll back, then start a new transaction at once

private:
    friend class TKvConnection;
    TKvConnection *m_database;
    bool m_active = false;
};

// ---------------------------------------------------------------------------------------------
// A database connection. Driver id "IB" (Firebird through QIBASE) or "MSSQL" (SQL Server
// through QODBC and FreeTDS). Parameters use the data-access pack's names:
//   Database, Server, Port, User_Name, Password, CharacterSet, ODBCDriver, LoginTimeout.
// A Firebird connection without Server opens the database file through the embedded engine.
class TKvConnection : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString DriverName READ DriverName WRITE SetDriverName)
    Q_PROPERTY(bool Connected READ Connected WRITE SetConnected)
public:
    explicit TKvConnection(QObject *owner = nullptr, TKvPack pack = TKvPack::AnyDAC);
    ~TKvConnection() override;

    TKvPack Pack() const { return m_pack; }
    void SetPack(TKvPack pack) { m_pack = pack; }
    QString DriverName() const { return m_driverName; }
    void SetDriverName(const QString &driverId);
    bool IsFirebird() const { return m_driverName != QLatin1String("MSSQL"); }

    QMap<QString, QString> &Params() { return m_params; }
    const QMap<QString, QString> &Params() const { return m_params; }
    QString Param(const QString &name) const { return m_params.value(name); }
    void SetParam(const QString &name, const QString &value) { m_params[name] = value; }

    bool Connected() const;
    void SetConnected(bool connected);
    void Open(); // raises EDatabaseError
    void Close();

    // The connection's transaction (owned); never null.
    TKvTransaction *Transaction() const { return m_transaction; }

    // Runs a statement directly, without parameters or result (the pack's ExecSQL on a
    // connection). Raises EDatabaseError.
    int ExecSQL(const QString &sql);

    // The Qt connection behind this one (valid while connected).
    QSqlDatabase Database() const;
    QString ConnectionName() const { return m_connectionName; }

    // Primary-key field names of a table, from the database's catalogue (cached).
    QStringList PrimaryKeyFields(const QString &table);

    // The text of a Qt SQL error as the data-access packs report it.
    static QString ErrorText(const QSqlError &error);

signals:
    void AfterConnect();
    void AfterDisconnect();

private:
    void openFirebird(QSqlDatabase &db);
    void openSqlServer(QSqlDatabase &db);

    TKvPack m_pack;
    QString m_driverName = QStringLiteral("IB");
    QMap<QString, QString> m_params;
    QString m_connectionName;
    TKvTransaction *m_transaction;
    QHash<QString, QStringList> m_primaryKeys;
};

// ---------------------------------------------------------------------------------------------
// A field of a data set. The value lives in the data set's record buffer; a field reads and
// writes the current record (the edit buffer while editing).
class TKvField : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString AsString READ AsString WRITE SetAsString)
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
    Q_PROPERTY(QString EditFormat READ EditFormat WRITE SetEditFormat)
public:
    TKvField(TKvDataSet *dataSet, const QString &fieldName, TFieldType type, int size = 0);

    TKvDataSet *DataSet() const { return m_dataSet; }
    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString &name) { m_fieldName = name; }
    TFieldType DataType() const { return m_dataType; }
    void SetDataType(TFieldType type) { m_dataType = type; }
    int Size() const { return m_size; }
    void SetSize(int size) { m_size = size; }
    int Precision() const { return m_precision; }
    void SetPrecision(int precision) { m_precision = precision; }
    int Index() const;
    void SetIndex(int index);
    // "TABLE.FIELD" of the column this field comes from; empty for computed columns.
    QString Origin() const { return m_origin; }
    void SetOrigin(const QString &origin) { m_origin = origin; }
    QString OriginTable() const { return m_origin.section(QLatin1Char('.'), 0, 0); }
    QString OriginField() const { return m_origin.section(QLatin1Char('.'), 1); }
    // The column's declared SQL type ("INTEGER", "VARCHAR(20)", ...).
    QString SQLTypeName() const { return m_sqlTypeName; }
    void SetSQLTypeName(const QString &name) { m_sqlTypeName = name; }

    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
    void SetDisplayLabel(const QString &label) { m_displayLabel = label; }
    // Display format: numbers as "#,##0.00" / "0.###", dates as "dd.mm.yyyy hh:nn:ss".
    QString DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString &format) { m_displayFormat = format; }
    // Edit format of numbers; kept with the field's settings. The edit text stays the general
    // number text, which reads back without loss.
    QString EditFormat() const { return m_editFormat; }
    void SetEditFormat(const QString &format) { m_editFormat = format; }
    QString EditMask() const { return m_editMask; }
    void SetEditMask(const QString &mask) { m_editMask = mask; }
    int DisplayWidth() const { return m_displayWidth > 0 ? m_displayWidth : (m_size > 0 ? m_size : 10); }
    void SetDisplayWidth(int width) { m_displayWidth = width; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool Required() const { return m_required; }
    void SetRequired(bool required) { m_required = required; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool Transliterate() const { return m_transliterate; }
    void SetTransliterate(bool value) { m_transliterate = value; }
    TFieldKind FieldKind() const { return m_fieldKind; }
    void SetFieldKind(TFieldKind kind) { m_fieldKind = kind; }
    // The provider flag "in key": the field belongs to the update table's primary key.
    bool IsKey() const { return m_inKey; }
    void SetIsKey(bool inKey) { m_inKey = inKey; }

    // ---- value -----------------------------------------------------------------------------
    QVariant Value() const;
    void SetValue(const QVariant &value); // the data set must be in edit or insert state
    QVariant OldValue() const;            // the value before the current edit / pending update
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }
    QString AsString() const;
    void SetAsString(const QString &value);
    int AsInteger() const;
    void SetAsInteger(int value) { SetValue(value); }
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 value) { SetValue(value); }
    double AsFloat() const;
    void SetAsFloat(double value) { SetValue(value); }
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime &value) { SetValue(value); }
    bool AsBoolean() const;
    void SetAsBoolean(bool value) { SetValue(value); }
    QVariant AsVariant() const { return Value(); }
    // Text for display (DisplayFormat applied, OnGetText asked) and for editing.
    QString DisplayText() const;
    QString Text() const;
    void SetText(const QString &text);
    bool IsBlob() const { return m_dataType == ftMemo || m_dataType == ftWideMemo || m_dataType == ftBlob; }
    bool IsNumeric() const;
    bool IsDateTime() const;

    // Converts a stored value to this field's type (used when values are written).
    QVariant Convert(const QVariant &value) const;

    // ---- events ------------------------------------------------------------------------------
    std::function<QString(TKvField *, bool displayText)> OnGetText;
    std::function<void(TKvField *, const QString &text)> OnSetText;
    std::function<void(TKvField *)> OnValidate;
    std::function<void(TKvField *)> OnChange;

    // Copies every setting and handler (not the value) from another field.
    void AssignSettings(const TKvField *source);

signals:
    // The field's value changed in the current record.
    void Changed();

private:
    friend class TKvDataSet;
    TKvDataSet *m_dataSet;
    QString m_fieldName;
    TFieldType m_dataType;
    int m_size;
    int m_precision = 0;
    QString m_origin;
    QString m_sqlTypeName;
    QString m_displayLabel;
    QString m_displayFormat;
    QString m_editFormat;
    QString m_editMask;
    int m_displayWidth = 0;
    bool m_readOnly = false;
    bool m_required = false;
    bool m_visible = true;
    bool m_transliterate = true;
    bool m_inKey = false;
    TFieldKind m_fieldKind = fkData;
    int m_column = -1;      // column in the record buffer
    int m_nativeType = 0;   // the driver's column type id
    bool m_persistent = false; // kept when the data set closes
};

// ---------------------------------------------------------------------------------------------
// A parameter of a statement (":NAME" in the SQL text).
class TKvParam
{
public:
    explicit TKvParam(const QString &name = QString()) : m_name(name) {}
    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    TFieldType DataType() const { return m_dataType; }
    void SetDataType(TFieldType type) { m_dataType = type; }
    QVariant Value() const { return m_value; }
    void SetValue(const QVariant &value);
    bool IsNull() const { return m_value.isNull(); }
    void Clear() { m_value = QVariant(); }
    QString AsString() const { return m_value.toString(); }
    void SetAsString(const QString &value) { m_value = value; if (m_dataType == ftUnknown) m_dataType = ftString; }
    int AsInteger() const { return m_value.toInt(); }
    void SetAsInteger(int value) { m_value = value; if (m_dataType == ftUnknown) m_dataType = ftInteger; }
    qint64 AsLargeInt() const { return m_value.toLongLong(); }
    void SetAsLargeInt(qint64 value) { m_value = value; if (m_dataType == ftUnknown) m_dataType = ftLargeint; }
    double AsFloat() const { return m_value.toDouble(); }
    void SetAsFloat(double value) { m_value = value; if (m_dataType == ftUnknown) m_dataType = ftFloat; }
    QDateTime AsDateTime() const { return m_value.toDateTime(); }
    void SetAsDateTime(const QDateTime &value) { m_value = value; if (m_dataType == ftUnknown) m_dataType = ftDateTime; }

private:
    QString m_name;
    TFieldType m_dataType = ftUnknown;
    QVariant m_value;
};

// The parameters of a data set, in the order of their first appearance in the SQL text.
class TKvParams
{
public:
    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    TKvParam &operator[](int index) { return m_items[index]; }
    const TKvParam &operator[](int index) const { return m_items[index]; }
    TKvParam &Items(int index) { return m_items[index]; }
    TKvParam *FindParam(const QString &name);
    // Raises EDatabaseError "Parameter 'NAME' not found" when missing.
    TKvParam &ParamByName(const QString &name);
    TKvParam &Add(const QString &name);
    void Clear() { m_items.clear(); }
    // Re-creates the list from names, keeping type and value of names that stay.
    void Rebuild(const QStringList &names);

private:
    QList<TKvParam> m_items;
};

// Finds the ":NAME" parameters of an SQL text (outside literals, quoted names and comments)
// and, through positional, the text with each one turned into "?" (names in order of
// occurrence, repeated names repeated).
QStringList kvSqlParamNames(const QString &sql, QString *positional = nullptr, QStringList *order = nullptr);

// Whether a statement changes rows (only such statements have a row count to ask for).
bool kvSqlChangesRows(const QString &sql);

// ---------------------------------------------------------------------------------------------
// The link between one field of a data set and a control. Controls connect to its signals and
// answer UpdateData with the control's value before the data set posts.
class TKvFieldDataLink : public QObject
{
    Q_OBJECT
public:
    explicit TKvFieldDataLink(QObject *parent = nullptr);
    ~TKvFieldDataLink() override;

    TKvDataSet *DataSet() const;
    void SetDataSet(TKvDataSet *dataSet);
    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString &name);
    TKvField *Field() const; // null while inactive or when the data set has no such field
    bool Active() const;
    bool Editing() const;
    bool CanModify() const;
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Puts the data set into edit state when it browses; false when it cannot be edited.
    bool Edit();
    // Marks the control's value as changed; the data set asks for it before it posts.
    void Modified() { m_modified = true; }
    bool IsModified() const { return m_modified; }
    // Asks the control for its value now (UpdateData), when it was modified.
    void UpdateRecord();
    void Reset(); // the control shows the field's value again

    // The control writes its value into Field() here.
    std::function<void()> UpdateData;

signals:
    void DataChange();   // the record or the field's value changed: show Field() again
    void EditingChange(); // the data set entered or left edit / insert state
    void ActiveChange();  // the data set opened or closed

private:
    friend class TKvDataSet;
    void dataSetEvent(int kind, TKvField *field);
    QPointer<TKvDataSet> m_dataSet;
    QString m_fieldName;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_editing = false;
};
