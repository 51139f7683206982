#pragma once
// Password-based text encryption with a Base64 text form (password-protected exports).
//
// Envelope (encrypt-then-MAC):
//   master = PBKDF2-HMAC-SHA256(password as UTF-8, salt, 1000 iterations), 32 bytes
//   encKey = HMAC-SHA256(master, "KvCipher encryption key"), first 16 bytes
//   macKey = HMAC-SHA256(master, "KvCipher authentication key"), 32 bytes
//   mode   = Blowfish (64-bit blocks) in CBC mode under encKey with a random 8-byte IV
//   pad    = PKCS#7 to whole 8-byte blocks (always 1..8 bytes)
//   body   = "KB2" | salt (8 bytes) | IV (8 bytes) | cipher blocks   (over the text as UTF-8)
//   text   = Base64( body | HMAC-SHA256(macKey, body) )
// Every call draws a new salt and IV, so the same text encrypts differently each time; a salt that
// gives one of Blowfish's weak keys is drawn again.
// Decryption checks the tag (in constant time) before it decrypts anything, so a wrong password or
// any changed byte of the text is always an error, never other text.
// An empty password never reaches the cipher: it raises EKvCipherError, and so does a text
// that is not such an envelope or does not decrypt with the password.
#include "KvErrors.h"

#include <QString>

namespace kv::cipher {
// Raises EKvCipherError for an empty password.
QString blowfishEncrypt(const QString &text, const QString &password);
// Raises EKvCipherError for an empty password, a text that is not an envelope in its one Base64
// form, or one whose tag does not match under the password (wrong password or changed text).
QString blowfishDecrypt(const QString &base64, const QString &password);
// The same envelope with a given 8-byte salt and 8-byte IV (for reproducible texts). Raises
// EKvCipherError for an empty password or a salt or IV of another size.
QString blowfishEncryptWith(const QString &text, const QString &password, const QByteArray &salt,
                            const QByteArray &iv);
} // namespace kv::cipher
