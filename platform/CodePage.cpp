/*
 * Converts between bytes and QString for Windows-1254, UTF-8 and UTF-16. Each function builds its
 * own QStringDecoder or QStringEncoder, so no conversion state carries from one call to the next.
 * The ANSI pair falls back to Latin-1 when Qt has no converter for the code page name. Marks are
 * handled apart from decoding: bomOf and hasUtf8Bom detect one, decodeUtf8 drops one UTF-8 mark,
 * and decodeUtf16 leaves any mark in its bytes as a character.
 */
#include "CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace kv::codepage {

const char *ansiName() { return "windows-1254"; }

QString decodeAnsi(QByteArrayView bytes)
{
    QStringDecoder decoder(ansiName());
    // Latin-1 maps every byte to exactly one character, so the text keeps the byte count even
    // where Windows-1254 would give another letter.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray encodeAnsi(QStringView text)
{
    QStringEncoder encoder(ansiName());
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}

bool isValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Stateless means a sequence cut off at the end is not held over for a later call.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString decodeUtf8Piece(QByteArrayView bytes)
{
    // ConvertInitialBom keeps a leading mark as U+FEFF, which lets decodeUtf8 strip exactly one
    // mark itself.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

Bom bomOf(QByteArrayView bytes)
{
    if (hasUtf8Bom(bytes))
        return Bom::Utf8;
    // UTF-8 is tested first because its mark is longer. The two UTF-16 tests cannot both match,
    // since their first bytes differ.
    if (bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE)
        return Bom::Utf16LE;
    if (bytes.size() >= 2 && uchar(bytes[0]) == 0xFE && uchar(bytes[1]) == 0xFF)
        return Bom::Utf16BE;
    return Bom::None;
}

QString decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    QStringDecoder decoder(bigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE,
                           QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // A surrogate without its partner is no character: it reads as U+FFFD, as an invalid UTF-8
    // sequence does, so that every text read can be written again in any Unicode form.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid pair is stepped over as one unit: for D83D DE00, i moves past the low half. A
        // low half on its own, or a high half at the end or before a non-low unit, becomes U+FFFD.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

QByteArray encodeUtf16WithBom(QStringView text, bool bigEndian)
{
    QStringEncoder encoder(bigEndian ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE,
                           QStringEncoder::Flag::WriteBom);
    return encoder.encode(text);
}

bool hasUtf8Bom(QByteArrayView bytes)
{
    // The size test comes first so that indexing never passes the end.
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xEF && uchar(bytes[1]) == 0xBB && uchar(bytes[2]) == 0xBF;
}

QByteArray utf8Bom() { return QByteArray("\xEF\xBB\xBF", 3); }

QString decodeUtf8(QByteArrayView bytes)
{
    // Exactly one mark goes: a U+FEFF behind it is the text's own first character.
    if (hasUtf8Bom(bytes))
        bytes = bytes.sliced(3);
    return decodeUtf8Piece(bytes);
}

} // namespace kv::codepage
