// Ini files as any program may have left them: arbitrary bytes read in either encoding, with
// or without a byte-order mark, then written back with the values the input asks for.
//   - A text reads the same whether it is stored as UTF-8 with a BOM or as UTF-16 (LE or BE)
//     with a BOM, opened as a UTF-8 or as an 8-bit file; a file with a UTF-16 mark, or one
//     opened as UTF-8, reads as its text.
//   - After a rewrite, every value written reads back equal (leading and trailing blanks
//     included), every value the file held reads back as it was, unless it was written, and
//     the lines before the first section read back as they stood.
//
// The input: one byte (bit 0: open as UTF-8, else as 8-bit), the file's bytes, then
// optionally the separator 00 01 and the writes, each "section" 1F "key" 1F "value" (UTF-8),
// separated by 1E.
#include "FuzzSupport.h"
#include "IniFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

struct Write {
    QString section, key, value;
};

QString path() { return kvfuzz::scratchFolder() + QStringLiteral("/settings.ini"); }

bool writeBytes(const QByteArray &bytes)
{
    QFile file(path());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// What an ini file can hold at all: names and values on one line, a name that is itself
// (no blanks around it), a key without "=" that reads as no comment and no section header.
bool storable(const Write &w)
{
    for (const QString &text : {w.section, w.key, w.value})
        if (text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0)))
            return false;
    return !w.section.isEmpty() && w.section == w.section.trimmed() && !w.key.isEmpty() && w.key == w.key.trimmed()
           && !w.key.contains(u'=') && !w.key.startsWith(u';') && !w.key.startsWith(u'[');
}

QList<Write> writesOf(const QByteArray &part)
{
    QList<Write> writes;
    for (const QByteArray &record : part.split('\x1e')) {
        const QList<QByteArray> f = record.split('\x1f');
        if (f.size() != 3)
            continue;
        const Write w{QString::fromUtf8(f[0]), QString::fromUtf8(f[1]), QString::fromUtf8(f[2])};
        if (storable(w))
            writes << w;
    }
    return writes;
}

// Every readable value: the first section of a name, the first key of a name in it.
QString dump(const kv::IniFile &ini)
{
    QString out;
    for (const QString &section : ini.sections()) {
        out += u'[' + section + QLatin1String("]\n");
        for (const QString &key : ini.keys(section))
            out += key + u'=' + ini.readString(section, key) + u'\n';
    }
    return out;
}

QByteArray utf16(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const auto encoding = (data[0] & 1) ? kv::IniFile::Encoding::Utf8 : kv::IniFile::Encoding::Ansi;
    const QByteArray rest = kvfuzz::bytes(data + 1, size - 1);
    const qsizetype cut = rest.indexOf(QByteArrayView("\x00\x01", 2));
    const QByteArray fileBytes = cut < 0 ? rest : rest.left(cut);
    const QList<Write> writes = cut < 0 ? QList<Write>() : writesOf(rest.mid(cut + 2));

    // The same text in each Unicode form with its byte-order mark reads the same: the text of
    // a UTF-16 file (by its mark), or of a UTF-8 one.
    QString text;
    bool unicode = false;
    const bool utf16File = fileBytes.startsWith("\xFF\xFE") || fileBytes.startsWith("\xFE\xFF");
    if (utf16File) {
        QStringDecoder decoder(fileBytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        text = decoder.decode(fileBytes.mid(2));
        unicode = !decoder.hasError() && fileBytes.size() % 2 == 0;
    } else {
        text = QString::fromUtf8(fileBytes);
        unicode = text.toUtf8() == fileBytes;
    }
    if (text.startsWith(QChar(0xFEFF)))
        unicode = false; // a second mark would be text
    if (unicode) {
        if (!writeBytes(QByteArray("\xEF\xBB\xBF") + text.toUtf8()))
            return 0;
        const QString expected = dump(kv::IniFile(path(), encoding));
        // The file itself, when it says it is Unicode: by its mark, or by being opened as UTF-8
        // (without a mark, an 8-bit file is read in the code page).
        if (utf16File || encoding == kv::IniFile::Encoding::Utf8) {
            if (!writeBytes(fileBytes))
                return 0;
            const kv::IniFile original(path(), encoding);
            kvfuzz::check(!original.readFailed() && dump(original) == expected, "a Unicode file reads as its text",
                          expected, dump(original));
        }
        for (const auto form : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
            if (!writeBytes(utf16(text, form)))
                return 0;
            const kv::IniFile ini(path(), encoding);
            kvfuzz::check(!ini.readFailed() && dump(ini) == expected, "a UTF-16 file reads as the same text in UTF-8",
                          expected, dump(ini));
        }
    }

    // The file as it stands, rewritten with the writes.
    if (!writeBytes(fileBytes))
        return 0;
    kv::IniFile ini(path(), encoding);
    kvfuzz::check(!ini.readFailed(), "a file that can be opened is read");
    const QStringList leading = ini.leadingLines();
    QList<Write> before;
    for (const QString &section : ini.sections())
        for (const QString &key : ini.keys(section))
            before << Write{section, key, ini.readString(section, key)};
    for (const Write &w : writes)
        ini.writeString(w.section, w.key, w.value);
    QString error;
    kvfuzz::check(ini.updateFile(&error), "a file that was read is written", QString(), error);

    const kv::IniFile back(path(), encoding);
    kvfuzz::check(back.leadingLines() == leading, "the lines before the first section read back as they stood",
                  leading.join(u'\n'), back.leadingLines().join(u'\n'));
    // The value a name should read: the last write of it, else what the file held.
    const auto expectedValue = [&](const QString &section, const QString &key, const QString &held) {
        QString value = held;
        for (const Write &w : writes)
            if (sameName(w.section, section) && sameName(w.key, key))
                value = w.value;
        return value;
    };
    for (const Write &b : before) {
        const QString expected = expectedValue(b.section, b.key, b.value);
        kvfuzz::check(back.readString(b.section, b.key) == expected, "a value of the file reads back as it was",
                      b.section + u'/' + b.key + u'=' + expected,
                      b.section + u'/' + b.key + u'=' + back.readString(b.section, b.key));
    }
    for (const Write &w : writes) {
        const QString expected = expectedValue(w.section, w.key, QString());
        kvfuzz::check(back.valueExists(w.section, w.key) && back.readString(w.section, w.key) == expected,
                      "a written value reads back equal", w.section + u'/' + w.key + QStringLiteral("=<") + expected + u'>',
                      w.section + u'/' + w.key + QStringLiteral("=<") + back.readString(w.section, w.key) + u'>');
    }
    return 0;
}
