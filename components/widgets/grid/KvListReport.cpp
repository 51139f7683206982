/*
 * Builds a list report by copying the display texts of the chosen fields for every record, then
 * renders that copy as printed pages, fixed-width text or CSV. Build must come first: Print,
 * ToText and ToCsv read only the stored title, captions, widths and rows, never the data set.
 * Widths are counted in characters; printing multiplies them by the font's average character
 * width, and the text output pads and cuts to them.
 */
#include "KvListReport.h"

#include "KvDataSet.h"
#include "KvField.h"
#include "KvSpreadsheetText.h"

#include "TextFile.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

TKvListReport::TKvListReport(QObject *parent) : QObject(parent) {}

void TKvListReport::Build(TKvDataSet *dataSet, const QString &title, const QList<int> &fieldIndexes)
{
    // Every stored list is cleared before the active check, so a null or closed data set leaves
    // only the new title.
    m_title = title;
    m_fieldNames.clear();
    m_captions.clear();
    m_widths.clear();
    m_rows.clear();
    if (!dataSet || !dataSet->Active())
        return;
    QList<TKvField *> fields;
    for (int index : fieldIndexes) {
        TKvField *field = dataSet->Fields(index);
        if (!field)
            continue;
        fields << field;
        m_fieldNames << field->FieldName();
        m_captions << field->DisplayLabel();
        // A width is at least 1, so a field with a zero or negative display width still gets a
        // one-character column.
        m_widths << qMax(1, field->DisplayWidth());
    }
    // The current record is remembered before the walk and returned to only when its bookmark is
    // still valid; otherwise the data set stays past its last record.
    const TBookmark bookmark = dataSet->GetBookmark();
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
        QStringList row;
        for (const TKvField *field : fields)
            row << field->DisplayText();
        m_rows << row;
    }
    if (bookmark && dataSet->BookmarkValid(bookmark))
        dataSet->GotoBookmark(bookmark);
}

void TKvListReport::Print(QPrinter *printer) const
{
    QPainter painter;
    if (!printer || !painter.begin(printer))
        return;
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(m_fontSize);
    QFont bold = font;
    bold.setBold(true);
    const QRect page = painter.viewport();
    // The metrics are taken for the printer device, so heights and widths are in the same units as
    // the viewport.
    const QFontMetrics metrics(font, printer);
    const int lineHeight = metrics.height() + 2;
    const int charWidth = qMax(1, metrics.averageCharWidth());

    int y = 0;
    auto drawLine = [&](const QStringList &texts) {
        int x = 0;
        // Texts beyond the known widths are dropped; each column is its width times charWidth plus
        // one character's gap, e.g. widths 10 and 5 at 7 units a character put the second column
        // at x = 77.
        for (int i = 0; i < texts.size() && i < m_widths.size(); ++i) {
            const int width = m_widths.at(i) * charWidth;
            painter.drawText(QRect(x, y, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(texts.at(i), Qt::ElideRight, width));
            x += width + charWidth;
        }
        y += lineHeight;
    };
    // Each page starts with the title centred over two line heights, then the captions in bold and
    // a rule under them; the normal font is set back for the rows.
    auto header = [&] {
        painter.setFont(bold);
        painter.drawText(QRect(0, y, page.width(), lineHeight * 2), Qt::AlignHCenter | Qt::AlignVCenter, m_title);
        y += lineHeight * 2;
        drawLine(m_captions);
        painter.drawLine(0, y, page.width(), y);
        painter.setFont(font);
    };
    header();
    for (const QStringList &row : m_rows) {
        // A row that would cross the page bottom starts a new page with the header again; the
        // header itself is not checked against the page height.
        if (y + lineHeight > page.height()) {
            printer->newPage();
            y = 0;
            header();
        }
        drawLine(row);
    }
    painter.end();
}

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// The formula guard runs first, then the value is quoted, with inner quotes doubled, only when it
// holds the separator, a quote or a line break, e.g. a"b becomes "a""b".
QString csvValue(const QString &text, QChar separator)
{
    const QString value = kv::spreadsheet::literalCell(text);
    if (!value.contains(separator) && !value.contains(u'"') && !value.contains(u'\r') && !value.contains(u'\n'))
        return value;
    return u'"' + QString(value).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

bool writeUtf8(const QString &fileName, const QString &text, QString *error)
{
    QString reason;
    if (kv::writeTextFileAtomic(fileName, text, kv::TextEncoding::Utf8, &reason))
        return true;
    // The reason is prefixed with the file name and stored only when the caller passed an error
    // string.
    if (error)
        *error = QStringLiteral("%1: %2").arg(fileName, reason);
    return false;
}

} // namespace

QString TKvListReport::ToText() const
{
    auto line = [this](const QStringList &texts) {
        QStringList cells;
        for (int i = 0; i < texts.size() && i < m_widths.size(); ++i) {
            // One line per record: a line break in a value would break the layout.
            QString cell = texts.at(i);
            cell.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
            // Each cell is cut or padded to exactly its width, e.g. "Ankara" at width 4 gives
            // "Anka".
            cells << cell.left(m_widths.at(i)).leftJustified(m_widths.at(i));
        }
        QString joined = cells.join(u' ');
        // Padding leaves blanks after the last columns, which are trimmed from the line.
        while (joined.endsWith(u' '))
            joined.chop(1);
        return joined;
    };
    QStringList lines{m_title, QString(), line(m_captions)};
    int total = 0;
    // The rule spans every width plus one blank between columns: widths 10 and 5 give 11 + 6 - 1 =
    // 16 dashes.
    for (int width : m_widths)
        total += width + 1;
    lines << QString(qMax(0, total - 1), u'-');
    for (const QStringList &row : m_rows)
        lines << line(row);
    return lines.join(kLineEnd) + kLineEnd;
}

QString TKvListReport::ToCsv(QChar separator) const
{
    auto line = [separator](const QStringList &texts) {
        QStringList values;
        for (const QString &text : texts)
            values << csvValue(text, separator);
        return values.join(separator);
    };
    // The CSV has no title line: captions first, then one line per row, every line ended by CR LF.
    QString csv = line(m_captions) + kLineEnd;
    for (const QStringList &row : m_rows)
        csv += line(row) + kLineEnd;
    return csv;
}

bool TKvListReport::SaveAsText(const QString &fileName, QString *error) const
{
    return writeUtf8(fileName, ToText(), error);
}

bool TKvListReport::SaveAsCsv(const QString &fileName, QString *error) const
{
    return writeUtf8(fileName, ToCsv(), error);
}
