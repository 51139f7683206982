// Text ciphers: the complement cipher and the server's cipher function (KvTextCiphers.h), and
// Blowfish with Base64 (the envelope of KvCipher.h).
#include "KvGenelU.h"

#include "KvCipher.h"
#include "KvTextCiphers.h"

QString TKvGenelCmp::EnDeCrypt(const QString &Text) { return kv::ciphers::complement(Text); }

QString TKvGenelCmp::EnDeCryptDB(TKvConnection *Connection, const QString &Text, int Key)
{
    return kv::ciphers::throughServer(Connection, Text, Key);
}

QString TKvGenelCmp::MadSifrele(const QString &Text, const QString &Password)
{
    return kv::cipher::blowfishEncrypt(Text, Password);
}

QString TKvGenelCmp::MadSifreCoz(const QString &Text, const QString &Password)
{
    return kv::cipher::blowfishDecrypt(Text, Password);
}
