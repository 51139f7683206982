// Text ciphers: the complement cipher, the server's cipher function and Blowfish with Base64.
#include "KvGenelU.h"

#include "KvCipher.h"
#include "KvDataSet.h"

#include <QSqlError>
#include <QSqlQuery>

QString TKvGenelCmp::EnDeCrypt(const QString &Text)
{
    QString out = Text;
    for (QChar &c : out)
        c = QChar(char16_t(65535 - c.unicode()));
    return out;
}

QString TKvGenelCmp::EnDeCryptDB(TKvConnection *Connection, const QString &Text, int Key)
{
    if (!Connection)
        throw EDatabaseError(QStringLiteral("ENDECRYPT: no connection"));
    // The text goes as a parameter of a plain statement in the connection's own dialect, so
    // that no dialect rewrite can touch it.
    const QString sql = Connection->IsFirebird()
                            ? QStringLiteral("SELECT ENDECRYPT(:TEXT,%1) FROM RDB$DATABASE").arg(Key)
                            : QStringLiteral("SELECT dbo.ENDECRYPT1(:TEXT,%1)").arg(Key);
    TKvDataSet query;
    query.SetConnection(Connection);
    query.SetSQLText(sql);
    query.ParamByName(QStringLiteral("TEXT")).SetAsString(Text);
    try {
        query.Open();
    } catch (const EDatabaseError &e) {
        throw EDatabaseError(QStringLiteral("ENDECRYPT: ") + e.Message());
    }
    if (query.IsEmpty() || query.FieldCount() == 0 || query.Fields(0)->IsNull())
        throw EDatabaseError(QStringLiteral("ENDECRYPT: the server gave no value"));
    return query.Fields(0)->AsString();
}

QString TKvGenelCmp::MadSifrele(const QString &Text, const QString &Password)
{
    return kv::cipher::blowfishEncrypt(Text, Password);
}

QString TKvGenelCmp::MadSifreCoz(const QString &Text, const QString &Password)
{
    return kv::cipher::blowfishDecrypt(Text, Password);
}
