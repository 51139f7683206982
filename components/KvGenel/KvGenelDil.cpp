// Translation of single texts through the translator component.
#include "KvGenelU.h"

// CRLF is replaced first, so it becomes one separator rather than two; ampersands are dropped and
// are never restored.
static QString encodeLineBreaks(QString text, const QString &sep)
{
    text.replace(QLatin1String("\r\n"), sep);
    text.replace(u'\r', sep);
    text.replace(u'\n', sep);
    text.remove(u'&');
    return text;
}

static QString langStrEncode(const QString &text)
{
    // Apostrophes become ^T, so "a'b" followed by CRLF and "c" gives the key a^Tb^Mc.
    return encodeLineBreaks(text, QStringLiteral("^M")).replace(u'\'', QLatin1String("^T"));
}

// Every ^M becomes CRLF, so a lone CR or LF in the source comes back as CRLF.
static QString langStrDecode(QString text)
{
    text.replace(QLatin1String("^M"), QLatin1String("\r\n"));
    return text.replace(QLatin1String("^T"), QLatin1String("'"));
}

// When the lookup leaves a non-empty return value, that value is decoded; otherwise the original
// text itself is decoded.
QString TKvGenelCmp::_(const QString &text)
{
    if (m_fileSearch) {
        const QString key = langStrEncode(text);
        if (!key.isEmpty()) {
            QString value;
            m_fileSearch->Find(key, true, value);
            if (!m_fileSearch->GetDonusDegeri().isEmpty())
                return langStrDecode(m_fileSearch->GetDonusDegeri());
        }
    }
    return langStrDecode(text);
}
