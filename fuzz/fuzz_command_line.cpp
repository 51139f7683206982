// The Windows-style command-line splitter: arguments quoted as a Windows program expects and
// joined with blanks split back into the same arguments.
#include "FuzzSupport.h"
#include "Shell.h"

#include <QStringList>

namespace {
// The quoting that CommandLineToArgvW undoes: backslashes before a quote are doubled, quotes
// are escaped, and the argument is enclosed in quotes.
QString quoted(const QString &argument)
{
    QString out = QStringLiteral("\"");
    int backslashes = 0;
    for (QChar c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        if (c == u'"') {
            out += QString(backslashes * 2 + 1, u'\\') + u'"';
        } else {
            out += QString(backslashes, u'\\') + c;
        }
        backslashes = 0;
    }
    out += QString(backslashes * 2, u'\\') + u'"';
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(kvfuzz::bytes(data, size));
    (void)kv::shell::splitCommandLine(text);

    // Arguments are the input's pieces between NUL characters.
    const QStringList arguments = text.split(QChar(0));
    QStringList parts;
    for (const QString &a : arguments)
        parts << quoted(a);
    const QStringList back = kv::shell::splitCommandLine(parts.join(u' '));
    kvfuzz::check(back == arguments, "quoted arguments split back unchanged", arguments.join(u'|'), back.join(u'|'));
    return 0;
}
