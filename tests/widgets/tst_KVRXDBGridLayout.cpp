// Grid layout files on real files: names, the ".agr" format, loading hand-made and damaged
// files, the conversion of older binary files and the designed layout kept by InitLayout.
#include "CodePage.h"
#include "GridFixture.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "KVRXDBGridLayout.h"
#include "IniFile.h"
#include "KvAbort.h"
#include "KvDataSet.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

using kv::gridlayout::OldLayoutRecord;

// The window's class name, from its own meta-object, is the first part of every layout file name,
// for example "TFormCari_GridCari.ini".
class TFormCari : public KvTestWindow
{
    Q_OBJECT
};

// The fixture gives each test a window, the services that name the layout folder, the grid and a
// program folder. The grid shows an empty three-field data set with the designed columns.
class TestKVRXDBGridLayout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void colourTexts_data();
    void colourTexts();
    void fileNames();
    void hashedNameFollowsTheFieldSet();
    void savedFileFormat();
    void saveKeepsOtherSectionsAndRemovesTheOldFile();
    void saveFailureReachesTheCaller();
    void roundTrip();
    void loadHandMadeFiles_data();
    void loadHandMadeFiles();
    void loadedColours();
    void oldFileWithTheSameColumnsIsConverted();
    void oldFileWithOtherColumnsLosesNothing();
    void namesNoSectionCanHoldAreNotWritten_data();
    void namesNoSectionCanHoldAreNotWritten();
    void olderRecordForms_data();
    void olderRecordForms();
    void oldFileStaysWhenTheNewOneCannotBeWritten();
    void initLayout();
    void initLayoutWithHashReadsThePlainLayoutUntilOneIsSaved();
    void widthsSurviveReopening();
    void gridWithoutGeneralComponentWritesNothing();

private:
    // "field:visible:width" per column, in order.
    QString summary() const;
    // A failing QVERIFY here returns only from this helper, so the calling test goes on.
    void writeFile(const QString &path, const QByteArray &bytes);
    // Layout names end in ".ini", but the text layout lives beside them with ".agr":
    // "…_GridCari.ini" gives "…_GridCari.agr".
    QString agr(const QString &iniPath) const { return iniPath.left(iniPath.size() - 4) + QStringLiteral(".agr"); }
    // Three visible columns of width 60. Loads that read nothing fall back to these, summarised as
    // "ID:1:60 AD:1:60 KOD:1:60".
    static QList<TKvGridColumn> designed();

    kvtest::GridFixture m_rig;
    TFormCari *m_window = nullptr;
    KvGenelServices *m_genel = nullptr;
    TKvDataSet *m_data = nullptr;
    TKVRXDBGrid *m_grid = nullptr;
};

QList<TKvGridColumn> TestKVRXDBGridLayout::designed()
{
    QList<TKvGridColumn> columns;
    for (const char *name : {"ID", "AD", "KOD"}) {
        TKvGridColumn c;
        c.FieldName = QLatin1String(name);
        c.Width = 60;
        columns << c;
    }
    return columns;
}

void TestKVRXDBGridLayout::init()
{
    m_window = new TFormCari;
    m_rig.createWindow(m_window);
    m_genel = m_rig.services();
    m_data = new TKvDataSet(m_window);
    m_data->AddField(QStringLiteral("ID"), ftInteger);
    m_data->AddField(QStringLiteral("AD"), ftString, 20);
    m_data->AddField(QStringLiteral("KOD"), ftString, 10);
    m_data->CreateDataSet();
    m_grid = m_rig.grid();
    // The grid's object name is the second part of the layout file names.
    m_grid->setObjectName(QStringLiteral("GridCari"));
    m_grid->SetDataSource(m_data);
    m_grid->SetColumns(designed());
    // The services are set last; without them the grid has no layout file names at all.
    m_grid->SetGenelCmp(m_genel);
    m_window->resize(500, 200);
    // The layout folder is emptied so that no file from an earlier test is read.
    QDir(m_genel->GridDizini()).removeRecursively();
}

void TestKVRXDBGridLayout::cleanup() { m_rig.reset(); }

QString TestKVRXDBGridLayout::summary() const
{
    QStringList parts;
    for (const TKvGridColumn &c : m_grid->CurrentColumns())
        parts << QStringLiteral("%1:%2:%3").arg(c.FieldName).arg(c.Visible ? 1 : 0).arg(c.Width);
    return parts.join(u' ');
}

void TestKVRXDBGridLayout::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TestKVRXDBGridLayout::colourTexts_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("text");
    // An invalid QColor stands for clWindow, the default given to colorToText.
    QTest::newRow("window") << QColor() << "clWindow";
    QTest::newRow("black") << QColor(Qt::black) << "clBlack";
    QTest::newRow("navy") << QColor(0, 0, 128) << "clNavy";
    // Other colours are written as hex in blue, green, red order: 0x12, 0x34, 0x56 gives
    // $00563412.
    QTest::newRow("other") << QColor(0x12, 0x34, 0x56) << "$00563412";
}

void TestKVRXDBGridLayout::colourTexts()
{
    QFETCH(QColor, colour);
    QFETCH(QString, text);
    QCOMPARE(kv::gridlayout::colorToText(colour, QStringLiteral("clWindow")), text);
    QCOMPARE(kv::gridlayout::colorFromText(text, QPalette::Base), std::optional<QColor>(colour));
    QCOMPARE(kv::gridlayout::colorFromText(QStringLiteral("$FF000005"), QPalette::Base), std::optional<QColor>(QColor()));
    QVERIFY(!kv::gridlayout::colorFromText(QStringLiteral("blue-ish"), QPalette::Base));
    // Signed and unsigned 32-bit forms of a colour are read; a wider number is no colour.
    QCOMPARE(kv::gridlayout::colorFromText(QStringLiteral("-16777211"), QPalette::Base), std::optional<QColor>(QColor()));
    // 4278190085 is 0xFF000005 unsigned, and -16777211 is the same 32 bits signed, so both read
    // like "$FF000005".
    QCOMPARE(kv::gridlayout::colorFromText(QStringLiteral("4278190085"), QPalette::Base), std::optional<QColor>(QColor()));
    // 4294967296 is 2^32, $100000000 has nine hex digits and -2147483649 is below the signed
    // 32-bit minimum, so none reads as a colour.
    QVERIFY(!kv::gridlayout::colorFromText(QStringLiteral("4294967296"), QPalette::Base));
    QVERIFY(!kv::gridlayout::colorFromText(QStringLiteral("$100000000"), QPalette::Base));
    QVERIFY(!kv::gridlayout::colorFromText(QStringLiteral("-2147483649"), QPalette::Base));
}

void TestKVRXDBGridLayout::fileNames()
{
    const QString folder = m_genel->GridDizini();
    QCOMPARE(m_grid->LayoutFileName(), folder + "TFormCari_GridCari.ini");
    QCOMPARE(m_grid->OriginalLayoutFileName(), folder + "TFormCari_GridCari_o.ini");
    m_grid->SetKV_IniEkParam(QStringLiteral("X"));
    QCOMPARE(m_grid->LayoutFileName(), folder + "TFormCari_GridCariX.ini");
    // The hash is taken over the field names in sorted order: ID, AD, KOD gives "ADIDKOD". Its
    // upper-case hex goes between the class name and the grid name.
    const QString md5 = QString::fromLatin1(
        QCryptographicHash::hash("ADIDKOD", QCryptographicHash::Md5).toHex().toUpper());
    QCOMPARE(m_grid->MD5LayoutFileName(), folder + "TFormCari_" + md5 + "_GridCariX.ini");
    // With hashing on, the layout name becomes the hashed one, but the original-layout name stays
    // plain with "_o".
    m_grid->SetGridSaveMD5(true);
    QCOMPARE(m_grid->LayoutFileName(), m_grid->MD5LayoutFileName());
    QCOMPARE(m_grid->OriginalLayoutFileName(), folder + "TFormCari_GridCariX_o.ini");
    m_grid->SetGenelCmp(nullptr);
    QCOMPARE(m_grid->LayoutFileName(), QString());
    QCOMPARE(m_grid->OriginalLayoutFileName(), QString());
    QCOMPARE(m_grid->MD5LayoutFileName(), QString());
}

void TestKVRXDBGridLayout::hashedNameFollowsTheFieldSet()
{
    m_grid->SetGridSaveMD5(true);
    const QString name = m_grid->LayoutFileName();
    QList<TKvGridColumn> columns = designed();
    columns.move(2, 0); // the user's order keeps the name
    m_grid->SetColumns(columns);
    QCOMPARE(m_grid->LayoutFileName(), name);
    columns.removeLast(); // another set of fields has its own layout
    m_grid->SetColumns(columns);
    QVERIFY(m_grid->LayoutFileName() != name);
}

void TestKVRXDBGridLayout::savedFileFormat()
{
    QList<TKvGridColumn> columns = designed();
    // Each column differs from the defaults in one way: a colour, a bold font, hidden.
    columns[0].Color = Qt::black;
    columns[1].Font = QFont(QStringLiteral("Serif"), 11);
    columns[1].Font.setBold(true);
    columns[2].Visible = false;
    TKvGridColumn blank;
    blank.FieldName = QStringLiteral("  ");
    columns << blank;
    m_grid->SetColumns(columns);
    m_grid->SetFixedCols(1);
    m_grid->SaveLayout(m_grid->LayoutFileName());
    QFile file(agr(m_grid->LayoutFileName()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(kv::codepage::hasUtf8Bom(bytes));
    const QString text = QString::fromUtf8(bytes.mid(3));
    QCOMPARE(text.count(QStringLiteral("[")), 4); // ID, AD, KOD, SELFGRID: the blank name is left out
    // Sections follow the column order, and each starts with its INDEX, COLOR, VISIBLE and WIDTH.
    QVERIFY(text.startsWith(QStringLiteral("[ID]\r\nINDEX=0\r\nCOLOR=clBlack\r\nVISIBLE=1\r\nWIDTH=60\r\nFONT_NAME=")));
    QVERIFY(text.contains(QStringLiteral("[AD]\r\nINDEX=1\r\n")));
    // The font is written in full. A column without a font colour gets clWindowText.
    QVERIFY(text.contains(QStringLiteral("FONT_NAME=Serif\r\nFONT_COLOR=clWindowText\r\nFONT_SIZE=11\r\nFONT_BOLD=1\r\n"
                                         "FONT_ITALIC=0\r\nFONT_UNDERLINE=0\r\nFONT_STRIKEOUT=0\r\n")));
    QVERIFY(text.contains(QStringLiteral("[KOD]\r\nINDEX=2\r\nCOLOR=clWindow\r\nVISIBLE=0\r\n")));
    // The grid's own section comes last with FIXEDCOLS, and the file ends in an empty line.
    QVERIFY(text.endsWith(QStringLiteral("[SELFGRID]\r\nFIXEDCOLS=1\r\n\r\n")));
}

void TestKVRXDBGridLayout::saveKeepsOtherSectionsAndRemovesTheOldFile()
{
    const QString path = m_grid->LayoutFileName();
    // The old .agr holds an unknown section, a comment and sections for the grid. The .ini at the
    // same path is a ten-byte file that the save must remove.
    writeFile(agr(path), "[GONE]\r\nINDEX=7\r\n; a note\r\n[SELFGRID]\r\nFIXEDCOLS=3\r\n[AD]\r\nWIDTH=5\r\n");
    writeFile(path, QByteArray(10, 'x'));
    m_grid->SaveLayout(path);
    QVERIFY(!QFile::exists(path));
    kv::IniFile ini(agr(path));
    // The unknown section and the comment are kept ahead. The column sections are written again in
    // column order, with SELFGRID after them, whatever their place before.
    QCOMPARE(ini.sections(), (QStringList{"GONE", "ID", "AD", "KOD", "SELFGRID"}));
    QCOMPARE(ini.readString("GONE", "INDEX"), QStringLiteral("7"));
    QVERIFY(ini.toText().contains(QStringLiteral("; a note")));
    QCOMPARE(ini.readString("SELFGRID", "FIXEDCOLS"), QStringLiteral("0"));
}

void TestKVRXDBGridLayout::saveFailureReachesTheCaller()
{
    // The folder does not exist. The save throws and does not create it or leave an .agr behind.
    const QString path = m_rig.programDir().filePath(QStringLiteral("missing/folder/L.ini"));
    QVERIFY_THROWS_EXCEPTION(EKvFileError, m_grid->SaveLayout(path));
    QVERIFY(!QFile::exists(agr(path)));
}

void TestKVRXDBGridLayout::roundTrip()
{
    QList<TKvGridColumn> columns = designed();
    columns.move(2, 0); // KOD ID AD
    columns[1].Width = 90;
    columns[2].Visible = false;
    columns[2].Color = QColor(0x12, 0x34, 0x56);
    columns[1].Font = QFont(QStringLiteral("Serif"), 12);
    columns[1].Font.setItalic(true);
    columns[1].FontColor = QColor(Qt::red);
    m_grid->SetColumns(columns);
    m_grid->SetFixedCols(2);
    // The expected summary is taken before saving, so the load must bring back exactly this order,
    // these widths and this visibility.
    const QString saved = summary();
    m_grid->SaveLayout(m_grid->LayoutFileName());

    // Resetting to the designed columns first makes the load itself restore every setting checked
    // below.
    m_grid->SetColumns(designed());
    m_grid->SetFixedCols(0);
    m_grid->LoadLayout(m_grid->LayoutFileName());
    QCOMPARE(summary(), saved);
    const QList<TKvGridColumn> loaded = m_grid->CurrentColumns();
    QCOMPARE(loaded[2].Color, QColor(0x12, 0x34, 0x56));
    QCOMPARE(loaded[1].Font.family(), QStringLiteral("Serif"));
    QCOMPARE(loaded[1].Font.pointSize(), 12);
    QVERIFY(loaded[1].Font.italic());
    QVERIFY(!loaded[1].Font.bold());
    QCOMPARE(loaded[1].FontColor, QColor(Qt::red));
    QCOMPARE(m_grid->FixedCols(), 2);
}

void TestKVRXDBGridLayout::loadHandMadeFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("fixedCols");
    const QString designedLayout = QStringLiteral("ID:1:60 AD:1:60 KOD:1:60");
    // A missing or unreadable file leaves the designed layout and no fixed columns.
    QTest::newRow("missing file") << QByteArray() << designedLayout << 0;
    QTest::newRow("binary junk") << QByteArray("\x00\x01\xff\xfe[[=\x00", 9) << designedLayout << 0;
    // An unknown section is skipped. KOD moves to index 0 and the others keep their order after
    // it.
    QTest::newRow("unknown field ignored") << QByteArray("[GONE]\nINDEX=0\nWIDTH=5\n[KOD]\nINDEX=0\nWIDTH=70\n")
                                           << "KOD:1:70 ID:1:60 AD:1:60" << 0;
    // A section without INDEX takes its own place among the sections: AD is first, so it goes to
    // 0, and ID to 1.
    QTest::newRow("index default is the position") << QByteArray("[AD]\nWIDTH=30\n[ID]\nVISIBLE=0\n")
                                                   << "AD:1:30 ID:0:60 KOD:1:60" << 0;
    // Field sections must match the field name exactly, so "[ad]" and "[ ]" change nothing.
    QTest::newRow("section names are exact") << QByteArray("[ad]\nINDEX=0\nWIDTH=5\n[ ]\nINDEX=0\n")
                                             << designedLayout << 0;
    // Keys match in any case, and so does the grid's own section name: "[selfgrid]" still sets two
    // fixed columns.
    QTest::newRow("keys ignore case") << QByteArray("[KOD]\nindex=0\nWidth=44\n[selfgrid]\nFixedCols=2\n")
                                      << "KOD:1:44 ID:1:60 AD:1:60" << 2;
    // Index 9 is past the three columns. The width already read for KOD stays, but the rest of the
    // file is not read, so ID's width and FIXEDCOLS are not applied.
    QTest::newRow("index out of range ends reading")
        << QByteArray("[KOD]\nINDEX=0\nWIDTH=41\n[AD]\nINDEX=9\nWIDTH=42\n[ID]\nWIDTH=43\n[SELFGRID]\nFIXEDCOLS=1\n")
        << "KOD:1:41 ID:1:60 AD:1:60" << 0;
    // Without a UTF-8 preamble the file is decoded from the ANSI code page, which the font-name
    // check below depends on.
    QTest::newRow("ANSI text without preamble") << QByteArray("[AD]\nINDEX=2\nFONT_NAME=\xde\x65kil\n")
                                                << "ID:1:60 KOD:1:60 AD:1:60" << 0;
}

void TestKVRXDBGridLayout::loadHandMadeFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    QFETCH(int, fixedCols);
    const QString path = m_grid->LayoutFileName();
    // A null array marks the "missing file" row: nothing is written, so the load finds no file.
    if (!file.isNull())
        writeFile(agr(path), file);
    m_grid->LoadLayout(path);
    QCOMPARE(summary(), expected);
    QCOMPARE(m_grid->FixedCols(), fixedCols);
    if (QTest::currentDataTag() == QByteArrayLiteral("ANSI text without preamble"))
        QCOMPARE(m_grid->CurrentColumns().at(2).Font.family(), QStringLiteral("Şekil"));
}

void TestKVRXDBGridLayout::loadedColours()
{
    QList<TKvGridColumn> columns = designed();
    columns[0].Color = Qt::black;
    m_grid->SetColumns(columns);
    m_grid->SaveLayout(m_grid->LayoutFileName());
    QVERIFY(kv::IniFile(agr(m_grid->LayoutFileName())).readString("ID", "COLOR") == QLatin1String("clBlack"));
    m_grid->LoadLayout(m_grid->LayoutFileName());
    // Black is written as clBlack but comes back as the invalid colour, the window colour.
    QCOMPARE(m_grid->CurrentColumns().at(0).Color, QColor()); // black comes back as the window colour

    writeFile(agr(m_grid->LayoutFileName()), "[AD]\nINDEX=1\n[KOD]\nINDEX=2\nCOLOR=nonsense\nWIDTH=50\n");
    m_grid->LoadLayout(m_grid->LayoutFileName());
    const QList<TKvGridColumn> loaded = m_grid->CurrentColumns();
    QCOMPARE(loaded.at(1).FontColor, QGuiApplication::palette().color(QPalette::Base)); // no FONT_COLOR: clWindow
    // A column section without font keys gets this default font.
    QCOMPARE(loaded.at(1).Font.family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(loaded.at(1).Font.pointSize(), 8);
    // KOD's COLOR cannot be read, so its WIDTH after it is not applied and the width stays 60.
    QCOMPARE(loaded.at(2).Width, 60); // an unreadable colour ends the reading
}

void TestKVRXDBGridLayout::oldFileWithTheSameColumnsIsConverted()
{
    QByteArray bytes;
    const char *fields[] = {"KOD", "ID", "AD"};
    for (int i = 0; i < 3; ++i) {
        OldLayoutRecord r;
        r.FieldName = QLatin1String(fields[i]);
        r.TitleCaption = QStringLiteral("Başlık %1").arg(i);
        r.Width = 40 + i;
        r.Visible = i != 1;
        // Old colours are stored in blue, green, red order, so 0x0000FF is red; 0 is black and
        // becomes the window colour.
        r.Color = i == 0 ? 0 : 0x0000FF;
        r.FontName = QStringLiteral("Serif");
        r.FontSize = 10;
        // The style bits 1 | 4 come back as bold and underline, without italic.
        r.FontStyle = 1 | 4;
        r.ReadOnly = i == 2;
        r.ButtonStyle = 1;
        bytes += r.toBytes();
    }
    const QString path = m_grid->LayoutFileName();
    writeFile(path, bytes);
    m_grid->LoadLayout(path);
    QCOMPARE(summary(), QStringLiteral("KOD:1:40 ID:0:41 AD:1:42"));
    const QList<TKvGridColumn> c = m_grid->CurrentColumns();
    QCOMPARE(c[0].Title, QStringLiteral("Başlık 0"));
    QCOMPARE(c[0].Color, QColor()); // black becomes the window colour
    QCOMPARE(c[2].Color, QColor(Qt::red));
    QVERIFY(c[2].Font.bold() && c[2].Font.underline() && !c[2].Font.italic());
    QVERIFY(c[2].ReadOnly);
    QCOMPARE(c[2].ButtonStyle, 1);
    // After a full conversion the old binary file is deleted and the .agr takes its place.
    QVERIFY(!QFile::exists(path));
    QVERIFY(QFile::exists(agr(path)));

    // The next load reads the new file only.
    m_grid->SetColumns(designed());
    m_grid->LoadLayout(path);
    QCOMPARE(summary(), QStringLiteral("KOD:1:40 ID:0:41 AD:1:42"));
}

// A damaged older file can bind a column to a name with a line break or a closing bracket, or
// give it a font name with a line break; neither can stand in the new file, where written out it
// would add lines of its own.
void TestKVRXDBGridLayout::namesNoSectionCanHoldAreNotWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("sections");
    // Eleven entries per written column section, plus SELFGRID with one. The record with a bad
    // name gets no section of its own.
    const QString dropped = QStringLiteral("KOD:11 AD:11 SELFGRID:1");
    QTest::newRow("line break") << QStringLiteral("X\r\nFIXEDCOLS=2") << QString() << dropped;
    QTest::newRow("lone line feed") << QStringLiteral("X\n[ID]\nWIDTH=999") << QString() << dropped;
    QTest::newRow("closing bracket") << QStringLiteral("X]\nWIDTH=999") << QString() << dropped;
    // The bad font name adds no line of its own: ID's section keeps eleven entries.
    QTest::newRow("font name with a line break") << QStringLiteral("ID") << QStringLiteral("Arial\r\nWIDTH=999")
                                                 << QStringLiteral("KOD:11 ID:11 AD:11 SELFGRID:1");
}

void TestKVRXDBGridLayout::namesNoSectionCanHoldAreNotWritten()
{
    QFETCH(QString, name);
    QFETCH(QString, font);
    QFETCH(QString, sections);
    QByteArray bytes;
    for (const QString &field : {QStringLiteral("KOD"), name, QStringLiteral("AD")}) {
        OldLayoutRecord r;
        r.FieldName = field;
        r.FontName = font;
        bytes += r.toBytes();
    }
    const QString path = m_grid->LayoutFileName();
    writeFile(path, bytes);
    m_grid->LoadLayout(path);
    QFile file(agr(path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList written;
    for (const kv::IniSection &section : kv::parseIniText(QString::fromUtf8(file.readAll())))
        written << section.name + u':' + QString::number(section.entries.size());
    QCOMPARE(written.join(u' '), sections);
    // The text inside the bad name does not set any fixed columns.
    QCOMPARE(m_grid->FixedCols(), 0);
}

void TestKVRXDBGridLayout::oldFileWithOtherColumnsLosesNothing()
{
    OldLayoutRecord ad;
    ad.FieldName = QStringLiteral("AD");
    ad.Width = 33;
    OldLayoutRecord gone;
    gone.FieldName = QStringLiteral("GONE");
    gone.Width = 44;
    const QString path = m_grid->LayoutFileName();
    writeFile(path, ad.toBytes() + gone.toBytes());
    m_grid->LoadLayout(path);
    // AD takes the old width; the other columns keep their designed places and widths.
    QCOMPARE(summary(), QStringLiteral("ID:1:60 AD:1:33 KOD:1:60"));
    QVERIFY(!QFile::exists(path));
    kv::IniFile ini(agr(path));
    // The record for the unknown field is kept in the new file with its width, so a later field
    // set can still use it.
    QCOMPARE(ini.readString("GONE", "WIDTH"), QStringLiteral("44"));
    QCOMPARE(ini.readString("AD", "WIDTH"), QStringLiteral("33"));
}

namespace {
// An older layout record written byte by byte: visible, the width at 180, the field name as a
// short string at 185; everything else zero.
QByteArray oldRecordBytes(const QByteArray &field, qint32 width)
{
    // The record starts as all zeroes, OldLayoutRecord::Size bytes long.
    QByteArray r(OldLayoutRecord::Size, '\0');
    // The width is four little-endian bytes at 180 to 183.
    qToLittleEndian(width, r.data() + 180);
    r[184] = 1;
    // The length byte at 185 comes first, then the name bytes from 186.
    r[185] = char(field.size());
    r.replace(186, field.size(), field);
    return r;
}
} // namespace

void TestKVRXDBGridLayout::olderRecordForms_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("adTitle");
    QTest::addColumn<bool>("oldFileKept");
    const QByteArray id = oldRecordBytes("ID", 31), ad = oldRecordBytes("AD", 32), kod = oldRecordBytes("KOD", 33);
    // The caption's length byte is at 64, and its characters run from 65.
    QByteArray longCaption = ad;
    longCaption[64] = char(200); // a caption length above 50 reads as 50 characters
    longCaption.replace(65, 50, QByteArray(50, 'x'));
    QByteArray damaged = ad;
    damaged[237] = 9; // no such button style
    QTest::newRow("good") << id + ad + kod << "ID:1:31 AD:1:32 KOD:1:33" << "" << false;
    QTest::newRow("long length byte") << id + longCaption + kod << "ID:1:31 AD:1:32 KOD:1:33" << QString(50, u'x')
                                      << false;
    // Only the damaged record falls back: AD keeps the designed width 60, while ID and KOD are
    // read.
    QTest::newRow("damaged record between good ones") << id + damaged + kod << "ID:1:31 AD:1:60 KOD:1:33" << ""
                                                      << true;
    // KOD is cut to 300 bytes and so falls back to width 60, and the old file is kept.
    QTest::newRow("truncated") << id + ad + kod.left(300) << "ID:1:31 AD:1:32 KOD:1:60" << "" << true;
}

void TestKVRXDBGridLayout::olderRecordForms()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, columns);
    QFETCH(QString, adTitle);
    QFETCH(bool, oldFileKept);
    const QString path = m_grid->LayoutFileName();
    writeFile(path, bytes);
    m_grid->LoadLayout(path);
    QCOMPARE(summary(), columns);
    QCOMPARE(m_grid->CurrentColumns().at(1).Title, adTitle);
    // Whatever the case, the new file holds every record that could be read.
    QCOMPARE(QFile::exists(path), oldFileKept); // only a complete conversion deletes the old file
    QVERIFY(QFile::exists(agr(path)));
    QCOMPARE(kv::IniFile(agr(path)).readString("ID", "WIDTH"), QStringLiteral("31"));
}

void TestKVRXDBGridLayout::oldFileStaysWhenTheNewOneCannotBeWritten()
{
    QByteArray bytes;
    for (const char *name : {"ID", "AD", "KOD"}) {
        OldLayoutRecord r;
        r.FieldName = QLatin1String(name);
        r.Width = 35;
        bytes += r.toBytes();
    }
    const QString path = m_grid->LayoutFileName();
    writeFile(path, bytes);
    // A folder at the .agr path keeps the converted layout from being written.
    QVERIFY(QDir().mkpath(agr(path))); // a folder where the new file should go
    m_grid->LoadLayout(path);
    // The columns still take the old file's layout, and the old file is kept as the only copy.
    QCOMPARE(summary(), QStringLiteral("ID:1:35 AD:1:35 KOD:1:35"));
    QVERIFY(QFile::exists(path));
}

void TestKVRXDBGridLayout::initLayout()
{
    writeFile(agr(m_grid->LayoutFileName()), "[AD]\nINDEX=0\nWIDTH=77\n");
    writeFile(m_grid->OriginalLayoutFileName(), "old");
    QSignalSpy customized(m_grid, &TKVRXDBGrid::OnCustomize);
    // InitLayout applies the saved .agr and emits OnCustomize once.
    m_grid->InitLayout();
    QCOMPARE(customized.size(), 1);
    QCOMPARE(summary(), QStringLiteral("AD:1:77 ID:1:60 KOD:1:60"));
    // The old "_o.ini" file is gone. Loading that name afterwards gives the designed layout, so
    // InitLayout has kept the designed layout under the original name.
    QVERIFY(!QFile::exists(m_grid->OriginalLayoutFileName()));
    m_grid->LoadLayout(m_grid->OriginalLayoutFileName());
    QCOMPARE(summary(), QStringLiteral("ID:1:60 AD:1:60 KOD:1:60"));
}

void TestKVRXDBGridLayout::initLayoutWithHashReadsThePlainLayoutUntilOneIsSaved()
{
    writeFile(agr(m_grid->LayoutFileName()), "[AD]\nINDEX=0\nWIDTH=77\n");
    m_grid->SetGridSaveMD5(true);
    // With hashing on but no hashed file yet, InitLayout falls back to the plain-named layout.
    m_grid->InitLayout();
    QCOMPARE(summary(), QStringLiteral("AD:1:77 ID:1:60 KOD:1:60"));

    m_grid->horizontalHeader()->resizeSection(0, 88);
    // Once a hashed layout is saved, InitLayout reads it in place of the plain one: width 88, not
    // 77.
    m_grid->SaveLayout(m_grid->LayoutFileName());
    m_grid->SetColumns(designed());
    m_grid->InitLayout();
    QCOMPARE(summary(), QStringLiteral("AD:1:88 ID:1:60 KOD:1:60"));
}

void TestKVRXDBGridLayout::widthsSurviveReopening()
{
    // Resizing a header section updates the column's width at once.
    m_grid->horizontalHeader()->resizeSection(1, 90);
    QCOMPARE(m_grid->Columns().at(1).Width, 90);
    m_data->Close();
    m_data->CreateDataSet();
    // Closing and recreating the data set keeps the width set by the user.
    QCOMPARE(summary(), QStringLiteral("ID:1:60 AD:1:90 KOD:1:60"));
}

void TestKVRXDBGridLayout::gridWithoutGeneralComponentWritesNothing()
{
    // Without the services, InitLayout, SaveLayout and LoadLayout write nothing and emit nothing.
    m_grid->SetGenelCmp(nullptr);
    QSignalSpy customized(m_grid, &TKVRXDBGrid::OnCustomize);
    m_grid->InitLayout();
    m_grid->SaveLayout(m_grid->LayoutFileName());
    m_grid->LoadLayout(m_grid->LayoutFileName());
    QCOMPARE(customized.size(), 0);
    QVERIFY(QDir(m_genel->GridDizini()).isEmpty());
}

QTEST_MAIN(TestKVRXDBGridLayout)
#include "tst_KVRXDBGridLayout.moc"
