#include "KvCipher.h"

#include <nettle/blowfish.h>
#include <nettle/cbc.h>
#include <nettle/pbkdf2.h>

#include <QByteArray>
#include <QRandomGenerator>

namespace kv::cipher {

namespace {
constexpr int kSaltSize = 8;
constexpr int kKeySize = 16;
constexpr unsigned kIterations = 1000;
const QByteArray kMagic = QByteArrayLiteral("KB1");

// Sets the cipher up with the key derived from the password; false for one of Blowfish's weak
// keys (the context still works with it).
bool deriveKey(const QString &password, const QByteArray &salt, blowfish_ctx *ctx)
{
    if (password.isEmpty())
        throw EKvCipherError(QStringLiteral("The password is empty"));
    const QByteArray pass = password.toUtf8();
    uint8_t key[kKeySize];
    pbkdf2_hmac_sha256(size_t(pass.size()), reinterpret_cast<const uint8_t *>(pass.constData()), kIterations,
                       size_t(salt.size()), reinterpret_cast<const uint8_t *>(salt.constData()), kKeySize, key);
    return blowfish_set_key(ctx, kKeySize, key) != 0;
}

QString encryptWithKey(blowfish_ctx *ctx, const QString &text, const QByteArray &salt, const QByteArray &iv)
{
    QByteArray data = text.toUtf8();
    const int pad = BLOWFISH_BLOCK_SIZE - int(data.size() % BLOWFISH_BLOCK_SIZE);
    data.append(pad, char(pad));
    QByteArray cipher(data.size(), Qt::Uninitialized);
    QByteArray chain = iv;
    cbc_encrypt(ctx, reinterpret_cast<nettle_cipher_func *>(blowfish_encrypt), BLOWFISH_BLOCK_SIZE,
                reinterpret_cast<uint8_t *>(chain.data()), size_t(data.size()),
                reinterpret_cast<uint8_t *>(cipher.data()), reinterpret_cast<const uint8_t *>(data.constData()));
    return QString::fromLatin1((kMagic + salt + iv + cipher).toBase64());
}

QByteArray randomBytes(int n)
{
    QByteArray out(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        out[i] = char(QRandomGenerator::system()->generate() & 0xff);
    return out;
}
} // namespace

QString blowfishEncrypt(const QString &text, const QString &password)
{
    // A salt whose key is weak is drawn again: it happens about once in ten thousand.
    blowfish_ctx ctx;
    QByteArray salt;
    do
        salt = randomBytes(kSaltSize);
    while (!deriveKey(password, salt, &ctx));
    return encryptWithKey(&ctx, text, salt, randomBytes(BLOWFISH_BLOCK_SIZE));
}

QString blowfishEncryptWith(const QString &text, const QString &password, const QByteArray &salt,
                            const QByteArray &iv)
{
    if (salt.size() != kSaltSize || iv.size() != BLOWFISH_BLOCK_SIZE)
        throw EKvCipherError(QStringLiteral("The salt or the IV has the wrong size"));
    blowfish_ctx ctx;
    deriveKey(password, salt, &ctx);
    return encryptWithKey(&ctx, text, salt, iv);
}

QString blowfishDecrypt(const QString &base64, const QString &password)
{
    if (password.isEmpty())
        throw EKvCipherError(QStringLiteral("The password is empty"));
    const auto decoded = QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray raw = decoded.decoded;
    const int head = int(kMagic.size()) + kSaltSize + BLOWFISH_BLOCK_SIZE;
    if (!decoded || !raw.startsWith(kMagic) || raw.size() < head + BLOWFISH_BLOCK_SIZE
        || (raw.size() - head) % BLOWFISH_BLOCK_SIZE != 0)
        throw EKvCipherError(QStringLiteral("The text is not encrypted text"));
    blowfish_ctx ctx;
    deriveKey(password, raw.mid(kMagic.size(), kSaltSize), &ctx);
    QByteArray chain = raw.mid(kMagic.size() + kSaltSize, BLOWFISH_BLOCK_SIZE);
    const QByteArray cipher = raw.mid(head);
    QByteArray plain(cipher.size(), Qt::Uninitialized);
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func *>(blowfish_decrypt), BLOWFISH_BLOCK_SIZE,
                reinterpret_cast<uint8_t *>(chain.data()), size_t(cipher.size()),
                reinterpret_cast<uint8_t *>(plain.data()), reinterpret_cast<const uint8_t *>(cipher.constData()));
    const int pad = uchar(plain.at(plain.size() - 1));
    bool ok = pad >= 1 && pad <= BLOWFISH_BLOCK_SIZE;
    for (int i = 0; ok && i < pad; ++i)
        ok = uchar(plain.at(plain.size() - 1 - i)) == pad;
    if (!ok)
        throw EKvCipherError(QStringLiteral("The text does not decrypt with this password"));
    plain.chop(pad);
    return QString::fromUtf8(plain);
}

} // namespace kv::cipher
