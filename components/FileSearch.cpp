/*
 * Looks up language-file keys. SetPattern turns a key into "\n" + key + "=", search scans the
 * buffer for it, and Find takes the rest of that line as the value, which the customer override
 * list may then replace. TFileSearch fills the buffer from a file and makes every line ending
 * "\r\n", which is where a value stops.
 */
#include "FileSearch.h"

#include "IniFile.h"

#include <QFileInfo>
#include <QRegularExpression>

TBaseSearch::TBaseSearch(QObject *owner) : QObject(owner) {}

void TBaseSearch::SetPattern(const QString &value)
{
    if (value == m_pattern)
        return;
    // A match needs a '\n' right before the key and '=' right after it; an empty key leaves the
    // pattern empty, so search finds nothing.
    m_pattern = value.isEmpty() ? QString() : u'\n' + value + u'=';
}

void TBaseSearch::SetBuffer(const QString &text) { m_buffer = text; }

// Only the letters A to Z fold when the search ignores case.
static inline QChar fold(QChar c)
{
    return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
}

qsizetype TBaseSearch::search() const
{
    const qsizetype n = m_pattern.size();
    if (n == 0 || m_buffer.size() < n)
        return -1;
    // Tries every start position in turn, so a lookup costs up to buffer length times pattern
    // length; the first match wins.
    for (qsizetype start = 0; start + n <= m_buffer.size(); ++start) {
        qsizetype i = 0;
        for (; i < n; ++i) {
            const QChar a = m_buffer[start + i];
            const QChar b = m_pattern[i];
            if (m_caseSensitive ? a != b : fold(a) != fold(b))
                break;
        }
        if (i == n)
            return start;
    }
    return -1;
}

bool TBaseSearch::Find(const QString &Key, bool DefaultToKey, QString &Value)
{
    SetPattern(Key);
    m_donusDegeri.clear();
    const qsizetype at = search();
    // With Ayirac set to QChar(0) the value is never read. Example: buffer "\r\nAD=Name\r\n" and
    // key "AD" give a match at 1 and the value "Name".
    if (at >= 0 && Ayirac != QChar(0)) {
        qsizetype i = at + m_pattern.size();
        while (i < m_buffer.size() && m_buffer[i] != u'\r')
            m_donusDegeri += m_buffer[i++];
    }
    if (m_donusDegeri.isEmpty() && DefaultToKey)
        m_donusDegeri = Key;
    Value = m_donusDegeri;
    if (SList_LangCust) {
        const QString prefix = m_donusDegeri + u'=';
        for (const QString &line : *SList_LangCust)
            if (line.startsWith(prefix, Qt::CaseInsensitive)) {
                const QString replacement = line.mid(prefix.size());
                if (!replacement.isEmpty()) {
                    Value = replacement;
                    m_donusDegeri = replacement;
                }
                break;
            }
    }
    // Reports whether the key was found, even when the value came out empty or was replaced by an
    // override.
    return at >= 0;
}

TFileSearch::TFileSearch(QObject *owner) : TBaseSearch(owner) {}

void TFileSearch::SetFilename(const QString &fileName)
{
    m_filename = fileName;
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) {
        SetBuffer(QString());
        return;
    }
    bool ok = false;
    const QString text = kv::readTextFile(fileName, kv::IniFile::Encoding::Utf8, &ok);
    QString joined;
    // Rejoins the lines with "\r\n" whatever endings the file used, so the value copy in Find
    // stops at each line end.
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        joined += line;
        joined += QLatin1String("\r\n");
    }
    SetBuffer(joined);
}

QString TFileSearch::GetTanim() const
{
    return QStringLiteral("KORVANTU TFileSearch\r\nKORVANTU yazılım ekibi\r\n2005");
}
