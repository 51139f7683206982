// Grid layout files: a layout read from any ".agr" file, or converted from any older file of
// 492-byte records, is saved and read again into a grid with the designed columns, and the
// columns come out as they were (round trip). A record of an older file written again reads back
// as it was. The grid writes only the files it was given, in the scratch folder.
//
// The first input byte chooses the form (even: ".agr" text, odd: older records); the rest is
// the file.
#include "FuzzSupport.h"
#include "IniFile.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridLayout.h"
#include "KvDataSet.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>

#include <algorithm>

using kv::gridlayout::OldLayoutRecord;

namespace {

constexpr size_t kMaxInput = 8 * 1024;

QList<TKvGridColumn> designed()
{
    QList<TKvGridColumn> columns;
    for (const char *name : {"ID", "AD", "KOD", "TARIH"}) {
        TKvGridColumn c;
        c.FieldName = QLatin1String(name);
        c.Width = 60;
        columns << c;
    }
    return columns;
}

struct Rig {
    QWidget window;
    TKvDataSet *data = nullptr;
    TKVRXDBGrid *grid = nullptr;

    Rig()
    {
        data = new TKvDataSet(&window);
        data->AddField(QStringLiteral("ID"), ftInteger);
        data->AddField(QStringLiteral("AD"), ftString, 20);
        data->AddField(QStringLiteral("KOD"), ftString, 10);
        data->AddField(QStringLiteral("TARIH"), ftDateTime);
        data->CreateDataSet();
        grid = new TKVRXDBGrid(&window);
        grid->setObjectName(QStringLiteral("GridCari"));
        (new QHBoxLayout(&window))->addWidget(grid);
        grid->SetDataSource(data);
        window.resize(500, 200);
    }
    void reset(const QList<TKvGridColumn> &columns = designed())
    {
        grid->SetColumns(columns);
        grid->SetFixedCols(0);
    }
};

QString colourName(const QColor &c) { return c.isValid() ? c.name(QColor::HexArgb) : QStringLiteral("own"); }

// The columns bound to a field that no other column has (section names ignore case): the file
// keeps their settings under the field's name. A column that an older file bound to no field, to
// a field another column has too, or to a name no section line can hold, is never saved and
// never matched.
bool kept(const TKvGridColumn &c, const QList<TKvGridColumn> &all)
{
    const QList<kv::IniSection> parsed = kv::parseIniText(u'[' + c.FieldName + QStringLiteral("]\r\nINDEX=0\r\n"));
    const bool storable = !c.FieldName.trimmed().isEmpty() && parsed.size() == 1 && parsed.first().name == c.FieldName
                          && parsed.first().entries.size() == 1;
    return storable && std::count_if(all.cbegin(), all.cend(), [&](const TKvGridColumn &o) {
                           return o.FieldName.compare(c.FieldName, Qt::CaseInsensitive) == 0;
                       }) == 1;
}

// The columns with the fields of the grid's columns, in their order, as designed.
QList<TKvGridColumn> plainColumns(const TKVRXDBGrid *grid)
{
    QList<TKvGridColumn> columns;
    for (const TKvGridColumn &c : grid->CurrentColumns()) {
        TKvGridColumn plain;
        plain.FieldName = c.FieldName;
        plain.Width = 60;
        columns << plain;
    }
    return columns;
}

// What a layout file keeps of the columns, in column order.
QString summary(const TKVRXDBGrid *grid)
{
    QStringList parts;
    const QList<TKvGridColumn> all = grid->CurrentColumns();
    for (const TKvGridColumn &c : all) {
        if (!kept(c, all))
            continue;
        const QFont f = c.Font.resolve(grid->font());
        parts << QStringLiteral("%1 v%2 w%3 c%4 f%5/%6/%7%8%9%10 fc%11")
                     .arg(c.FieldName)
                     .arg(c.Visible)
                     .arg(c.Width)
                     .arg(colourName(c.Color), f.family())
                     .arg(f.pointSize())
                     .arg(f.bold())
                     .arg(f.italic())
                     .arg(f.underline())
                     .arg(f.strikeOut())
                     .arg(colourName(c.FontColor));
    }
    parts << QStringLiteral("fixed %1").arg(grid->FixedCols());
    // Control characters written out, so a report shows all of a name.
    QString out;
    for (const QChar c : parts.join(u'\n'))
        out += c.unicode() < 0x20 && c != u'\n' ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
    return out;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

QString recordText(const OldLayoutRecord &r)
{
    return QStringList{r.TitleFontName, QString::number(r.TitleFontSize), QString::number(r.TitleFontStyle),
                       QString::number(r.TitleFontColor), QString::number(r.TitleColor), r.TitleCaption, r.FontName,
                       QString::number(r.FontSize), QString::number(r.FontColor), QString::number(r.FontStyle),
                       QString::number(r.Color), QString::number(r.Width), QString::number(r.Visible), r.FieldName,
                       QString::number(r.ReadOnly), QString::number(r.ButtonStyle)}
        .join(u'|');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > kMaxInput)
        return 0;
    kvfuzz::ensureApplication();
    static Rig *rig = new Rig;
    const bool older = data[0] & 1;
    const QByteArray file = kvfuzz::bytes(data + 1, size - 1);

    if (older) {
        if (const auto record = OldLayoutRecord::fromBytes(file.left(OldLayoutRecord::Size))) {
            const auto again = OldLayoutRecord::fromBytes(record->toBytes());
            kvfuzz::check(again.has_value() && recordText(*again) == recordText(*record),
                          "an older record written again reads back", recordText(*record),
                          again ? recordText(*again) : QString());
        }
    }

    const QString folder = kvfuzz::scratchFolder() + QStringLiteral("/grid");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString loaded = folder + QStringLiteral("/TFormCari_GridCari.ini");
    writeFile(older ? loaded : folder + QStringLiteral("/TFormCari_GridCari.agr"), file);

    rig->reset();
    rig->grid->LoadLayout(loaded);
    const QString first = summary(rig->grid);

    const QString saved = folder + QStringLiteral("/TFormCari_GridCari_2.ini");
    rig->grid->SaveLayout(saved);
    rig->reset(plainColumns(rig->grid));
    rig->grid->LoadLayout(saved);
    const QString second = summary(rig->grid);
    kvfuzz::check(second == first, "a layout saved and read again gives the same columns", first, second);

    const QStringList entries = folderEntries(folder);
    for (const QString &name : entries)
        kvfuzz::check(name.startsWith(QLatin1String("TFormCari_GridCari")), "only the layout files are written",
                      QStringLiteral("TFormCari_GridCari*"), name);
    kvfuzz::check(!QFile::exists(kvfuzz::scratchFolder() + QStringLiteral("/TFormCari_GridCari.agr")),
                  "nothing is written outside the folder");
    return 0;
}
