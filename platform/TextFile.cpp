// Text files read and written whole (TextFile.h), and what the ini file shares of them
// (TextFile_p.h).
#include "TextFile.h"
#include "TextFile_p.h"

#include "AtomicFile.h"
#include "CodePage.h"

#include <QFile>

namespace kv {

namespace {

using textfile::Line;

// Cuts bytes into lines at CR LF, a lone CR or a lone LF, each with its line end.
QList<QByteArray> rawLines(QByteArrayView bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        lines.append(bytes.sliced(start, i + 1 - start).toByteArray());
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.sliced(start).toByteArray());
    return lines;
}

// Cuts text into lines at CR LF, a lone CR or a lone LF, as rawLines cuts bytes, each line
// keeping its line end apart.
QList<Line> textLines(const QString &text)
{
    QList<Line> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        const qsizetype endStart = i;
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        lines.append({text.sliced(start, endStart - start), QByteArray(), text.sliced(endStart, i + 1 - endStart)});
        start = i + 1;
    }
    if (start < text.size())
        lines.append({text.sliced(start), QByteArray(), QString()});
    return lines;
}

QByteArrayView withoutLineEnd(const QByteArray &raw)
{
    qsizetype n = raw.size();
    while (n > 0 && (raw[n - 1] == '\r' || raw[n - 1] == '\n'))
        --n;
    return QByteArrayView(raw).first(n);
}

// The text of decoded lines with their line ends as they stood.
QString joinedText(const QList<Line> &lines)
{
    QString text;
    for (const Line &l : lines) {
        text += l.text;
        text += l.raw.isEmpty() ? l.end : QString::fromLatin1(l.raw.sliced(withoutLineEnd(l.raw).size()));
    }
    return text;
}

// The text in the code page, when those bytes read back as the text: the code page holds every
// character, and the bytes do not begin like a byte-order mark (Windows-1254 "ÿş", say, are
// FF FE). Empty otherwise.
std::optional<QByteArray> ansiBytes(const QString &text)
{
    QByteArray bytes = codepage::encodeAnsi(text);
    if (codepage::decodeAnsi(bytes) != text || codepage::bomOf(bytes) != codepage::Bom::None)
        return std::nullopt;
    return bytes;
}

// A whole file decoded into its text, its line ends as they stood; as readTextFile tells.
QString readDecoded(const QString &fileName, TextEncoding encoding, textfile::Utf16Marks marks, bool *ok,
                    TextEncoding *found)
{
    const std::optional<QByteArray> bytes = textfile::readWholeFile(fileName);
    if (ok)
        *ok = bytes.has_value();
    TextEncoding in = encoding;
    const QString text = bytes ? joinedText(textfile::decodeFile(*bytes, encoding, &in, marks)) : QString();
    if (found)
        *found = in;
    return text;
}

} // namespace

namespace textfile {

std::optional<QByteArray> readWholeFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

QList<Line> decodeFile(const QByteArray &bytes, TextEncoding wanted, TextEncoding *found,
                       Utf16Marks marks)
{
    using E = TextEncoding;
    codepage::Bom bom = codepage::bomOf(bytes);
    if (marks == Utf16Marks::Ignored && bom != codepage::Bom::Utf8)
        bom = codepage::Bom::None;
    bool utf16 = wanted == E::Utf16LE || wanted == E::Utf16BE;
    bool bigEndian = wanted == E::Utf16BE;
    QByteArrayView body(bytes);
    if (bom == codepage::Bom::Utf16LE || bom == codepage::Bom::Utf16BE) {
        utf16 = true;
        bigEndian = bom == codepage::Bom::Utf16BE;
        body = body.sliced(2);
    }
    if (utf16) {
        *found = bigEndian ? E::Utf16BE : E::Utf16LE;
        // Lines of UTF-16 text keep no bytes (an ini file writes their sections anew). They end
        // where lines of 8-bit text end, so a text reads the same in either form.
        return textLines(codepage::decodeUtf16(body, bigEndian));
    }
    const bool utf8Bom = bom == codepage::Bom::Utf8;
    if (utf8Bom)
        body = body.sliced(3);
    // Lines that are not valid UTF-8 in a UTF-8 file were written by someone in the code page.
    const bool lenient = utf8Bom || wanted == E::Utf8;
    bool allUtf8 = true;
    QList<Line> lines;
    for (const QByteArray &raw : rawLines(body)) {
        const QByteArrayView content = withoutLineEnd(raw);
        const bool utf8 = lenient && codepage::isValidUtf8(content);
        allUtf8 = allUtf8 && utf8;
        // A mark at the start of a line is no mark but U+FEFF, as it is in UTF-16 text.
        lines.append({utf8 ? codepage::decodeUtf8Piece(content) : codepage::decodeAnsi(content), raw, QString()});
    }
    *found = utf8Bom || (wanted == E::Utf8 && allUtf8) ? E::Utf8 : E::Ansi;
    return lines;
}

QByteArray encodeText(const QString &text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Ansi:
        return codepage::encodeAnsi(text);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        break;
    }
    return codepage::encodeUtf16WithBom(text, encoding == TextEncoding::Utf16BE).mid(2);
}

QByteArray bomFor(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return codepage::utf8Bom();
    case TextEncoding::Ansi:
        return QByteArray();
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        break;
    }
    return codepage::encodeUtf16WithBom(QString(), encoding == TextEncoding::Utf16BE);
}

TextEncoding storableEncoding(const QString &text, TextEncoding encoding)
{
    if (encoding != TextEncoding::Ansi || ansiBytes(text))
        return encoding;
    return TextEncoding::Utf8;
}

} // namespace textfile

QString readTextFile(const QString &fileName, TextEncoding encoding, bool *ok, TextEncoding *found)
{
    return readDecoded(fileName, encoding, textfile::Utf16Marks::Recognised, ok, found);
}

QString readUtf8TextFile(const QString &fileName, bool *ok)
{
    return readDecoded(fileName, TextEncoding::Utf8, textfile::Utf16Marks::Ignored, ok, nullptr);
}

bool writeTextFileAtomic(const QString &fileName, const QString &text, TextEncoding encoding,
                         QString *error)
{
    if (encoding == TextEncoding::Ansi) {
        // Encoded once: the bytes that show the code page holds the text are the bytes written.
        if (const std::optional<QByteArray> ansi = ansiBytes(text))
            return writeFileAtomic(fileName, *ansi, error);
        encoding = TextEncoding::Utf8;
    }
    return writeFileAtomic(fileName, textfile::bomFor(encoding) + textfile::encodeText(text, encoding), error);
}

} // namespace kv
