/*
 * TBaseSearch holds a text buffer and a case flag, turns a key into a line-start pattern and
 * returns the text after it. TFileSearch loads that buffer from the file named by Filename.
 */
#pragma once
// The language-file translator: finds a key at the start of a line of a UTF-8 language file
// ("key=value") and returns its value.
#include <QObject>
#include <QString>
#include <QStringList>

class TBaseSearch : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool CaseSensitive READ GetCaseSensitive WRITE SetCaseSensitive)
    Q_PROPERTY(QString Pattern READ GetPattern WRITE SetPattern)
    Q_PROPERTY(QChar Ayirac MEMBER Ayirac)
    Q_PROPERTY(QString DonusDegeri READ GetDonusDegeri)

public:
    explicit TBaseSearch(QObject *owner = nullptr);

    // Find reads a value only when this is not QChar(0); the pattern itself always ends in '='
    // whatever this holds.
    QChar Ayirac = u'=';
    // Customer overrides ("found text=replacement"); supplied by the host, not owned.
    QStringList *SList_LangCust = nullptr;

    bool GetCaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool value) { m_caseSensitive = value; }
    QString GetPattern() const { return m_pattern; }
    void SetPattern(const QString &value);
    QString GetDonusDegeri() const { return m_donusDegeri; }

    virtual void SetBuffer(const QString &text);
    bool Find(const QString &Key, bool DefaultToKey, QString &Value);

protected:
    // The text that is searched; TFileSearch ends each line with "\r\n".
    QString m_buffer;

private:
    qsizetype search() const;

    // When false, only A to Z are folded to lower case for the match.
    bool m_caseSensitive = true;
    QString m_pattern;
    // Result of the last Find after any override; it is empty, or the key, when nothing was read.
    QString m_donusDegeri;
};

class TFileSearch : public TBaseSearch
{
    Q_OBJECT
    Q_PROPERTY(QString Filename READ GetFilename WRITE SetFilename)
    Q_PROPERTY(QString About READ GetAbout WRITE SetAbout)
    Q_PROPERTY(QString LngFontName MEMBER LngFontName)
    Q_PROPERTY(int LngFontCharSet MEMBER LngFontCharSet)

public:
    explicit TFileSearch(QObject *owner = nullptr);

    QString LngFontName;
    int LngFontCharSet = 1;

    QString GetFilename() const { return m_filename; }
    void SetFilename(const QString &fileName);
    QString GetAbout() const { return QStringLiteral("s1.01"); }
    void SetAbout(const QString &) {}
    Q_INVOKABLE QString GetTanim() const;

private:
    QString m_filename;
};
