#include "CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace kv::codepage {

const char *ansiName() { return "windows-1254"; }

QString decodeAnsi(QByteArrayView bytes)
{
    QStringDecoder decoder(ansiName());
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

bool hasUtf8Bom(QByteArrayView bytes)
{
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xEF && uchar(bytes[1]) == 0xBB && uchar(bytes[2]) == 0xBF;
}

QByteArray utf8Bom() { return QByteArray("\xEF\xBB\xBF", 3); }

QString decodeUtf8(QByteArrayView bytes)
{
    if (hasUtf8Bom(bytes))
        bytes = bytes.sliced(3);
    return QString::fromUtf8(bytes);
}

} // namespace kv::codepage
