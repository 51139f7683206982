/*
 * Builds the header's envelope on Nettle. deriveKeys turns a password and salt into a Blowfish
 * context and a MAC key. encryptWithKeys pads, encrypts and appends the tag. blowfishDecrypt
 * checks the text's form, length and tag before it decrypts and strips the padding.
 * blowfishEncrypt draws the salt and IV from the system random generator; blowfishEncryptWith
 * takes them from the caller after a size check.
 */
#include "KvCipher.h"

#include "CodePage.h"

#include <nettle/blowfish.h>
#include <nettle/cbc.h>
#include <nettle/hmac.h>
#include <nettle/memops.h>
#include <nettle/pbkdf2.h>

#include <QByteArray>
#include <QRandomGenerator>

namespace kv::cipher {

namespace {
constexpr int kSaltSize = 8;
constexpr int kKeySize = 16;
constexpr int kTagSize = SHA256_DIGEST_SIZE;
constexpr unsigned kIterations = 1000;
const QByteArray kMagic = QByteArrayLiteral("KB2");
// 3 + 8 + 8 = 19 bytes come before the first cipher block; the 3 is the size of kMagic.
constexpr int kHead = 3 + kSaltSize + BLOWFISH_BLOCK_SIZE; // magic, salt, IV

const uint8_t *bytes(const QByteArray &a) { return reinterpret_cast<const uint8_t *>(a.constData()); }

QByteArray hmacSha256(const QByteArray &key, const QByteArray &data)
{
    hmac_sha256_ctx ctx;
    hmac_sha256_set_key(&ctx, size_t(key.size()), bytes(key));
    hmac_sha256_update(&ctx, size_t(data.size()), bytes(data));
    QByteArray out(kTagSize, Qt::Uninitialized);
    hmac_sha256_digest(&ctx, kTagSize, reinterpret_cast<uint8_t *>(out.data()));
    return out;
}

// The two keys of one envelope, derived from the password and salt under distinct labels so
// that neither tells anything about the other.
struct Keys
{
    blowfish_ctx cipher;
    QByteArray mac;
    bool weak = false; // the encryption key is one of Blowfish's weak keys (it still works)
};

Keys deriveKeys(const QString &password, const QByteArray &salt)
{
    // Each public function reaches this check, so an empty password never gets to PBKDF2.
    if (password.isEmpty())
        throw EKvCipherError(QStringLiteral("The password is empty"));
    const QByteArray pass = password.toUtf8();
    QByteArray master(kTagSize, Qt::Uninitialized);
    pbkdf2_hmac_sha256(size_t(pass.size()), bytes(pass), kIterations, size_t(salt.size()), bytes(salt),
                       size_t(master.size()), reinterpret_cast<uint8_t *>(master.data()));
    Keys keys;
    // Only the first 16 of the 32 HMAC bytes become the Blowfish key.
    const QByteArray enc = hmacSha256(master, QByteArrayLiteral("KvCipher encryption key")).left(kKeySize);
    // Nettle returns 0 for a weak key but still sets it up; the flag lets blowfishEncrypt draw a
    // new salt.
    keys.weak = blowfish_set_key(&keys.cipher, kKeySize, bytes(enc)) == 0;
    keys.mac = hmacSha256(master, QByteArrayLiteral("KvCipher authentication key"));
    return keys;
}

QString encryptWithKeys(Keys &keys, const QString &text, const QByteArray &salt, const QByteArray &iv)
{
    QByteArray data = text.toUtf8();
    // Five bytes get 3 pad bytes of value 3; eight bytes get a whole extra block of eight 8s. So
    // pad is always 1 to 8, and decryption can read it from the last byte.
    const int pad = BLOWFISH_BLOCK_SIZE - int(data.size() % BLOWFISH_BLOCK_SIZE);
    data.append(pad, char(pad));
    QByteArray cipher(data.size(), Qt::Uninitialized);
    // cbc_encrypt overwrites its IV buffer with the last cipher block, so a copy is chained and iv
    // itself goes unchanged into the header.
    QByteArray chain = iv;
    cbc_encrypt(&keys.cipher, reinterpret_cast<nettle_cipher_func *>(blowfish_encrypt), BLOWFISH_BLOCK_SIZE,
                reinterpret_cast<uint8_t *>(chain.data()), size_t(data.size()),
                reinterpret_cast<uint8_t *>(cipher.data()), bytes(data));
    // The tag covers magic, salt and IV as well as the cipher, so changing the header also fails
    // the check.
    const QByteArray body = kMagic + salt + iv + cipher;
    // Base64 output is pure ASCII, so reading it as Latin-1 is exact.
    return QString::fromLatin1((body + hmacSha256(keys.mac, body)).toBase64());
}

QByteArray randomBytes(int n)
{
    QByteArray out(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        out[i] = char(QRandomGenerator::system()->generate() & 0xff);
    return out;
}

[[noreturn]] void notEnvelope() { throw EKvCipherError(QStringLiteral("The text is not encrypted text")); }
} // namespace

QString blowfishEncrypt(const QString &text, const QString &password)
{
    // A salt whose key is weak is drawn again: it happens about once in ten thousand.
    for (;;) {
        // Each attempt draws a new salt and derives again; an empty password throws on the first
        // attempt.
        const QByteArray salt = randomBytes(kSaltSize);
        Keys keys = deriveKeys(password, salt);
        if (!keys.weak)
            return encryptWithKeys(keys, text, salt, randomBytes(BLOWFISH_BLOCK_SIZE));
    }
}

QString blowfishEncryptWith(const QString &text, const QString &password, const QByteArray &salt,
                            const QByteArray &iv)
{
    if (salt.size() != kSaltSize || iv.size() != BLOWFISH_BLOCK_SIZE)
        throw EKvCipherError(QStringLiteral("The salt or the IV has the wrong size"));
    Keys keys = deriveKeys(password, salt);
    return encryptWithKeys(keys, text, salt, iv);
}

QString blowfishDecrypt(const QString &base64, const QString &password)
{
    if (password.isEmpty())
        throw EKvCipherError(QStringLiteral("The password is empty"));
    const QString trimmed = base64.trimmed();
    // Non-ASCII characters are rejected before toLatin1 could turn them into other bytes.
    for (const QChar c : trimmed)
        if (c.unicode() > 0x7f)
            notEnvelope();
    const QByteArray text = trimmed.toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray raw = decoded.decoded;
    // Only the one Base64 form of the bytes is accepted, so no changed character slips through
    // as unused bits or padding.
    if (!decoded || raw.toBase64() != text || !raw.startsWith(kMagic)
        || raw.size() < kHead + BLOWFISH_BLOCK_SIZE + kTagSize
        || (raw.size() - kHead - kTagSize) % BLOWFISH_BLOCK_SIZE != 0)
        notEnvelope();
    const QByteArray body = raw.left(raw.size() - kTagSize);
    // The salt sits right after the 3-byte magic.
    Keys keys = deriveKeys(password, raw.mid(kMagic.size(), kSaltSize));
    const QByteArray tag = hmacSha256(keys.mac, body);
    // memeql_sec compares in time that does not depend on where the bytes differ.
    if (!memeql_sec(tag.constData(), raw.constData() + body.size(), kTagSize))
        throw EKvCipherError(QStringLiteral("The text does not decrypt with this password"));
    // The IV starts at offset 11, after the magic and the salt.
    QByteArray chain = body.mid(kMagic.size() + kSaltSize, BLOWFISH_BLOCK_SIZE);
    const QByteArray cipher = body.mid(kHead);
    QByteArray plain(cipher.size(), Qt::Uninitialized);
    cbc_decrypt(&keys.cipher, reinterpret_cast<nettle_cipher_func *>(blowfish_decrypt), BLOWFISH_BLOCK_SIZE,
                reinterpret_cast<uint8_t *>(chain.data()), size_t(cipher.size()),
                reinterpret_cast<uint8_t *>(plain.data()), bytes(cipher));
    // The tag vouches for the bytes, so bad padding here means an encrypter of another kind.
    const int pad = uchar(plain.at(plain.size() - 1));
    bool ok = pad >= 1 && pad <= BLOWFISH_BLOCK_SIZE;
    // A last byte of 3, for example, requires each of the last three bytes to be 3.
    for (int i = 0; ok && i < pad; ++i)
        ok = uchar(plain.at(plain.size() - 1 - i)) == pad;
    if (!ok)
        notEnvelope();
    plain.chop(pad);
    return kv::codepage::decodeUtf8Piece(plain);
}

} // namespace kv::cipher
