#include "KvField.h"

#include "KvDataSet.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>

#include <atomic>
#include <cmath>

// ---- transaction ------------------------------------------------------------------------------

TKvTransaction::TKvTransaction(TKvConnection *database, QObject *parent)
    : QObject(parent), m_database(database)
{
}

void TKvTransaction::StartTransaction()
{
    if (m_active)
        throw EDatabaseError(QStringLiteral("Transaction is active"));
    if (!m_database || !m_database->Connected())
        throw EDatabaseError(QStringLiteral("Database not assigned or not connected"));
    QSqlDatabase db = m_database->Database();
    if (!db.transaction())
        throw EDatabaseError(TKvConnection::ErrorText(db.lastError()));
    m_active = true;
}

void TKvTransaction::Commit()
{
    if (!m_active)
        throw EDatabaseError(QStringLiteral("Transaction is not active"));
    QSqlDatabase db = m_database->Database();
    m_active = false;
    if (!db.commit())
        throw EDatabaseError(TKvConnection::ErrorText(db.lastError()));
}

void TKvTransaction::Rollback()
{
    if (!m_active)
        throw EDatabaseError(QStringLiteral("Transaction is not active"));
    QSqlDatabase db = m_database->Database();
    m_active = false;
    if (!db.rollback())
        throw EDatabaseError(TKvConnection::ErrorText(db.lastError()));
}

void TKvTransaction::CommitRetaining()
{
    Commit();
    StartTransaction();
}

void TKvTransaction::RollbackRetaining()
{
    Rollback();
    StartTransaction();
}

// ---- connection ---------------------------------------------------------------------------------

namespace {
std::atomic<int> g_connectionNumber{0};

// An ODBC connection-string value in braces, so that ";" and "}" in it stay harmless.
QString odbcValue(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}
} // namespace

TKvConnection::TKvConnection(QObject *owner, TKvPack pack)
    : QObject(owner), m_pack(pack),
      m_connectionName(QStringLiteral("kvconnection_%1").arg(++g_connectionNumber)),
      m_transaction(new TKvTransaction(this, this))
{
}

TKvConnection::~TKvConnection()
{
    Close();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

void TKvConnection::SetDriverName(const QString &driverId)
{
    if (driverId == m_driverName)
        return;
    Close();
    m_driverName = driverId;
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

bool TKvConnection::Connected() const
{
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

void TKvConnection::SetConnected(bool connected)
{
    if (connected)
        Open();
    else
        Close();
}

QSqlDatabase TKvConnection::Database() const { return QSqlDatabase::database(m_connectionName, false); }

void TKvConnection::Open()
{
    if (Connected())
        return;
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
    const bool sqlServer = !IsFirebird();
    QSqlDatabase db = QSqlDatabase::addDatabase(sqlServer ? QStringLiteral("QODBC") : QStringLiteral("QIBASE"),
                                                m_connectionName);
    if (!db.isValid())
        throw EDatabaseError(QStringLiteral("The database driver for %1 is not available").arg(m_driverName));
    if (sqlServer)
        openSqlServer(db);
    else
        openFirebird(db);
    if (!db.open()) {
        const QString text = ErrorText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw EDatabaseError(text);
    }
    m_transaction->m_active = false;
    emit AfterConnect();
}

void TKvConnection::openFirebird(QSqlDatabase &db)
{
    const QString server = Param(QStringLiteral("Server"));
    if (!server.isEmpty())
        db.setHostName(server);
    const int port = Param(QStringLiteral("Port")).toInt();
    if (port > 0)
        db.setPort(port);
    db.setDatabaseName(Param(QStringLiteral("Database")));
    const QString user = Param(QStringLiteral("User_Name"));
    db.setUserName(user.isEmpty() ? QStringLiteral("SYSDBA") : user);
    db.setPassword(Param(QStringLiteral("Password")));
    QString charSet = Param(QStringLiteral("CharacterSet"));
    if (charSet.isEmpty())
        charSet = QStringLiteral("UTF8");
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=") + charSet);
}

void TKvConnection::openSqlServer(QSqlDatabase &db)
{
    QString driver = Param(QStringLiteral("ODBCDriver"));
    if (driver.isEmpty())
        driver = QStringLiteral("FreeTDS");
    QString server = Param(QStringLiteral("Server"));
    QString port = Param(QStringLiteral("Port"));
    // "HOST\INSTANCE" names an instance; FreeTDS reaches a plain host on port 1433.
    QStringList parts{QStringLiteral("DRIVER=") + odbcValue(driver), QStringLiteral("SERVER=") + odbcValue(server)};
    if (!port.isEmpty())
        parts << QStringLiteral("PORT=") + port;
    parts << QStringLiteral("DATABASE=") + odbcValue(Param(QStringLiteral("Database")))
          << QStringLiteral("UID=") + odbcValue(Param(QStringLiteral("User_Name")))
          << QStringLiteral("PWD=") + odbcValue(Param(QStringLiteral("Password")))
          << QStringLiteral("TDS_Version=7.4") << QStringLiteral("ClientCharset=UTF-8");
    db.setDatabaseName(parts.join(QLatin1Char(';')));
    int timeout = Param(QStringLiteral("LoginTimeout")).toInt();
    if (timeout <= 0)
        timeout = 15;
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(timeout));
}

void TKvConnection::Close()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) {
            if (m_transaction->m_active)
                db.rollback();
            db.close();
            m_transaction->m_active = false;
            emit AfterDisconnect();
        }
    }
}

int TKvConnection::ExecSQL(const QString &sql)
{
    Open();
    QSqlQuery query(Database());
    if (!query.exec(sql))
        throw EDatabaseError(ErrorText(query.lastError()));
    return kvSqlChangesRows(sql) ? query.numRowsAffected() : -1;
}

QStringList TKvConnection::PrimaryKeyFields(const QString &table)
{
    if (table.isEmpty() || !Connected())
        return {};
    auto it = m_primaryKeys.constFind(table);
    if (it != m_primaryKeys.constEnd())
        return *it;
    QStringList names;
    const QSqlIndex index = Database().primaryIndex(table);
    for (int i = 0; i < index.count(); ++i)
        names << index.fieldName(i).trimmed();
    m_primaryKeys.insert(table, names);
    return names;
}

QString TKvConnection::ErrorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text;
}

// ---- field ------------------------------------------------------------------------------------------

TKvField::TKvField(TKvDataSet *dataSet, const QString &fieldName, TFieldType type, int size)
    : QObject(dataSet), m_dataSet(dataSet), m_fieldName(fieldName), m_dataType(type), m_size(size)
{
    setObjectName(fieldName);
}

int TKvField::Index() const { return m_dataSet ? m_dataSet->FieldIndex(this) : -1; }

void TKvField::SetIndex(int index)
{
    if (m_dataSet)
        m_dataSet->MoveField(this, index);
}

QVariant TKvField::Value() const { return m_dataSet ? m_dataSet->FieldValue(this) : QVariant(); }

void TKvField::SetValue(const QVariant &value)
{
    if (m_dataSet)
        m_dataSet->SetFieldValue(this, value);
}

QVariant TKvField::OldValue() const { return m_dataSet ? m_dataSet->FieldOldValue(this) : QVariant(); }

bool TKvField::IsNull() const { return Value().isNull(); }

QString TKvField::AsString() const
{
    const QVariant v = Value();
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    case QMetaType::Double: {
        // The platform's general number text: up to 15 significant digits.
        return QLocale::c().toString(v.toDouble(), 'g', 15);
    }
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

void TKvField::SetAsString(const QString &value)
{
    if (value.isEmpty() && DataType() != ftString && DataType() != ftWideString && !IsBlob()) {
        SetValue(QVariant());
        return;
    }
    if (IsNumeric()) {
        bool ok = false;
        const double d = QLocale::c().toDouble(value.trimmed(), &ok);
        if (!ok)
            throw EDatabaseError(QStringLiteral("'%1' is not a valid value for field '%2'").arg(value, m_fieldName));
        SetValue(d);
        return;
    }
    if (IsDateTime()) {
        QDateTime dt = QDateTime::fromString(value.trimmed(), QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime(QDate::fromString(value.trimmed(), QStringLiteral("dd.MM.yyyy")), QTime(0, 0));
        if (!dt.isValid())
            dt = QDateTime::fromString(value.trimmed(), Qt::ISODate);
        if (!dt.isValid() && m_dataType == ftTime) {
            const QTime t = QTime::fromString(value.trimmed(), QStringLiteral("HH:mm:ss"));
            if (t.isValid())
                dt = QDateTime(QDate(1899, 12, 30), t);
        }
        if (!dt.isValid())
            throw EDatabaseError(QStringLiteral("'%1' is not a valid date and time").arg(value));
        SetValue(dt);
        return;
    }
    SetValue(value);
}

int TKvField::AsInteger() const { return int(AsLargeInt()); }

qint64 TKvField::AsLargeInt() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return qint64(std::llround(v.toDouble()));
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (ok)
        return qint64(std::llround(d));
    throw EDatabaseError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
}

double TKvField::AsFloat() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        return d;
    throw EDatabaseError(QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
}

QDateTime TKvField::AsDateTime() const
{
    const QVariant v = Value();
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    default:
        return v.isNull() ? QDateTime() : v.toDateTime();
    }
}

bool TKvField::AsBoolean() const
{
    const QVariant v = Value();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toUpper();
        return s == QLatin1String("TRUE") || s == QLatin1String("T") || s == QLatin1String("1")
               || s == QLatin1String("Y");
    }
    return v.toBool();
}

bool TKvField::IsNumeric() const
{
    switch (m_dataType) {
    case ftSmallint: case ftInteger: case ftLargeint: case ftFloat: case ftBCD:
        return true;
    default:
        return false;
    }
}

bool TKvField::IsDateTime() const
{
    return m_dataType == ftDate || m_dataType == ftTime || m_dataType == ftDateTime || m_dataType == ftTimeStamp;
}

namespace {
// Delphi-style FormatFloat for the formats the library uses: optional grouping ("#,##0"),
// fixed decimals ("0.00") and optional decimals ("0.##").
QString formatFloat(double value, const QString &format)
{
    const QString fmt = format.section(QLatin1Char(';'), 0, 0);
    const int dot = int(fmt.indexOf(QLatin1Char('.')));
    const QString decimals = dot >= 0 ? fmt.mid(dot + 1) : QString();
    int fixed = 0, optional = 0;
    for (QChar c : decimals) {
        if (c == QLatin1Char('0'))
            ++fixed;
        else if (c == QLatin1Char('#'))
            ++optional;
    }
    QString text = QLocale::c().toString(value, 'f', fixed + optional);
    if (optional > 0) {
        int keep = int(text.size());
        const int point = int(text.indexOf(QLatin1Char('.')));
        while (keep > point + 1 + fixed && text.at(keep - 1) == QLatin1Char('0'))
            --keep;
        if (keep == point + 1)
            keep = point;
        text.truncate(keep);
    }
    const QLocale locale;
    QString intPart = text.section(QLatin1Char('.'), 0, 0);
    const QString fracPart = text.contains(QLatin1Char('.')) ? text.section(QLatin1Char('.'), 1) : QString();
    if (fmt.contains(QLatin1Char(','))) {
        const bool negative = intPart.startsWith(QLatin1Char('-'));
        if (negative)
            intPart.remove(0, 1);
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(i, locale.groupSeparator());
        if (negative)
            intPart.prepend(QLatin1Char('-'));
    }
    return fracPart.isEmpty() ? intPart : intPart + locale.decimalPoint() + fracPart;
}

// Delphi date format letters: d, m (month; minutes after h), y, h, n (minutes), s.
QString formatDateTime(const QDateTime &value, const QString &format)
{
    QString qt = format;
    qt.replace(QLatin1String("nn"), QLatin1String("mm_MIN_"));
    qt.replace(QLatin1String("mm"), QLatin1String("MM"));
    qt.replace(QLatin1String("MM_MIN_"), QLatin1String("mm"));
    qt.replace(QLatin1String("hh"), QLatin1String("HH"));
    return value.toString(qt);
}
} // namespace

QString TKvField::DisplayText() const
{
    if (OnGetText)
        return OnGetText(const_cast<TKvField *>(this), true);
    const QVariant v = Value();
    if (v.isNull())
        return QString();
    if (!m_displayFormat.isEmpty()) {
        if (IsNumeric())
            return formatFloat(AsFloat(), m_displayFormat);
        if (IsDateTime())
            return formatDateTime(AsDateTime(), m_displayFormat);
    }
    if (m_dataType == ftBlob)
        return QStringLiteral("(BLOB)");
    return AsString();
}

QString TKvField::Text() const
{
    if (OnGetText)
        return OnGetText(const_cast<TKvField *>(this), false);
    return AsString();
}

void TKvField::SetText(const QString &text)
{
    if (OnSetText)
        OnSetText(this, text);
    else
        SetAsString(text);
}

QVariant TKvField::Convert(const QVariant &value) const
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    switch (m_dataType) {
    case ftString: case ftWideString: case ftMemo: case ftWideMemo:
        return value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
    case ftSmallint: case ftInteger: {
        if (value.typeId() == QMetaType::Double)
            return int(std::lround(value.toDouble()));
        return value.toInt();
    }
    case ftLargeint:
        if (value.typeId() == QMetaType::Double)
            return qlonglong(std::llround(value.toDouble()));
        return value.toLongLong();
    case ftFloat: case ftBCD:
        return value.toDouble();
    case ftBoolean:
        return value.toBool();
    case ftDate:
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date();
        return value.toDate();
    case ftTime:
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().time();
        return value.toTime();
    case ftDateTime: case ftTimeStamp:
        if (value.typeId() == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        return value.toDateTime();
    case ftBlob:
        return value.toByteArray();
    default:
        return value;
    }
}

void TKvField::AssignSettings(const TKvField *source)
{
    m_size = source->m_size;
    m_precision = source->m_precision;
    m_origin = source->m_origin;
    m_sqlTypeName = source->m_sqlTypeName;
    m_displayLabel = source->m_displayLabel;
    m_displayFormat = source->m_displayFormat;
    m_editFormat = source->m_editFormat;
    m_editMask = source->m_editMask;
    m_displayWidth = source->m_displayWidth;
    m_readOnly = source->m_readOnly;
    m_required = source->m_required;
    m_visible = source->m_visible;
    m_transliterate = source->m_transliterate;
    m_inKey = source->m_inKey;
    m_fieldKind = source->m_fieldKind;
    m_nativeType = source->m_nativeType;
    OnGetText = source->OnGetText;
    OnSetText = source->OnSetText;
    OnValidate = source->OnValidate;
    OnChange = source->OnChange;
}

// ---- parameters -----------------------------------------------------------------------------------

void TKvParam::SetValue(const QVariant &value)
{
    m_value = value;
    if (m_dataType != ftUnknown || value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::QString: m_dataType = ftString; break;
    case QMetaType::Int: case QMetaType::Short: case QMetaType::SChar: case QMetaType::UChar: m_dataType = ftInteger; break;
    case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong: m_dataType = ftLargeint; break;
    case QMetaType::Double: case QMetaType::Float: m_dataType = ftFloat; break;
    case QMetaType::Bool: m_dataType = ftBoolean; break;
    case QMetaType::QDate: m_dataType = ftDate; break;
    case QMetaType::QTime: m_dataType = ftTime; break;
    case QMetaType::QDateTime: m_dataType = ftDateTime; break;
    case QMetaType::QByteArray: m_dataType = ftBlob; break;
    default: break;
    }
}

TKvParam *TKvParams::FindParam(const QString &name)
{
    for (TKvParam &p : m_items)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

TKvParam &TKvParams::ParamByName(const QString &name)
{
    if (TKvParam *p = FindParam(name))
        return *p;
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

TKvParam &TKvParams::Add(const QString &name)
{
    m_items.append(TKvParam(name));
    return m_items.last();
}

void TKvParams::Rebuild(const QStringList &names)
{
    QList<TKvParam> items;
    for (const QString &name : names) {
        if (TKvParam *old = FindParam(name))
            items.append(*old);
        else
            items.append(TKvParam(name));
    }
    m_items = items;
}

QStringList kvSqlParamNames(const QString &sql, QString *positional, QStringList *order)
{
    QStringList names;
    if (positional)
        positional->clear();
    if (order)
        order->clear();
    const int n = int(sql.size());
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    int i = 0;
    int copied = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql.at(i + 1))
            && (i == 0 || sql.at(i - 1) != QLatin1Char(':'))) {
            int j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            bool known = false;
            for (const QString &k : std::as_const(names))
                if (k.compare(name, Qt::CaseInsensitive) == 0) {
                    known = true;
                    break;
                }
            if (!known)
                names << name;
            if (order)
                *order << name;
            if (positional) {
                positional->append(QStringView(sql).mid(copied, i - copied));
                positional->append(QLatin1Char('?'));
                copied = j;
            }
            i = j;
            continue;
        }
        ++i;
    }
    if (positional)
        positional->append(QStringView(sql).mid(copied));
    return names;
}

bool kvSqlChangesRows(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|MERGE)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

// ---- field link ----------------------------------------------------------------------------------------

TKvFieldDataLink::TKvFieldDataLink(QObject *parent) : QObject(parent) {}

TKvFieldDataLink::~TKvFieldDataLink()
{
    if (m_dataSet)
        m_dataSet->DetachLink(this);
}

TKvDataSet *TKvFieldDataLink::DataSet() const { return m_dataSet.data(); }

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
    m_fieldName = name;
    m_modified = false;
    emit DataChange();
}

TKvField *TKvFieldDataLink::Field() const
{
    return (m_dataSet && m_dataSet->Active()) ? m_dataSet->FindField(m_fieldName) : nullptr;
}

bool TKvFieldDataLink::Active() const { return m_dataSet && m_dataSet->Active(); }

bool TKvFieldDataLink::Editing() const
{
    return m_dataSet && (m_dataSet->State() == dsEdit || m_dataSet->State() == dsInsert);
}

bool TKvFieldDataLink::CanModify() const
{
    TKvField *field = Field();
    return !m_readOnly && field && !field->ReadOnly() && m_dataSet->CanModify();
}

bool TKvFieldDataLink::Edit()
{
    if (!CanModify())
        return false;
    if (!Editing())
        m_dataSet->Edit();
    return Editing();
}

void TKvFieldDataLink::UpdateRecord()
{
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
        if (field && field->FieldName().compare(m_fieldName, Qt::CaseInsensitive) == 0) {
            m_modified = false;
            emit DataChange();
        }
        break;
    case 2: {
        const bool editing = Editing();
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
    default:
        m_modified = false;
        emit DataChange();
        break;
    }
}
