#pragma once
// The language-file translator. TBaseSearch finds a key at the start of a line of a text held
// in memory ("key=value") with a Boyer-Moore-Horspool scan; TFileSearch loads a UTF-8
// language file into it and translates whole windows (captions, hints, list items, headers,
// memo texts), optionally recording the original texts so they can be put back.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace kv {
class IniFile;
}

class TBaseSearch : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool CaseSensitive READ GetCaseSensitive WRITE SetCaseSensitive)
    Q_PROPERTY(QString Pattern READ GetPattern WRITE SetPattern)
    Q_PROPERTY(QChar Ayirac MEMBER Ayirac)
    Q_PROPERTY(QString DonusDegeri READ GetDonusDegeri)

public:
    explicit TBaseSearch(QObject *owner = nullptr);

    // QChar(0): lookups find keys but extract no value.
    QChar Ayirac = u'=';
    // Customer overrides ("found text=replacement"); supplied by the host, not owned.
    QStringList *SList_LangCust = nullptr;

    bool GetCaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool value);
    QString GetPattern() const { return m_pattern; }
    void SetPattern(const QString &value);
    QString GetDonusDegeri() const { return m_donusDegeri; }

    virtual void SetBuffer(const QString &text);
    // Looks Key up; returns whether the key was found in the buffer.
    bool Find(const QString &Key, bool DefaultToKey, QString &Value);

protected:
    QString m_buffer;

private:
    void buildTables();
    qsizetype search();
    char16_t key(QChar c) const;

    bool m_caseSensitive = true;
    QString m_pattern;
    QString m_donusDegeri;
    qsizetype m_cursor = 0;
    // One skip per UTF-16 code unit. An entry counts only when its stamp is the current
    // table's; every other code unit skips the whole pattern length.
    qsizetype skipOf(char16_t c) const { return m_skipStamp[c] == m_tableStamp ? m_skipTable[c] : m_pattern.size(); }
    std::vector<qsizetype> m_skipTable;
    std::vector<quint32> m_skipStamp;
    quint32 m_tableStamp = 0;
    qsizetype m_lastSkip = 0;
    bool m_tablesValid = false;
};

// One text changed by a recorded translation.
struct RTranslatedObject {
    enum Kind { Property, ListItem, TreeNode, HeaderSection };
    QPointer<QObject> Instance;
    QByteArray PropInfo;  // the property (or list) that was changed
    QString SavedText;    // the text before translation, exactly as it was
    QString FoundText;    // list items: the translated text, as the list holds it
    bool IsListItem = false;
    Kind kind = Property;
    int index = -1;       // the header section; list items: the line translated
    void *node = nullptr; // tree node (a QTreeWidgetItem), checked before use
};

// The recording of a window's texts before translation, kept on the window under the
// name "TranslatedObject1" and owned by it.
class TFormTrsObject : public QObject
{
    Q_OBJECT
public:
    explicit TFormTrsObject(QObject *owner = nullptr);
    ~TFormTrsObject() override;
    QList<RTranslatedObject> TranslatedList;
    Q_INVOKABLE void Clear() { TranslatedList.clear(); }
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
    ~TFileSearch() override;

    QString LngFontName;
    // 1 leaves fonts' character sets alone. Qt fonts have no character set: any other value
    // is recorded on the widget as the property "LngFontCharSet".
    int LngFontCharSet = 1;
    // The recording that takes the texts being translated (owned by its window); null
    // outside a recorded translation.
    QPointer<TFormTrsObject> CurrentTrsObject;

    QString GetFilename() const { return m_filename; }
    // Loads the file (UTF-8). A missing file empties the buffer; an unreadable one throws
    // EKvFileError and keeps the previous text.
    void SetFilename(const QString &fileName);
    QString GetAbout() const { return QStringLiteral("s1.01"); }
    void SetAbout(const QString &) {}
    Q_INVOKABLE QString GetTanim() const;

    // Translates the window Owner and its components (not owned; null does nothing). With
    // Track, a window records the original texts in its child "TranslatedObject1", which
    // the window owns.
    Q_INVOKABLE void DilDosyasiYukle(QObject *Owner, bool Track);
    // Puts back the texts Owner's recording holds (not owned; nothing without a window or a
    // recording). Objects gone since are skipped, and failures of single texts are ignored.
    Q_INVOKABLE void ReLoadOrginal(QObject *Owner);
    // Gives Instance's font properties the language file's font (not owned; null does nothing).
    Q_INVOKABLE void SetFontsNameCharset(QObject *Instance);

    // The escaping of language-file keys and values for window texts.
    static QString EncodeText(const QString &text);
    static QString DecodeText(const QString &text);

private:
    void translateGeneral(QObject *owner);
    void translateSpecial(QObject *owner);
    void translateProp(QObject *instance, const char *property);
    void translateStrings(QObject *instance, const QByteArray &property);
    void record(const RTranslatedObject &r);

    QString m_filename;
};
