// The grid's layout files: the ".agr" ini file per window class and grid, the designed layout
// kept beside it, and the conversion of the older binary ".ini" files.
#include "KVRXDBGrid.h"
#include "KVRXDBGridLayout.h"

#include "CodePage.h"
#include "KVRXDBGridEditors.h"
#include "IniFile.h"
#include "KvAbort.h"
#include "KvDataSet.h"
#include "KvSettingsFile.h"
#include "TextFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace kv::gridlayout {

namespace {

struct NamedColor {
    const char *name;
    quint32 value;
};

// Colour constants in the order the names are looked up when written.
const NamedColor kNamedColors[] = {
    {"clBlack", 0x000000},  {"clMaroon", 0x000080},     {"clGreen", 0x008000},    {"clOlive", 0x008080},
    {"clNavy", 0x800000},   {"clPurple", 0x800080},     {"clTeal", 0x808000},     {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},        {"clLime", 0x00FF00},     {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF},    {"clAqua", 0xFFFF00},     {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
};

struct SystemColor {
    const char *name;
    quint32 value;
    QPalette::ColorRole role;
};

const SystemColor kSystemColors[] = {
    {"clWindow", 0xFF000005, QPalette::Base},          {"clWindowText", 0xFF000008, QPalette::Text},
    {"clBtnFace", 0xFF00000F, QPalette::Button},       {"clBtnText", 0xFF000012, QPalette::ButtonText},
    {"clHighlight", 0xFF00000D, QPalette::Highlight},  {"clHighlightText", 0xFF00000E, QPalette::HighlightedText},
    {"clInfoBk", 0xFF000018, QPalette::ToolTipBase},   {"clInfoText", 0xFF000017, QPalette::ToolTipText},
};

quint32 bgr(const QColor &c) { return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16; }

QColor fromBgr(quint32 v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }

QColor systemColor(const SystemColor &s, QPalette::ColorRole ownRole)
{
    return s.role == ownRole ? QColor() : QGuiApplication::palette().color(s.role);
}

// A length byte above 50 (a string cut when it was written) is read as 50.
QString shortString(const QByteArray &bytes, int offset)
{
    const int length = qMin(int(quint8(bytes.at(offset))), 50);
    return codepage::decodeAnsi(bytes.mid(offset + 1, length));
}

void putShortString(QByteArray &bytes, int offset, const QString &text)
{
    const QByteArray encoded = codepage::encodeAnsi(text).left(50);
    bytes[offset] = char(encoded.size());
    for (int i = 0; i < encoded.size(); ++i)
        bytes[offset + 1 + i] = encoded.at(i);
}

template <typename T> T get(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

template <typename T> void put(QByteArray &bytes, int offset, T value)
{
    qToLittleEndian<T>(value, bytes.data() + offset);
}

} // namespace

QString colorToText(const QColor &color, const QString &ownName)
{
    if (!color.isValid())
        return ownName;
    const quint32 v = bgr(color);
    for (const NamedColor &n : kNamedColors)
        if (n.value == v)
            return QLatin1String(n.name);
    return QStringLiteral("$%1").arg(v, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<QColor> colorFromText(const QString &text, QPalette::ColorRole ownRole)
{
    const QString t = text.trimmed();
    for (const NamedColor &n : kNamedColors)
        if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return fromBgr(n.value);
    for (const SystemColor &s : kSystemColors)
        if (t.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return systemColor(s, ownRole);
    bool ok = false;
    const qint64 v = t.startsWith(u'$') ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok);
    // A colour is 32 bits, written signed or unsigned; a wider number is no colour (never cut).
    if (!ok || v < std::numeric_limits<qint32>::min() || v > qint64(std::numeric_limits<quint32>::max()))
        return std::nullopt;
    return colorFromValue(quint32(v), ownRole);
}

QColor colorFromValue(quint32 value, QPalette::ColorRole ownRole)
{
    if ((value & 0xFF000000) == 0xFF000000) {
        for (const SystemColor &s : kSystemColors)
            if (s.value == value)
                return systemColor(s, ownRole);
        return QColor();
    }
    if (value & 0xFF000000) // clNone, clDefault
        return QColor();
    return fromBgr(value);
}

quint32 colorValue(const QColor &color, quint32 own) { return color.isValid() ? bgr(color) : own; }

void applyFontStyle(QFont &font, quint8 style)
{
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setUnderline(style & 4);
    font.setStrikeOut(style & 8);
}

quint8 fontStyle(const QFont &font)
{
    return quint8((font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0)
                  | (font.strikeOut() ? 8 : 0));
}

std::optional<OldLayoutRecord> OldLayoutRecord::fromBytes(const QByteArray &bytes)
{
    if (bytes.size() < Size)
        return std::nullopt;
    OldLayoutRecord r;
    r.TitleFontName = shortString(bytes, 0);
    r.TitleFontSize = get<quint16>(bytes, 52);
    r.TitleFontStyle = quint8(bytes.at(54));
    r.TitleFontColor = get<quint32>(bytes, 56);
    r.TitleColor = get<quint32>(bytes, 60);
    r.TitleCaption = shortString(bytes, 64);
    r.FontName = shortString(bytes, 115);
    r.FontSize = get<quint16>(bytes, 166);
    r.FontColor = get<quint32>(bytes, 168);
    r.FontStyle = quint8(bytes.at(172));
    r.Color = get<quint32>(bytes, 176);
    r.Width = get<qint32>(bytes, 180);
    r.Visible = bytes.at(184) != 0;
    r.FieldName = shortString(bytes, 185);
    r.ReadOnly = bytes.at(236) != 0;
    r.ButtonStyle = quint8(bytes.at(237));
    if (r.ButtonStyle > 2)
        return std::nullopt;
    return r;
}

QByteArray OldLayoutRecord::toBytes() const
{
    QByteArray bytes(Size, '\0');
    putShortString(bytes, 0, TitleFontName);
    put<quint16>(bytes, 52, TitleFontSize);
    bytes[54] = char(TitleFontStyle);
    put<quint32>(bytes, 56, TitleFontColor);
    put<quint32>(bytes, 60, TitleColor);
    putShortString(bytes, 64, TitleCaption);
    putShortString(bytes, 115, FontName);
    put<quint16>(bytes, 166, FontSize);
    put<quint32>(bytes, 168, FontColor);
    bytes[172] = char(FontStyle);
    put<quint32>(bytes, 176, Color);
    put<qint32>(bytes, 180, Width);
    bytes[184] = char(Visible ? 1 : 0);
    putShortString(bytes, 185, FieldName);
    bytes[236] = char(ReadOnly ? 1 : 0);
    bytes[237] = char(ButtonStyle);
    return bytes;
}

} // namespace kv::gridlayout

using namespace kv::gridlayout;

namespace {

const QString kSelfGrid = QStringLiteral("SELFGRID");

// Path with the extension ".agr" in place of its own.
QString agrPath(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return base + QStringLiteral(".agr");
}

bool isOldPath(const QString &path) { return path.endsWith(QLatin1String(".ini")); }

// Whether a field name can name a section of the ".agr" file and be read back as the same name.
// A blank name never can; nor can one with a line break or a bracket that ends the section's
// line (a damaged older file may bind a column to such a name), which written out would put
// lines of its own into the file.
bool sectionName(const QString &name)
{
    if (name.trimmed().isEmpty())
        return false;
    const QList<kv::IniSection> parsed = kv::parseIniText(u'[' + name + QStringLiteral("]\r\nINDEX=0\r\n"));
    return parsed.size() == 1 && parsed.first().name == name && parsed.first().entries.size() == 1;
}

// The class name of the window that holds the grid.
QString ownerClassName(const QWidget *grid)
{
    // The window that holds the grid; the content of an MDI sub-window is a window of its own.
    const QObject *owner = grid->parentWidget() ? static_cast<const QObject *>(grid->window()) : grid->parent();
    for (const QWidget *w = grid->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const QMdiSubWindow *>(w->parentWidget())) {
            owner = w;
            break;
        }
    return owner ? QString::fromLatin1(owner->metaObject()->className()) : QString();
}

int pointSize(const QFont &font) { return font.pointSize() > 0 ? font.pointSize() : 8; }

// The values of a section read as a layout section.
class SectionReader
{
public:
    explicit SectionReader(const kv::IniSection &section) : m_section(section) {}

    QString text(const char *key, const QString &def) const
    {
        const auto *e = find(key);
        return e ? e->value : def;
    }
    int integer(const char *key, int def) const
    {
        bool ok = false;
        const int v = text(key, QString()).toInt(&ok);
        return ok ? v : def;
    }

private:
    const kv::IniSection::Entry *find(const char *key) const
    {
        for (const auto &e : m_section.entries)
            if (e.isValue && e.key.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
                return &e;
        return nullptr;
    }
    const kv::IniSection &m_section;
};

// Applies the values of one section to a column; false when a colour text can't be read.
bool applySection(const SectionReader &s, TKvGridColumn &c)
{
    const auto color = colorFromText(s.text("COLOR", QStringLiteral("clWindow")), QPalette::Base);
    const auto fontColor = colorFromText(s.text("FONT_COLOR", QStringLiteral("clWindow")), QPalette::Text);
    if (!color || !fontColor)
        return false;
    c.Color = (color->isValid() && *color == Qt::black) ? QColor() : *color;
    c.Visible = s.integer("VISIBLE", c.Visible ? 1 : 0) != 0;
    c.Width = s.integer("WIDTH", c.Width);
    QFont font(s.text("FONT_NAME", QStringLiteral("MS Sans Serif")));
    const int size = s.integer("FONT_SIZE", 8);
    font.setPointSize(size > 0 ? size : 8);
    font.setBold(s.integer("FONT_BOLD", 0) == 1);
    font.setItalic(s.integer("FONT_ITALIC", 0) == 1);
    font.setUnderline(s.integer("FONT_UNDERLINE", 0) == 1);
    font.setStrikeOut(s.integer("FONT_STRIKEOUT", 0) == 1);
    c.Font = font;
    c.FontColor = *fontColor;
    return true;
}

// A font of the named family. A name with a control character (a damaged record's line break
// or zero) names no font and, written out, would add lines of its own to the new file; blanks
// around a name are none of it. No name: the grid's own font.
QFont namedFont(const QString &name)
{
    const QString family = name.trimmed();
    QFont font;
    if (!family.isEmpty() && std::none_of(family.cbegin(), family.cend(), [](QChar c) { return c.unicode() < 0x20; }))
        font.setFamily(family);
    return font;
}

// Applies a record of an older file; bind: the column takes the record's field name.
void applyRecord(const OldLayoutRecord &r, TKvGridColumn &c, bool bind)
{
    QFont title = namedFont(r.TitleFontName);
    title.setPointSize(r.TitleFontSize > 0 ? r.TitleFontSize : 8);
    applyFontStyle(title, r.TitleFontStyle);
    c.TitleFont = title;
    c.TitleFontColor = colorFromValue(r.TitleFontColor, QPalette::WindowText);
    c.TitleColor = colorFromValue(r.TitleColor, QPalette::Button);
    c.Title = r.TitleCaption;
    QFont font = namedFont(r.FontName);
    font.setPointSize(r.FontSize > 0 ? r.FontSize : 8);
    applyFontStyle(font, r.FontStyle);
    c.Font = font;
    c.FontColor = colorFromValue(r.FontColor, QPalette::Text);
    c.Color = r.Color == 0 ? QColor() : colorFromValue(r.Color, QPalette::Base);
    c.Width = r.Width;
    if (bind)
        c.FieldName = r.FieldName;
    c.Visible = r.Visible;
    c.ReadOnly = r.ReadOnly;
    c.ButtonStyle = r.ButtonStyle;
}

// A section of the ".agr" format for a record whose field the grid does not have.
void writeRecordSection(kv::IniFile &ini, const OldLayoutRecord &r, int index)
{
    TKvGridColumn c;
    applyRecord(r, c, true);
    const QString s = c.FieldName;
    ini.writeInteger(s, QStringLiteral("INDEX"), index);
    ini.writeString(s, QStringLiteral("COLOR"), colorToText(c.Color, QStringLiteral("clWindow")));
    ini.writeBool(s, QStringLiteral("VISIBLE"), c.Visible);
    ini.writeInteger(s, QStringLiteral("WIDTH"), c.Width);
    ini.writeString(s, QStringLiteral("FONT_NAME"), c.Font.family());
    ini.writeString(s, QStringLiteral("FONT_COLOR"), colorToText(c.FontColor, QStringLiteral("clWindowText")));
    ini.writeInteger(s, QStringLiteral("FONT_SIZE"), pointSize(c.Font));
    ini.writeBool(s, QStringLiteral("FONT_BOLD"), c.Font.bold());
    ini.writeBool(s, QStringLiteral("FONT_ITALIC"), c.Font.italic());
    ini.writeBool(s, QStringLiteral("FONT_UNDERLINE"), c.Font.underline());
    ini.writeBool(s, QStringLiteral("FONT_STRIKEOUT"), c.Font.strikeOut());
}

} // namespace

// ---- columns ----------------------------------------------------------------------------------

void TKVRXDBGrid::SetColumns(const QList<TKvGridColumn> &columns)
{
    m_model->SetColumns(columns);
    applyColumnWidths();
}

// The widths of custom columns follow the user's drags and come back after the data set was
// opened again (which resets the header).
void TKVRXDBGrid::keepColumnWidths()
{
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_resettingColumns = true; });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_resettingColumns = false;
        applyColumnWidths();
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (!m_resettingColumns)
            m_model->SetShownColumnWidth(column, size);
    });
}

void TKVRXDBGrid::applyColumnWidths()
{
    int shown = 0;
    for (const TKvGridColumn &c : m_model->Columns()) {
        if (!c.Visible)
            continue;
        if (c.Width >= 0 && shown < m_model->columnCount())
            horizontalHeader()->resizeSection(shown, c.Width);
        ++shown;
    }
}

QList<TKvGridColumn> TKVRXDBGrid::CurrentColumns() const
{
    QList<TKvGridColumn> columns = m_model->Columns();
    if (columns.isEmpty())
        columns = m_model->ShownColumns();
    int shown = 0;
    for (TKvGridColumn &c : columns) {
        if (!c.Visible)
            continue;
        if (shown < m_model->columnCount())
            c.Width = horizontalHeader()->sectionSize(shown);
        ++shown;
    }
    return columns;
}

int TKVRXDBGrid::CurrentColumnOfField(const TKvField *field) const
{
    TKvDataSet *ds = DataSource();
    if (!field || !ds)
        return -1;
    const QList<TKvGridColumn> columns = CurrentColumns();
    int shown = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const TKvGridColumn &c = columns.at(i);
        const TKvField *own = c.Visible ? m_model->FieldAt(shown++) : ds->FindField(c.FieldName);
        if (own == field)
            return i;
    }
    return -1;
}

// ---- file names ---------------------------------------------------------------------------------

namespace {

// A layout file name of the grid: grid folder, owner class, "_", the hash part and "_" when
// there is one, the grid's name, KV_IniEkParam and the ending.
QString layoutName(const TKVRXDBGrid *grid, const QString &hash, const QString &ending)
{
    KvGenelServices *genel = grid->GenelCmp();
    if (!genel)
        return QString();
    const QString hashPart = hash.isEmpty() ? QString() : hash + u'_';
    return genel->GridDizini() + ownerClassName(grid) + u'_' + hashPart + grid->objectName() + grid->KV_IniEkParam()
           + ending;
}

QString plainLayoutFileName(const TKVRXDBGrid *grid) { return layoutName(grid, QString(), QStringLiteral(".ini")); }

bool layoutExists(const QString &path) { return QFileInfo::exists(path) || QFileInfo::exists(agrPath(path)); }

} // namespace

QString TKVRXDBGrid::LayoutFileName() const
{
    return m_gridSaveMD5 ? MD5LayoutFileName() : plainLayoutFileName(this);
}

QString TKVRXDBGrid::OriginalLayoutFileName() const { return layoutName(this, QString(), QStringLiteral("_o.ini")); }

QString TKVRXDBGrid::MD5LayoutFileName() const
{
    if (!m_genelCmp)
        return QString();
    // The set of fields, not their order: the user's arrangement must not rename the file it
    // is saved in.
    QStringList fields;
    for (const TKvGridColumn &c : CurrentColumns())
        fields << c.FieldName;
    fields.sort(Qt::CaseSensitive);
    const QByteArray md5 = QCryptographicHash::hash(kv::codepage::encodeAnsi(fields.join(QString())),
                                                    QCryptographicHash::Md5);
    return layoutName(this, QString::fromLatin1(md5.toHex().toUpper()), QStringLiteral(".ini"));
}

// ---- loading ------------------------------------------------------------------------------------

bool TKVRXDBGrid::convertOldLayout(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false; // kept for a later attempt: nothing of it was read
    const QByteArray bytes = file.readAll();
    file.close();
    // The records have a fixed size, so a damaged one costs only itself: the records after it
    // are still found. A cut last record is left out.
    QList<std::optional<OldLayoutRecord>> records;
    for (qsizetype at = 0; at + OldLayoutRecord::Size <= bytes.size(); at += OldLayoutRecord::Size)
        records << OldLayoutRecord::fromBytes(bytes.mid(at, OldLayoutRecord::Size));
    const bool complete = bytes.size() % OldLayoutRecord::Size == 0
                          && std::all_of(records.cbegin(), records.cend(), [](const auto &r) { return r.has_value(); });
    // A new file that exists but can't be read is not overwritten (SaveLayout refuses it too):
    // the records are applied, and the old file stays.
    const QString target = agrPath(path);
    bool targetReadable = true;
    if (QFileInfo::exists(target))
        kv::readTextFile(target, kv::TextEncoding::Ansi, &targetReadable);
    QList<TKvGridColumn> columns = CurrentColumns();
    QList<QPair<OldLayoutRecord, int>> foreign; // records of fields the grid does not have
    bool applied = false;
    if (complete && records.size() == columns.size()) {
        for (qsizetype i = 0; i < records.size(); ++i)
            applyRecord(*records.at(i), columns[i], true);
        applied = !records.isEmpty();
    } else {
        // Another column set, or records missing: each record goes to the column of its field,
        // the others are kept as sections of the new file.
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (!records.at(i))
                continue;
            const OldLayoutRecord &r = *records.at(i);
            auto it = std::find_if(columns.begin(), columns.end(), [&](const TKvGridColumn &c) {
                return !c.FieldName.trimmed().isEmpty() && c.FieldName == r.FieldName;
            });
            if (it != columns.end()) {
                applyRecord(r, *it, false);
                applied = true;
            } else if (sectionName(r.FieldName)) {
                foreign.append({r, int(i)});
            }
        }
    }
    if (applied)
        SetColumns(columns);
    if (!foreign.isEmpty() && targetReadable) {
        const kv::settings::SaveLock lock(target); // held from the read to the write
        kv::IniFile ini(target);
        for (const auto &[record, index] : std::as_const(foreign))
            if (!ini.sectionExists(record.FieldName))
                writeRecordSection(ini, record, index);
        kv::settings::saveText(ini.fileName(), ini.toText(), kv::TextEncoding::Utf8);
    }
    // Written under the new name only: the old file goes once all of it was converted, and a
    // damaged one stays for a later look.
    SaveLayout(target);
    if (complete && targetReadable)
        QFile::remove(path);
    return true;
}

void TKVRXDBGrid::LoadLayout(const QString &Path)
{
    if (Path.isEmpty())
        return;
    if (isOldPath(Path) && QFileInfo(Path).isFile()) {
        // A conversion that can't write its new file keeps the old one for the next load.
        try {
            convertOldLayout(Path);
        } catch (const EKvFileError &) {
        }
    }
    bool readable = false;
    const QString text = kv::readTextFile(agrPath(Path), kv::TextEncoding::Ansi, &readable);
    if (!readable)
        return;
    const QList<kv::IniSection> sections = kv::parseIniText(text);
    QList<TKvGridColumn> columns = CurrentColumns();
    bool changed = false;
    bool complete = true;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const QString name = sections.at(i).name;
        if (name.trimmed().isEmpty())
            continue;
        const auto it = std::find_if(columns.cbegin(), columns.cend(),
                                     [&](const TKvGridColumn &c) { return c.FieldName == name; });
        if (it == columns.cend())
            continue;
        const SectionReader s(sections.at(i));
        const int position = int(it - columns.cbegin());
        const int index = s.integer("INDEX", int(i));
        if (index < 0 || index >= columns.size()) {
            complete = false;
            break;
        }
        columns.move(position, index);
        if (!applySection(s, columns[index])) {
            complete = false;
            break;
        }
        changed = true;
    }
    if (complete) {
        for (const kv::IniSection &section : sections)
            if (section.name.compare(kSelfGrid, Qt::CaseInsensitive) == 0) {
                SetFixedCols(SectionReader(section).integer("FIXEDCOLS", 0));
                break;
            }
    }
    if (changed)
        SetColumns(columns);
}

// ---- saving -------------------------------------------------------------------------------------

void TKVRXDBGrid::SaveLayout(const QString &Path)
{
    if (Path.isEmpty())
        return;
    const QString target = agrPath(Path);
    // Read, changed and written back under the file's lock: the sections another program saves
    // meanwhile stay.
    const kv::settings::SaveLock lock(target);
    kv::IniFile ini(target); // a file that can't be read is not rewritten: its other sections would be lost
    const QList<TKvGridColumn> columns = CurrentColumns();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const TKvGridColumn &c = columns.at(i);
        const QString s = c.FieldName;
        if (!sectionName(s))
            continue;
        const QFont font = c.Font.resolve(this->font());
        ini.eraseSection(s);
        ini.writeInteger(s, QStringLiteral("INDEX"), int(i));
        ini.writeString(s, QStringLiteral("COLOR"), colorToText(c.Color, QStringLiteral("clWindow")));
        ini.writeBool(s, QStringLiteral("VISIBLE"), c.Visible);
        ini.writeInteger(s, QStringLiteral("WIDTH"), c.Width >= 0 ? c.Width : horizontalHeader()->defaultSectionSize());
        ini.writeString(s, QStringLiteral("FONT_NAME"), font.family());
        ini.writeString(s, QStringLiteral("FONT_COLOR"), colorToText(c.FontColor, QStringLiteral("clWindowText")));
        ini.writeInteger(s, QStringLiteral("FONT_SIZE"), pointSize(font));
        ini.writeBool(s, QStringLiteral("FONT_BOLD"), font.bold());
        ini.writeBool(s, QStringLiteral("FONT_ITALIC"), font.italic());
        ini.writeBool(s, QStringLiteral("FONT_UNDERLINE"), font.underline());
        ini.writeBool(s, QStringLiteral("FONT_STRIKEOUT"), font.strikeOut());
    }
    ini.eraseSection(kSelfGrid);
    ini.writeInteger(kSelfGrid, QStringLiteral("FIXEDCOLS"), m_fixedCols);
    kv::settings::saveText(target, ini.toText(), kv::TextEncoding::Utf8);
    if (isOldPath(Path))
        QFile::remove(Path);
}

void TKVRXDBGrid::InitLayout()
{
    if (!m_genelCmp)
        return;
    SaveLayout(OriginalLayoutFileName());
    // A grid that keeps its layouts per set of fields reads the layout kept under the plain
    // name until one was saved for its fields.
    const QString saved = LayoutFileName();
    LoadLayout(m_gridSaveMD5 && !layoutExists(saved) ? plainLayoutFileName(this) : saved);
    emit OnCustomize(this);
    if (m_genelCmp)
        m_genelCmp->ControlDilYukle(this);
}
