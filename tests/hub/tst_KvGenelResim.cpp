// Pictures and file attachments: the graphic kinds, JPEG over libjpeg and the zlib streams, the
// conversion to JPEG on real files, the picture window and attachments in real BLOB columns of
// embedded Firebird databases, with damaged inputs that must give a clear message and lose nothing.
#include "Application.h"
#include "KvAbort.h"
#include "KvAdQuery.h"
#include "KvFirebird.h"
#include "KvGenelU.h"
#include "KvGraphic.h"
#include "KvImage.h"
#include "KvImage32.h"
#include "KvJpegImage.h"
#include "KvMetafile.h"
#include "KvZlib.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QImageReader>
#include <QMainWindow>
#include <QScreen>
#include <QtTest>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <zlib.h>

namespace {

// Builds a w x h RGB32 test picture whose columns 0 to w/2-1 are blue (20,60,220) and the rest red
// (200,40,40), so tests can probe one pixel on each side. For an odd width such as 7, columns 0-2
// are blue and 3-6 red.
QImage sample(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    for (int x = 0; x < w / 2; ++x)
        for (int y = 0; y < h; ++y)
            image.setPixel(x, y, qRgb(20, 60, 220));
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    // The buffer writes straight into data, so once save returns, data holds the encoded bytes in
    // the named Qt format.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

// A CMYK JPEG as Adobe programs write it (inverted values, Adobe marker): cyan on the left
// half, white on the right.
QByteArray cmykJpeg(int w, int h)
{
    // The picture is compressed by libjpeg directly rather than through the code under test, so
    // the CMYK decoding path is checked against an independent encoder.
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest lets libjpeg allocate and grow the output itself; buffer and size are only
    // final after jpeg_finish_compress, and the memory is released with free further down.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    // Components and colour space must be set before jpeg_set_defaults, because the defaults are
    // chosen from in_color_space.
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    // Quality 95 with baseline forced, so the frame header written is an SOF0 marker.
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // One row serves every scanline. A value of 255 in each inverted channel means no ink, which
    // makes the right half white, and only the first channel of the left pixels is set to 0.
    QByteArray row(4 * w, char(255));
    for (int x = 0; x < w / 2; ++x)
        row[4 * x] = 0; // full cyan, inverted
    // jpeg_write_scanlines advances next_scanline, so this writes the same row height times.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = reinterpret_cast<JSAMPROW>(row.data());
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The bytes are copied into Qt's array before libjpeg's buffer is freed.
    QByteArray data(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return data;
}

// Uses the encoder under test at quality 90; the 40 x 30 default is the size graphicFromStream
// expects for its "jpeg" row.
QByteArray jpegBytes(int w = 40, int h = 30) { return kv::jpeg::encode(sample(w, h), 90); }

// A JPEG whose frame header (SOF0) says width x height, its data unchanged.
QByteArray withJpegSize(QByteArray jpeg, int width, int height)
{
    // In a baseline frame header the marker (2 bytes) is followed by length (2), precision (1),
    // height (2) and width (2). That puts height at +5/+6 and width at +7/+8, big-endian. The
    // bounds check makes sure sof+8 exists. If no marker is found, the result is an empty array.
    // Example: 48656 = 190 * 256 + 16, so the width bytes become 190 and 16.
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    if (sof < 0 || sof + 9 > jpeg.size())
        return QByteArray();
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

// A 1 x 1 GIF (Qt writes no GIF).
QByteArray gifBytes()
{
    // graphicFromStream and convertToJPG expect exactly 1 x 1 from these bytes, and SaveToStream
    // must give them back unchanged.
    return QByteArray::fromHex("47494638396101000100800000000000ffffff2c00000000010001000002024401003b");
}

// A w x h GIF with two colours, its LZW codes written without compression (a clear code before
// every two pixels keeps the codes three bits wide): left half red, right half blue.
QByteArray gifOf(int w, int h)
{
    // Header, then the logical screen width and height, both little-endian through put16.
    QByteArray d("GIF89a");
    const auto put16 = [&d](int v) {
        d += char(v & 0xFF);
        d += char(v >> 8);
    };
    put16(w);
    put16(h);
    // The three bytes before the colours are the screen's flags, background index and aspect. The
    // two colours follow, red at index 0 and blue at index 1, which is why the left half is
    // written as code 0.
    d += QByteArray::fromHex("800000" "ff0000" "0000ff"); // a global table of two colours
    // Image descriptor: position 0,0, size w x h, then a flags byte of 0, so no local table and no
    // interlace.
    d += char(0x2C);
    put16(0);
    put16(0);
    put16(w);
    put16(h);
    d += char(0);
    // With a code size of 2, the clear code is 4 and the end code 5, and codes start three bits
    // wide, which matches the values passed to code().
    d += char(2); // the LZW code size
    QByteArray codes;
    quint32 bits = 0;
    int count = 0;
    // Packs each 3-bit code above the pending bits, least significant first, and moves out a byte
    // whenever 8 or more bits wait. Example: clear (4), then 0, then 1 gives bits 4 | 1<<6 = 68 at
    // count 9, so byte 68 is written and count drops to 1.
    const auto code = [&](quint32 c) {
        bits |= c << count;
        for (count += 3; count >= 8; count -= 8, bits >>= 8)
            codes += char(bits & 0xFF);
    };
    // Pixel i lies in column i % w; columns below w/2 take colour 0 (red), the others colour 1
    // (blue).
    for (int i = 0; i < w * h; ++i) {
        if (i % 2 == 0)
            code(4); // clear
        code(i % w < w / 2 ? 0 : 1);
    }
    code(5); // end
    // The last partial byte still holds end-code bits and is written as it is.
    if (count > 0)
        codes += char(bits & 0xFF);
    // Image data goes out in sub-blocks of at most 255 bytes, each preceded by its length.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        d += char(block.size());
        d += block;
    }
    // A zero-length block ends the image data and ';' ends the file. The test rows chop one byte
    // (trailer only, still loads) or two (terminator too, refused).
    return d + QByteArray("\0;", 2);
}

// A 4 x 2 bitmap of 8 bits a pixel, its rows run-length encoded (Qt writes no such file).
QByteArray rleBitmap()
{
    const QByteArray pixels = QByteArray::fromHex("0400" "0000" "0401" "0000" "0001");
    // 14-byte file header, 40-byte info header and a palette of two 4-byte entries: 62 bytes
    // before the pixels.
    QByteArray d(14 + 40 + 8, '\0');
    d[0] = 'B';
    d[1] = 'M';
    // Offset 2 holds the whole file size (62 plus the compressed pixels); offset 10 holds where
    // the pixels start, 62.
    qToLittleEndian<quint32>(quint32(d.size() + pixels.size()), d.data() + 2);
    qToLittleEndian<quint32>(quint32(d.size()), d.data() + 10);
    // Info header size, width 4 and height 2 go at offsets 14, 18 and 22.
    const quint32 header[] = {40, 4, 2};
    for (int i = 0; i < 3; ++i)
        qToLittleEndian<quint32>(header[i], d.data() + 14 + 4 * i);
    qToLittleEndian<quint16>(1, d.data() + 26);  // planes
    qToLittleEndian<quint16>(8, d.data() + 28);  // bits a pixel
    qToLittleEndian<quint32>(1, d.data() + 30);  // RLE8
    // Offset 34 holds the byte count of the run-length data, not width times height.
    qToLittleEndian<quint32>(quint32(pixels.size()), d.data() + 34);
    qToLittleEndian<quint32>(2, d.data() + 46);  // colours used
    // Palette entries are stored as blue, green, red, reserved. Written little-endian, 0x0000FF
    // gives a blue entry and 0xFF0000 a red one.
    qToLittleEndian<quint32>(0x0000FF, d.data() + 54);
    qToLittleEndian<quint32>(0xFF0000, d.data() + 58);
    return d + pixels;
}

// A placeable metafile header (box 0,0-1440,720 at 1440 units per inch) and an empty body.
QByteArray wmfBytes()
{
    // The 22-byte placeable header: key at 0; box left and top at 6 and 8, left 0; right 1440 at
    // 10 and bottom 720 at 12; units per inch 1440 at 14. That is 1 x 0.5 inch, which at 96 pixels
    // an inch is the 96 x 48 the tests expect.
    QByteArray d(22, '\0');
    auto put16 = [&d](int at, quint16 v) { qToLittleEndian<quint16>(v, d.data() + at); };
    qToLittleEndian<quint32>(0x9AC6CDD7u, d.data());
    put16(10, 1440);
    put16(12, 720);
    put16(14, 1440);
    quint16 sum = 0;
    // The checksum at offset 20 is the XOR of the ten 16-bit words before it.
    for (int i = 0; i < 10; ++i)
        sum ^= qFromLittleEndian<quint16>(d.constData() + 2 * i);
    put16(20, sum);
    // An 18-byte standard header: type 1, a header size of 9 words, version 0x300, and zero for
    // the total size and all other fields. No records follow, so metafilesThatCannotBeDrawnSaySo
    // expects it not to be drawn.
    QByteArray body(18, '\0');
    qToLittleEndian<quint16>(1, body.data());
    qToLittleEndian<quint16>(9, body.data() + 2);
    qToLittleEndian<quint16>(0x300, body.data() + 4);
    return d + body;
}

// A placeable metafile of 96 x 48 pixels (1440 units per inch) that paints its left half red
// with no outline: window 1440 x 720, a red brush, a null pen and one rectangle.
QByteArray drawnWmf()
{
    QByteArray records;
    // Each record is a 32-bit size in 16-bit words (3 for size and function, plus one per
    // parameter), the function number, then the parameters. Example: Rectangle with four
    // parameters has size 7, which is 14 bytes.
    const auto record = [&records](quint16 function, std::initializer_list<quint16> words) {
        QByteArray r(6 + 2 * int(words.size()), '\0');
        qToLittleEndian<quint32>(quint32(3 + words.size()), r.data());
        qToLittleEndian<quint16>(function, r.data() + 4);
        int at = 6;
        for (quint16 w : words) {
            qToLittleEndian<quint16>(w, r.data() + at);
            at += 2;
        }
        records += r;
    };
    record(0x020B, {0, 0});                // SetWindowOrg
    // The extent 1440 x 720 equals the placeable box, so one window unit is one box unit.
    record(0x020C, {720, 1440});           // SetWindowExt (y, x)
    record(0x02FC, {0, 0x00FF, 0x0000, 0}); // CreateBrushIndirect: solid, red
    record(0x012D, {0});                   // SelectObject
    record(0x02FA, {5, 0, 0, 0, 0});       // CreatePenIndirect: no pen
    record(0x012D, {1});
    // 0 to 720 of a 1440-unit width is the left half, about pixels 0-47 of 96. The tests sample x
    // 20 for red and x 75 for white.
    record(0x041B, {720, 720, 0, 0});      // Rectangle (bottom, right, top, left)
    record(0x0000, {});                    // end of file
    QByteArray header(18, '\0');
    qToLittleEndian<quint16>(1, header.data());
    qToLittleEndian<quint16>(9, header.data() + 2);
    qToLittleEndian<quint16>(0x300, header.data() + 4);
    // Offset 6 holds the file size in 16-bit words: the 18 header bytes plus all records, halved.
    qToLittleEndian<quint32>(quint32((18 + records.size()) / 2), header.data() + 6);
    // The object count is 2, for the brush and the pen created above.
    qToLittleEndian<quint16>(2, header.data() + 10);
    qToLittleEndian<quint32>(7, header.data() + 12);
    // The placeable header is taken from wmfBytes, so box and checksum are the same as there.
    return wmfBytes().left(22) + header + records;
}

// An enhanced metafile: bounds 0,0-95,47 in device pixels, the left half red.
QByteArray drawnEmf(qint32 right = 95, qint32 bottom = 47, qint32 left = 0)
{
    QByteArray records;
    // EMF records are 32-bit values: type, size in bytes, then the parameters. The size 24 in the
    // brush record is six values times four.
    const auto record = [&records](std::initializer_list<quint32> values) {
        QByteArray r(4 * int(values.size()), '\0');
        int at = 0;
        for (quint32 v : values) {
            qToLittleEndian<quint32>(v, r.data() + at);
            at += 4;
        }
        records += r;
    };
    record({39, 24, 1, 0, 0x000000FF, 0}); // CreateBrushIndirect: object 1, solid, red
    record({37, 12, 1});                   // SelectObject 1
    record({37, 12, 0x80000008});          // SelectObject the stock null pen
    // The rectangle runs 0,0 to 49,47 inside bounds 0..95, which is the left half of a 96-pixel
    // width.
    record({43, 24, 0, 0, 49, 47});        // Rectangle
    // The file-end record is 20 bytes. drawnEmf().chopped(10) cuts into it, which gives the "cut"
    // test row.
    record({14, 20, 0, 16, 20});           // end of file
    QByteArray header(88, '\0');
    // Header fields: type 1 and size 88; bounds left, top, right, bottom; frame 0,0-2540,1270 in
    // hundredths of a millimetre (1 x 0.5 inch); signature and version; total bytes; and 6
    // records, the header plus five. With the defaults the width is 95 - 0 + 1 = 96. The "negative
    // width" row gives -5 - 10 + 1 = -14.
    const quint32 fields[] = {1, 88, quint32(left), 0, quint32(right), quint32(bottom), 0, 0, 2540, 1270, 0x464D4520, 0x10000,
                              quint32(88 + records.size()), 6};
    for (int i = 0; i < 14; ++i)
        qToLittleEndian<quint32>(fields[i], header.data() + 4 * i);
    // Two handles: the one the header counts and the brush created as object 1.
    qToLittleEndian<quint16>(2, header.data() + 56);   // handles
    // Reference device at offsets 72-87: 1920 x 1080 pixels and 508 x 286 millimetres.
    qToLittleEndian<qint32>(1920, header.data() + 72); // reference device in pixels
    qToLittleEndian<qint32>(1080, header.data() + 76);
    qToLittleEndian<qint32>(508, header.data() + 80); // and in millimetres
    qToLittleEndian<qint32>(286, header.data() + 84);
    return header + records;
}

// Compressed with zlib's own one-shot call, to check our streams against it.
QByteArray zlibReference(const QByteArray &data)
{
    // compressBound gives the worst-case size; compress2 lowers size to the bytes actually
    // written, and resize trims to that.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.constData()),
              uLong(data.size()), Z_DEFAULT_COMPRESSION);
    out.resize(qsizetype(size));
    return out;
}

QByteArray pseudoRandom(int size, quint32 seed = 7)
{
    // A linear congruential generator: byte i is bits 16-23 of the i-th state. The same seed
    // always gives the same bytes, so every test row can be reproduced.
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        data[i] = char(seed >> 16);
    }
    return data;
}

// The phrase is 19 characters but 21 bytes in UTF-8, so size/19 + 1 copies always reach size
// before the cut, which may fall inside a character. Example: text(1024) builds 54 copies of 1134
// bytes and keeps 1024.
QByteArray text(int size) { return QByteArray("Ekli dosya satırı; ").repeated(size / 19 + 1).left(size); }

// DOSYAADI holds at most 100 characters, which is what the long-name tests use to make a post
// fail.
const QString kTable = QStringLiteral(
    "CREATE TABLE EKLER (ID INTEGER NOT NULL PRIMARY KEY, DOSYA BLOB SUB_TYPE 0, DOSYAADI VARCHAR(100), "
    "BAGKODU VARCHAR(20), DOSYA_KAPASITE INTEGER, ZIPLI_DOSYA INTEGER, OZELKODU VARCHAR(20))");
// The same table without BAGKODU, DOSYA_KAPASITE, ZIPLI_DOSYA and OZELKODU, for code that must
// work when those columns are absent.
const QString kBareTable =
    QStringLiteral("CREATE TABLE EKLER2 (ID INTEGER NOT NULL PRIMARY KEY, DOSYA BLOB SUB_TYPE 0, DOSYAADI VARCHAR(100))");

// An attachment query on a table; new records get the next key.
struct Attachments {
    // The query reads every row in key order. New records get ++lastId, so the first record
    // appended through this object is ID 1, which storedBlob(1) relies on. lastId counts only
    // appends made here.
    explicit Attachments(TKvConnection *connection, const QString &table = QStringLiteral("EKLER"))
    {
        query.SetConnection(connection);
        query.SetSQLText(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table));
        query.OnNewRecord = [this](TKvDataSet *ds) { ds->FieldByName(QStringLiteral("ID"))->SetAsInteger(++lastId); };
    }
    // Opens the query on first use, because the field exists only once the query is active.
    TKvField *blob()
    {
        if (!query.Active())
            query.Open();
        return query.FieldByName(QStringLiteral("DOSYA"));
    }
    // Reads the current record of the query, including values not yet re-read from the database.
    QVariant value(const char *field) { return query.FieldByName(QString::fromLatin1(field))->Value(); }
    // A record written as it is, for crafted contents and flags.
    void add(const QByteArray &data, const QString &name, const QVariant &zipped = {}, const QVariant &special = {})
    {
        if (!query.Active())
            query.Open();
        // FindField returns null for an absent column, so on the bare table the flags are skipped.
        // An empty QVariant writes NULL.
        query.Append();
        blob()->SetValue(data);
        query.FieldByName(QStringLiteral("DOSYAADI"))->SetAsString(name);
        if (TKvField *f = query.FindField(QStringLiteral("ZIPLI_DOSYA")))
            f->SetValue(zipped);
        if (TKvField *f = query.FindField(QStringLiteral("OZELKODU")))
            f->SetValue(special);
        query.Post();
    }
    // The stored blob as another query reads it from the database.
    QByteArray storedBlob(int id)
    {
        // A second query on the same connection shows what was actually posted, not the buffer of
        // the edit query. The SQL rewrite gives, for id 2, "SELECT * FROM EKLER WHERE ID=2 ORDER
        // BY ID".
        TKvAdQuery q;
        q.SetConnection(query.Connection());
        q.SetSQLText(query.SQLText().replace(QStringLiteral("ORDER BY"), QStringLiteral("WHERE ID=%1 ORDER BY").arg(id)));
        q.Open();
        return q.FieldByName(QStringLiteral("DOSYA"))->Value().toByteArray();
    }
    TKvAdQuery query;
    int lastId = 0;
};

} // namespace

// One temporary folder holds every file, and one TKvGenelCmp serves all tests, so state it keeps
// between calls carries over. Dialogs are answered by script, and document opening goes to a
// recording runner instead of the desktop.
class TstKvResim : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Shared by every test function; graphicFromStream checks that it hands back the same graphic
    // instance on a repeated call.
    TKvGenelCmp m_genel;
    // Collects the texts of shown messages and answers modal dialogs and save-file questions; init
    // clears what it recorded.
    ScriptedDialogs m_dialogs;
    QStringList m_runs; // documents the shell was asked to open, with their verb
    // Called by the runner with the document's path while the document is "open". Its result is
    // what the runner reports as opened; when it is null the runner reports success.
    std::function<bool(const QString &)> m_whileOpen;

    QString file(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QString put(const QString &name, const QByteArray &data)
    {
        const QString path = file(name);
        writeFile(path, data);
        return path;
    }

private slots:
    // The program folder lies inside the temporary folder, so the work folder under it (checked as
    // ProgramDizini() + "TEMP") is removed with the test data. The runner logs each request as
    // "file name|verb".
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        kv::app::setProgramDir(m_dir.path() + QStringLiteral("/prog"));
        kv::app::setTitle(QStringLiteral("Resim"));
        kv::shell::setDocumentRunner([this](const QString &document, const QString &verb) {
            m_runs << QFileInfo(document).fileName() + QLatin1Char('|') + verb;
            return m_whileOpen ? m_whileOpen(document) : true;
        });
    }
    void cleanupTestCase()
    {
        kv::shell::setDocumentRunner({});
        kv::app::setProgramDir(QString());
    }
    // Runs before every test function and every data row, so each row starts with no recorded
    // dialogs, no runs and no open hook.
    void init()
    {
        m_dialogs.shown.clear();
        m_dialogs.saveFileAsked.clear();
        m_runs.clear();
        m_whileOpen = nullptr;
    }

    // ---- graphic kinds, JPEG and zlib ---------------------------------------------------------------

    void graphicFromStream_data()
    {
        QTest::addColumn<QByteArray>("data");
        // An empty kind means GraphicFromStream must return null; size is then not checked.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        const QByteArray jpeg = jpegBytes();
        QTest::newRow("jpeg") << jpeg << "TJPEGImage" << QSize(40, 30);
        QTest::newRow("metafile") << wmfBytes() << "TMetafile" << QSize(96, 48);
        QTest::newRow("enhanced metafile") << drawnEmf() << "TMetafile" << QSize(96, 48);
        // right - left + 1 beyond 32 bits: no small picture from an overflow, no picture at all
        QTest::newRow("enhanced metafile wider than int") << drawnEmf(0x7FFFFFFF, 47, -2) << "" << QSize();
        // right - left + 1 = -5 - 10 + 1 = -14.
        QTest::newRow("enhanced metafile of a negative width") << drawnEmf(-5, 47, 10) << "" << QSize();
        // Bounds 0..20000 give a 20001 x 48 picture, for which no graphic is expected.
        QTest::newRow("enhanced metafile too large") << drawnEmf(20000, 47) << "" << QSize();
        QTest::newRow("icon") << encoded(sample(16, 16), "ICO") << "TIcon" << QSize(16, 16);
        QTest::newRow("gif") << gifBytes() << "TGIFImage" << QSize(1, 1);
        QTest::newRow("bitmap") << encoded(sample(7, 5), "BMP") << "TBitmap" << QSize(7, 5);
        QTest::newRow("png is no kind") << encoded(sample(8, 8), "PNG") << "" << QSize();
        // What is cut short is refused, whichever kind it is.
        const QByteArray bitmap = encoded(sample(37, 25), "BMP");
        // Ten bytes short of the pixel rows; the headers stay whole.
        QTest::newRow("bitmap cut in its rows") << bitmap.left(bitmap.size() - 10) << "" << QSize();
        // 60 bytes keep the 54 header bytes and only six bytes of pixels.
        QTest::newRow("bitmap cut after its header") << bitmap.left(60) << "" << QSize();
        const QByteArray indexed = encoded(sample(16, 8).convertToFormat(QImage::Format_Indexed8), "BMP");
        QTest::newRow("bitmap of 8 bits") << indexed << "TBitmap" << QSize(16, 8);
        QTest::newRow("bitmap of 8 bits cut") << indexed.left(indexed.size() - 5) << "" << QSize();
        QTest::newRow("run-length bitmap") << rleBitmap() << "TBitmap" << QSize(4, 2);
        QTest::newRow("run-length bitmap cut") << rleBitmap().chopped(4) << "" << QSize();
        const QByteArray gif = gifOf(40, 30);
        QTest::newRow("gif of 40 x 30") << gif << "TGIFImage" << QSize(40, 30);
        // chopped(1) removes only the ';' trailer and still loads at full size; chopped(2) also
        // removes the zero block terminator and is refused.
        QTest::newRow("gif without its trailer") << gif.chopped(1) << "TGIFImage" << QSize(40, 30);
        QTest::newRow("gif cut in its pixels") << gif.left(gif.size() / 2) << "" << QSize();
        QTest::newRow("gif cut before its end block") << gif.chopped(2) << "" << QSize();
        const QByteArray icon = encoded(sample(16, 16), "ICO");
        QTest::newRow("icon cut") << icon.chopped(20) << "" << QSize();
        QTest::newRow("metafile cut") << drawnWmf().chopped(10) << "" << QSize();
        QTest::newRow("enhanced metafile cut") << drawnEmf().chopped(10) << "" << QSize();
        QTest::newRow("truncated jpeg") << jpeg.left(jpeg.size() / 2) << "" << QSize();
        // The frame header claims a size far beyond the 40 x 30 of its data; no graphic is
        // expected.
        QTest::newRow("jpeg header of 48656 x 65281") << withJpegSize(jpeg, 48656, 65281) << "" << QSize();
        // Bytes 300-499 are replaced by noise of the same length, so markers after them stay at
        // their offsets.
        QTest::newRow("jpeg with garbage inside") << jpeg.left(300) + pseudoRandom(200) + jpeg.mid(500) << ""
                                                  << QSize();
        QTest::newRow("empty") << QByteArray() << "" << QSize();
        QTest::newRow("noise") << pseudoRandom(500) << "" << QSize();
    }
    void graphicFromStream()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        // Returns a graphic of the kind the bytes contain, or null.
        TKvGraphic *graphic = m_genel.GraphicFromStream(data);
        QCOMPARE(graphic ? QString::fromLatin1(graphic->ClassName()) : QString(), kind);
        if (graphic) {
            QCOMPARE(graphic->Image().size(), size);
            // The saved stream must be the input byte for byte, so storing a picture again does
            // not re-encode it.
            QCOMPARE(graphic->SaveToStream(), data);
            // The same instance serves the next call of its kind.
            QCOMPARE(m_genel.GraphicFromStream(data), graphic);
        }
    }

    // ---- metafiles ---------------------------------------------------------------------------------

    void metafilesAreDrawn_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("placeable Windows metafile") << drawnWmf();
        QTest::newRow("enhanced metafile") << drawnEmf();
    }
    void metafilesAreDrawn()
    {
        QFETCH(QByteArray, data);
        TMetafile metafile;
        metafile.LoadFromStream(data);
        // Problem() becomes the failure text, so a rendering error is shown in the test log.
        QVERIFY2(metafile.Rendered(), qPrintable(metafile.Problem()));
        QCOMPARE(metafile.Image().size(), QSize(96, 48));
        // the left half red, the right half white
        const QColor left = metafile.Image().pixelColor(20, 24), right = metafile.Image().pixelColor(75, 24);
        // The red side is checked within bounds and the white side exactly.
        QVERIFY2(left.red() > 200 && left.green() < 60 && left.blue() < 60, qPrintable(left.name()));
        QCOMPARE(right, QColor(Qt::white));
        QCOMPARE(metafile.SaveToStream(), data);
    }

    void metafilesThatCannotBeDrawnSaySo_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("helper");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<QString>("problem");
        QByteArray damaged = drawnEmf();
        // The 88-byte header stays and everything after it becomes noise of the same length, so
        // the header still reports valid sizes.
        damaged.replace(88, damaged.size() - 88, pseudoRandom(int(damaged.size()) - 88));
        // An empty problem is contained in any text, so these rows check only that nothing was
        // drawn and that the placeholder was given.
        QTest::newRow("no records after the header") << wmfBytes() << "" << 0 << "";
        QTest::newRow("damaged records") << damaged << "" << 0 << "";
        QTest::newRow("no helper") << drawnEmf() << "/nonexistent/kvmetafile" << 0 << "does not start";
        // a helper that takes its time: "sleep 96 48"
        QTest::newRow("too slow") << drawnEmf() << "/bin/sleep" << 300 << "longer than 300 ms";
    }
    void metafilesThatCannotBeDrawnSaySo()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, helper);
        QFETCH(int, timeoutMs);
        QFETCH(QString, problem);
        // Helper and timeout are process-wide settings. They are reset straight after loading,
        // before any check can return early, so later tests get the defaults.
        kv::metafile::setHelperProgram(helper);
        kv::metafile::setTimeout(timeoutMs);
        QElapsedTimer clock;
        clock.start();
        TMetafile metafile;
        metafile.LoadFromStream(data);
        kv::metafile::setHelperProgram(QString());
        kv::metafile::setTimeout(0);
        QVERIFY(!metafile.Rendered());
        QVERIFY2(metafile.Problem().contains(problem), qPrintable(metafile.Problem()));
        if (timeoutMs > 0)
            QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        // the placeholder at the metafile's size: not a white picture
        QCOMPARE(metafile.Image(), kv::metafile::placeholder(QSize(96, 48)));
        QVERIFY(metafile.Image().pixelColor(1, 1) != QColor(Qt::white));
        QCOMPARE(metafile.SaveToStream(), data);
    }

    void metafilePictureSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("picture");
        QTest::newRow("small") << QSize(96, 48) << QSize(96, 48);
        QTest::newRow("at the limit") << QSize(4096, 4096) << QSize(4096, 4096);
        // 20000 x 10000 is 2e8 pixels; halving each side by the same factor gives 5792 x 2896 =
        // 16,773,632 pixels, just under 4096 * 4096 = 16,777,216.
        QTest::newRow("scaled down in proportion") << QSize(20000, 10000) << QSize(5792, 2896);
        // 20000 x 1 is only 20000 pixels and stays as it is: the budget is on the pixel count, not
        // on a single side.
        QTest::newRow("a thin line") << QSize(20000, 1) << QSize(20000, 1);
    }
    void metafilePictureSize()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, picture);
        QCOMPARE(kv::metafile::pictureSize(size), picture);
        // Whatever the input, the chosen size fits within MaxPixels.
        QVERIFY(qint64(picture.width()) * picture.height() <= kv::metafile::MaxPixels);
    }

    void metafileLargerThanTheLimitIsNotDrawn()
    {
        QString why;
        // One byte over MaxInputBytes is refused with a reason that mentions "larger".
        QVERIFY(kv::metafile::render(QByteArray(kv::metafile::MaxInputBytes + 1, 'x'), QSize(10, 10), &why).isNull());
        QVERIFY2(why.contains(QLatin1String("larger")), qPrintable(why));
        // A requested picture of 5000 x 5000 = 25,000,000 pixels gives a null image as well.
        QVERIFY(kv::metafile::render(drawnEmf(), QSize(5000, 5000), &why).isNull());
    }

    void jpegEncodeDecode()
    {
        const QImage decoded = kv::jpeg::decode(jpegBytes(64, 48));
        QCOMPARE(decoded.size(), QSize(64, 48));
        const QColor left = decoded.pixelColor(5, 20), right = decoded.pixelColor(60, 20);
        // JPEG is lossy, so each colour is compared within 12 of the sample's values.
        QVERIFY(qAbs(left.blue() - 220) < 12 && qAbs(right.red() - 200) < 12);
        QImage gray(10, 10, QImage::Format_Grayscale8);
        gray.fill(128);
        // A gray picture stays 8-bit gray through encoding and decoding.
        QCOMPARE(kv::jpeg::decode(kv::jpeg::encode(gray, 90)).format(), QImage::Format_Grayscale8);
        QVERIFY(kv::jpeg::encode(QImage(), 90).isEmpty());
        // The Adobe CMYK file comes back as RGB: cyan near (0,255,255) on the left, white on the
        // right.
        const QImage cmyk = kv::jpeg::decode(cmykJpeg(16, 8));
        QCOMPARE(cmyk.size(), QSize(16, 8));
        const QColor cyan = cmyk.pixelColor(2, 4), white = cmyk.pixelColor(13, 4);
        QVERIFY2(cyan.red() < 20 && cyan.green() > 235 && cyan.blue() > 235, qPrintable(cyan.name()));
        QVERIFY2(white.red() > 235 && white.green() > 235 && white.blue() > 235, qPrintable(white.name()));
        QImage transparent(4, 4, QImage::Format_ARGB32);
        transparent.fill(Qt::transparent);
        // A fully transparent picture comes out light rather than black.
        QVERIFY(kv::jpeg::decode(kv::jpeg::encode(transparent, 90)).pixelColor(1, 1).lightness() > 240);
        try {
            kv::jpeg::decode("not a picture at all");
            QFAIL("no error");
        } catch (const EInvalidGraphic &e) {
            // libjpeg's own message is passed on behind the "JPEG error: " prefix.
            QVERIFY2(e.Message().startsWith(QStringLiteral("JPEG error: Not a JPEG file")), qPrintable(e.Message()));
        }
    }

    // The header's size is checked against Qt's image allocation limit before anything is
    // allocated: a tiny file cannot ask for gigabytes.
    void jpegSizeFromHeader_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("small") << 40 << 30 << true;
        QTest::newRow("48656 x 65281") << 48656 << 65281 << false;
        QTest::newRow("widest libjpeg allows") << 65500 << 30 << true;
        QTest::newRow("65500 x 65500") << 65500 << 65500 << false;
        // 9500 * 9500 = 90,250,000 pixels.
        QTest::newRow("over 256 MB") << 9500 << 9500 << false; // 3 bytes a pixel: 270.75 MB
    }
    void jpegSizeFromHeader()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, decodes);
        // The file stays under 1000 bytes while it claims the new size, so a refusal can only come
        // from the header.
        const QByteArray data = withJpegSize(jpegBytes(), width, height);
        QVERIFY(data.size() < 1000);
        try {
            const QImage image = kv::jpeg::decode(data);
            QVERIFY(decodes);
            QCOMPARE(image.size(), QSize(width, height));
        } catch (const EInvalidGraphic &e) {
            // A size that is allowed may decode or fail on the missing data, but that error must
            // not be the size refusal.
            if (decodes) // a larger picture than its data: libjpeg reports the data missing
                QVERIFY2(!e.Message().contains(QLatin1String("too large")), qPrintable(e.Message()));
            else
                QCOMPARE(e.Message(), QStringLiteral("JPEG error: Picture too large (%1 x %2)").arg(width).arg(height));
        }
    }
    void jpegSizeLimit_data()
    {
        QTest::addColumn<quint32>("width");
        QTest::addColumn<quint32>("height");
        QTest::addColumn<int>("bytesPerPixel");
        QTest::addColumn<bool>("allowed");
        // Qt's limit (128 MB in Qt 6.4, 256 MB from Qt 6.5) in lines of 16384 bytes.
        const auto lines = quint32(kv::jpeg::allocationLimit() / 16384);
        // Gray at 16384 bytes a line: lines * 16384 equals the limit exactly, which is allowed;
        // one more line goes over.
        QTest::newRow("the limit in gray") << 16384u << lines << 1 << true;
        QTest::newRow("a line more") << 16384u << lines + 1 << 1 << false;
        // 4096 pixels times 4 bytes is again 16384 bytes a line, so the same line count marks the
        // limit.
        QTest::newRow("CMYK takes four bytes") << 4096u << lines << 4 << true;
        QTest::newRow("CMYK, a line more") << 4096u << lines + 1 << 4 << false;
        // 5 pixels times 3 bytes is 15, rounded up to 16 for the line, far under the limit.
        QTest::newRow("RGB lines padded to four bytes") << 5u << 1u << 3 << true;
        QTest::newRow("no width") << 0u << 10u << 3 << false;
        // 4294967295 squared times 4 is about 2^66, beyond 64 bits, so a product that wrapped
        // around could look small. The expected refusal rules that out.
        QTest::newRow("largest sizes") << 0xFFFFFFFFu << 0xFFFFFFFFu << 4 << false;
    }
    void jpegSizeLimit()
    {
        QFETCH(quint32, width);
        QFETCH(quint32, height);
        QFETCH(int, bytesPerPixel);
        QFETCH(bool, allowed);
        // allocationLimit is Qt's reader limit, given in megabytes, converted to bytes.
        QCOMPARE(kv::jpeg::allocationLimit(), qint64(QImageReader::allocationLimit()) * 1024 * 1024);
        QCOMPARE(kv::jpeg::sizeAllowed(width, height, bytesPerPixel), allowed);
    }

    void zlibStreams_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one chunk") << text(1024);
        QTest::newRow("many chunks") << text(50000);
        QTest::newRow("incompressible") << pseudoRandom(10000);
    }
    void zlibStreams()
    {
        QFETCH(QByteArray, data);
        const QByteArray packed = kv::zlib::compress(data);
        QCOMPARE(packed.left(2), QByteArray("\x78\x9c")); // zlib header: deflate, 32 KB window, default level
        // The output must match zlib's compress2 at the default level byte for byte, not just
        // decompress correctly.
        QCOMPARE(packed, zlibReference(data));
        QCOMPARE(kv::zlib::decompress(packed), data);
        // Streams written by zlib itself must also be readable.
        QCOMPARE(kv::zlib::decompress(zlibReference(data)), data);
    }

    void zlibDamaged_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        const QByteArray packed = kv::zlib::compress(text(20000));
        // Cutting 10 bytes removes the 4-byte checksum and the end of the deflate data, which zlib
        // reports as incomplete.
        QTest::newRow("truncated") << packed.left(packed.size() - 10) << "incomplete";
        QTest::newRow("header only") << packed.left(2) << "incomplete";
        QByteArray flipped = packed;
        // The second-to-last byte lies inside the 4-byte checksum at the end of the stream.
        flipped[flipped.size() - 2] = char(flipped[flipped.size() - 2] ^ 0x55); // the checksum
        QTest::newRow("bad checksum") << flipped << "damaged (incorrect data check)";
        // Plain text fails zlib's check of the two header bytes; the text in parentheses is zlib's
        // own message.
        QTest::newRow("not zlib") << text(300) << "damaged (incorrect header check)";
    }
    void zlibDamaged()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        try {
            kv::zlib::decompress(data);
            QFAIL("no error");
        } catch (const EKvZlibError &e) {
            // The expected message parts are found in the exception's text, which is read as
            // UTF-8.
            QVERIFY2(QString::fromUtf8(e.what()).contains(message), e.what());
        }
    }

    // ---- conversion to JPEG ----------------------------------------------------------------------------

    void convertToJPG_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QSize>("size");    // of the JPEG, invalid: unchanged
        QTest::addColumn<QString>("message");
        QTest::newRow("bmp") << "a.bmp" << encoded(sample(12, 9), "BMP") << QSize(12, 9) << "";
        QTest::newRow("BMP in capitals") << "b.BMP" << encoded(sample(12, 9), "BMP") << QSize(12, 9) << "";
        QTest::newRow("gif") << "c.gif" << gifBytes() << QSize(1, 1) << "";
        QTest::newRow("jpg") << "d.jpg" << jpegBytes() << QSize(40, 30) << "";
        QTest::newRow("jpeg") << "e.JPEG" << jpegBytes(8, 8) << QSize(8, 8) << "";
        QTest::newRow("png") << "f.png" << encoded(sample(4, 4), "PNG") << QSize() << "Tanınmayan resim formatı.";
        QTest::newRow("missing") << "" << QByteArray() << QSize() << "Resim dosyası bulunamadı.";
        QTest::newRow("folder") << "folder.jpg" << QByteArray() << QSize() << "Resim dosyası bulunamadı.";
    }
    void convertToJPG()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, data);
        QFETCH(QSize, size);
        QFETCH(QString, message);
        // An empty name points at nothing.jpg, which is never written. The folder row creates a
        // directory named folder.jpg, so the path exists but is not a file; both give the same
        // "not found" message.
        QString path = file(name.isEmpty() ? QStringLiteral("nothing.jpg") : name);
        if (name.startsWith(QLatin1String("folder")))
            QDir().mkpath(path);
        else if (!data.isEmpty())
            put(name, data);
        TJPEGImage jpeg;
        jpeg.Assign(sample(3, 3)); // what must stay when nothing converts
        m_genel.ConvertToJPG(path, &jpeg);
        // Exactly one message when one is expected and none otherwise.
        QCOMPARE(m_dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(jpeg.Image().size(), size.isValid() ? size : QSize(3, 3));
        // The stored bytes must decode to the size the image reports, both after a conversion and
        // when the old picture stayed.
        QVERIFY(kv::jpeg::decode(jpeg.SaveToStream()).size() == jpeg.Image().size());
    }

    void convertToJPG2()
    {
        const QString dest = file(QStringLiteral("out.jpg"));
        // ConvertToJPG2 writes the converted picture as a JPEG file at dest.
        m_genel.ConvertToJPG2(put(QStringLiteral("src.bmp"), encoded(sample(20, 10), "BMP")), dest);
        QCOMPARE(kv::jpeg::decode(readFile(dest)).size(), QSize(20, 10));

        // Neither an unknown format nor a damaged picture writes anything over the target.
        writeFile(dest, "keep me");
        m_genel.ConvertToJPG2(put(QStringLiteral("src.png"), encoded(sample(4, 4), "PNG")), dest);
        QCOMPARE(m_dialogs.texts(), QStringList{QStringLiteral("Tanınmayan resim formatı.")});
        const QByteArray jpeg = jpegBytes();
        const QString broken = put(QStringLiteral("broken.jpg"), jpeg.left(jpeg.size() - 40));
        // kvGuard returns false here, and the error's message shows up as the newest dialog text.
        QVERIFY(!kvGuard([&] { m_genel.ConvertToJPG2(broken, dest); }));
        QVERIFY2(m_dialogs.texts().last().startsWith(QStringLiteral("JPEG error: Premature end of JPEG file")),
                 qPrintable(m_dialogs.texts().last()));
        QCOMPARE(readFile(dest), QByteArray("keep me"));
        const QString brokenBmp = put(QStringLiteral("broken.bmp"), "BM and then nothing useful");
        QVERIFY(!kvGuard([&] { m_genel.ConvertToJPG2(brokenBmp, dest); }));
        QVERIFY(m_dialogs.texts().last().startsWith(QStringLiteral("Bitmap image is not valid")));
        QCOMPARE(readFile(dest), QByteArray("keep me"));
        m_genel.ConvertToJPG2(file(QStringLiteral("absent.bmp")), dest); // no source: nothing at all
        // Three messages so far (the unknown format and the two damaged files); an absent source
        // adds none.
        QCOMPARE(m_dialogs.shown.size(), 3);
    }

    // A bitmap cut short is refused: not converted, not written over the target, not stored.
    void cutBitmapIsRefused()
    {
        // A fresh embedded database created with the given table statements, used for this test
        // alone.
        kvtest::FirebirdDb db({kTable});
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Attachments a(db.connection());
        const QByteArray whole = encoded(sample(64, 48), "BMP");
        // Two thirds of a 64 x 48 bitmap: headers whole, rows missing.
        const QString cut = put(QStringLiteral("cut.bmp"), whole.left(whole.size() * 2 / 3));
        TJPEGImage jpeg;
        // A damaged bitmap throws instead of giving a message as unknown formats do, and the
        // target stays empty.
        QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, m_genel.ConvertToJPG(cut, &jpeg));
        QVERIFY(jpeg.Empty());
        const QString dest = put(QStringLiteral("dest.jpg"), "keep me");
        QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, m_genel.ConvertToJPG2(cut, dest));
        QCOMPARE(readFile(dest), QByteArray("keep me"));
        // The refusal comes before anything is posted: the table has no rows afterwards.
        QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, m_genel.GDBAddEditFile(cut, QString(), a.blob(), true, 0, true));
        QCOMPARE(kvtest::countRows(db.connection(), QStringLiteral("EKLER")), 0);
        // Cancel drops any record the failed call left pending in the query.
        a.query.Cancel();
        TImage32 image;
        // Loading into a TImage32 throws as well and leaves its bitmap null.
        QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, image.LoadFromFile(cut));
        QVERIFY(image.Bitmap.isNull());
    }

    // ---- the picture window ------------------------------------------------------------------------

    void fotoGoster_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("graphics32");
        QTest::newRow("large") << QSize(500, 400) << false;
        QTest::newRow("small grows to the minimum") << QSize(50, 60) << false;
        QTest::newRow("wider than the screen") << QSize(5000, 320) << false;
        QTest::newRow("graphics32") << QSize(450, 350) << true;
    }
    void fotoGoster()
    {
        QFETCH(QSize, picture);
        QFETCH(bool, graphics32);
        QMainWindow main;
        main.setWindowTitle(QStringLiteral("Ana Pencere"));
        QRect shownGeometry;
        QString title, resampler;
        QSize shownPicture;
        bool fixed = false, placed = false;
        m_dialogs.onModal(QStringLiteral("QDialog"), [&](QDialog *form) {
            shownGeometry = QRect(form->pos(), form->size());
            // Equal minimum and maximum sizes mean the user cannot resize the window.
            fixed = form->minimumSize() == form->maximumSize(); // not sizeable
            title = form->windowTitle();
            // FotoGoster shows a TImage and FotoGoster32 a TImage32, so only one of these branches
            // finds its child.
            if (auto *image = form->findChild<TImage *>()) {
                placed = image->Center && image->Proportional;
                shownPicture = image->Graphic()->Image().size();
            }
            if (auto *image = form->findChild<TImage32 *>()) {
                shownPicture = image->Bitmap.size();
                resampler = image->Resampler;
                placed = image->ScaleMode == TImage32::smOptimalScaled;
            }
            return int(QDialog::Rejected);
        });
        if (graphics32) {
            TImage32 source;
            source.Bitmap = sample(picture.width(), picture.height());
            m_genel.FotoGoster32(&source);
            QCOMPARE(resampler, QStringLiteral("TLinearResampler"));
        } else {
            TImage source;
            TBitmap bitmap;
            bitmap.LoadFromStream(encoded(sample(picture.width(), picture.height()), "BMP"));
            source.SetGraphic(&bitmap);
            m_genel.FotoGoster(&source);
        }
        // The handler is removed so later dialogs in other tests are not caught by it.
        m_dialogs.modal.clear();
        QVERIFY(fixed && placed);
        // The picture window takes the main window's title.
        QCOMPARE(title, QStringLiteral("Ana Pencere"));
        QCOMPARE(shownPicture, picture);
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        // Each side is bounded between 300 and the available screen area. Examples: 50 x 60 gives
        // 300 x 300, and 5000 x 320 gives the work-area width x 320.
        const QSize expected(qBound(300, picture.width(), work.width()), qBound(300, picture.height(), work.height()));
        QCOMPARE(shownGeometry.size(), expected);
        // The window is centred in the available area: its top-left plus half the space left over
        // on each axis.
        QCOMPARE(shownGeometry.topLeft(), work.topLeft() + QPoint((work.width() - expected.width()) / 2,
                                                                  (work.height() - expected.height()) / 2));
    }

    // ---- attachments in BLOB columns ---------------------------------------------------------------

    void addEditFile_data()
    {
        QTest::addColumn<bool>("compress");
        QTest::addColumn<QString>("bagKodu");
        QTest::newRow("compressed, linked") << true << "CARI-17";
        QTest::newRow("as it is, unlinked") << false << "";
    }
    void addEditFile()
    {
        QFETCH(bool, compress);
        QFETCH(QString, bagKodu);
        kvtest::FirebirdDb db({kTable});
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Attachments a(db.connection());
        const QByteArray contents = text(30000);
        const QString path = put(QStringLiteral("teklif.txt"), contents);
        // Adding the field before the query is opened makes DOSYA a persistent field on a closed
        // query; the call has to open the query itself.
        TKvField *blob = a.query.AddField(QStringLiteral("DOSYA"), ftBlob); // a persistent field
        QVERIFY(!a.query.Active());
        m_genel.GDBAddEditFile(path, bagKodu, blob, true, 0, compress, QStringLiteral("unused"));
        QVERIFY(a.query.Active()); // opened by the operation
        const QByteArray stored = a.storedBlob(1);
        // The stored bytes are exactly the file, or kv::zlib::compress of it when compression was
        // asked for.
        QCOMPARE(stored, compress ? kv::zlib::compress(contents) : contents);
        QCOMPARE(a.value("DOSYAADI").toString(), QStringLiteral("teklif.txt"));
        // An empty link code is stored as NULL.
        QCOMPARE(a.value("BAGKODU"), bagKodu.isEmpty() ? QVariant() : QVariant(bagKodu));
        // DOSYA_KAPASITE holds the size of the stored bytes, which after compression is not the
        // file's size.
        QCOMPARE(a.value("DOSYA_KAPASITE").toInt(), int(stored.size()));
        QCOMPARE(a.value("ZIPLI_DOSYA").toInt(), compress ? 1 : 0);

        // Editing the current record replaces its file.
        const QString other = put(QStringLiteral("fatura.txt"), text(500));
        // Insert false replaces the file of the current record (ID 1). An empty link code here
        // keeps the existing BAGKODU, as checked below.
        m_genel.GDBAddEditFile(other, QString(), a.blob(), false, 1, compress);
        QCOMPARE(a.query.RecordCount(), 1);
        QCOMPARE(a.value("DOSYAADI").toString(), QStringLiteral("fatura.txt"));
        QCOMPARE(a.value("BAGKODU"), bagKodu.isEmpty() ? QVariant() : QVariant(bagKodu));
        const QString saved = file(QStringLiteral("saved.txt"));
        m_genel.GDBFileSaveAs(QStringLiteral("fatura.txt"), a.blob(), saved);
        QCOMPARE(readFile(saved), text(500)); // ZIPLI_DOSYA says how it was stored
    }

    void addEditFileWithoutFlagFields()
    {
        kvtest::FirebirdDb db({kBareTable});
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Attachments a(db.connection(), QStringLiteral("EKLER2"));
        // Compression is asked for and done although there is no ZIPLI_DOSYA column to record it.
        m_genel.GDBAddEditFile(put(QStringLiteral("not.txt"), text(4000)), QString(), a.blob(), true, 0, true);
        QCOMPARE(a.storedBlob(1), kv::zlib::compress(text(4000)));
        // Read as compressed by both loading operations.
        m_genel.GDBFileSaveAs(QStringLiteral("not.txt"), a.blob(), file(QStringLiteral("not-saved.txt")));
        QCOMPARE(readFile(file(QStringLiteral("not-saved.txt"))), text(4000));
        QByteArray opened;
        m_whileOpen = [&](const QString &doc) { opened = readFile(doc); return true; };
        // With no picture control the document is written to the work folder and handed to the
        // runner; the hook reads it while it is open.
        m_genel.GDBFileLoad(QStringLiteral("not.txt"), nullptr, a.blob(), false, true, QString());
        QCOMPARE(opened, text(4000));
    }

    void bitmapStoredAsJpeg()
    {
        kvtest::FirebirdDb db({kTable});
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Attachments a(db.connection());
        QDir().mkpath(file(QStringLiteral("pics")));
        const QString bmp = put(QStringLiteral("pics/Resim.BMP"), encoded(sample(30, 20), "BMP"));
        // Files that happen to carry the converted bitmap's time-stamp name stay untouched.
        const QDateTime now = QDateTime::currentDateTime();
        for (int s = 0; s < 3; ++s)
            put(QStringLiteral("pics/%1.jpg").arg(now.addSecs(s).toString(QStringLiteral("yyyyMMddHHmmss"))),
                "user's own file");
        const QStringList before = QDir(file(QStringLiteral("pics"))).entryList(QDir::Files, QDir::Name);
        // The conversion writes nothing beside the user's file (so a read-only folder does too).
        QFileSystemWatcher watcher({file(QStringLiteral("pics"))});
        QSignalSpy folderChanged(&watcher, &QFileSystemWatcher::directoryChanged);
        m_genel.GDBAddEditFile(bmp, QStringLiteral("K1"), a.blob(), true, 0, true);
        QTest::qWait(200); // the watcher reports from the event loop
        QCOMPARE(folderChanged.count(), 0);
        // The stored name keeps the stem and takes the .jpg extension: "Resim.BMP" becomes
        // "Resim.jpg".
        QCOMPARE(a.value("DOSYAADI").toString(), QStringLiteral("Resim.jpg"));
        // The record holds the compressed JPEG of the 30 x 20 bitmap.
        QCOMPARE(kv::jpeg::decode(kv::zlib::decompress(a.storedBlob(1))).size(), QSize(30, 20));
        QCOMPARE(QDir(file(QStringLiteral("pics"))).entryList(QDir::Files, QDir::Name), before);
        for (const QString &name : before)
            if (name != QLatin1String("Resim.BMP"))
                QCOMPARE(readFile(file(QStringLiteral("pics/") + name)), QByteArray("user's own file"));
    }

    void failedPostLeavesNoTemporaryJpeg()
    {
        kvtest::FirebirdDb db({kTable});
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Attachments a(db.connection());
        QDir().mkpath(file(QStringLiteral("long")));
        // The stored name is longer than its column: the post fails.
        const QString bmp = put(QStringLiteral("long/") + QString(120, u'r') + QStringLiteral(".bmp"),
                                encoded(sample(6, 6), "BMP"));
        // The database error reaches the caller instead of being turned into a message.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, m_genel.GDBAddEditFile(bmp, QString(), a.blob(), true, 0, true));
        // Only the bitmap is left in its folder: no converted JPEG stays behind after the failure.
        QCOMPARE(QDir(file(QStringLiteral("long"))).entryList(QDir::Files), QStringList{QFileInfo(bmp).fileName()});
        QCOMPARE(kvtest::countRows(db.connection(), QStringLiteral("EKLER")), 0);
        a.query.Cancel();
    }

    void sizeLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("insert");
        QTest::addColumn<bool>("stored");
        // The boundary lies at 11264 bytes, which is 11 * 1024: one byte less is stored, exactly
        // that many is refused on insert.
        QTest::newRow("11263 bytes") << 11263 << true << true;
        QTest::newRow("11264 bytes") << 11264 << true << false;
        // When editing, the same 11264 bytes are stored, so the size check applies to inserts
        // only.
        QTest::newRow("11264 bytes, editing") << 11264 << false << true;
    }
    void sizeLimit()
    {
        QFETCH(int, size);
        QFETCH(bool, insert);
        QFETCH(bool, stored);
        kvtest::FirebirdDb db({kTable});
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Attachments a(db.connection());
        // Record 1 holds "old" and ZIPLI_DOSYA 0, for the edit row to overwrite and the refused
        // rows to leave alone.
        a.add("old", QStringLiteral("eski.txt"), 0);
        const QString path = put(QStringLiteral("big.dat"), pseudoRandom(size));
        // Limit 10 and no compression, so the stored size equals the file's size.
        m_genel.GDBAddEditFile(path, QString(), a.blob(), insert, 10, false);
        QCOMPARE(m_dialogs.texts(), stored ? QStringList()
                                           : QStringList{QStringLiteral("Maksimum 10 KB boyutunda dosya ekleyebilirsiniz.")});
        // A second record exists only when a new record was inserted and accepted.
        QCOMPARE(a.query.RecordCount(), insert && stored ? 2 : 1);
        // A refused insert does not leave the query in insert state.
        QCOMPARE(a.query.State(), dsBrowse);
        // A missing row reads as empty; an edit replaces record 1, so its size becomes the new
        // file's size.
        QCOMPARE(a.storedBlob(insert ? 2 : 1).size(), stored ? size : 0);
        if (!stored)
            QCOMPARE(a.storedBlob(1), QByteArray("old"));
    }

    // One rule for opening and for saving to disk: a record that opens can be saved.
    void compressionRules_data()
    {
        QTest::addColumn<QVariant>("zipped");
        QTest::addColumn<QVariant>("special");
        QTest::addColumn<bool>("decompressed");
        // A NULL ZIPLI_DOSYA counts as not compressed, unlike a table with no such column at all,
        // where the blob is always read as compressed.
        QTest::newRow("flags empty") << QVariant() << QVariant() << false;
        QTest::newRow("ZIPLI_DOSYA 1") << QVariant(1) << QVariant() << true;
        QTest::newRow("ZIPLI_DOSYA 0") << QVariant(0) << QVariant() << false;
        // OZELKODU "UNZIPPED" overrides ZIPLI_DOSYA 1; any other mark, such as "ZIPPED", does not.
        QTest::newRow("ZIPLI_DOSYA 1, UNZIPPED") << QVariant(1) << QVariant(QStringLiteral("UNZIPPED")) << false;
        QTest::newRow("ZIPLI_DOSYA 1, another mark") << QVariant(1) << QVariant(QStringLiteral("ZIPPED")) << true;
    }
    void compressionRules()
    {
        QFETCH(QVariant, zipped);
        QFETCH(QVariant, special);
        QFETCH(bool, decompressed);
        const bool loadDecompresses = decompressed, saveDecompresses = decompressed;
        kvtest::FirebirdDb db({kTable});
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Attachments a(db.connection());
        const QByteArray original = text(3000), packed = kv::zlib::compress(original);
        // The stored bytes are compressed in every row, so only the flags decide what is read
        // back.
        a.add(packed, QStringLiteral("kural.txt"), zipped, special);
        QByteArray opened;
        m_whileOpen = [&](const QString &doc) { opened = readFile(doc); return true; };
        // The verb "open" is passed on to the runner unchanged.
        m_genel.GDBFileLoad(QStringLiteral("kural.txt"), nullptr, a.blob(), false, true, QStringLiteral("open"));
        QCOMPARE(opened, loadDecompresses ? original : packed);
        QCOMPARE(m_runs, QStringList{QStringLiteral("kural.txt|open")});
        // Without write-back the work copy is deleted once the runner returns.
        QVERIFY(!QFileInfo::exists(m_genel.TempDizini() + QStringLiteral("kural.txt")));
        const QString target = file(QStringLiteral("kural-saved.txt"));
        m_genel.GDBFileSaveAs(QStringLiteral("kural.txt"), a.blob(), target);
        QCOMPARE(readFile(target), saveDecompresses ? original : packed);
    }

    void openAndRestore()
    {
        kvtest::FirebirdDb db({kTable});
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Attachments a(db.connection());
        // Stored compressed, with link code B9, as record 1.
        m_genel.GDBAddEditFile(put(QStringLiteral("not.txt"), "ilk hali"), QStringLiteral("B9"), a.blob(), true, 0, true);
        QMainWindow main;
        bool disabledWhileOpen = false;
        // Runs while the document is open: it records whether the main window is disabled at that
        // moment and appends " ve eki" to the work copy.
        m_whileOpen = [&](const QString &doc) {
            disabledWhileOpen = !main.isEnabled();
            QFile f(doc);
            f.open(QIODevice::Append);
            f.write(" ve eki");
            return true;
        };
        // With write-back the edited work copy is compressed into record 1 again, name, link code
        // and flag stay as they were, and the work copy is removed afterwards.
        m_genel.GDBFileLoad(QStringLiteral("not.txt"), nullptr, a.blob(), true, true, QStringLiteral("edit"));
        QVERIFY(disabledWhileOpen);
        QVERIFY(main.isEnabled());
        QCOMPARE(m_runs, QStringList{QStringLiteral("not.txt|edit")});
        QCOMPARE(kv::zlib::decompress(a.storedBlob(1)), QByteArray("ilk hali ve eki"));
        QCOMPARE(a.value("DOSYAADI").toString(), QStringLiteral("not.txt"));
        QCOMPARE(a.value("BAGKODU").toString(), QStringLiteral("B9"));
        QCOMPARE(a.value("ZIPLI_DOSYA").toInt(), 1);
        QVERIFY(!QFileInfo::exists(m_genel.TempDizini() + QStringLiteral("not.txt")));
        QVERIFY(QFileInfo(m_genel.ProgramDizini() + QStringLiteral("TEMP")).isDir());

        // No program for the file: the message, the window enabled again, the file written back as read.
        m_whileOpen = [](const QString &) { return false; };
        m_genel.GDBFileLoad(QStringLiteral("not.txt"), nullptr, a.blob(), true, true, QString());
        QCOMPARE(m_dialogs.texts(),
                 QStringList{QStringLiteral("Bu dosyayı açacak herhangi bir program sisteminizde yüklü değil")});
        QVERIFY(main.isEnabled());
        QCOMPARE(kv::zlib::decompress(a.storedBlob(1)), QByteArray("ilk hali ve eki"));
    }

    // A write-back that fails loses nothing: the error reaches the caller, the record keeps what
    // it held and the edited document stays in the work folder.
    void failedWriteBackKeepsTheEditedDocument()
    {
        kvtest::FirebirdDb db({kTable});
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Attachments a(db.connection());
        m_genel.GDBAddEditFile(put(QStringLiteral("not.txt"), "ilk hali"), QString(), a.blob(), true, 0, true);
        m_whileOpen = [](const QString &doc) {
            QFile f(doc);
            f.open(QIODevice::Append);
            f.write(" ve eki");
            return true;
        };
        // The name is longer than its column: the post of the write-back fails.
        const QString name = QString(120, u'n') + QStringLiteral(".txt");
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 m_genel.GDBFileLoad(name, nullptr, a.blob(), true, true, QStringLiteral("edit")));
        // The edited copy, with its appended text, is still in the work folder under the loaded
        // name.
        QCOMPARE(readFile(m_genel.TempDizini() + name), QByteArray("ilk hali ve eki"));
        // Cancelling the failed edit leaves the record with its original compressed contents.
        a.query.Cancel();
        QCOMPARE(kv::zlib::decompress(a.storedBlob(1)), QByteArray("ilk hali"));
    }

    void restoreKeepsUncompressedRecordsReadable()
    {
        kvtest::FirebirdDb db({kTable});
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Attachments a(db.connection());
        // Plain text flagged ZIPLI_DOSYA 1 but marked "UNZIPPED", so it is read as it is.
        a.add("duz metin", QStringLiteral("duz.txt"), 1, QStringLiteral("UNZIPPED"));
        m_whileOpen = [](const QString &doc) {
            QFile f(doc);
            // The result says whether the append worked, so a failed append is reported as a
            // document that did not open.
            return f.open(QIODevice::Append) && f.write("!") == 1;
        };
        m_genel.GDBFileLoad(QStringLiteral("duz.txt"), nullptr, a.blob(), true, true, QString());
        // The write-back keeps such a record uncompressed, so the next open reads it as plain text
        // again.
        QCOMPARE(a.storedBlob(1), QByteArray("duz metin!"));
        QByteArray opened;
        m_whileOpen = [&](const QString &doc) { opened = readFile(doc); return true; };
        m_genel.GDBFileLoad(QStringLiteral("duz.txt"), nullptr, a.blob(), false, true, QString());
        QCOMPARE(opened, QByteArray("duz metin!"));
    }

    void damagedAttachmentLosesNothing_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("message");
        const QByteArray packed = kv::zlib::compress(text(20000));
        // Half of a valid stream, flagged as compressed.
        QTest::newRow("truncated deflate") << packed.left(packed.size() / 2) << "is incomplete";
        // Plain text flagged as compressed fails zlib's header check.
        QTest::newRow("not compressed at all") << text(100) << "is damaged";
    }
    void damagedAttachmentLosesNothing()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, message);
        kvtest::FirebirdDb db({kTable});
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Attachments a(db.connection());
        // ZIPLI_DOSYA 1 makes the load try to decompress what is stored.
        a.add(stored, QStringLiteral("rapor.txt"), 1);
        QMainWindow main;
        TImage image;
        QVERIFY(!kvGuard([&] {
            // Write-back and opening are both asked for, with a picture control, yet the test
            // expects nothing opened and nothing written back.
            m_genel.GDBFileLoad(QStringLiteral("rapor.txt"), &image, a.blob(), true, true, QString());
        }));
        QCOMPARE(m_dialogs.texts().size(), 1);
        QVERIFY2(m_dialogs.texts().constFirst().contains(message), qPrintable(m_dialogs.texts().constFirst()));
        QVERIFY(m_runs.isEmpty()); // nothing opened, nothing written back
        QVERIFY(main.isEnabled());
        QVERIFY(!QFileInfo::exists(m_genel.TempDizini() + QStringLiteral("rapor.txt")));
        QCOMPARE(a.storedBlob(1), stored);
        // After the failure the query is back in browse state, not left editing.
        QCOMPARE(a.query.State(), dsBrowse);

        const QString target = put(QStringLiteral("rapor-eski.txt"), "previous contents");
        QVERIFY(!kvGuard([&] { m_genel.GDBFileSaveAs(QStringLiteral("rapor.txt"), a.blob(), target); }));
        QVERIFY(m_dialogs.texts().last().contains(message));
        // A failed save leaves an existing target file untouched.
        QCOMPARE(readFile(target), QByteArray("previous contents"));
    }

    void loadIntoPictureControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QSize>("size"); // shown, invalid: the control is empty
        QTest::newRow("jpeg") << "foto.jpg" << jpegBytes(40, 30) << QSize(40, 30);
        // The picture kind comes from the bytes, not the name: a GIF named .jpg still shows as 1 x
        // 1.
        QTest::newRow("gif named jpg") << "foto.jpg" << gifBytes() << QSize(1, 1);
        QTest::newRow("bitmap") << "foto.BMP" << encoded(sample(9, 9), "BMP") << QSize(9, 9);
        QTest::newRow("corrupt jpeg") << "foto.jpg" << jpegBytes().left(200) << QSize();
        // PNG bytes under a .jpg name are not shown at all.
        QTest::newRow("unknown format") << "foto.jpg" << encoded(sample(5, 5), "PNG") << QSize();
    }
    void loadIntoPictureControls()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, data);
        QFETCH(QSize, size);
        kvtest::FirebirdDb db({kTable});
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Attachments a(db.connection());
        // Stored compressed and flagged with ZIPLI_DOSYA 1.
        a.add(kv::zlib::compress(data), name, 1);
        TImage image;
        TJPEGImage previous;
        // The control starts with a 2 x 2 picture. When loading fails it must end with no graphic
        // at all, not keep this one.
        previous.Assign(sample(2, 2));
        image.SetGraphic(&previous);
        // No write-back and no opening: the blob only goes into the picture control.
        m_genel.GDBFileLoad(name, &image, a.blob(), false, false, QString());
        QCOMPARE(image.Graphic() ? image.Graphic()->Image().size() : QSize(), size);

        TImage32 image32;
        image32.Bitmap = sample(2, 2);
        // The work file name is "imgtemp" plus the lower-cased extension, so "foto.BMP" gives
        // imgtemp.bmp. It is removed first so the check below sees only this call's file.
        const QString pictureFile = m_genel.TempDizini() + QStringLiteral("imgtemp") + QFileInfo(name).suffix().prepend(u'.').toLower();
        QFile::remove(pictureFile);
        m_genel.GDBFileLoad(name, &image32, a.blob(), false, false, QString());
        QCOMPARE(image32.Bitmap.isNull() ? QSize() : image32.Bitmap.size(), size);
        // The work file stays only when the picture loaded.
        QCOMPARE(QFileInfo::exists(pictureFile), size.isValid()); // stays in the work folder
        QVERIFY(m_dialogs.shown.isEmpty());
        QVERIFY(m_runs.isEmpty());

        // A name that is no picture leaves the control alone.
        m_genel.GDBFileLoad(QStringLiteral("foto.png"), &image, a.blob(), false, false, QString());
        // The expected size is the one from the first load of this row.
        QCOMPARE(image.Graphic() ? image.Graphic()->Image().size() : QSize(), size);
    }

    void desktopOpenerNeedsAnExistingDocument()
    {
        // With no runner installed, the desktop opener is used; a document that does not exist
        // must not count as opened.
        kv::shell::setDocumentRunner({});
        const bool started = kv::shell::openAndWait(file(QStringLiteral("no-such-document.txt")), QString());
        initTestCase(); // the recording runner again
        // The check comes after the runner is restored, so a failure here does not leave the
        // desktop opener in place for later tests.
        QVERIFY(!started);
    }

    void workFileStaysInTheWorkFolder()
    {
        kvtest::FirebirdDb db({kTable});
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Attachments a(db.connection());
        // A plain record: its contents do not matter, only where the work file goes.
        a.add("x", QStringLiteral("x.txt"), 0);
        QString opened;
        m_whileOpen = [&](const QString &doc) { opened = doc; return true; };
        // A name with ../ parts is reduced to its last part inside the work folder; nothing lands
        // in prog or in the test folder.
        m_genel.GDBFileLoad(QStringLiteral("../../escape.txt"), nullptr, a.blob(), false, true, QString());
        QCOMPARE(opened, m_genel.TempDizini() + QStringLiteral("escape.txt"));
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("prog/escape.txt"))));
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("escape.txt"))));
    }

    void saveAsAsksForTheName()
    {
        kvtest::FirebirdDb db({kTable});
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Attachments a(db.connection());
        a.add(kv::zlib::compress("pdf icerigi"), QStringLiteral("sozlesme.pdf"), 1);
        // An empty file name from the scripted save dialog counts as cancelling it.
        m_dialogs.saveFileName.clear(); // cancelled
        m_genel.GDBFileSaveAs(QStringLiteral("sozlesme.pdf"), a.blob(), QString());
        // An empty target makes the call ask, suggesting the stored name and its extension; after
        // a cancel no .pdf file exists.
        QCOMPARE(m_dialogs.saveFileAsked, (QStringList{QStringLiteral("sozlesme.pdf"), QStringLiteral("pdf")}));
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.pdf")}), QStringList());
        m_dialogs.saveFileName = file(QStringLiteral("secilen.pdf"));
        m_genel.GDBFileSaveAs(QStringLiteral("sozlesme.pdf"), a.blob(), QString());
        // The chosen file gets the decompressed contents, because ZIPLI_DOSYA is 1.
        QCOMPARE(readFile(file(QStringLiteral("secilen.pdf"))), QByteArray("pdf icerigi"));
        // Reset so later tests do not get this answer.
        m_dialogs.saveFileName.clear();
    }
};

// Creates the application object that the dialogs and windows in these tests need, then runs every
// private slot in order.
QTEST_MAIN(TstKvResim)
#include "tst_KvGenelResim.moc"
