// The binding of a statement's parameters and the reading of exact numeric columns (see
// KvDataSetBinding.h).
#include "KvDataSetBinding.h"

#include "KvDataSet_p.h"
#include "KvDateValue.h"
#include "KvErrors.h"
#include "KvFloatText.h"

#include <ibase.h>

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlResult>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// One parameter or column as the server describes it.
struct Described {
    short type = 0;  // SQL_SHORT, SQL_LONG, ... without the nullable bit
    short scale = 0; // negative for exact numbers with a fraction
    short length = 0;
    bool nullable = true;
    QString name;     // the column's alias
    QString relation; // the column's table
};

isc_stmt_handle statementHandle(const QSqlQuery &query)
{
    const QSqlResult *result = query.result();
    if (!result)
        return 0;
    const QVariant handle = result->handle();
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<isc_stmt_handle>())
        return 0;
    return *static_cast<const isc_stmt_handle *>(handle.constData());
}

// The statement's parameters (inputs) or columns (outputs); none when it cannot be described.
// named: the columns' names and tables as well (a reopen of a plain select needs only types).
std::vector<Described> describe(const QSqlQuery &query, bool inputs, bool named = false)
{
    isc_stmt_handle stmt = statementHandle(query);
    if (!stmt)
        return {};
    short count = 8;
    std::vector<char> buffer;
    XSQLDA *da = nullptr;
    for (int attempt = 0; attempt < 2; ++attempt) {
        buffer.assign(XSQLDA_LENGTH(count), 0);
        da = reinterpret_cast<XSQLDA *>(buffer.data());
        da->version = SQLDA_VERSION1;
        da->sqln = count;
        ISC_STATUS_ARRAY status;
        const ISC_STATUS failed = inputs ? isc_dsql_describe_bind(status, &stmt, SQLDA_VERSION1, da)
                                         : isc_dsql_describe(status, &stmt, SQLDA_VERSION1, da);
        if (failed)
            return {};
        if (da->sqld <= da->sqln)
            break;
        count = da->sqld;
    }
    if (da->sqld > da->sqln)
        return {};
    std::vector<Described> out;
    for (int i = 0; i < da->sqld; ++i) {
        const XSQLVAR &v = da->sqlvar[i];
        Described d;
        d.type = short(v.sqltype & ~1);
        d.scale = v.sqlscale;
        d.length = v.sqllen;
        d.nullable = v.sqltype & 1;
        if (named) {
            d.name = QString::fromUtf8(v.aliasname, v.aliasname_length).simplified();
            d.relation = QString::fromUtf8(v.relname, v.relname_length).simplified();
        }
        out.push_back(d);
    }
    return out;
}

bool isExactInteger(short type) { return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64; }

// A value held as a signed integer of 64 bits or fewer (an unsigned one of fewer), which
// toLongLong gives exactly.
bool isMachineInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Short:
    case QMetaType::UShort: case QMetaType::SChar: case QMetaType::UChar: case QMetaType::Char:
        return true;
    default:
        return false;
    }
}

void integerRange(short type, qint64 &lowest, qint64 &highest)
{
    switch (type) {
    case SQL_SHORT: lowest = std::numeric_limits<qint16>::min(); highest = std::numeric_limits<qint16>::max(); break;
    case SQL_LONG: lowest = std::numeric_limits<qint32>::min(); highest = std::numeric_limits<qint32>::max(); break;
    default: lowest = std::numeric_limits<qint64>::min(); highest = std::numeric_limits<qint64>::max(); break;
    }
}

[[noreturn]] void refuse(const QVariant &value, const QString &label, const QString &fieldWord)
{
    throw EDatabaseError(QStringLiteral("'%1' is not a valid value for %2 '%3'").arg(value.toString(), fieldWord, label));
}

// The decimal of a value: integers and text exactly, doubles by their 15 digits.
bool decimalOf(const QVariant &value, QString &decimal)
{
    switch (value.typeId()) {
    case QMetaType::Double: case QMetaType::Float:
        if (!std::isfinite(value.toDouble()))
            return false;
        decimal = KvDecimalFromDouble(value.toDouble());
        return true;
    case QMetaType::QString: case QMetaType::QByteArray:
        return KvDecimalFromText(value.toString(), decimal) || KvReadUserDecimal(value.toString(), decimal);
    case QMetaType::Bool:
        decimal = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    case QMetaType::ULongLong:
        decimal = QString::number(value.toULongLong());
        return true;
    default: {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        if (ok)
            decimal = QString::number(n);
        return ok;
    }
    }
}

// The "?" of a statement outside literals, quoted names and comments, by their offsets.
std::vector<qsizetype> markOffsets(const QString &sql)
{
    std::vector<qsizetype> marks;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n && !(sql.at(j) == c && !(j + 1 < n && sql.at(j + 1) == c)))
                j += sql.at(j) == c ? 2 : 1;
            i = j;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            while (i < n && sql.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 1;
        } else if (c == u'?') {
            marks.push_back(i);
        }
    }
    return marks;
}

// The exact numeric type a described parameter or column has.
QString exactTypeName(const Described &d)
{
    const int precision = d.type == SQL_SHORT ? 4 : d.type == SQL_LONG ? 9 : 18;
    return QStringLiteral("NUMERIC(%1,%2)").arg(precision).arg(-d.scale);
}

} // namespace

namespace kv::dataset {

bool prepareBound(QSqlQuery &query, const QString &sql, const QVariantList &values, const QStringList &labels,
                  bool firebird, const QString &fieldWord)
{
    QVariantList bound = values;
    // A date-time of a reading the local time zone skips is still that reading.
    for (QVariant &v : bound)
        if (v.typeId() == QMetaType::QDateTime && !v.toDateTime().isValid() && v.toDateTime().date().isValid())
            v = kvWallClock(v.toDateTime());
    if (!firebird) {
        if (!query.prepare(sql))
            return false;
        for (const QVariant &v : std::as_const(bound))
            query.addBindValue(v);
        return true;
    }
    QString text = sql;
    if (!query.prepare(text))
        return false;
    if (bound.isEmpty())
        return true;
    const std::vector<Described> params = describe(query, true);
    std::vector<qsizetype> rewrite; // offsets of the "?" whose value goes as exact text
    std::vector<QString> rewriteType;
    std::vector<qsizetype> marks; // the "?" of the statement, found once a value needs its own
    bool marked = false;
    for (qsizetype i = 0; i < bound.size() && i < qsizetype(params.size()); ++i) {
        QVariant &v = bound[i];
        const Described &d = params[size_t(i)];
        if (v.isNull() || !v.isValid() || !isExactInteger(d.type))
            continue;
        const QString label = labels.value(i);
        if ((v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) && v.toString().trimmed().isEmpty()) {
            v = QVariant(); // blank text is no number: null
            continue;
        }
        const int places = qMax(0, -int(d.scale));
        qint64 lowest = 0, highest = 0, scaled = 0;
        integerRange(d.type, lowest, highest);
        if (places == 0 && isMachineInteger(v)) { // the common key or count: no text needed
            const qlonglong n = v.toLongLong();
            if (n < lowest || n > highest)
                refuse(v, label, fieldWord);
            v = n;
            continue;
        }
        QString decimal;
        if (!decimalOf(v, decimal))
            refuse(v, label, fieldWord);
        decimal = KvDecimalRound(decimal, places);
        if (!KvDecimalScaled(decimal, places, lowest, highest, scaled))
            refuse(v, label, fieldWord);
        if (places == 0) {
            v = qlonglong(scaled);
            continue;
        }
        // The driver scales a double: where that is exact the double goes, else the text.
        const double asDouble = QLocale::c().toDouble(decimal);
        const double driverScaled = std::floor(0.5 + asDouble * std::pow(10.0, places));
        if (std::fabs(driverScaled) < 9.0e18 && qint64(driverScaled) == scaled) {
            v = asDouble;
        } else {
            v = decimal;
            if (!marked) {
                marks = markOffsets(text);
                marked = true;
            }
            if (size_t(i) < marks.size()) {
                rewrite.push_back(marks[size_t(i)]);
                rewriteType.push_back(exactTypeName(d));
            }
        }
    }
    if (!rewrite.empty()) {
        for (size_t k = rewrite.size(); k-- > 0;)
            text.replace(rewrite[k], 1, QStringLiteral("CAST(CAST(? AS VARCHAR(40)) AS %1)").arg(rewriteType[k]));
        if (!query.prepare(text))
            return false;
    }
    for (const QVariant &v : std::as_const(bound))
        query.addBindValue(v);
    return true;
}

bool isSelectStatement(const QString &sql)
{
    static const QRegularExpression select(QStringLiteral("^\\s*(SELECT|WITH)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    return select.match(sql).hasMatch();
}

std::unique_ptr<QSqlQuery> prepareExactRead(const QSqlQuery &prepared, const QVariantList &values,
                                            const QStringList &labels, QSqlRecord &record)
{
    bool wide = false;
    for (const Described &c : describe(prepared, false))
        wide = wide || (c.type == SQL_INT64 && c.scale < 0);
    if (!wide)
        return nullptr;
    const std::vector<Described> columns = describe(prepared, false, true);
    const QString sql = prepared.lastQuery();
    if (!isSelectStatement(sql) || !prepared.driver())
        return nullptr;
    QStringList list, names;
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString name = QStringLiteral("C%1").arg(i + 1);
        names << name;
        const QString column = QStringLiteral("KV_EXACT.") + name;
        list << (columns[i].type == SQL_INT64 && columns[i].scale < 0
                     ? QStringLiteral("CAST(%1 AS VARCHAR(24))").arg(column)
                     : column);
    }
    const QString wrapped = QStringLiteral("SELECT %1 FROM (%2\n) KV_EXACT (%3)")
                                .arg(list.join(QLatin1Char(',')), sql, names.join(QLatin1Char(',')));
    auto exact = std::make_unique<QSqlQuery>(prepared.driver()->createResult());
    exact->setForwardOnly(true);
    exact->setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!prepareBound(*exact, wrapped, values, labels, true))
        return nullptr;
    // The columns as the original select has them: names, tables and null flags; the types of
    // the exact ones (the others' types come from the read, see exactColumns).
    record = QSqlRecord();
    for (const Described &c : columns) {
        const bool exactColumn = c.type == SQL_INT64 && c.scale < 0;
        QSqlField f(c.name, exactColumn ? QMetaType(QMetaType::Double) : QMetaType(), c.relation);
        f.setSqlType(c.type | (c.nullable ? 1 : 0));
        f.setLength(c.length);
        f.setPrecision(-c.scale);
        f.setRequiredStatus(c.nullable ? QSqlField::Optional : QSqlField::Required);
        record.append(f);
    }
    return exact;
}

QSqlRecord exactColumns(const QSqlRecord &read, const QSqlRecord &original)
{
    QSqlRecord out;
    for (int i = 0; i < original.count(); ++i) {
        QSqlField f = original.field(i);
        if (!f.metaType().isValid() && i < read.count()) {
            QSqlField r = read.field(i);
            r.setName(f.name());
            r.setTableName(f.tableName());
            r.setRequiredStatus(f.requiredStatus());
            f = r;
        }
        out.append(f);
    }
    return out;
}

} // namespace kv::dataset
