/*
 * Looks up translations in a language file and applies them to the texts of a window's components,
 * optionally recording each change so that it can be undone. TBaseSearch holds the file as one
 * text buffer and finds a key with a Boyer-Moore-Horspool scan. Find returns the text after the
 * key's '=' up to the next CR. TFileSearch turns each component text into the key form with
 * EncodeText, looks it up, and writes the decoded result back through the property helpers.
 * DilDosyasiYukle sets CurrentTrsObject for its own run only, so record() fills the form's
 * TranslatedObject1 child, and ReLoadOrginal later walks that list to put the saved texts back.
 */
#include "FileSearch.h"

#include "KvAbort.h"
#include "KvOwnedComponents.h"
#include "KvTextLines.h"
#include "TextFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>

// ---- the search engine ----------------------------------------------------------------

TBaseSearch::TBaseSearch(QObject *owner) : QObject(owner), m_skipTable(65536, 0), m_skipStamp(65536, 0) {}

// Case folding changes the keys the skip table is indexed by, so a change marks the tables for
// rebuilding before the next search.
void TBaseSearch::SetCaseSensitive(bool value)
{
    if (value == m_caseSensitive)
        return;
    m_caseSensitive = value;
    m_tablesValid = false;
}

void TBaseSearch::SetPattern(const QString &value)
{
    if (value == m_pattern)
        return;
    // The key is wrapped so that it only matches at the start of a line and only up to its '='.
    // For example "Save" becomes "\nSave=", which "\nSaveAs=" does not match. An empty key gives
    // an empty pattern, which search() never finds.
    m_pattern = value.isEmpty() ? QString() : u'\n' + value + u'=';
    m_tablesValid = false;
}

void TBaseSearch::SetBuffer(const QString &text)
{
    m_buffer = text;
    // A new buffer restarts the scan from its start; Find resets the cursor itself anyway.
    m_cursor = 0;
}

// Only the letters A to Z fold when the search ignores case.
char16_t TBaseSearch::key(QChar c) const
{
    // Other letters, Turkish ones included, must match exactly even when case is ignored.
    const char16_t u = c.unicode();
    if (!m_caseSensitive && u >= u'A' && u <= u'Z')
        return char16_t(u + 32);
    return u;
}

void TBaseSearch::buildTables()
{
    // Each build marks the entries it sets with a fresh stamp instead of clearing all 65536
    // entries. When the counter wraps to 0, every stamp is cleared so that stamps from old builds
    // cannot match the new one.
    if (++m_tableStamp == 0) { // the stamps wrapped round: start them afresh
        std::fill(m_skipStamp.begin(), m_skipStamp.end(), 0);
        m_tableStamp = 1;
    }
    const qsizetype n = m_pattern.size();
    auto set = [this](char16_t c, qsizetype skip) {
        m_skipTable[c] = skip;
        m_skipStamp[c] = m_tableStamp;
    };
    // Horspool shifts: each character except the last gets its distance from the pattern's end,
    // and a later occurrence overwrites an earlier one. For "\nab=" (n = 4) this gives '\n' 3, 'a'
    // 2, 'b' 1.
    for (qsizetype j = 0; j + 1 < n; ++j)
        set(key(m_pattern[j]), n - 1 - j);
    if (n > 0) {
        // The last character's shift is read before it is set to 0. That earlier value is how far
        // to move after a failed full comparison, and it is also the shift the last character
        // would have as an ordinary character.
        const char16_t last = key(m_pattern[n - 1]);
        m_lastSkip = skipOf(last);
        set(last, 0);
    }
    m_tablesValid = true;
}

// Boyer-Moore-Horspool: the first occurrence of the pattern in the buffer, or -1.
qsizetype TBaseSearch::search()
{
    if (!m_tablesValid)
        buildTables();
    const qsizetype n = m_pattern.size();
    const qsizetype end = m_buffer.size();
    // m_cursor is the buffer position lined up with the pattern's last character. A buffer shorter
    // than the pattern, or a cursor already past the end, ends the search at once.
    if (n == 0 || end < n || m_cursor >= end) {
        m_cursor = end;
        return -1;
    }
    const QChar *text = m_buffer.constData();
    const QChar *pattern = m_pattern.constData();
    while (m_cursor < end) {
        // Only the pattern's last character was given shift 0, so a zero shift means the text
        // character here could end a match.
        const qsizetype s = skipOf(key(text[m_cursor]));
        if (s != 0) {
            m_cursor += s;
            continue;
        }
        const qsizetype start = m_cursor - n + 1;
        qsizetype j = 0;
        // The remaining n - 1 characters are compared from the left, with the same case folding.
        while (j < n - 1 && key(pattern[j]) == key(text[start + j]))
            ++j;
        if (j == n - 1) {
            // After a match the cursor moves a whole pattern length, so a repeated search goes on
            // past this occurrence and finds no overlapping one.
            m_cursor += n;
            return start;
        }
        m_cursor += m_lastSkip;
    }
    return -1;
}

bool TBaseSearch::Find(const QString &Key, bool DefaultToKey, QString &Value)
{
    SetPattern(Key);
    m_donusDegeri.clear();
    // Starting at n - 1 lines the pattern up with the buffer's start, so every Find scans the
    // whole file from the beginning.
    m_cursor = m_pattern.size() - 1;
    const qsizetype at = search();
    if (at >= 0 && Ayirac != QChar(0)) {
        const qsizetype from = at + m_pattern.size();
        // The value runs from just after the '=' to the next CR, or to the buffer's end. For
        // "\nSave=Kaydet\r" the value is "Kaydet".
        qsizetype to = m_buffer.indexOf(u'\r', from);
        if (to < 0)
            to = m_buffer.size();
        m_donusDegeri = m_buffer.mid(from, to - from);
    }
    // When the key is missing or its value is empty, DefaultToKey returns the key itself. Callers
    // compare the result with the key to tell "no translation" apart.
    if (m_donusDegeri.isEmpty() && DefaultToKey)
        m_donusDegeri = Key;
    Value = m_donusDegeri;
    // A non-empty entry in the customer list for the result replaces it, both in Value and in
    // GetDonusDegeri. The return value still reports only whether the file held the key.
    if (SList_LangCust) {
        const QString replacement = KvValueOfName(*SList_LangCust, m_donusDegeri);
        if (!replacement.isEmpty()) {
            Value = replacement;
            m_donusDegeri = replacement;
        }
    }
    return at >= 0;
}

// ---- the language file ------------------------------------------------------------------

TFormTrsObject::TFormTrsObject(QObject *owner) : QObject(owner) {}
// Clears the recorded list when the form that owns this object is destroyed.
TFormTrsObject::~TFormTrsObject() { Clear(); }

TFileSearch::TFileSearch(QObject *owner) : TBaseSearch(owner) {}

TFileSearch::~TFileSearch() { SetBuffer(QString()); }

void TFileSearch::SetFilename(const QString &fileName)
{
    m_filename = fileName;
    // An empty name or a missing file leaves an empty buffer, so every later Find fails quietly.
    // Only an existing file that cannot be read throws EKvFileError.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) {
        SetBuffer(QString());
        return;
    }
    bool ok = false;
    const QString text = kv::readTextFile(fileName, kv::TextEncoding::Utf8, &ok);
    if (!ok)
        throw EKvFileError(QStringLiteral("Cannot open file \"%1\".").arg(fileName).toStdString());
    // The text is split into lines and joined again before it is searched.
    SetBuffer(KvJoinLines(KvTextLines(text)));
}

QString TFileSearch::GetTanim() const
{
    return QStringLiteral("KORVANTU TFileSearch\r\nKORVANTU yazılım geliştirme ekibi\r\n12.03.2005");
}

// Builds the key form used in the language file: every line break becomes ^M, an apostrophe ^T,
// and '=' ^E, so that an '=' inside a text cannot end the key early. Only the first '&' is
// dropped. For example "&Save=OK" gives "Save^EOK".
QString TFileSearch::EncodeText(const QString &text)
{
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("^M"));
    s.replace(u'\r', QLatin1String("^M"));
    s.replace(u'\n', QLatin1String("^M"));
    s.replace(u'\'', QLatin1String("^T"));
    s.replace(u'=', QLatin1String("^E"));
    const qsizetype amp = s.indexOf(u'&');
    if (amp >= 0)
        s.remove(amp, 1);
    return s;
}

// Reverses EncodeText except for the dropped '&'. ^M becomes CRLF, which writeText then turns into
// LF for Qt.
QString TFileSearch::DecodeText(const QString &text)
{
    QString s = text;
    s.replace(QLatin1String("^M"), QLatin1String("\r\n"));
    s.replace(QLatin1String("^T"), QLatin1String("'"));
    s.replace(QLatin1String("^E"), QLatin1String("="));
    return s;
}

// ---- texts of components, as named properties ------------------------------------------
// Some of the platform's properties are parts of another object in Qt; they are reached
// through these pseudo property names.
static const char kTabCaption[] = "kvTabCaption"; // a tab widget page's tab text
static const char kSimpleText[] = "kvSimpleText"; // a status bar's message
static const char kItems[] = "kvItems";             // a combo box's items

// A tab page lives inside a QStackedWidget that belongs to a QTabWidget. index is written only
// when both parents are found, and the tab widget is returned only when it really holds the page.
static QTabWidget *tabWidgetOf(QObject *page, int *index)
{
    auto *w = qobject_cast<QWidget *>(page);
    auto *stack = w ? qobject_cast<QStackedWidget *>(w->parentWidget()) : nullptr;
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    if (tabs)
        *index = tabs->indexOf(w);
    return tabs && *index >= 0 ? tabs : nullptr;
}

// The first match wins: a declared Caption property, then text, title, and then the tab text of a
// tab page. An empty name means the object has no caption to translate.
static QByteArray captionProperty(QObject *c)
{
    if (c->metaObject()->indexOfProperty("Caption") >= 0)
        return "Caption";
    if (qobject_cast<QAbstractButton *>(c) || qobject_cast<QLabel *>(c) || qobject_cast<QAction *>(c))
        return "text";
    if (qobject_cast<QGroupBox *>(c) || qobject_cast<QMenu *>(c))
        return "title";
    int index = -1;
    if (tabWidgetOf(c, &index))
        return kTabCaption;
    return QByteArray();
}

// A declared Hint property comes before the tooltip, which only widgets and actions have.
static QByteArray hintProperty(QObject *c)
{
    if (c->metaObject()->indexOfProperty("Hint") >= 0)
        return "Hint";
    if (c->isWidgetType() || qobject_cast<QAction *>(c))
        return "toolTip";
    return QByteArray();
}

// The pseudo names have no real property, so the object's type decides whether the text exists.
static bool hasText(QObject *o, const QByteArray &prop)
{
    if (prop == kTabCaption) {
        int index = -1;
        return tabWidgetOf(o, &index);
    }
    if (prop == kSimpleText)
        return qobject_cast<QStatusBar *>(o);
    return !prop.isEmpty() && o->metaObject()->indexOfProperty(prop.constData()) >= 0;
}

static QString readText(QObject *o, const QByteArray &prop)
{
    if (prop == kTabCaption) {
        int index = -1;
        QTabWidget *tabs = tabWidgetOf(o, &index);
        return tabs ? tabs->tabText(index) : QString();
    }
    // Callers pass kSimpleText only for objects already checked to be status bars.
    if (prop == kSimpleText)
        return static_cast<QStatusBar *>(o)->currentMessage();
    return o->property(prop.constData()).toString();
}

// Qt's texts break lines with LF alone.
static QString qtLineBreaks(QString text) { return text.replace(QLatin1String("\r\n"), QLatin1String("\n")); }

static void writeText(QObject *o, const QByteArray &prop, const QString &text)
{
    const QString value = qtLineBreaks(text);
    if (prop == kTabCaption) {
        int index = -1;
        if (QTabWidget *tabs = tabWidgetOf(o, &index))
            tabs->setTabText(index, value);
    } else if (prop == kSimpleText) {
        static_cast<QStatusBar *>(o)->showMessage(value);
    } else {
        o->setProperty(prop.constData(), value);
    }
}

static QStringList readList(QObject *o, const QByteArray &prop)
{
    // kItems is used only with combo boxes, so the cast matches the caller's check.
    if (prop == kItems) {
        QStringList items;
        auto *combo = static_cast<QComboBox *>(o);
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    return o->property(prop.constData()).toStringList();
}

// Writes the lines as they are: a line nobody changed keeps every character.
static void writeList(QObject *o, const QByteArray &prop, const QStringList &list)
{
    if (prop == kItems) {
        auto *combo = static_cast<QComboBox *>(o);
        // Extra entries beyond the combo's item count are ignored, and combo items beyond the
        // list's length keep their texts.
        for (int i = 0; i < combo->count() && i < list.size(); ++i)
            if (combo->itemText(i) != list[i])
                combo->setItemText(i, list[i]);
        return;
    }
    o->setProperty(prop.constData(), list);
}

// Combos keep their selection in currentIndex and other controls in ItemIndex. has is false when
// the object lacks that property, and the result is then -1.
static int readItemIndex(QObject *o, bool *has)
{
    const QByteArray name = qobject_cast<QComboBox *>(o) ? "currentIndex" : "ItemIndex";
    *has = o->metaObject()->indexOfProperty(name.constData()) >= 0;
    return *has ? o->property(name.constData()).toInt() : -1;
}

static void writeItemIndex(QObject *o, int index)
{
    const char *name = qobject_cast<QComboBox *>(o) ? "currentIndex" : "ItemIndex";
    o->setProperty(name, index);
}

// ---- translating a window -----------------------------------------------------------------

void TFileSearch::record(const RTranslatedObject &r)
{
    // Without a tracking object the change is applied but not recorded, so it cannot be restored.
    if (CurrentTrsObject)
        CurrentTrsObject->TranslatedList.append(r);
}

void TFileSearch::translateProp(QObject *instance, const char *property)
{
    const QByteArray prop(property);
    // The text shown now is kept as SavedText; when Find gives back that same text, nothing is
    // changed or recorded.
    const QString saved = readText(instance, prop);
    QString found;
    Find(EncodeText(saved), true, found);
    if (found == saved)
        return;
    // The record is made before the write, so it holds the text from before the translation.
    RTranslatedObject r;
    r.Instance = instance;
    r.PropInfo = prop;
    r.SavedText = saved;
    record(r);
    writeText(instance, prop, DecodeText(found));
}

void TFileSearch::translateStrings(QObject *instance, const QByteArray &property)
{
    bool hasIndex = false;
    // The selected index is read before the items change and written back afterwards, so rewriting
    // the items does not move the selection.
    const int itemIndex = readItemIndex(instance, &hasIndex);
    QStringList lines = readList(instance, property);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i);
        if (line.isEmpty())
            continue;
        const QString keyText = EncodeText(line);
        QString found;
        Find(keyText, true, found);
        // An item without a translation keeps its text as it is ("&" included): the key is
        // only the way the language file writes it.
        if (found.isEmpty() || found == keyText)
            continue;
        const QString text = qtLineBreaks(DecodeText(found));
        // The record holds both texts as the list holds them, so that restoring finds the
        // translated item and puts back exactly what was there.
        RTranslatedObject r;
        r.Instance = instance;
        r.PropInfo = property;
        r.SavedText = line;
        r.FoundText = text;
        r.IsListItem = true;
        r.kind = RTranslatedObject::ListItem;
        r.index = int(i);
        record(r);
        lines[i] = text;
    }
    writeList(instance, property, lines);
    if (hasIndex)
        writeItemIndex(instance, itemIndex);
}

// Visits an item before its children, depth first, through every level of the tree.
static void forEachTreeItem(QTreeWidgetItem *item, const std::function<void(QTreeWidgetItem *)> &each)
{
    each(item);
    for (int i = 0; i < item->childCount(); ++i)
        forEachTreeItem(item->child(i), each);
}

// The file of the source language: only fonts, combo items and grid fonts change.
static bool isSourceLanguageFile(const QString &fileName)
{
    // Only A to Z are lowered, as in key(), before the name is compared.
    QString name = QFileInfo(fileName).fileName();
    for (QChar &c : name)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return name == QStringLiteral("türkçe.lng");
}

// The components as guarded pointers: changing a text may free some inner part of a control.
static QList<QPointer<QObject>> guardedComponents(QObject *owner)
{
    QList<QPointer<QObject>> list;
    for (QObject *c : KvOwnedComponents(owner))
        list.append(c);
    return list;
}

void TFileSearch::translateSpecial(QObject *owner)
{
    // With the source language only the fonts and the combo items change, and nothing is recorded.
    // Components freed while this runs are skipped through their guarded pointers.
    for (const QPointer<QObject> &guarded : guardedComponents(owner)) {
        QObject *c = guarded.data();
        if (!c)
            continue;
        SetFontsNameCharset(c);
        if (auto *combo = qobject_cast<QComboBox *>(c)) {
            const int index = combo->currentIndex();
            for (int i = 0; i < combo->count(); ++i) {
                QString found;
                Find(combo->itemText(i), true, found);
                // Combo items are looked up by their raw text, not by the encoded key, and the
                // previous selection is set again afterwards.
                if (!GetDonusDegeri().isEmpty())
                    combo->setItemText(i, GetDonusDegeri());
            }
            if (index >= 0)
                combo->setCurrentIndex(index);
        } else if (auto *grid = qobject_cast<QTableView *>(c)) {
            QAbstractItemModel *model = grid->model();
            for (int col = 0; model && col < model->columnCount(); ++col) {
                QString found;
                Find(model->headerData(col, Qt::Horizontal).toString(), true, found);
                if (!found.isEmpty())
                    SetFontsNameCharset(grid->horizontalHeader());
            }
        }
    }
}

void TFileSearch::translateGeneral(QObject *owner)
{
    for (const QPointer<QObject> &guarded : guardedComponents(owner)) {
        QObject *c = guarded.data();
        if (!c)
            continue;
        SetFontsNameCharset(c);
        auto *combo = qobject_cast<QComboBox *>(c);
        // A combo named ComboLANG keeps its items, though it still gets the caption and hint step
        // below.
        if (combo && c->objectName() != QLatin1String("ComboLANG")) {
            translateStrings(c, kItems);
        } else if (c->inherits("TKVFormHeader")) {
            if (!c->property("Title").toString().isEmpty())
                translateProp(c, "Title");
        } else if (auto *grid = qobject_cast<QTableView *>(c)) {
            QAbstractItemModel *model = grid->model();
            for (int col = 0; model && col < model->columnCount(); ++col) {
                const QString title = model->headerData(col, Qt::Horizontal).toString();
                QString found;
                // With DefaultToKey the result is empty only for an empty title, so this first
                // lookup just skips empty columns; the real lookup uses the encoded key.
                Find(title, true, found);
                if (found.isEmpty())
                    continue;
                const QString key = EncodeText(title);
                Find(key, true, found);
                // A title without a translation keeps its text ("&" included), as list items do.
                if (found != title && found != key) {
                    RTranslatedObject r;
                    r.Instance = model;
                    r.PropInfo = "headerData";
                    r.SavedText = title;
                    r.kind = RTranslatedObject::HeaderSection;
                    r.index = col;
                    record(r);
                    model->setHeaderData(col, Qt::Horizontal, DecodeText(found));
                }
                // The header's fonts are set once for each column that has a title, whether or not
                // it was translated.
                SetFontsNameCharset(grid->horizontalHeader());
            }
        } else if (c->metaObject()->indexOfProperty("Hints") >= 0) {
            translateStrings(c, "Hints"); // the data navigator's button hints
        } else if (auto *tree = qobject_cast<QTreeWidget *>(c)) {
            auto each = [this, tree](QTreeWidgetItem *item) {
                QString found;
                Find(item->text(0), true, found);
                // Tree texts are looked up raw. Each item with a non-empty text is recorded and
                // set to the result, which is its own text when no translation exists.
                if (found.isEmpty())
                    return;
                RTranslatedObject r;
                r.Instance = tree;
                r.SavedText = item->text(0);
                r.kind = RTranslatedObject::TreeNode;
                r.node = item;
                record(r);
                item->setText(0, GetDonusDegeri());
            };
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                forEachTreeItem(tree->topLevelItem(i), each);
        } else if (qobject_cast<QPlainTextEdit *>(c) || qobject_cast<QTextEdit *>(c)) {
            translateProp(c, "plainText");
        } else if (auto *bar = qobject_cast<QStatusBar *>(c)) {
            if (!bar->currentMessage().isEmpty())
                translateProp(c, kSimpleText);
        } else if (KvIsFrame(c)) {
            // The frame's components are translated into the same recording, so that
            // restoring the window restores the frame too.
            translateGeneral(c);
        }
        // Every component also gets its caption and hint translated after the type-specific step.
        // The guard is checked again because that step may have freed it, and an exception from
        // one property only skips that property.
        for (const QByteArray &prop : {captionProperty(c), hintProperty(c)}) {
            try {
                if (guarded && hasText(c, prop))
                    translateProp(c, prop.constData());
            } catch (...) {
            }
        }
    }
}

// A form: a window, or a child window inside an MDI area.
static bool isForm(QObject *object)
{
    // A top-level window, or a widget placed directly in an MDI sub-window.
    auto *w = qobject_cast<QWidget *>(object);
    return w && (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget()));
}

void TFileSearch::DilDosyasiYukle(QObject *Owner, bool Track)
{
    if (!Owner)
        return;
    // The source-language file with no customer overrides needs only fonts and combo items, so no
    // record is made and ReLoadOrginal finds nothing new.
    if (isSourceLanguageFile(m_filename) && (!SList_LangCust || SList_LangCust->isEmpty())) {
        translateSpecial(Owner);
        return;
    }
    // Tracking reuses the form's record object after clearing it, or creates one that the form
    // owns. Restoring therefore returns to the texts the window had just before the latest tracked
    // load.
    if (Track && isForm(Owner)) {
        auto *trs = Owner->findChild<TFormTrsObject *>(QStringLiteral("TranslatedObject1"),
                                                        Qt::FindDirectChildrenOnly);
        if (trs) {
            trs->Clear();
        } else {
            trs = new TFormTrsObject(Owner);
            trs->setObjectName(QStringLiteral("TranslatedObject1"));
        }
        CurrentTrsObject = trs;
    } else {
        CurrentTrsObject = nullptr;
    }
    translateGeneral(Owner);
    // Reset so that translations made outside a tracked load are not added to this form's record.
    CurrentTrsObject = nullptr;
}

// Searches the current items breadth first for the stored address. A node freed since it was
// recorded is never found, so its address is compared but never used.
static QTreeWidgetItem *liveTreeItem(QTreeWidget *tree, void *node)
{
    QList<QTreeWidgetItem *> pending;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        pending << tree->topLevelItem(i);
    while (!pending.isEmpty()) {
        QTreeWidgetItem *item = pending.takeFirst();
        if (item == node)
            return item;
        for (int i = 0; i < item->childCount(); ++i)
            pending << item->child(i);
    }
    return nullptr;
}

void TFileSearch::ReLoadOrginal(QObject *Owner)
{
    if (!Owner)
        return;
    CurrentTrsObject = Owner->findChild<TFormTrsObject *>(QStringLiteral("TranslatedObject1"),
                                                          Qt::FindDirectChildrenOnly);
    if (!CurrentTrsObject)
        return;
    // Records are undone in the order they were made; one whose object is gone is skipped, and a
    // failure in one does not stop the rest.
    for (const RTranslatedObject &r : std::as_const(CurrentTrsObject->TranslatedList)) {
        QObject *instance = r.Instance.data();
        if (!instance)
            continue;
        try {
            switch (r.kind) {
            case RTranslatedObject::ListItem: {
                bool hasIndex = false;
                const int index = readItemIndex(instance, &hasIndex);
                QStringList list = readList(instance, r.PropInfo);
                // The item where it was translated; else (the list changed since) the first
                // item that still shows the translation.
                const qsizetype at = r.index >= 0 && r.index < list.size() && list.at(r.index) == r.FoundText
                                   ? r.index
                                   : list.indexOf(r.FoundText);
                if (at >= 0)
                    list[at] = r.SavedText;
                writeList(instance, r.PropInfo, list);
                if (hasIndex)
                    writeItemIndex(instance, index);
                break;
            }
            case RTranslatedObject::TreeNode:
                if (QTreeWidgetItem *item = liveTreeItem(static_cast<QTreeWidget *>(instance), r.node))
                    item->setText(0, r.SavedText);
                break;
            case RTranslatedObject::HeaderSection:
                // For header records Instance is the model, as stored by translateGeneral.
                static_cast<QAbstractItemModel *>(instance)->setHeaderData(r.index, Qt::Horizontal, r.SavedText);
                break;
            case RTranslatedObject::Property:
                writeText(instance, r.PropInfo, r.SavedText);
                break;
            }
        } catch (...) {
        }
    }
}

// Does nothing for a null instance, or when the charset is 1 and no font name is set. Otherwise
// every writable QFont property is read and written back, with its family replaced when a name is
// given. A charset other than 1 is stored on the object as the dynamic property LngFontCharSet.
void TFileSearch::SetFontsNameCharset(QObject *Instance)
{
    const QString fontName = LngFontName.trimmed();
    if (!Instance || (LngFontCharSet == 1 && fontName.isEmpty()))
        return;
    const QMetaObject *meta = Instance->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (p.metaType().id() != QMetaType::QFont || !p.isWritable())
            continue;
        QFont font = p.read(Instance).value<QFont>();
        if (!fontName.isEmpty())
            font.setFamilies({LngFontName});
        p.write(Instance, font);
    }
    if (LngFontCharSet != 1)
        Instance->setProperty("LngFontCharSet", LngFontCharSet);
}
