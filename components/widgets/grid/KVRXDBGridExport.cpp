// The grid's exports: tab-separated text for a spreadsheet program (optionally with every cell
// encrypted), an Excel workbook and an HTML page. Each walks the rows of the grid's data set in
// the order the grid shows them, with its visible columns, and appends the sub-total detail
// grids below the grid's own rows.
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "KVProgress.h"
#include "KvAbort.h"
#include "KvCipher.h"
#include "KvDataSet.h"
#include "KvEventTurns.h"
#include "KvField.h"
#include "KvSpreadsheetText.h"

#include "LineSplit.h"
#include "Shell.h"
#include "TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// How many numbered text files are tried before an export gives up.
constexpr int kMaxTextFiles = 100;
// The longest text a workbook cell takes.
constexpr int kMaxCellText = 32767;

const QString kLineBreak = QStringLiteral("\r\n");

struct ExportColumn {
    QString title;
    TKvField *field = nullptr;
    bool timeStamp = false;
    Qt::Alignment alignment = Qt::AlignLeft; // sideways, as the grid shows the cells
};

// The grid's visible columns in column order.
QList<ExportColumn> visibleColumns(const TKVRXDBGrid *grid)
{
    QList<ExportColumn> columns;
    TKvDataSetModel *model = grid->Model();
    for (int c = 0; c < model->columnCount(); ++c) {
        ExportColumn col;
        col.title = model->headerData(c, Qt::Horizontal).toString();
        col.field = model->FieldAt(c);
        col.alignment = model->HorizontalAlignment(c);
        if (col.field) {
            col.timeStamp = col.field->DataType() == ftTimeStamp
                && !col.field->FieldName().contains(QLatin1String("OZELALANTANIM_"));
        }
        columns << col;
    }
    return columns;
}

QString translated(const TKVRXDBGrid *grid, const QString &text)
{
    return grid->GenelCmp() ? grid->GenelCmp()->_(text) : text;
}

bool hasOpenDataSet(const TKVRXDBGrid *grid)
{
    return grid->DataSource() && grid->DataSource()->Active();
}

enum class CellMode { Text, Html };

// A cell as the text and HTML exports write it.
QString cellText(const ExportColumn &column, CellMode mode)
{
    TKvField *field = column.field;
    if (!field)
        return QString();
    const QChar tab(QLatin1Char('\t')), blank(QLatin1Char(' '));
    if (field->IsBlob())
        return field->AsString().replace(tab, blank);
    if (mode == CellMode::Text && column.timeStamp) {
        const QDateTime stamp = field->IsNull() ? QDateTime() : field->AsDateTime();
        if (!stamp.isValid())
            return QString(tab);
        const QLocale locale;
        return locale.toString(stamp.date(), QLocale::ShortFormat) + tab
            + locale.toString(stamp.time(), QLocale::ShortFormat);
    }
    return field->DisplayText().replace(tab, blank);
}

// The progress bar laid over the grid's status bar while an export runs; removed again (and
// the status bar repainted) however the export ends.
class ExportProgress
{
public:
    ExportProgress(const TKVRXDBGrid *grid, const QString &title) : m_statusBar(grid->StatusBar())
    {
        if (!m_statusBar)
            return;
        m_bar = new TKVProgress(m_statusBar);
        // The bar paints every pixel of its place: its repaints at every step need not paint
        // the status bar under it first.
        m_bar->setAttribute(Qt::WA_OpaquePaintEvent);
        m_bar->SetMax(secondPanelNumber());
        m_bar->setGeometry(230, 2, m_statusBar->width() - 232, m_statusBar->height() - 2);
        m_bar->SetForeColor(QColor(0, 0, 255));
        m_bar->SetPosition(0);
        m_bar->SetStatement(translated(grid, title));
        m_bar->show();
        m_bar->raise();
    }
    ~ExportProgress()
    {
        delete m_bar.data();
        if (m_statusBar)
            m_statusBar->update();
    }
    ExportProgress(const ExportProgress &) = delete;
    ExportProgress &operator=(const ExportProgress &) = delete;

    // One record done: the bar advances by one, and the window gets its events now and then.
    void Step()
    {
        if (m_bar)
            m_bar->SetPosition(m_bar->Position() + 1);
        m_turns.Offer();
    }
    // A record of a loop that does not advance the bar.
    void Wait() { m_turns.Offer(); }
    TKVProgress *Bar() const { return m_bar; }

private:
    // The record count the windows show in the status bar's second panel (its labels in order).
    int secondPanelNumber() const
    {
        const QList<QLabel *> panels = m_statusBar->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        if (panels.size() < 2)
            return 0;
        bool ok = false;
        const int value = panels.at(1)->text().trimmed().toInt(&ok);
        return ok ? value : 0;
    }

    QPointer<QStatusBar> m_statusBar;
    QPointer<TKVProgress> m_bar;
    KvEventTurns m_turns{QEventLoop::ExcludeUserInputEvents}; // a click must not close the window under a running export
};

// Detaches the data set's AfterScroll handler and disables its controls while it is walked;
// both come back however the walk ends. Finish() calls the handler once after a complete walk.
class DataSetWalk
{
public:
    explicit DataSetWalk(TKvDataSet *dataSet) : m_dataSet(dataSet), m_afterScroll(dataSet->AfterScroll)
    {
        m_dataSet->AfterScroll = nullptr;
        m_dataSet->DisableControls();
    }
    ~DataSetWalk() { restore(); }
    DataSetWalk(const DataSetWalk &) = delete;
    DataSetWalk &operator=(const DataSetWalk &) = delete;

    void Finish()
    {
        restore();
        if (m_afterScroll && m_dataSet)
            m_afterScroll(m_dataSet);
    }

private:
    void restore()
    {
        if (m_restored || !m_dataSet)
            return;
        m_restored = true;
        m_dataSet->EnableControls();
        m_dataSet->AfterScroll = m_afterScroll;
    }

    QPointer<TKvDataSet> m_dataSet;
    TKvDataSet::TDataSetNotifyEvent m_afterScroll;
    bool m_restored = false;
};

void createFolderOf(const QString &stem)
{
    const QString folder = QFileInfo(stem).absolutePath();
    if (!QDir().mkpath(folder))
        throw EKvFileError(QStringLiteral("Cannot create the folder %1").arg(folder).toStdString());
}

// ---- tab-separated text --------------------------------------------------------------------------

QString textHeader(const TKVRXDBGrid *grid, const QList<ExportColumn> &columns)
{
    const QString dateWord = translated(grid, QStringLiteral("Tarihi"));
    const QString timeWord = translated(grid, QStringLiteral("Saati"));
    QStringList captions;
    for (const ExportColumn &c : columns) {
        captions << kv::spreadsheet::literalCell(c.title);
        if (c.timeStamp) {
            QString second = c.title;
            const int at = dateWord.isEmpty() ? -1 : int(second.indexOf(dateWord));
            if (at >= 0)
                second.replace(at, dateWord.size(), timeWord);
            captions << kv::spreadsheet::literalCell(second);
        }
    }
    return captions.join(QLatin1Char('\t'));
}

// A plain cell as the spreadsheet gets it: a line break becomes one blank, double quotes go,
// and a text the spreadsheet would run as a formula stays text.
QString spreadsheetCell(QString cell)
{
    const auto lineBreakOrQuote = [](QChar ch) { return ch == u'\r' || ch == u'\n' || ch == u'"'; };
    if (std::any_of(cell.cbegin(), cell.cend(), lineBreakOrQuote)) { // one look at most cells
        if (cell.contains(QLatin1Char('\r')) || cell.contains(QLatin1Char('\n')))
            cell = kv::splitLines(cell, kv::LineSplit::KeepTrailingEmptyLine).join(QLatin1Char(' '));
        cell.remove(QLatin1Char('"'));
    }
    return kv::spreadsheet::literalCell(cell);
}

// One record: the cells of the visible columns joined with tabs; a time stamp gives two cells,
// its date and its time. With a password every cell is its encrypted text.
void appendTextRow(QString &out, const QList<ExportColumn> &columns, const QString &password)
{
    bool first = true;
    auto append = [&](const QString &cell) {
        if (!first)
            out += QLatin1Char('\t');
        first = false;
        out += password.isEmpty() ? spreadsheetCell(cell) : kv::cipher::blowfishEncrypt(cell, password);
    };
    for (const ExportColumn &c : columns) {
        const QString cell = cellText(c, CellMode::Text);
        if (!c.timeStamp) {
            append(cell);
            continue;
        }
        const qsizetype tab = cell.indexOf(QLatin1Char('\t'));
        append(cell.left(tab));
        append(cell.mid(tab + 1));
    }
}

// The header line (with headerTail after it) and the rows of one grid, each row on a line of
// its own; the progress advances per record when given.
void appendTextTable(QString &out, TKVRXDBGrid *grid, const QString &password, const QString &headerTail,
                     ExportProgress *progress)
{
    TKvDataSet *dataSet = grid->DataSource();
    const QList<ExportColumn> columns = visibleColumns(grid);
    out += textHeader(grid, columns);
    out += headerTail;
    DataSetWalk walk(dataSet);
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
        out += kLineBreak;
        appendTextRow(out, columns, password);
        if (progress)
            progress->Step();
    }
    walk.Finish();
}

// Writes the text to the first numbered file that can be written; returns its name.
QString writeNumberedTextFile(const QString &stem, const QString &text)
{
    for (int n = 1; n <= kMaxTextFiles; ++n) {
        const QString name = stem + QString::number(n) + QStringLiteral(".txt");
        const QFileInfo info(name);
        if (info.exists() && (!info.isFile() || !info.isWritable()))
            continue; // still held by the spreadsheet program
        if (kv::writeTextFileAtomic(name, text, kv::TextEncoding::Ansi))
            return name;
    }
    throw EKvFileError(QStringLiteral("No export file can be written at %1 (tried %2 names)")
                          .arg(stem).arg(kMaxTextFiles).toStdString());
}

void exportTabText(TKVRXDBGrid *grid, const QString &path, const QString &password)
{
    ExportProgress progress(grid, QStringLiteral("Excel e Aktarılıyor... "));
    createFolderOf(path);
    const QString key = password.trimmed().isEmpty() ? QString() : password;

    const QString headerTail = key.isEmpty()
        ? QString()
        : QLatin1Char('\t') + kv::cipher::blowfishEncrypt(QStringLiteral("KORVANTU"), key) + QStringLiteral("\tSAWED!!125");
    QString text;
    appendTextTable(text, grid, key, headerTail, &progress);
    for (TKVRXDBGrid *detail : grid->KV_DetailGrid()->Grids(dgtSubTotal)) {
        if (!hasOpenDataSet(detail))
            continue;
        text += kLineBreak; // an empty line before each sub-total grid
        text += kLineBreak;
        appendTextTable(text, detail, key, QString(), nullptr);
    }
    text.replace(QChar(0x20BA), QLatin1String("TL")); // the lira sign, which the code page lacks
    kv::shell::openSpreadsheet(writeNumberedTextFile(path, text));
}

// ---- Excel workbook -------------------------------------------------------------------------------

// "#,##0.00;-#,##0.00" gives "0.00": the decimals of the positive section. Empty when the
// display format names no decimals.
QString workbookNumberFormat(const QString &displayFormat)
{
    const int dot = int(displayFormat.indexOf(QLatin1Char('.')));
    QString decimals = dot < 0 ? QString() : displayFormat.mid(dot + 1, 10);
    decimals = decimals.section(QLatin1Char(';'), 0, 0);
    static const QRegularExpression digits(QStringLiteral("^[0#]+"));
    const QString places = digits.match(decimals).captured(0);
    return places.isEmpty() ? QString() : QStringLiteral("0.") + places;
}

bool isAmountField(const TKvField *field)
{
    return field->DataType() == ftFloat || field->DataType() == ftInteger;
}

class Workbook
{
public:
    // Rows are written in order and leave memory as they are written (libxlsxwriter's
    // constant-memory mode, its temporary files in tempFolder), so a workbook of any length
    // takes little memory.
    Workbook(const QString &fileName, const QString &tempFolder)
        : m_tempFolder(QFile::encodeName(tempFolder)), m_book(open(fileName))
    {
        if (!m_book)
            throw EKvFileError(QStringLiteral("Cannot create the workbook %1").arg(fileName).toStdString());
        m_sheet = workbook_add_worksheet(m_book, nullptr);
        m_title = workbook_add_format(m_book);
        format_set_bold(m_title);
        format_set_align(m_title, LXW_ALIGN_CENTER);
        m_dateTime = numberFormat(QStringLiteral("dd.mm.yyyy hh:mm:ss"));
        m_date = numberFormat(QStringLiteral("dd.mm.yyyy"));
        m_time = numberFormat(QStringLiteral("hh:mm:ss"));
    }
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    lxw_format *numberFormat(const QString &pattern)
    {
        lxw_format *f = workbook_add_format(m_book);
        format_set_num_format(f, pattern.toUtf8().constData());
        return f;
    }

    void Title(int col, const QString &text)
    {
        worksheet_write_string(m_sheet, 0, lxw_col_t(col), text.toUtf8().constData(), m_title);
        fit(col, text);
    }
    void ColumnFormat(int col, lxw_format *format) { m_columnFormats[col] = format; }

    void Value(int row, int col, const QVariant &value)
    {
        const lxw_row_t r = lxw_row_t(row);
        const lxw_col_t c = lxw_col_t(col);
        lxw_format *colFormat = m_columnFormats.value(col);
        switch (value.typeId()) {
        case QMetaType::Bool:
            worksheet_write_boolean(m_sheet, r, c, value.toBool(), nullptr);
            fit(col, QStringLiteral("FALSE"));
            return;
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort: {
            const double d = value.toDouble();
            worksheet_write_number(m_sheet, r, c, d, colFormat);
            fit(col, QString::number(d, 'f', 2));
            return;
        }
        case QMetaType::QDateTime:
            writeDateTime(r, c, value.toDateTime(), m_dateTime);
            fit(col, QStringLiteral("00.00.0000 00:00:00"));
            return;
        case QMetaType::QDate:
            writeDateTime(r, c, QDateTime(value.toDate(), QTime(0, 0)), m_date);
            fit(col, QStringLiteral("00.00.0000"));
            return;
        case QMetaType::QTime:
            writeDateTime(r, c, QDateTime(QDate(1899, 12, 31), value.toTime()), m_time);
            fit(col, QStringLiteral("00:00:00"));
            return;
        default: {
            const QString text = value.toString().left(kMaxCellText);
            if (!text.isEmpty())
                worksheet_write_string(m_sheet, r, c, text.toUtf8().constData(), nullptr);
            fit(col, text.section(QLatin1Char('\n'), 0, 0));
            return;
        }
        }
    }

    // Sets the column widths to their longest texts and writes the file.
    void Close()
    {
        for (auto it = m_width.cbegin(); it != m_width.cend(); ++it)
            worksheet_set_column(m_sheet, lxw_col_t(it.key()), lxw_col_t(it.key()),
                                 std::min(255.0, it.value() + 2.0), m_columnFormats.value(it.key()));
        for (auto it = m_columnFormats.cbegin(); it != m_columnFormats.cend(); ++it)
            if (!m_width.contains(it.key()))
                worksheet_set_column(m_sheet, lxw_col_t(it.key()), lxw_col_t(it.key()), LXW_DEF_COL_WIDTH, it.value());
        lxw_workbook *book = m_book;
        m_book = nullptr;
        const lxw_error error = workbook_close(book);
        if (error != LXW_NO_ERROR)
            throw EKvFileError(QStringLiteral("Cannot write the workbook: %1")
                                  .arg(QString::fromUtf8(lxw_strerror(error))).toStdString());
    }

private:
    lxw_workbook *open(const QString &fileName)
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = m_tempFolder.data();
        return workbook_new_opt(QFile::encodeName(fileName).constData(), &options);
    }
    void writeDateTime(lxw_row_t r, lxw_col_t c, const QDateTime &value, lxw_format *format)
    {
        if (!value.isValid())
            return;
        const QDate d = value.date();
        const QTime t = value.time();
        lxw_datetime dt{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
        worksheet_write_datetime(m_sheet, r, c, &dt, format);
    }
    void fit(int col, const QString &text) { m_width[col] = std::max(m_width.value(col), double(text.size())); }

    QByteArray m_tempFolder;
    lxw_workbook *m_book;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_title = nullptr;
    lxw_format *m_dateTime = nullptr;
    lxw_format *m_date = nullptr;
    lxw_format *m_time = nullptr;
    QHash<int, lxw_format *> m_columnFormats;
    QHash<int, double> m_width;
};

class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The value a workbook cell gets. A spreadsheet keeps a number as a double, 15 significant
// digits: a 64-bit integer or an exact decimal (kept as its decimal text) is a number cell when
// it has no more digits than that, else a text cell with every digit, never a nearby number.
QVariant workbookCell(const TKvField *field)
{
    const QVariant value = field->Value();
    const int type = value.typeId();
    const bool exactText = field->DataType() == ftBCD && type == QMetaType::QString;
    if (!exactText && type != QMetaType::LongLong && type != QMetaType::ULongLong)
        return value;
    const QString text = value.toString();
    QString digits = text;
    digits.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    while (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    if (digits.size() > 15)
        return text;
    return exactText ? QVariant(QLocale::c().toDouble(text)) : value;
}

void exportWorkbook(TKVRXDBGrid *grid, const QString &path)
{
    ExportProgress progress(grid, QStringLiteral("Excel e Aktarılıyor... "));
    createFolderOf(path);
    const QString fileName = path + QStringLiteral("0.XLSX");
    const QString partName = fileName + QStringLiteral(".part");
    QFile::remove(partName);
    TKvDataSet *dataSet = grid->DataSource();
    const QList<ExportColumn> columns = visibleColumns(grid);
    {
        Workbook book(partName, QFileInfo(partName).absolutePath());
        for (int n = 0; n < columns.size(); ++n) {
            book.Title(n, columns.at(n).title);
            TKvField *field = columns.at(n).field;
            if (field && isAmountField(field)) {
                const QString format = workbookNumberFormat(field->DisplayFormat());
                if (!format.isEmpty())
                    book.ColumnFormat(n, book.numberFormat(format));
            }
        }
        WaitCursor cursor;
        DataSetWalk walk(dataSet);
        int row = 1;
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next(), ++row) {
            for (int n = 0; n < columns.size(); ++n) {
                TKvField *field = columns.at(n).field;
                if (!field || field->IsNull())
                    continue;
                book.Value(row, n, workbookCell(field));
            }
            progress.Wait();
        }
        walk.Finish();
        book.Close();
    }
    QFile::remove(fileName);
    if (!QFile::rename(partName, fileName)) {
        QFile::remove(partName);
        throw EKvFileError(QStringLiteral("Cannot write the workbook %1").arg(fileName).toStdString());
    }
    kv::shell::open(fileName);
}

// ---- HTML page --------------------------------------------------------------------------------------

enum class Quotes { Keep, Drop };

// The text with "&", "<" and ">" escaped and every blank written as "&nbsp".
void appendHtmlText(QString &out, QStringView text, Quotes quotes)
{
    qsizetype plain = 0; // the start of the characters not written yet that stay as they are
    for (qsizetype i = 0; i < text.size(); ++i) {
        QLatin1String instead;
        switch (text[i].unicode()) {
        case u'&': instead = QLatin1String("&amp;"); break;
        case u'<': instead = QLatin1String("&lt;"); break;
        case u'>': instead = QLatin1String("&gt;"); break;
        case u' ': instead = QLatin1String("&nbsp"); break;
        case u'"':
            if (quotes == Quotes::Keep)
                continue;
            instead = QLatin1String(""); // dropped
            break;
        default: continue;
        }
        out += text.mid(plain, i - plain);
        out += instead;
        plain = i + 1;
    }
    out += text.mid(plain);
}

bool isBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isSpace(); });
}

QLatin1String htmlCellStart(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return QLatin1String("<TD class=ALIGNRIGHT>");
    if (alignment & Qt::AlignHCenter)
        return QLatin1String("<TD class=ALIGNCENTER>");
    return QLatin1String("<TD>");
}

// One record; double quotes inside the cells are dropped.
void appendHtmlRow(QString &out, const QList<ExportColumn> &columns)
{
    out += QLatin1String("<TR>");
    for (const ExportColumn &c : columns) {
        const QString cell = cellText(c, CellMode::Html);
        if (isBlank(cell)) {
            out += QLatin1String("<TD>&nbsp</TD>");
            continue;
        }
        out += htmlCellStart(c.alignment);
        appendHtmlText(out, cell, Quotes::Drop);
        out += QLatin1String("</TD>");
    }
    out += QLatin1String("</TR>");
}

// The table of one grid, its lines ended by line breaks; the progress advances per record
// when given.
void appendHtmlTable(QString &out, TKVRXDBGrid *grid, ExportProgress *progress)
{
    const QList<ExportColumn> columns = visibleColumns(grid);
    out += QLatin1String("<TABLE BORDER= \"0\" CELLSPACING=\"0\" CELLPADDING=\"3\" "
                         "style=\"BORDER-LEFT:#000000 1px Solid;BORDER-TOP:#000000 1px Solid\">");
    out += kLineBreak;
    out += QLatin1String("<TR style=\"BACKGROUND=silver; color:black\">");
    for (const ExportColumn &c : columns) {
        out += QLatin1String("<TD><strong>");
        appendHtmlText(out, c.title, Quotes::Keep);
        out += QLatin1String("</strong></TD>");
    }
    out += QLatin1String("</TR>");
    out += kLineBreak;

    TKvDataSet *dataSet = grid->DataSource();
    DataSetWalk walk(dataSet);
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
        appendHtmlRow(out, columns);
        out += kLineBreak;
        if (progress)
            progress->Step();
    }
    walk.Finish();
    out += QLatin1String("</TABLE>");
    out += kLineBreak;
}

void exportHtmlPage(TKVRXDBGrid *grid, const QString &path)
{
    createFolderOf(path);
    ExportProgress progress(grid, QStringLiteral("HTML e Aktarılıyor..."));
    QString page = QStringLiteral(
        "<HTML>\r\n"
        "<STYLE TYPE=\"TEXT/CSS\"> TD {HEIGHT:12PX;FONT-FAMILY:TAHOMA;FONT-SIZE:12PX;"
        "BORDER-RIGHT:#000000 1px Solid;BORDER-BOTTOM:#000000 1px Solid}  "
        ".ALIGNRIGHT {TEXT-ALIGN : RIGHT} .ALIGNCENTER {TEXT-ALIGN:CENTER} </STYLE>\r\n"
        "<title>Rapor</title>\r\n"
        "<BODY>\r\n");
    appendHtmlTable(page, grid, &progress);
    for (TKVRXDBGrid *detail : grid->KV_DetailGrid()->Grids(dgtSubTotal)) {
        if (!hasOpenDataSet(detail))
            continue;
        page += QLatin1String("<BR>");
        page += kLineBreak;
        appendHtmlTable(page, detail, nullptr);
    }
    page += QLatin1String("</BODY> </HTML>");
    const QString fileName = path + QStringLiteral(".html");
    QString error;
    if (!kv::writeTextFileAtomic(fileName, page, kv::TextEncoding::Utf8, &error))
        throw EKvFileError(QStringLiteral("Cannot write %1: %2").arg(fileName, error).toStdString());
    kv::shell::open(fileName);
}

} // namespace

void TKVRXDBGrid::ExportText(const QString &Path, quint16 Mode, const QString &Password)
{
    if (!hasOpenDataSet(this))
        return;
    if (Mode == 1 || Mode == 3)
        exportTabText(this, Path, Password);
    else
        exportWorkbook(this, Path);
}

void TKVRXDBGrid::ExportHtml(const QString &Path)
{
    if (!hasOpenDataSet(this))
        return;
    exportHtmlPage(this, Path);
}
