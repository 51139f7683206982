#pragma once
// The general component's own text ciphers: the complement cipher and the database server's
// cipher function. (Blowfish with Base64, the third one, is the envelope of KvCipher.h.)
// Nothing here keeps state.
#include <QString>

class TKvConnection;

namespace kv::ciphers {

// Every UTF-16 code unit becomes 65535 minus itself; applying it twice gives the text back.
QString complement(const QString &text);

// The server function ENDECRYPT (Firebird) or dbo.ENDECRYPT1 (SQL Server) applied to text
// with key, over connection (not owned). The text goes as a parameter of a plain statement,
// out of reach of any dialect rewrite. Throws EDatabaseError (KvErrors.h) for a null
// connection, a failing statement and an answer without a value: a text is never handed
// back unciphered as if it were.
QString throughServer(TKvConnection *connection, const QString &text, int key);

} // namespace kv::ciphers
