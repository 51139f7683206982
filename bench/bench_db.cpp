// The data layer and the grid against bare Qt on the same Firebird tables, each side a whole
// process of its own (see BenchSupport.h):
//   grid    TKVRXDBGrid on a TKvAdQuery, open -> first paint, 1,000,000 rows x 3 columns
//           vs QSqlQueryModel + QTableView                  (target: 2x time, 1.5x memory)
//   grid21  the same on 1,000,000 rows x 21 columns
//   walk    TKvAdQuery open + walk of every row reading every field
//           vs a bare forward-only QSqlQuery walk            (target: 1.2x)
//   open    2,000 opens of a one-row select with a parameter (TKvAdQuery close + open)
//           vs a bare QSqlQuery prepare + bind + exec + fetch (for reference: no target)
//   export  the grid's text and HTML exports of 100,000 rows (status bar shown)
//           vs a bare loop writing a byte-identical file     (target: 1.5x)
//           and the workbook export vs a bare libxlsxwriter loop (target: 1x, at or under it)
//
//   bench_db [--runs N] [--rows N] [--dir DATA_DIR] [grid] [grid21] [walk] [open] [export]
// The database is made once in DATA_DIR (kept for the next run; about 330 MiB for 1,000,000 rows).
#include "BenchSupport.h"

#include "KVRXDBGrid.h"
#include "KvAdQuery.h"
#include "KvConnection.h"
#include "KvDataSet.h"
#include "CodePage.h"
#include "Shell.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <xlsxwriter.h>

namespace {

// TX always gets this many rows, whatever --rows says, so the export comparisons stay the same
// size across database sizes; the export window's status bar shows it as the record count and the
// export titles print it.
constexpr int kExportRows = 100000;

// ---- the database --------------------------------------------------------------------------

QString columns21()
{
    // The column definitions of T21: ID plus C1 to C20, odd ones INTEGER and even ones
    // VARCHAR(20), e.g. i = 1 gives "C1 INTEGER" and i = 2 gives "C2 VARCHAR(20)".
    QStringList cols{QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY")};
    for (int i = 1; i <= 20; ++i)
        cols << (i % 2 ? QStringLiteral("C%1 INTEGER").arg(i) : QStringLiteral("C%1 VARCHAR(20)").arg(i));
    return cols.join(QLatin1Char(','));
}

// The values list for T21's INSERT, which names no columns, so its order must match columns21
// entry for entry.
QString values21()
{
    QStringList values{QStringLiteral(":I")};
    // Odd columns get the loop variable plus the column number (i = 3 gives ":I + 3"); even ones
    // get a text joined with :I, matching the VARCHAR columns.
    for (int i = 1; i <= 20; ++i)
        values << (i % 2 ? QStringLiteral(":I + %1").arg(i) : QStringLiteral("'Deger ' || :I"));
    return values.join(QLatin1Char(','));
}

// Creates T3, T21 and TX and fills each with one EXECUTE BLOCK, so the insert loop runs inside the
// engine. Any std::exception raised on the way is reported and turns into false.
bool fill(TKvConnection &c, int rows)
{
    try {
        QElapsedTimer t;
        t.start();
        // Each T3 row gets A = 2 x ID and B = ID mod 1000, so B stays in 0..999 and A reaches
        // 2,000,000 at 1,000,000 rows.
        c.ExecSQL(QStringLiteral("CREATE TABLE T3 (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER, B INTEGER)"));
        c.ExecSQL(QStringLiteral("CREATE TABLE T21 (%1)").arg(columns21()));
        c.ExecSQL(QStringLiteral("CREATE TABLE TX (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(40), MIKTAR INTEGER)"));
        c.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                 "INSERT INTO T3 VALUES (:I, :I * 2, MOD(:I, 1000)); I = I + 1; END END")
                      .arg(rows));
        c.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                 "INSERT INTO T21 VALUES (%2); I = I + 1; END END")
                      .arg(rows)
                      .arg(values21()));
        // MIKTAR is ID mod 50, so every fiftieth row (ID 50, 100, ...) holds 0; the bare workbook
        // export below leaves such cells empty.
        c.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                 "INSERT INTO TX VALUES (:I, 'Stok kartı ' || :I || ' çeşit', MOD(:I, 50)); "
                                 "I = I + 1; END END")
                      .arg(kExportRows));
        std::printf("filled the tables (%d rows) in %.1f s\n", rows, double(t.elapsed()) / 1000);
        return true;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "filling the database failed: %s\n", e.what());
        return false;
    }
}

// The database in dir for rows rows, made when missing.
bool prepareDatabase(const QString &dir, int rows, QString *path)
{
    *path = dir + QStringLiteral("/bench.fdb");
    // rows.txt holds the row count the database was filled with; it is the only thing that decides
    // whether bench.fdb can be reused.
    const QString marker = dir + QStringLiteral("/rows.txt");
    QFile m(marker);
    // Reuse needs both the database file and a marker that names exactly the requested row count;
    // e.g. a database filled for 1000 rows is rebuilt when 1,000,000 are asked for.
    if (QFileInfo::exists(*path) && m.open(QIODevice::ReadOnly) && m.readAll().trimmed().toInt() == rows)
        return true;
    // m may still be open for reading when the count did not match; it must be closed before it is
    // opened again for writing below.
    m.close();
    // A leftover database is removed before CREATE DATABASE makes it again at the same path.
    QFile::remove(*path);
    std::printf("making the database in %s ...\n", qPrintable(dir));
    std::fflush(stdout);
    if (!bench::createFirebirdDatabase(*path))
        return false;
    {
        TKvConnection c;
        c.SetParam(QStringLiteral("Database"), *path);
        c.Open();
        if (!fill(c, rows))
            return false;
    }
    // The marker is written last, so a fill that failed or was broken off leaves no matching
    // marker and the next run makes the database again.
    if (!m.open(QIODevice::WriteOnly))
        return false;
    m.write(QByteArray::number(rows));
    return true;
}

// Our connection to the database at path, open, its transaction started.
void connectOurs(TKvConnection &c, const QString &path)
{
    // Every "ours" side calls this before its clock starts, so attaching and starting the
    // transaction stay out of its figure, as db.transaction() does for the bare sides.
    c.SetParam(QStringLiteral("Database"), path);
    c.Open();
    c.Transaction()->StartTransaction();
}

// Registers the connection under the name "bare"; each bare side keeps all its QSqlDatabase and
// query objects in an inner block so they are gone before removeDatabase("bare") is called at its
// end.
QSqlDatabase bareDatabase(const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("bare"));
    db.setDatabaseName(path);
    db.setUserName(QStringLiteral("SYSDBA"));
    // The client character set is UTF8, the same default character set createFirebirdDatabase
    // gives the database.
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    // A failed open is only reported; the handle is returned all the same.
    if (!db.open())
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(db.lastError().text()));
    return db;
}

// ---- first paint ----------------------------------------------------------------------------

template <class View>
class Watched : public View
{
public:
    using View::View;
    // Called from the next paint only: paintEvent clears it before calling it.
    std::function<void()> painted;

protected:
    // The callback is moved out and cleared before it runs, so it fires once even when it leads to
    // another paint, and later paints never call a lambda that refers to locals of an
    // untilFirstPaint call that has returned.
    void paintEvent(QPaintEvent *event) override
    {
        View::paintEvent(event);
        if (painted) {
            auto done = std::move(painted);
            painted = nullptr;
            done();
        }
    }
};

// Shows view and waits for its first paint; the time since clock started.
template <class View>
double untilFirstPaint(Watched<View> &view, const QElapsedTimer &clock)
{
    // Stays -1 when the timeout ends the loop first; callers turn a negative time into exit status
    // 1.
    double ms = -1;
    QEventLoop loop;
    view.painted = [&] {
        ms = double(clock.nsecsElapsed()) / 1e6;
        loop.quit();
    };
    // A cap of 120,000 ms (two minutes) on waiting for the first paint.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    // Both sides show the same 1000 x 700 view, so each paints the same area.
    view.resize(1000, 700);
    view.show();
    loop.exec();
    return ms;
}

// The clock starts before query.Open(), so the figure covers opening the query and the grid's
// first paint; the data source is set before the open.
int gridOurs(const QString &path, const QString &table)
{
    TKvConnection c;
    connectOurs(c, path);
    TKvAdQuery query;
    query.SetConnection(&c);
    query.SetSQLText(QStringLiteral("SELECT * FROM %1").arg(table));
    Watched<TKVRXDBGrid> grid;
    grid.SetDataSource(&query);
    QElapsedTimer clock;
    clock.start();
    query.Open();
    const double ms = untilFirstPaint(grid, clock);
    bench::reportMs(ms);
    return ms < 0 ? 1 : 0;
}

// The bare counterpart: setQuery runs inside the timed span as Open does on our side, and the view
// gets its model before it is shown.
int gridPeer(const QString &path, const QString &table)
{
    {
        QSqlDatabase db = bareDatabase(path);
        db.transaction();
        QSqlQueryModel model;
        Watched<QTableView> view;
        QElapsedTimer clock;
        clock.start();
        model.setQuery(QStringLiteral("SELECT * FROM %1").arg(table), db);
        view.setModel(&model);
        const double ms = untilFirstPaint(view, clock);
        bench::reportMs(ms);
        if (ms < 0)
            return 1;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    return 0;
}

// ---- walk -----------------------------------------------------------------------------------

int walkOurs(const QString &path, const QString &table)
{
    // Times the open and a walk over every row, reading every field as a large integer, and
    // reports the time and the row count.
    TKvConnection c;
    connectOurs(c, path);
    QElapsedTimer clock;
    clock.start();
    TKvAdQuery query;
    query.SetConnection(&c);
    query.SetSQLText(QStringLiteral("SELECT * FROM %1").arg(table));
    query.Open();
    const QList<TKvField *> fields = query.FieldList();
    qint64 sum = 0, rows = 0;
    // rows counts in the loop's increment, so it ends equal to the number of rows visited; the
    // parent requires it to equal --rows.
    for (; !query.Eof(); query.Next(), ++rows)
        for (TKvField *f : fields)
            sum += f->AsLargeInt();
    bench::reportMs(double(clock.nsecsElapsed()) / 1e6);
    bench::reportValue("rows", double(rows));
    // The sum only serves to make the reads count; an all-zero sum is taken as failure.
    return sum > 0 ? 0 : 1;
}

// keep: the bare walk also keeps every value it read (in one growing array), as a data set
// that can go back must; this tells the cost of keeping rows from the data layer's own.
int walkPeer(const QString &path, const QString &table, bool keep)
{
    {
        QSqlDatabase db = bareDatabase(path);
        db.transaction();
        QElapsedTimer clock;
        clock.start();
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT * FROM %1").arg(table));
        // The column count is read from the result's record, so the same loop serves any table.
        const int n = query.record().count();
        qint64 sum = 0, rows = 0;
        // Three integer columns x 8 bytes per qint64 = 24 bytes kept a row on T3, the figure
        // printed in the reference comparison.
        std::vector<qint64> kept;
        for (; query.next(); ++rows)
            for (int i = 0; i < n; ++i) {
                const qint64 v = query.value(i).toLongLong();
                sum += v;
                if (keep)
                    kept.push_back(v);
            }
        if (keep)
            bench::reportValue("kept", double(kept.size()));
        // reportMs comes after "kept"; runProcess takes the last "result ms" line and reported()
        // the first line for a name, so the order of these lines does not matter.
        bench::reportMs(double(clock.nsecsElapsed()) / 1e6);
        bench::reportValue("rows", double(rows));
        if (sum <= 0)
            return 1;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    return 0;
}

// ---- opens --------------------------------------------------------------------------------------

constexpr int kOpens = 2000;
// Uses the named parameter :ID; the bare side uses a positional "?" for the same select.
const QString kOpenSelect = QStringLiteral("SELECT ID, AD, MIKTAR FROM TX WHERE ID = :ID");

int openOurs(const QString &path)
{
    TKvConnection c;
    connectOurs(c, path);
    QElapsedTimer clock;
    clock.start();
    TKvAdQuery query;
    query.SetConnection(&c);
    query.SetSQLText(kOpenSelect);
    qint64 sum = 0;
    // IDs 1 to 2000 all exist in TX, which holds kExportRows rows, so each open returns one row.
    for (int i = 1; i <= kOpens; ++i) {
        // The query is closed before its parameter changes and it is opened again, so each pass is
        // a full close + open.
        query.Close();
        query.ParamByName(QStringLiteral("ID")).SetValue(i);
        query.Open();
        // ID is at least 1, so the sum is positive whenever the rows arrive.
        sum += query.FieldByName(QStringLiteral("MIKTAR"))->AsInteger() + query.FieldByName(QStringLiteral("ID"))->AsInteger();
    }
    bench::reportMs(double(clock.nsecsElapsed()) / 1e6);
    return sum > 0 ? 0 : 1;
}

int openPeer(const QString &path)
{
    {
        QSqlDatabase db = bareDatabase(path);
        db.transaction();
        QElapsedTimer clock;
        clock.start();
        qint64 sum = 0;
        // A new QSqlQuery with prepare, bind, exec and fetch on each pass, matching one close +
        // open per select on our side.
        for (int i = 1; i <= kOpens; ++i) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            query.prepare(QStringLiteral("SELECT ID, AD, MIKTAR FROM TX WHERE ID = ?"));
            query.addBindValue(i);
            query.exec();
            // A select that returns no row adds nothing to the sum.
            if (query.next())
                sum += query.value(2).toLongLong() + query.value(0).toLongLong();
        }
        bench::reportMs(double(clock.nsecsElapsed()) / 1e6);
        if (sum <= 0)
            return 1;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    return 0;
}

// ---- exports ------------------------------------------------------------------------------------

const QString kExportSelect = QStringLiteral("SELECT ID, AD, MIKTAR FROM TX ORDER BY ID");

// A window as the business programs have it: the grid over a status bar whose second panel
// shows the record count.
int exportOurs(const QString &path, const QString &kind, const QString &stem)
{
    // Replaces the shell opener with one that accepts any path, does nothing and reports success.
    kv::shell::setOpener([](const QString &) { return true; });
    TKvConnection c;
    connectOurs(c, path);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    TKvAdQuery query(&window);
    query.SetConnection(&c);
    query.SetSQLText(kExportSelect);
    auto *grid = new TKVRXDBGrid(&window);
    auto *bar = new QStatusBar(&window);
    // The second panel carries kExportRows as text, as the record count.
    bar->addWidget(new QLabel(QStringLiteral("Kayıt Sayısı"), bar));
    bar->addWidget(new QLabel(QString::number(kExportRows), bar));
    layout->addWidget(grid);
    layout->addWidget(bar);
    grid->SetDataSource(&query);
    grid->SetStatusBar(bar);
    // The window is shown and pending events are processed before the clock starts, so layout and
    // the first show stay out of the figure.
    window.resize(1000, 700);
    window.show();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    query.Open();
    // "text" and "html" pick their exports; any other kind, "xlsx" in main, goes to ExportText
    // with 2. The parent reads the results as stem + "1.txt", stem + ".html" and stem + "0.XLSX".
    if (kind == QLatin1String("text"))
        grid->ExportText(stem, 1, QString());
    else if (kind == QLatin1String("html"))
        grid->ExportHtml(stem);
    else
        grid->ExportText(stem, 2, QString());
    bench::reportMs(double(clock.nsecsElapsed()) / 1e6);
    // The export's result is not checked here; main compares the files afterwards.
    return 0;
}

// '&' is replaced first, so the '&' of the entities added after it is not escaped again; e.g.
// "a<b" becomes "a&lt;b".
QString htmlText(QString text)
{
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return text.replace(QLatin1Char(' '), QStringLiteral("&nbsp"));
}

// True only when the file opens and every byte of the array is written.
bool writeBytes(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The same files from a forward-only query: what the exports write, and nothing else.
int exportPeer(const QString &path, const QString &kind, const QString &stem)
{
    {
        QSqlDatabase db = bareDatabase(path);
        db.transaction();
        QElapsedTimer clock;
        clock.start();
        QSqlQuery query(db);
        query.setForwardOnly(true);
        // The same ordered select as our export, read forward only.
        query.exec(kExportSelect);
        bool ok = true;
        if (kind == QLatin1String("text")) {
            // The header row is tab separated; each data row is prefixed with CRLF, so the file
            // ends without a line break.
            QString text = QStringLiteral("ID\tAD\tMIKTAR");
            while (query.next()) {
                text += QLatin1String("\r\n") + QString::number(query.value(0).toInt()) + QLatin1Char('\t')
                        + query.value(1).toString() + QLatin1Char('\t') + QString::number(query.value(2).toInt());
            }
            // Written as stem + "1.txt", the name main compares with our text file.
            ok = writeBytes(stem + QStringLiteral("1.txt"), kv::codepage::encodeAnsi(text));
        } else if (kind == QLatin1String("html")) {
            // The page head and the header row; each data row is appended below with CRLF in
            // front.
            QString text = QStringLiteral(
                "<HTML>\r\n<STYLE TYPE=\"TEXT/CSS\"> TD {HEIGHT:12PX;FONT-FAMILY:TAHOMA;FONT-SIZE:12PX;"
                "BORDER-RIGHT:#000000 1px Solid;BORDER-BOTTOM:#000000 1px Solid}  "
                ".ALIGNRIGHT {TEXT-ALIGN : RIGHT} .ALIGNCENTER {TEXT-ALIGN:CENTER} </STYLE>\r\n"
                "<title>Rapor</title>\r\n<BODY>\r\n"
                "<TABLE BORDER= \"0\" CELLSPACING=\"0\" CELLPADDING=\"3\" "
                "style=\"BORDER-LEFT:#000000 1px Solid;BORDER-TOP:#000000 1px Solid\">\r\n"
                "<TR style=\"BACKGROUND=silver; color:black\"><TD><strong>ID</strong></TD>"
                "<TD><strong>AD</strong></TD><TD><strong>MIKTAR</strong></TD></TR>");
            while (query.next()) {
                text += QLatin1String("\r\n<TR><TD class=ALIGNRIGHT>") + QString::number(query.value(0).toInt())
                        + QLatin1String("</TD><TD>") + htmlText(query.value(1).toString())
                        + QLatin1String("</TD><TD class=ALIGNRIGHT>") + QString::number(query.value(2).toInt())
                        + QLatin1String("</TD></TR>");
            }
            text += QLatin1String("\r\n</TABLE>\r\n</BODY> </HTML>");
            // Prefixed with the UTF-8 byte order mark and written as stem + ".html".
            ok = writeBytes(stem + QStringLiteral(".html"), "\xEF\xBB\xBF" + text.toUtf8());
        } else {
            // stem + "0.XLSX", the name main reads for the workbook size.
            const QByteArray name = QFile::encodeName(stem + QStringLiteral("0.XLSX"));
            lxw_workbook *book = workbook_new(name.constData());
            lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
            // The header cells get a bold, centred format; data cells use the default format.
            lxw_format *title = workbook_add_format(book);
            format_set_bold(title);
            format_set_align(title, LXW_ALIGN_CENTER);
            worksheet_write_string(sheet, 0, 0, "ID", title);
            worksheet_write_string(sheet, 0, 1, "AD", title);
            worksheet_write_string(sheet, 0, 2, "MIKTAR", title);
            // The widths start at the lengths of the header texts ID, AD and MIKTAR (2, 2 and 6
            // characters).
            double width[3] = {2, 2, 6};
            lxw_row_t row = 1;
            for (; query.next(); ++row) {
                const int id = query.value(0).toInt();
                const QByteArray ad = query.value(1).toString().toUtf8();
                const int amount = query.value(2).toInt();
                // Only positive numbers are written; since MIKTAR is 0 on every fiftieth row, e.g.
                // ID 50 leaves its MIKTAR cell empty.
                if (id > 0)
                    worksheet_write_number(sheet, row, 0, id, nullptr);
                worksheet_write_string(sheet, row, 1, ad.constData(), nullptr);
                if (amount > 0)
                    worksheet_write_number(sheet, row, 2, amount, nullptr);
                // Widths measure each number formatted with two decimals, e.g. ID 100000 gives
                // "100000.00", 9 characters; AD counts its UTF-8 bytes, so a non-ASCII character
                // counts more than once.
                width[0] = std::max(width[0], double(QString::number(double(id), 'f', 2).size()));
                width[1] = std::max(width[1], double(ad.size()));
                width[2] = std::max(width[2], double(QString::number(double(amount), 'f', 2).size()));
            }
            for (int c = 0; c < 3; ++c)
                worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), width[c] + 2, nullptr);
            // The workbook's outcome rests on workbook_close's result alone.
            ok = workbook_close(book) == LXW_NO_ERROR;
        }
        // The figure covers the query, the formatting and writing the file.
        bench::reportMs(double(clock.nsecsElapsed()) / 1e6);
        if (!ok)
            return 1;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    return 0;
}

// Dispatches a side process on --side; an option that is absent reads as an empty string. A
// std::exception gives exit status 1 and an unknown side 2.
int side(const QStringList &args)
{
    const QString which = bench::option(args, QStringLiteral("--side"));
    const QString path = bench::option(args, QStringLiteral("--db"));
    const QString table = bench::option(args, QStringLiteral("--table"));
    const QString stem = bench::option(args, QStringLiteral("--stem"));
    const QString kind = bench::option(args, QStringLiteral("--kind"));
    try {
        if (which == QLatin1String("grid-ours"))
            return gridOurs(path, table);
        if (which == QLatin1String("grid-peer"))
            return gridPeer(path, table);
        if (which == QLatin1String("walk-ours"))
            return walkOurs(path, table);
        if (which == QLatin1String("walk-peer"))
            return walkPeer(path, table, false);
        // walk-keep is the bare walk with keep set; it is used only in the reference comparison.
        if (which == QLatin1String("walk-keep"))
            return walkPeer(path, table, true);
        if (which == QLatin1String("open-ours"))
            return openOurs(path);
        if (which == QLatin1String("open-peer"))
            return openPeer(path);
        if (which == QLatin1String("export-ours"))
            return exportOurs(path, kind, stem);
        if (which == QLatin1String("export-peer"))
            return exportPeer(path, kind, stem);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(which), e.what());
        return 1;
    }
    std::fprintf(stderr, "unknown side %s\n", qPrintable(which));
    return 2;
}

// The argument list is captured by value; each run starts this executable again with it, so every
// run is a fresh process.
bench::Side sideOf(const QString &label, const QStringList &args)
{
    return {label, [args] { return bench::runProcess(bench::self(), args); }};
}

// One side of a comparison that reads a table of the database at path.
bench::Side tableSide(const QString &label, const QString &side, const QString &path, const QString &table)
{
    // The --table option is passed even when it is empty, as the open sides pass it.
    return sideOf(label, {QStringLiteral("--side"), side, QStringLiteral("--db"), path, QStringLiteral("--table"), table});
}

// An empty array when the file cannot be read; keep() in main treats empty as not read yet.
QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // The presence of --side alone selects side mode; the parent never passes it to itself.
    if (args.contains(QStringLiteral("--side"))) {
        // Sides default to the offscreen platform so they can show and paint without a display; a
        // platform set in the environment is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Sides need QApplication for their widgets; the parent only starts processes and uses
        // QCoreApplication.
        QApplication app(argc, argv);
        bench::quietOffscreenNotes();
        return side(args);
    }
    QCoreApplication app(argc, argv);
    // At least one run (default 5) and at least 1000 rows (default 1,000,000); e.g. --rows 10
    // becomes 1000, and a value that does not parse reads as 0 and becomes 1000.
    const int runs = std::max(1, bench::option(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt());
    const int rows = std::max(1000, bench::option(args, QStringLiteral("--rows"), QStringLiteral("1000000")).toInt());
    // "/db" is appended to the given folder, so the database, lock folder and export files all sit
    // below DATA_DIR/db.
    const QString dir = bench::option(args, QStringLiteral("--dir"), QDir::currentPath() + QStringLiteral("/bench-data"))
                        + QStringLiteral("/db");
    QStringList what;
    for (const QString &w : {QStringLiteral("grid"), QStringLiteral("grid21"), QStringLiteral("walk"), QStringLiteral("open"),
                             QStringLiteral("export")})
        if (args.contains(w))
            what << w;
    // Naming no comparison runs them all.
    if (what.isEmpty())
        what = {QStringLiteral("grid"), QStringLiteral("grid21"), QStringLiteral("walk"), QStringLiteral("open"),
                QStringLiteral("export")};

    QDir().mkpath(dir);
    // Set in the parent's environment before any side starts, so every side process inherits
    // FIREBIRD_LOCK.
    bench::prepareFirebird(dir);
    QString path;
    if (!prepareDatabase(dir, rows, &path))
        return 1;
    const QString rowsText = QLocale::c().toString(rows);

    // One entry per grid comparison: its argument name, the table read and the column count shown
    // in the title.
    const struct {
        const char *name;
        const char *table;
        int columns;
    } grids[] = {{"grid", "T3", 3}, {"grid21", "T21", 21}};
    for (const auto &g : grids) {
        if (!what.contains(QLatin1String(g.name)))
            continue;
        const QString table = QLatin1String(g.table);
        const auto c = bench::compare(tableSide(QStringLiteral("TKVRXDBGrid + TKvAdQuery"), QStringLiteral("grid-ours"), path, table),
                                      tableSide(QStringLiteral("QSqlQueryModel + QTableView"), QStringLiteral("grid-peer"), path, table),
                                      runs);
        if (!c.ok)
            return 1;
        bench::printComparison(
            qPrintable(QStringLiteral("grid open -> first paint, %1 rows x %2 columns").arg(rowsText).arg(g.columns)), c,
            QStringLiteral("TKVRXDBGrid + TKvAdQuery"), QStringLiteral("QSqlQueryModel + QTableView"), 2.0, 1.5);
    }
    if (what.contains(QStringLiteral("walk"))) {
        const auto c = bench::compare(tableSide(QStringLiteral("ours"), QStringLiteral("walk-ours"), path, QStringLiteral("T3")),
                                      tableSide(QStringLiteral("peer"), QStringLiteral("walk-peer"), path, QStringLiteral("T3")),
                                      runs);
        if (!c.ok)
            return 1;
        // Every run of our walk must report exactly --rows rows; a run that reported none counts
        // as 0 and ends the benchmark.
        for (const bench::Run &r : c.ours)
            if (bench::reported(r, "rows").value_or(0) != rows) {
                std::fprintf(stderr, "the data layer's walk did not reach every row\n");
                return 1;
            }
        bench::printComparison(qPrintable(QStringLiteral("open + walk of every row, %1 rows x 3 integer columns").arg(rowsText)), c,
                               QStringLiteral("TKvAdQuery open + Next"), QStringLiteral("forward-only QSqlQuery"), 1.2, 0);
        // The difference of the median peaks in MiB, turned into bytes per row; e.g. a 40 MiB
        // difference over 1,000,000 rows gives 40 x 1,048,576 / 1,000,000, about 42 bytes.
        const double perRow = (bench::stats(bench::memories(c.ours)).median - bench::stats(bench::memories(c.peer)).median)
                              * 1024 * 1024 / rows;
        std::printf("  data-layer memory per row (peak, ours minus peer): %.0f bytes\n", perRow);
        // For reference: the bare walk keeping what it read, against the bare walk.
        const auto k = bench::compare(tableSide(QStringLiteral("keep"), QStringLiteral("walk-keep"), path, QStringLiteral("T3")),
                                      tableSide(QStringLiteral("peer"), QStringLiteral("walk-peer"), path, QStringLiteral("T3")),
                                      runs);
        if (!k.ok)
            return 1;
        bench::printComparison("for reference: a bare walk that keeps its values (24 bytes a row)", k,
                               QStringLiteral("forward QSqlQuery, values kept"), QStringLiteral("forward-only QSqlQuery"), 0, 0);
    }
    if (what.contains(QStringLiteral("open"))) {
        // The open sides read TX through kOpenSelect, so their --table is empty.
        const auto c = bench::compare(tableSide(QStringLiteral("ours"), QStringLiteral("open-ours"), path, QString()),
                                      tableSide(QStringLiteral("peer"), QStringLiteral("open-peer"), path, QString()),
                                      runs);
        if (!c.ok)
            return 1;
        bench::printComparison(qPrintable(QStringLiteral("%1 opens of a one-row select with a parameter")
                                              .arg(QLocale::c().toString(kOpens))),
                               c, QStringLiteral("TKvAdQuery close + open"),
                               QStringLiteral("QSqlQuery prepare + exec + next"), 0, 0);
    }
    if (what.contains(QStringLiteral("export"))) {
        const QString out = dir + QStringLiteral("/export");
        // The export folder starts empty for each benchmark run.
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        // One entry per export kind: target is the time ratio to meet; identical says whether both
        // files must be byte for byte equal or only their sizes are printed.
        const struct {
            const char *kind;
            const char *title;
            const char *oursFile;
            const char *peerFile;
            double target;
            bool identical;
        } kinds[] = {
            {"text", "text export (Excel), %1 rows", "/ours1.txt", "/peer1.txt", 1.5, true},
            {"html", "HTML export, %1 rows", "/ours.html", "/peer.html", 1.5, true},
            {"xlsx", "workbook export, %1 rows", "/ours0.XLSX", "/peer0.XLSX", 1.0, false},
        };
        for (const auto &k : kinds) {
            // Deletes every file in the export folder, so each run writes its files afresh.
            auto clean = [&] {
                for (const QString &name : QDir(out).entryList(QDir::Files))
                    QFile::remove(out + u'/' + name);
            };
            QByteArray oursBytes, peerBytes;
            // compare calls this after every run of either side; it copies each side's file the
            // first time it finds one and then clears the folder, so later runs' files are
            // discarded.
            auto keep = [&] {
                if (oursBytes.isEmpty())
                    oursBytes = fileBytes(out + QLatin1String(k.oursFile));
                if (peerBytes.isEmpty())
                    peerBytes = fileBytes(out + QLatin1String(k.peerFile));
                clean();
            };
            const auto c = bench::compare(
                sideOf(QStringLiteral("ours"), {QStringLiteral("--side"), QStringLiteral("export-ours"), QStringLiteral("--db"), path,
                                               QStringLiteral("--kind"), QLatin1String(k.kind), QStringLiteral("--stem"),
                                               out + QStringLiteral("/ours")}),
                sideOf(QStringLiteral("peer"), {QStringLiteral("--side"), QStringLiteral("export-peer"), QStringLiteral("--db"), path,
                                               QStringLiteral("--kind"), QLatin1String(k.kind), QStringLiteral("--stem"),
                                               out + QStringLiteral("/peer")}),
                runs, keep);
            if (!c.ok)
                return 1;
            bench::printComparison(qPrintable(QString::fromLatin1(k.title).arg(QLocale::c().toString(kExportRows))), c,
                                   QStringLiteral("TKVRXDBGrid export"),
                                   QLatin1String(k.identical ? "bare loop, same bytes" : "bare libxlsxwriter loop"),
                                   k.target, 0);
            // "yes" needs our file to be non-empty and equal to the peer's.
            if (k.identical)
                std::printf("  files byte-identical: %s (%lld bytes)\n",
                            !oursBytes.isEmpty() && oursBytes == peerBytes ? "yes" : "NO", qlonglong(oursBytes.size()));
            else
                std::printf("  workbook sizes: ours %lld bytes, peer %lld bytes\n", qlonglong(oursBytes.size()),
                            qlonglong(peerBytes.size()));
        }
        // The export files are removed once all kinds are done; the database stays for the next
        // run.
        QDir(out).removeRecursively();
    }
    return 0;
}
