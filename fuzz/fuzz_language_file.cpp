// Language files: any bytes load as a language file, and a lookup finds what a plain search of
// the loaded text finds: the first key that starts a line (never the first line) and is
// followed directly by "=", its value running to the line's end; without regard to case only
// A to Z fold. The escaping of window texts decodes back to the text, line breaks as CR LF.
//
// The input: one byte (bit 0: ignore case), then the file's bytes. The keys looked up are
// taken from the file's own lines.
#include "FileSearch.h"
#include "FuzzSupport.h"
#include "KvTextLines.h"
#include "TextFile.h"

#include <QFile>

namespace {

QString path() { return kvfuzz::scratchFolder() + QStringLiteral("/language.lng"); }

QString foldAZ(QString text)
{
    for (QChar &c : text)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return text;
}

// The lookup done plainly on the loaded text: found, and the value.
bool plainFind(const QString &buffer, const QString &key, bool ignoreCase, QString *value)
{
    if (key.isEmpty())
        return false;
    const QString pattern = u'\n' + key + u'=';
    const qsizetype at = ignoreCase ? foldAZ(buffer).indexOf(foldAZ(pattern)) : buffer.indexOf(pattern);
    if (at < 0)
        return false;
    const qsizetype from = at + pattern.size();
    const qsizetype to = buffer.indexOf(u'\r', from);
    *value = buffer.mid(from, (to < 0 ? buffer.size() : to) - from);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool ignoreCase = data[0] & 1;
    const QByteArray fileBytes = kvfuzz::bytes(data + 1, size - 1);
    {
        QFile file(path());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(fileBytes) != fileBytes.size())
            return 0;
    }
    static TFileSearch *search = new TFileSearch; // one translator for the process, as programs keep it
    search->SetCaseSensitive(!ignoreCase);
    search->SetFilename(path());

    // The text as the file holds it: UTF-8 (a preamble skipped), lines ended by CR LF.
    const QStringList lines = KvTextLines(kv::readTextFile(path(), kv::TextEncoding::Utf8));
    const QString buffer = KvJoinLines(lines);

    QStringList keys;
    for (const QString &line : lines.mid(0, 16)) {
        const qsizetype eq = line.indexOf(u'=');
        keys << (eq < 0 ? line : line.left(eq)) << line.left(line.size() / 2) << line;
    }
    keys << QStringLiteral("Kaydet") << QStringLiteral("a\r\nb");
    for (const QString &key : std::as_const(keys)) {
        QString expected;
        const bool expectFound = plainFind(buffer, key, ignoreCase, &expected);
        for (const bool defaultToKey : {false, true}) {
            QString value = QStringLiteral("(unset)");
            const bool found = search->Find(key, defaultToKey, value);
            const QString want = expected.isEmpty() && defaultToKey ? key : expected;
            kvfuzz::check(found == expectFound && value == want && search->GetDonusDegeri() == want,
                          "a lookup finds what a plain search of the text finds",
                          key + QStringLiteral(" -> ") + (expectFound ? want : QStringLiteral("(not found)")),
                          found ? value : QStringLiteral("(not found) ") + value);
        }
    }

    // The escaping of window texts: line breaks come back as CR LF; "^" and "&" are the
    // escapes' own and the accelerator, which the format does not bring back.
    const QString text = QString::fromUtf8(fileBytes);
    if (!text.contains(u'^') && !text.contains(u'&')) {
        QString normal = text;
        normal.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n').replace(QLatin1String("\n"), QLatin1String("\r\n"));
        const QString back = TFileSearch::DecodeText(TFileSearch::EncodeText(text));
        kvfuzz::check(back == normal, "an escaped text decodes back", normal, back);
    }

    // A file that is gone leaves nothing to find.
    QFile::remove(path());
    search->SetFilename(path());
    QString value;
    kvfuzz::check(!search->Find(QStringLiteral("Kaydet"), false, value) && value.isEmpty(),
                  "without a file no key is found");
    return 0;
}
