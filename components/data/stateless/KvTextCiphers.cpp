// The complement cipher and the server's cipher function (see KvTextCiphers.h).
#include "KvTextCiphers.h"

#include "KvDataSet.h"
#include "KvErrors.h"

namespace kv::ciphers {

QString complement(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = QChar(char16_t(65535 - c.unicode()));
    return out;
}

QString throughServer(TKvConnection *connection, const QString &text, int key)
{
    if (!connection)
        throw EDatabaseError(QStringLiteral("ENDECRYPT: no connection"));
    // The text goes as a parameter of a plain statement in the connection's own dialect, so
    // that no dialect rewrite can touch it.
    const QString sql = connection->IsFirebird()
                            ? QStringLiteral("SELECT ENDECRYPT(:TEXT,%1) FROM RDB$DATABASE").arg(key)
                            : QStringLiteral("SELECT dbo.ENDECRYPT1(:TEXT,%1)").arg(key);
    TKvDataSet query;
    query.SetConnection(connection);
    query.SetSQLText(sql);
    query.ParamByName(QStringLiteral("TEXT")).SetAsString(text);
    try {
        query.Open();
    } catch (const EDatabaseError &e) {
        throw EDatabaseError(QStringLiteral("ENDECRYPT: ") + e.Message());
    }
    if (query.IsEmpty() || query.FieldCount() == 0 || query.Fields(0)->IsNull())
        throw EDatabaseError(QStringLiteral("ENDECRYPT: the server gave no value"));
    return query.Fields(0)->AsString();
}

} // namespace kv::ciphers
