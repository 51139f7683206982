// Text ciphers: any text encrypted with any password decrypts with that password to the same
// text; an empty password is refused; decrypting arbitrary text, or an envelope built from
// arbitrary bytes, ends in the text or in EKvCipherError, never in anything else.
//
// The input: the password, a NUL, then the text (both UTF-8).
#include "FuzzSupport.h"
#include "KvCipher.h"

namespace {
// Decrypting must either succeed or raise the cipher's own error.
void decryptAnything(const QString &text, const QString &password)
{
    try {
        (void)kv::cipher::blowfishDecrypt(text, password);
    } catch (const EKvCipherError &) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = kvfuzz::bytes(data, size);
    const qsizetype cut = input.indexOf('\0');
    const QString password = QString::fromUtf8(cut < 0 ? input : input.left(cut));
    const QString text = cut < 0 ? QString() : QString::fromUtf8(input.mid(cut + 1));

    if (password.isEmpty()) {
        bool refused = false;
        try {
            (void)kv::cipher::blowfishEncrypt(text, password);
        } catch (const EKvCipherError &) {
            refused = true;
        }
        kvfuzz::check(refused, "an empty password is refused");
        return 0;
    }

    const QString envelope = kv::cipher::blowfishEncrypt(text, password);
    QString back;
    try {
        back = kv::cipher::blowfishDecrypt(envelope, password);
    } catch (const EKvCipherError &e) {
        kvfuzz::check(false, "an encrypted text decrypts with its password", text, e.Message());
    }
    kvfuzz::check(back == text, "encrypted text decrypts to the same text", text, back);

    // Arbitrary bytes: as the text itself, and as the body of an envelope (past the Base64 check).
    const QByteArray rest = cut < 0 ? QByteArray() : input.mid(cut + 1);
    decryptAnything(QString::fromLatin1(rest), password);
    decryptAnything(QString::fromLatin1(rest.toBase64()), password);
    decryptAnything(QString::fromLatin1(("KB1" + rest).toBase64()), password);
    return 0;
}
