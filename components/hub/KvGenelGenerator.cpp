// Generators (record keys drawn on the server) and the server clock: the server's time read
// once and then advanced by the workstation's tick count every second.
#include "KvGenelU.h"

#include "KvAbort.h"
#include "KvDateValue.h"
#include "KvIBQuery.h"

#include <QTimer>

#include <chrono>
#include <cmath>
#include <limits>

namespace {

constexpr double MSecsPerDay = 86400000.0;

// A drawn value as a 64-bit integer (the procedure's BIGINT); false when the value is none
// or does not fit.
bool toInt64(const QVariant &value, qint64 &result)
{
    if (value.isNull() || !value.isValid())
        return false;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        // 2^63 itself is no 64-bit value: the bounds are the powers of two a double holds exactly.
        const double d = value.toDouble();
        if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return false;
        result = std::llround(d);
        return true;
    }
    bool ok = false;
    result = value.toLongLong(&ok);
    return ok;
}

QString quotedLiteral(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// The placeholders are filled in one pass: a "%2" inside the name stays as it is.
QString firebirdGeneratorStatement(const QString &generatorName, int increment)
{
    return QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(generatorName, QString::number(increment));
}

// A statement run through the one-value runner; -1 for every failure.
qint64 drawValue(TKvGenelCmp &genel, TKvConnection *connection, const QString &statement)
{
    try {
        if (!connection)
            return -1;
        QVariant value;
        genel.SQLCalistir1(connection, statement, -1, value);
        qint64 result = -1;
        return toInt64(value, result) ? result : -1;
    } catch (const std::exception &) {
        return -1;
    }
}

double toDateValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        // A reading the local time zone skips (a server in another zone) is a time as well.
        return kvDateTimeToValue(value.toDateTime());
    case QMetaType::QDate:
        return value.toDate().isValid() ? kvDateToValue(value.toDate()) : 0;
    default: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? d : 0;
    }
    }
}

quint32 tickNow(const TKvGenelCmp &genel)
{
    if (genel.TickCount)
        return genel.TickCount();
    using namespace std::chrono;
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// One step of the server clock. The server is read when forced (the clock's first tick),
// while the clock has not been synchronised yet, and when the tick count has not moved or
// has wrapped; otherwise the elapsed milliseconds are added. A read that gives no time
// leaves a synchronised clock running on the tick count and an unsynchronised one where it
// stands (it is asked again at the next tick). A read that raises leaves the clock and its
// tick count as they were.
void serverClockStep(TKvGenelCmp &genel, bool forceRead)
{
    TKvConnection *db = genel.ServerTarihDB;
    if (!db)
        return;
    const quint32 now = tickNow(genel);
    const quint32 last = quint32(genel.ServerTarihTick);
    double fresh = 0;
    if (forceRead || !genel.ServerTarihSynced || now <= last)
        fresh = genel.GetServerDate(db);
    if (fresh > 0) {
        genel.ServerTarih = fresh;
        genel.ServerTarihSynced = true;
    } else if (genel.ServerTarihSynced) {
        genel.ServerTarih += double(quint32(now - last)) / MSecsPerDay;
    }
    genel.ServerTarihTick = now;
}

} // namespace

// ---- generators ---------------------------------------------------------------------------------

qint64 TKvGenelCmp::NewKodu(TKvConnection *Connection, const QString &GeneratorName, int Increment)
{
    if (DatabaseType == dbtFirebird)
        return NewKoduFB(Connection, Increment, GeneratorName);
    return NewKoduMSSQL(Connection, Increment, GeneratorName);
}

qint64 TKvGenelCmp::NewKoduFB(TKvConnection *Connection, int Increment, const QString &GeneratorName)
{
    // The dialect-translating query turns GEN_ID into a select from the procedure SP_GEN_ID.
    return drawValue(*this, Connection, firebirdGeneratorStatement(GeneratorName, Increment));
}

qint64 TKvGenelCmp::NewKoduMSSQL(TKvConnection *Connection, int Increment, const QString &GeneratorName)
{
    const QString statement =
        QStringLiteral("DECLARE @GEN_VALUE2 BIGINT EXECUTE SP_GEN_ID @GEN_NAME=%1,@INCREMENT=%2,"
                       "@GEN_VALUE=@GEN_VALUE2 OUTPUT SELECT @GEN_VALUE2")
            .arg(quotedLiteral(GeneratorName), QString::number(Increment));
    return drawValue(*this, Connection, statement);
}

qint64 TKvGenelCmp::NewKoduFBIB(TKvConnection *Database, TKvTransaction *Transaction, int Increment,
                             const QString &GeneratorName)
{
    if (!Database || !Transaction)
        return -1;
    try {
        const bool wasActive = Transaction->Active();
        if (!wasActive)
            Transaction->StartTransaction();
        qint64 result = -1;
        try {
            TKvIBSQL sql;
            sql.SetDatabase(Database);
            sql.SetTransaction(Transaction);
            sql.SetSQL(firebirdGeneratorStatement(GeneratorName, Increment));
            sql.ExecQuery();
            if (!toInt64(sql.Fields(0), result))
                result = -1;
        } catch (const std::exception &) {
            result = -1;
        }
        // A transaction started here ends here, also when the draw failed.
        if (!wasActive && Transaction->Active())
            Transaction->Commit();
        return result;
    } catch (const std::exception &) {
        return -1;
    }
}

void TKvGenelCmp::NewKoduField(TKvConnection *Connection, TKvField *Field, const QString &GeneratorName)
{
    if (!Field->IsNull())
        return;
    const qint64 value = NewKodu(Connection, GeneratorName, 1);
    // A failed draw must not pass for a key: the field stays empty and the caller hears of it.
    if (value == -1)
        throw EDatabaseError(QStringLiteral("Generator %1 gave no value").arg(GeneratorName));
    // The drawn key exactly, in the field's own type: a text key gets its digits, a BIGINT key
    // every one of its 64 bits; a field that cannot hold it refuses it (nothing is written).
    Field->SetAsLargeInt(value);
}

// ---- server clock -------------------------------------------------------------------------------

double TKvGenelCmp::GetServerDate(TKvConnection *Connection)
{
    if (!Connection)
        return 0;
    QString statement = QStringLiteral("SELECT CURRENT_TIMESTAMP");
    if (DatabaseType == dbtFirebird)
        statement += QStringLiteral(" FROM RDB$DATABASE");
    QVariant value;
    if (Connection->Pack() == TKvPack::AnyDAC)
        SQLCalistir1(Connection, statement, 0, value);
    else
        SQLCalistirIB3(Connection->Transaction(), statement, 0, false, value);
    return toDateValue(value);
}

void TKvGenelCmp::ServerTarihCreate()
{
    if (!ServerTarihTimer) {
        ServerTarihTimer = new QTimer(this);
        // Qt does not fire a timer again while its own tick runs, so a failure shown in a
        // modal box is not followed by more boxes from the ticks that come meanwhile.
        connect(ServerTarihTimer, &QTimer::timeout, this, kvGuarded([this] { ServerTarihTimerTimer(); }));
    }
    ServerTarihTimer->stop();
    ServerTarihTimer->setInterval(1000);
    ServerTarihTimer->start();
    ServerTarihTick = tickNow(*this);
    serverClockStep(*this, true);
}

void TKvGenelCmp::ServerTarihTimerTimer() { serverClockStep(*this, false); }
