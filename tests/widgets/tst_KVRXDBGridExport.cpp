// The grid's exports over a memory data set, written into a temporary folder: tab-separated
// text (plain and encrypted), the workbook and the HTML page, with sub-total detail grids.
#include "CodePage.h"
#include "KVProgress.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "KvAbort.h"
#include "KvCipher.h"
#include "KvAdQuery.h"
#include "KvDataSet.h"
#include "KvFirebird.h"
#include "KvWidgetTestSupport.h"
#include "TestSupport.h"
#include "ZipExtract.h"

#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QDateTime kStamp(QDate(2024, 3, 5), QTime(14, 30));

TKvGridColumn column(const QString &field, const QString &title = QString(), bool visible = true)
{
    TKvGridColumn c;
    c.FieldName = field;
    c.Title = title;
    c.Visible = visible;
    return c;
}

QString readAnsi(const QString &path) { return kv::codepage::decodeAnsi(readFile(path)); }
} // namespace

class TestKVRXDBGridExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textHeaderAndCells();
    void formulaLikeCellsStayText_data();
    void formulaLikeCellsStayText();
    void passwordEncryptsEveryCell();
    void heldFileMovesToTheNextNumber();
    void noWritableNameFailsAndCleansUp();
    void subTotalGridsFollowTheRows();
    void progressBarLiesOverTheStatusBarWhileExporting();
    void dataSetIsRestoredAfterTheWalk();
    void windowGetsItsEventsWhileALongExportRuns();
    void nothingWithoutAnOpenDataSet();
    void htmlPage();
    void htmlCellsFollowTheColumnAlignment_data();
    void htmlCellsFollowTheColumnAlignment();
    void workbookOpensAsZipWithSheetValues();
    void workbookNumberFormats_data();
    void workbookNumberFormats();
    void workbookKeepsEveryDigit_data();
    void workbookKeepsEveryDigit();
    void twoFieldsOfOneNameShowTheirOwnValues_data();
    void twoFieldsOfOneNameShowTheirOwnValues();

private:
    TKvDataSet *makeDataSet(const QList<QVariantList> &rows);
    TKVRXDBGrid *makeGrid(TKvDataSet *dataSet, const QList<TKvGridColumn> &columns);
    QString stem() const { return m_dir->filePath(QStringLiteral("TEMP/Temp")); }
    // The text of the part of the workbook stem()0.XLSX ("sheet1.xml"), unpacked into the folder
    // "x"; false, and why in text, when it cannot be unpacked.
    bool workbookPart(const QString &part, QString &text) const;

    KvTestWindow *m_window = nullptr;
    QTemporaryDir *m_dir = nullptr;
    ShellRecorder *m_shell = nullptr;
    TKvDataSet *m_data = nullptr;
    TKVRXDBGrid *m_grid = nullptr;
};

TKvDataSet *TestKVRXDBGridExport::makeDataSet(const QList<QVariantList> &rows)
{
    auto *ds = new TKvDataSet(m_window);
    ds->AddField("AD", ftString, 60);
    ds->AddField("KAYIT", ftTimeStamp);
    ds->AddField("NOT", ftMemo);
    ds->AddField("TUTAR", ftFloat);
    ds->AddField("GIZLI", ftString, 10);
    ds->CreateDataSet();
    for (const QVariantList &row : rows) {
        ds->Append();
        for (int i = 0; i < row.size(); ++i)
            if (row.at(i).isValid())
                ds->Fields(i)->SetValue(row.at(i));
        ds->Post();
    }
    ds->First();
    return ds;
}

bool TestKVRXDBGridExport::workbookPart(const QString &part, QString &text) const
{
    const QString unpacked = m_dir->filePath(QStringLiteral("x"));
    if (!QDir().mkpath(unpacked)) {
        text = QStringLiteral("cannot make ") + unpacked;
        return false;
    }
    const kv::zip::Result r = kv::zip::extractMatching(stem() + QStringLiteral("0.XLSX"), unpacked, {part});
    text = r.ok ? QString::fromUtf8(readFile(unpacked + u'/' + part)) : r.error;
    return r.ok;
}

TKVRXDBGrid *TestKVRXDBGridExport::makeGrid(TKvDataSet *dataSet, const QList<TKvGridColumn> &columns)
{
    auto *grid = new TKVRXDBGrid(m_window);
    m_window->layout()->addWidget(grid);
    grid->SetDataSource(dataSet);
    grid->SetColumns(columns);
    return grid;
}

void TestKVRXDBGridExport::init()
{
    m_window = new KvTestWindow;
    m_dir = new QTemporaryDir;
    m_shell = new ShellRecorder;
    m_data = makeDataSet({
        {QStringLiteral("Ali \"Usta\""), kStamp, QStringLiteral("bir\r\niki"), 12.5, QStringLiteral("x")},
        {QStringLiteral("Veli\tCan"), QVariant(), QStringLiteral("12,50 ₺"), 0.0, QStringLiteral("y")},
    });
    m_data->FieldByName("TUTAR")->SetDisplayFormat(QStringLiteral("#,##0.00;-#,##0.00"));
    m_grid = makeGrid(m_data, {column("AD", QStringLiteral("Adı")), column("KAYIT", QStringLiteral("Kayıt Tarihi")),
                               column("NOT", QStringLiteral("Not")), column("TUTAR", QStringLiteral("Tutar")),
                               column("GIZLI", QString(), false)});
}

void TestKVRXDBGridExport::cleanup()
{
    delete m_window;
    delete m_shell;
    delete m_dir;
}

// ExportText with format 1 writes the numbered text file stem()1.txt and passes it to the shell to
// open in a spreadsheet. Nothing goes through the plain open path.
void TestKVRXDBGridExport::textHeaderAndCells()
{
    m_grid->ExportText(stem(), 1, QString());
    const QString file = stem() + QStringLiteral("1.txt");
    QCOMPARE(m_shell->openedInSpreadsheet, QStringList{file});
    QVERIFY(m_shell->opened.isEmpty());
    // Splitting on CR LF gives exactly three parts, a header and one line per record, so no CR LF
    // follows the last record.
    const QStringList lines = readAnsi(file).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 3);
    // The time-stamp column gives two captions, its own title and a time caption, so five captions
    // stand for four visible columns. The hidden GIZLI column is left out.
    QCOMPARE(lines.at(0), QStringLiteral("Adı\tKayıt Tarihi\tKayıt Saati\tNot\tTutar"));
    const QLocale locale;
    // In the plain text the double quotes are dropped and the memo's CR LF becomes one space. The
    // amount follows the field's display format, so 12.5 gives "12.50".
    QCOMPARE(lines.at(1).split(QLatin1Char('\t')),
             (QStringList{QStringLiteral("Ali Usta"), locale.toString(kStamp.date(), QLocale::ShortFormat),
                          locale.toString(kStamp.time(), QLocale::ShortFormat), QStringLiteral("bir iki"),
                          QStringLiteral("12.50")}));
    // The tab inside the name becomes a space, so it cannot split the cell. The null time stamp
    // gives two empty cells. The currency sign is written as "TL" in the ANSI text.
    QCOMPARE(lines.at(2).split(QLatin1Char('\t')),
             (QStringList{QStringLiteral("Veli Can"), QString(), QString(), QStringLiteral("12,50 TL"), QStringLiteral("0.00")}));
    // The text file is written without a UTF-8 byte-order mark.
    QVERIFY(!readFile(file).contains("\xEF\xBB\xBF"));
}

// Each row sets one field of the first record and gives the cell the text export must hold for it.
void TestKVRXDBGridExport::formulaLikeCellsStayText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("cell");
    // A cell that begins with =, +, - or @ gets a leading apostrophe, so a spreadsheet keeps it as
    // text and not as a formula.
    QTest::newRow("formula") << "AD" << QVariant("=HYPERLINK(\"x\")") << "'=HYPERLINK(x)";
    QTest::newRow("plus") << "AD" << QVariant("+90 555 1234") << "'+90 555 1234";
    QTest::newRow("minus") << "AD" << QVariant("-2+3+cmd") << "'-2+3+cmd";
    QTest::newRow("at") << "AD" << QVariant("@SUM(A1:A9)") << "'@SUM(A1:A9)";
    // Quotes are stripped before the check, so the quoted formula still starts with '=' and is
    // prefixed.
    QTest::newRow("quoted formula") << "AD" << QVariant("\"=1+1\"") << "'=1+1";
    // Text that reads as a negative number, and a negative amount in the numeric column, keep
    // their minus sign without the apostrophe. A sign that is not the first character changes
    // nothing.
    QTest::newRow("negative number text") << "AD" << QVariant("-12,50") << "-12,50";
    QTest::newRow("negative amount") << "TUTAR" << QVariant(-1234.5) << "-1,234.50";
    QTest::newRow("sign inside") << "AD" << QVariant("a=b") << "a=b";
}

void TestKVRXDBGridExport::formulaLikeCellsStayText()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, cell);
    m_data->First();
    m_data->Edit();
    m_data->FieldByName(field)->SetValue(value);
    m_data->Post();
    // Format 3 writes the same stem()1.txt as format 1; the empty password leaves the cells plain.
    m_grid->ExportText(stem(), 3, QString());
    const QStringList lines = readAnsi(stem() + QStringLiteral("1.txt")).split(QStringLiteral("\r\n"));
    // AD is the first caption. Tutar is at index 4 because KAYIT fills indexes 1 and 2 (date and
    // time) and NOT fills 3.
    const int column = field == QLatin1String("AD") ? 0 : 4;
    QCOMPARE(lines.at(1).split(QLatin1Char('\t')).at(column), cell);
}

void TestKVRXDBGridExport::passwordEncryptsEveryCell()
{
    const QString password = QStringLiteral("gizli");
    // A password of only spaces counts as none, so the plain file lacks the trailing marker
    // caption that encryption adds.
    m_grid->ExportText(stem(), 3, QStringLiteral("  ")); // a blank password leaves the text plain
    QVERIFY(!readAnsi(stem() + QStringLiteral("1.txt")).contains(QStringLiteral("SAWED!!125")));

    m_grid->ExportText(stem(), 3, password);
    const QStringList lines = readAnsi(stem() + QStringLiteral("1.txt")).split(QStringLiteral("\r\n"));
    const QStringList header = lines.at(0).split(QLatin1Char('\t'));
    QCOMPARE(header.mid(0, 5), (QStringList{QStringLiteral("Adı"), QStringLiteral("Kayıt Tarihi"),
                                            QStringLiteral("Kayıt Saati"), QStringLiteral("Not"),
                                            QStringLiteral("Tutar")}));
    // With a password the header keeps the five plain captions and gains two more. The sixth
    // decrypts with the password to a fixed text, and the seventh is a fixed plain text.
    QCOMPARE(header.size(), 7);
    QCOMPARE(kv::cipher::blowfishDecrypt(header.at(5), password), QStringLiteral("KORVANTU"));
    QCOMPARE(header.at(6), QStringLiteral("SAWED!!125"));

    // One cell under every caption: the time stamp gives its date and its time, each encrypted.
    const QLocale locale;
    const QStringList cells = lines.at(1).split(QLatin1Char('\t'));
    // Each record still gives five cells, each encrypted on its own.
    QCOMPARE(cells.size(), 5);
    QStringList plain;
    for (const QString &cell : cells)
        plain << kv::cipher::blowfishDecrypt(cell, password);
    // The decrypted cells keep the quotes and the memo's CR LF, which the plain export replaces.
    QCOMPARE(plain, (QStringList{QStringLiteral("Ali \"Usta\""), locale.toString(kStamp.date(), QLocale::ShortFormat),
                                 locale.toString(kStamp.time(), QLocale::ShortFormat), QStringLiteral("bir\r\niki"),
                                 QStringLiteral("12.50")}));
    const QStringList empty = lines.at(2).split(QLatin1Char('\t'));
    QCOMPARE(empty.size(), 5);
    // Even empty cells are encrypted, so the null time stamp gives two ciphertexts that decrypt to
    // empty text.
    QCOMPARE(kv::cipher::blowfishDecrypt(empty.at(1), password), QString()); // an empty time stamp
    QCOMPARE(kv::cipher::blowfishDecrypt(empty.at(2), password), QString());
}

void TestKVRXDBGridExport::heldFileMovesToTheNextNumber()
{
    // A folder at stem()1.txt stands in the way of the file, so the export must take the next
    // number.
    QVERIFY(QDir().mkpath(stem() + QStringLiteral("1.txt"))); // a name that cannot be written
    m_grid->ExportText(stem(), 1, QString());
    QCOMPARE(m_shell->openedInSpreadsheet, QStringList{stem() + QStringLiteral("2.txt")});
    QVERIFY(readAnsi(m_shell->openedInSpreadsheet.at(0)).startsWith(QStringLiteral("Adı\t")));
}

// Failure leaves no file opened, no progress bar under the status bar and the data set's controls
// enabled again.
void TestKVRXDBGridExport::noWritableNameFailsAndCleansUp()
{
    auto *statusBar = new QStatusBar(m_window);
    m_grid->SetStatusBar(statusBar);
    // With names 1 to 100 all blocked, the export throws instead of going on to 101.
    for (int n = 1; n <= 100; ++n)
        QVERIFY(QDir().mkpath(stem() + QString::number(n) + QStringLiteral(".txt")));
    QVERIFY_THROWS_EXCEPTION(EKvFileError, m_grid->ExportText(stem(), 1, QString()));
    QVERIFY(m_shell->opened.isEmpty() && m_shell->openedInSpreadsheet.isEmpty());
    QVERIFY(!statusBar->findChild<TKVProgress *>());
    QVERIFY(!m_data->ControlsDisabled());
}

// The detail grid is not exported. The sub-total grid follows the main rows after one empty line,
// with its own captions and rows.
void TestKVRXDBGridExport::subTotalGridsFollowTheRows()
{
    // A one-record totals set whose AD holds HTML characters, showing how each export treats them.
    TKvDataSet *totals = makeDataSet({{QStringLiteral("Toplam <b>&"), QVariant(), QVariant(), 99.0, QVariant()}});
    TKVRXDBGrid *subTotal = makeGrid(totals, {column("AD", QStringLiteral("Toplam")), column("TUTAR", QStringLiteral("Tutar"))});
    TKVRXDBGrid *detail = makeGrid(makeDataSet({{QStringLiteral("DETAY")}}), {column("AD")});
    TDetailGrid *d = m_grid->KV_DetailGrid()->Add();
    d->SetGrid(detail);
    d->SetGridType(dgtDetail);
    TDetailGrid *s = m_grid->KV_DetailGrid()->Add();
    s->SetGrid(subTotal);
    s->SetGridType(dgtSubTotal);

    m_grid->ExportText(stem(), 1, QString());
    const QStringList lines = readAnsi(stem() + QStringLiteral("1.txt")).split(QStringLiteral("\r\n"));
    // mid(3) skips the header and the two records. The totals amount has no display format, so
    // 99.0 is written as "99", and the HTML characters stay literal in the text.
    QCOMPARE(lines.mid(3), (QStringList{QString(), QStringLiteral("Toplam\tTutar"),
                                        QStringLiteral("Toplam <b>&\t99")}));
    QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("DETAY")));

    m_grid->ExportHtml(stem());
    const QString html = QString::fromUtf8(readFile(stem() + QStringLiteral(".html")));
    // In the page, each grid is its own table, and a line break separates the tables.
    QVERIFY(html.contains(QStringLiteral("</TABLE>\r\n<BR>\r\n<TABLE")));
    // Spaces become &nbsp (written without a semicolon), and <, > and & are escaped.
    QVERIFY(html.contains(QStringLiteral("<TD>Toplam&nbsp&lt;b&gt;&amp;</TD>")));
    QVERIFY(!html.contains(QStringLiteral("DETAY")));
}

void TestKVRXDBGridExport::progressBarLiesOverTheStatusBarWhileExporting()
{
    auto *statusBar = new QStatusBar(m_window);
    // The status bar is 600 by 22. The expected bar spans x 230 to 598 and y 2 to 22, so it stops
    // 2 pixels inside the right edge.
    statusBar->resize(600, 22);
    statusBar->addWidget(new QLabel(QStringLiteral("Hazır")));
    statusBar->addWidget(new QLabel(QStringLiteral("2")));
    m_grid->SetStatusBar(statusBar);
    QList<QPair<double, double>> seen; // (position, max) at every scroll of the walk
    QString statement;
    m_data->AfterScroll = [&](TKvDataSet *) {};
    // The bar advances once per record; watch it through the data set's scrolls.
    m_data->BeforeScroll = [&](TKvDataSet *) {
        // The progress bar exists only during an export, as a child of the status bar.
        if (auto *bar = statusBar->findChild<TKVProgress *>()) {
            seen << qMakePair(bar->Position(), bar->Max());
            statement = bar->Statement();
            QCOMPARE(bar->geometry(), QRect(230, 2, 600 - 232, 20));
        }
    };
    m_grid->ExportText(stem(), 1, QString());
    QCOMPARE(statement, QStringLiteral("Excel e Aktarılıyor... "));
    // With two records the bar reaches position 1 of a maximum of 2 at some scroll.
    QVERIFY(seen.contains(qMakePair(1.0, 2.0)));
    QVERIFY(!statusBar->findChild<TKVProgress *>());

    m_grid->ExportHtml(stem());
    QCOMPARE(statement, QStringLiteral("HTML e Aktarılıyor..."));
    QVERIFY(!statusBar->findChild<TKVProgress *>());
}

// Across the whole walk the AfterScroll handler runs once, not once per record. It is in place
// again afterwards, controls are enabled and the cursor is left at Eof.
void TestKVRXDBGridExport::dataSetIsRestoredAfterTheWalk()
{
    int calls = 0;
    m_data->AfterScroll = [&](TKvDataSet *) { ++calls; };
    m_grid->ExportHtml(stem());
    QCOMPARE(calls, 1);
    QVERIFY(m_data->AfterScroll);
    QVERIFY(!m_data->ControlsDisabled());
    QVERIFY(m_data->Eof());
}

void TestKVRXDBGridExport::windowGetsItsEventsWhileALongExportRuns()
{
    QList<QVariantList> rows;
    // 150 records, each made slow by a 1 ms sleep in BeforeScroll, make the walk long enough to
    // measure.
    for (int i = 0; i < 150; ++i)
        rows << QVariantList{QStringLiteral("Satır %1").arg(i)};
    TKvDataSet *data = makeDataSet(rows);
    TKVRXDBGrid *grid = makeGrid(data, {column("AD")});
    int turns = 0;
    QTimer ticker; // counts the turns the export gives the event loop
    connect(&ticker, &QTimer::timeout, [&] { ++turns; });
    // A zero-interval timer fires on every turn of the event loop, so turns counts how often the
    // export processes events.
    ticker.start(0);
    int turnsWhileWalking = -1;
    data->BeforeScroll = [&](TKvDataSet *) {
        QThread::msleep(1); // each record takes a while
        // turnsWhileWalking keeps the count seen at the last scroll, so turns taken after the walk
        // are not counted.
        turnsWhileWalking = turns;
    };
    QElapsedTimer clock;
    clock.start();
    grid->ExportText(stem(), 1, QString());
    const qint64 elapsed = clock.elapsed();
    ticker.stop();
    // The handler captures locals of this function by reference, and the data set lives on until
    // cleanup deletes the window. Clearing it keeps later scrolls from reaching those locals.
    data->BeforeScroll = nullptr;
    QVERIFY(turnsWhileWalking >= 1); // the window had its events during the walk
    // The export may process events at most about once every 50 ms. A 200 ms walk, for example,
    // allows 200 / 50 + 1 = 5 turns.
    QVERIFY2(turnsWhileWalking <= elapsed / 50 + 1, qPrintable(QStringLiteral("%1 turns in %2 ms").arg(turnsWhileWalking).arg(elapsed)));
}

// With a closed data set, or with no data source at all, every export returns without writing or
// opening anything. Even the TEMP folder is not made.
void TestKVRXDBGridExport::nothingWithoutAnOpenDataSet()
{
    m_data->Close();
    m_grid->ExportText(stem(), 1, QString());
    m_grid->ExportText(stem(), 2, QString());
    m_grid->ExportHtml(stem());
    TKVRXDBGrid unbound;
    unbound.ExportHtml(stem());
    QVERIFY(m_shell->opened.isEmpty() && m_shell->openedInSpreadsheet.isEmpty());
    QVERIFY(!QDir(m_dir->filePath(QStringLiteral("TEMP"))).exists());
}

// The HTML page goes through the plain open path, not the spreadsheet one.
void TestKVRXDBGridExport::htmlPage()
{
    m_grid->ExportHtml(stem());
    const QString file = stem() + QStringLiteral(".html");
    QCOMPARE(m_shell->opened, QStringList{file});
    const QByteArray bytes = readFile(file);
    // Unlike the text export, the page is UTF-8 with a byte-order mark, which is skipped before
    // decoding.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QString page = QString::fromUtf8(bytes.mid(3));
    QVERIFY(page.startsWith(QStringLiteral("<HTML>\r\n<STYLE TYPE=\"TEXT/CSS\"> TD {HEIGHT:12PX;")));
    QCOMPARE(page.count(QStringLiteral("<HTML>")), 1);
    QVERIFY(page.contains(QStringLiteral("</STYLE>\r\n<title>Rapor</title>\r\n<BODY>\r\n<TABLE BORDER= \"0\" ")));
    // Unlike the text export, the page gives the time stamp one caption and one cell. Spaces
    // become &nbsp and the quotes around Usta are dropped.
    QVERIFY(page.contains(QStringLiteral("<TR style=\"BACKGROUND=silver; color:black\"><TD><strong>Adı</strong></TD>"
                                         "<TD><strong>Kayıt&nbspTarihi</strong></TD><TD><strong>Not</strong></TD>"
                                         "<TD><strong>Tutar</strong></TD></TR>\r\n<TR><TD>Ali&nbspUsta</TD><TD>")));
    // The memo keeps its CR LF, and the numeric column is right-aligned by a class on its cells.
    QVERIFY(page.contains(QStringLiteral("<TD>bir\r\niki</TD><TD class=ALIGNRIGHT>12.50</TD></TR>\r\n")));
    // The null time stamp gives a cell holding only &nbsp. The currency sign is kept, since the
    // page is UTF-8.
    QVERIFY(page.contains(QStringLiteral("\r\n<TR><TD>Veli&nbspCan</TD><TD>&nbsp</TD><TD>12,50&nbsp₺</TD>"
                                         "<TD class=ALIGNRIGHT>0.00</TD></TR>\r\n</TABLE>\r\n</BODY> </HTML>")));
    QVERIFY(page.endsWith(QStringLiteral("</BODY> </HTML>")));
}

void TestKVRXDBGridExport::htmlCellsFollowTheColumnAlignment_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("first");  // the cells of the two records
    QTest::addColumn<QString>("second");
    const QString ali = QStringLiteral("Ali&nbspUsta</TD>"), veli = QStringLiteral("Veli&nbspCan</TD>");
    // Alignment 0 leaves the choice to the field: text cells get no class and numbers get
    // ALIGNRIGHT.
    QTest::newRow("text by the field") << "AD" << 0 << "<TD>" + ali << "<TD>" + veli;
    QTest::newRow("number by the field") << "TUTAR" << 0 << "<TD class=ALIGNRIGHT>12.50</TD>"
                                         << "<TD class=ALIGNRIGHT>0.00</TD>";
    QTest::newRow("text to the right") << "AD" << int(Qt::AlignRight) << "<TD class=ALIGNRIGHT>" + ali
                                       << "<TD class=ALIGNRIGHT>" + veli;
    QTest::newRow("text centred") << "AD" << int(Qt::AlignHCenter) << "<TD class=ALIGNCENTER>" + ali
                                  << "<TD class=ALIGNCENTER>" + veli;
    // AlignCenter also holds vertical centring, yet it gives the same ALIGNCENTER as AlignHCenter.
    QTest::newRow("text centred both ways") << "AD" << int(Qt::AlignCenter) << "<TD class=ALIGNCENTER>" + ali
                                            << "<TD class=ALIGNCENTER>" + veli;
    QTest::newRow("number centred") << "TUTAR" << int(Qt::AlignHCenter) << "<TD class=ALIGNCENTER>12.50</TD>"
                                    << "<TD class=ALIGNCENTER>0.00</TD>";
    QTest::newRow("number to the left") << "TUTAR" << int(Qt::AlignLeft) << "<TD>12.50</TD>" << "<TD>0.00</TD>";
    // An empty cell gets no alignment class even in a right-aligned column. The set time stamp is
    // written as date and time in one cell.
    QTest::newRow("empty cell to the right") << "KAYIT" << int(Qt::AlignRight)
                                             << "<TD class=ALIGNRIGHT>05.03.2024&nbsp14:30:00</TD>"
                                             << "<TD>&nbsp</TD>";
}

void TestKVRXDBGridExport::htmlCellsFollowTheColumnAlignment()
{
    QFETCH(QString, field);
    QFETCH(int, alignment);
    QFETCH(QString, first);
    QFETCH(QString, second);
    TKvGridColumn c = column(field);
    c.Alignment = Qt::Alignment(alignment);
    // The grid gets a single column, so each row of the page holds exactly one cell.
    m_grid->SetColumns({c});
    m_grid->ExportHtml(stem());
    const QString page = QString::fromUtf8(readFile(stem() + QStringLiteral(".html")));
    QVERIFY2(page.contains(QStringLiteral("\r\n<TR>%1</TR>\r\n<TR>%2</TR>\r\n</TABLE>").arg(first, second)),
             qPrintable(page));
}

void TestKVRXDBGridExport::workbookOpensAsZipWithSheetValues()
{
    // A third record with a negative amount and a non-ASCII name gives row 4 of the sheet.
    m_data->Append();
    m_data->FieldByName("AD")->SetValue(QStringLiteral("İade"));
    m_data->FieldByName("TUTAR")->SetValue(-7.25);
    m_data->Post();
    // Format 0 writes the workbook stem()0.XLSX and opens it through the plain path. The password
    // is ignored.
    m_grid->ExportText(stem(), 0, QStringLiteral("unused"));
    const QString file = stem() + QStringLiteral("0.XLSX");
    QCOMPARE(m_shell->opened, QStringList{file});
    // The workbook is written under a ".part" name first; no such file is left once it is in
    // place.
    QVERIFY(!QFile::exists(file + QStringLiteral(".part")));

    const QString unpacked = m_dir->filePath(QStringLiteral("x"));
    QVERIFY(QDir().mkpath(unpacked));
    const kv::zip::Result r = kv::zip::extractMatching(file, unpacked, {"sheet1.xml", "styles.xml", "workbook.xml"});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.extracted.size(), 3);
    const QString sheet = QString::fromUtf8(readFile(unpacked + QStringLiteral("/sheet1.xml")));
    // In the workbook the time stamp is one column, so the letters run A=AD, B=KAYIT, C=NOT,
    // D=TUTAR. Row 1 holds the captions, so D2 is the first amount, written as the raw 12.5.
    QVERIFY(sheet.contains(QStringLiteral("<c r=\"D2\" s=\"")) && sheet.contains(QStringLiteral("<v>12.5</v>")));
    // Every amount is written, zero and negative ones too, so sums in the sheet are right.
    QVERIFY(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"D3\" s=\"\\d+\"><v>0</v></c>"))));
    QVERIFY(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"D4\" s=\"\\d+\"><v>-7.25</v></c>"))));
    QVERIFY(!sheet.contains(QStringLiteral("r=\"E1\""))); // the hidden column is not exported
    QVERIFY(sheet.contains(QStringLiteral("<c r=\"B2\"")));
    QVERIFY(!sheet.contains(QStringLiteral("r=\"B3\""))); // an empty time stamp gives an empty cell
    // Strings stay strings, written in the rows as they go (the constant-memory form).
    QVERIFY(sheet.contains(QStringLiteral("<c r=\"A4\" t=\"inlineStr\"><is><t>İade</t></is></c>")));
    // The display format "#,##0.00;-#,##0.00" becomes the number format "0.00" in the styles.
    QVERIFY(QString::fromUtf8(readFile(unpacked + QStringLiteral("/styles.xml"))).contains(QStringLiteral("formatCode=\"0.00\"")));

    // A second run writes over the workbook of the same name and opens it again.
    m_grid->ExportText(stem(), 0, QString()); // an existing workbook is replaced
    QCOMPARE(m_shell->opened.size(), 2);
}

// Display formats with decimals give a workbook format with the same number of decimals. Formats
// without decimals, or no format at all, give none.
void TestKVRXDBGridExport::workbookNumberFormats_data()
{
    QTest::addColumn<QString>("displayFormat");
    QTest::addColumn<QString>("numberFormat"); // empty: the column keeps the general format
    QTest::newRow("two decimals with sections") << "#,##0.00;-#,##0.00" << "0.00";
    QTest::newRow("three decimals") << "0.000" << "0.000";
    QTest::newRow("no decimals") << "#,##0" << "";
    QTest::newRow("no display format") << "" << "";
}

void TestKVRXDBGridExport::workbookNumberFormats()
{
    QFETCH(QString, displayFormat);
    QFETCH(QString, numberFormat);
    m_data->FieldByName("TUTAR")->SetDisplayFormat(displayFormat);
    // Format 2 is read back from the same stem()0.XLSX that format 0 writes.
    m_grid->ExportText(stem(), 2, QString());
    QString styles;
    QVERIFY2(workbookPart(QStringLiteral("styles.xml"), styles), qPrintable(styles));
    if (numberFormat.isEmpty())
        QVERIFY(!styles.contains(QStringLiteral("formatCode=\"0.")));
    else
        QVERIFY(styles.contains(QStringLiteral("formatCode=\"%1\"").arg(numberFormat)));
}

// A 64-bit integer or an exact decimal is a number cell while a spreadsheet's double holds it
// (15 significant digits), and a text cell with every digit beyond that.
void TestKVRXDBGridExport::workbookKeepsEveryDigit_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("cell"); // what sheet1.xml holds for the cell
    // The field types go into the data column as int and are cast back to TFieldType by the test.
    const int large = ftLargeint, exact = ftBCD;
    QTest::newRow("integer of 15 digits") << large << "999999999999999" << "<v>999999999999999</v>";
    QTest::newRow("integer of 16 digits") << large << "9007199254740993" << "<t>9007199254740993</t>";
    QTest::newRow("lowest integer") << large << "-9223372036854775808" << "<t>-9223372036854775808</t>";
    // 1e18 has 19 digits but only one significant digit, so a double holds it exactly and it stays
    // a number cell, written in exponent form.
    QTest::newRow("round integer") << large << "1000000000000000000" << "<v>1E+18</v>";
    QTest::newRow("decimal") << exact << "-12.5" << "<v>-12.5</v>";
    QTest::newRow("small fraction") << exact << "0.0001" << "<v>0.0001</v>";
    QTest::newRow("decimal of 18 digits") << exact << "12345678901234.5678" << "<t>12345678901234.5678</t>";
    // With 19 significant digits the value is beyond a double, so it is written as text.
    QTest::newRow("largest decimal") << exact << "922337203685477.5807" << "<t>922337203685477.5807</t>";
}

void TestKVRXDBGridExport::workbookKeepsEveryDigit()
{
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(QString, cell);
    auto *ds = new TKvDataSet(m_window);
    ds->AddField("N", TFieldType(type));
    ds->CreateDataSet();
    ds->Append();
    ds->Fields(0)->SetAsString(value);
    ds->Post();
    // The field must give back every digit before the export, so a failure here lies in the export
    // and not in the data set.
    QCOMPARE(ds->Fields(0)->AsString(), value);
    TKVRXDBGrid *grid = makeGrid(ds, {column("N", QStringLiteral("N"))});
    grid->ExportText(stem(), 0, QString());
    QString sheet;
    QVERIFY2(workbookPart(QStringLiteral("sheet1.xml"), sheet), qPrintable(sheet));
    // Row 1 holds the caption, so the value is in A2. The slice runs from A2's opening tag to its
    // closing tag.
    const qsizetype at = sheet.indexOf(QStringLiteral("<c r=\"A2\""));
    QVERIFY(at >= 0);
    QVERIFY2(sheet.mid(at, sheet.indexOf(QStringLiteral("</c>"), at) - at).contains(cell), qPrintable(sheet.mid(at, 120)));
}

// A join whose tables both have AD, or a quoted "ad" beside AD: each column shows, and every
// export writes, the values of the field it was made for.
void TestKVRXDBGridExport::twoFieldsOfOneNameShowTheirOwnValues_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("one name") << "SELECT K.AD, M.AD, K.ID FROM K JOIN M ON M.ID = K.ID";
    QTest::newRow("names differing in case") << "SELECT K.AD, M.AD AS \"ad\", K.ID FROM K JOIN M ON M.ID = K.ID";
}

void TestKVRXDBGridExport::twoFieldsOfOneNameShowTheirOwnValues()
{
    QFETCH(QString, sql);
    // The database holds two joined tables that share a column name; the test fails if it cannot
    // be made.
    kvtest::FirebirdDb db(kvtest::twoTablesWithOneColumnName());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    auto *query = new TKvAdQuery(m_window);
    query->SetConnection(db.connection());
    query->SetSQLText(sql);
    query->Open();
    QCOMPARE(query->FieldCount(), 3);
    // With no columns given, the grid makes one column per field of the query: three here.
    auto *grid = makeGrid(query, {});
    QAbstractItemModel *model = grid->model();
    QCOMPARE(model->columnCount(), 3);
    const QStringList cells{model->index(0, 0).data().toString(), model->index(0, 1).data().toString(),
                            model->index(0, 2).data().toString()};
    // The grid shows "=cmd" raw; only the text export prefixes such cells.
    QCOMPARE(cells, (QStringList{"Ali", "=cmd", "1"}));
    // Column 1 is bound to the second field object, not to the first field of that name.
    QCOMPARE(grid->Model()->FieldAt(1), query->Fields(1));

    // Columns named in a layout (by name only) take the fields of their name in turn.
    grid->SetColumns({column(query->Fields(0)->FieldName()), column(query->Fields(1)->FieldName()), column("ID")});
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("=cmd"));

    grid->ExportText(stem(), 1, QString());
    const QString text = readAnsi(stem() + QStringLiteral("1.txt"));
    // These checks look for the text anywhere in the file, so "=cmd" is found even with an
    // apostrophe before it.
    QVERIFY2(text.contains(QStringLiteral("Ali\t")) && text.contains(QStringLiteral("=cmd")), qPrintable(text));
    grid->ExportHtml(stem());
    const QString html = QString::fromUtf8(readFile(stem() + QStringLiteral(".html")));
    QVERIFY2(html.contains(QStringLiteral("Ali")) && html.contains(QStringLiteral("=cmd")), qPrintable(html));
    grid->ExportText(stem(), 0, QString());
    QString sheet;
    QVERIFY2(workbookPart(QStringLiteral("sheet1.xml"), sheet), qPrintable(sheet));
    // In the workbook both values are text cells holding their own strings.
    QVERIFY2(sheet.contains(QStringLiteral("<t>Ali</t>")) && sheet.contains(QStringLiteral("<t>=cmd</t>")), qPrintable(sheet));
    // The grid is deleted before the query it shows, so it never holds a deleted data source.
    delete grid;
    delete query;
}

QTEST_MAIN(TestKVRXDBGridExport)
#include "tst_KVRXDBGridExport.moc"
