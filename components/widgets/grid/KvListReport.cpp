#include "KvListReport.h"

#include "KvDataSet.h"
#include "KvField.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

TKvListReport::TKvListReport(QObject *parent) : QObject(parent) {}

void TKvListReport::Build(TKvDataSet *dataSet, const QString &title, const QStringList &fieldNames)
{
    m_title = title;
    m_fieldNames.clear();
    m_captions.clear();
    m_widths.clear();
    m_rows.clear();
    if (!dataSet || !dataSet->Active())
        return;
    QList<TKvField *> fields;
    for (const QString &name : fieldNames) {
        TKvField *field = dataSet->FindField(name);
        if (!field)
            continue;
        fields << field;
        m_fieldNames << field->FieldName();
        m_captions << field->DisplayLabel();
        m_widths << qMax(1, field->DisplayWidth());
    }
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
    const QFontMetrics metrics(font, printer);
    const int lineHeight = metrics.height() + 2;
    const int charWidth = qMax(1, metrics.averageCharWidth());

    int y = 0;
    auto drawLine = [&](const QStringList &texts) {
        int x = 0;
        for (int i = 0; i < texts.size() && i < m_widths.size(); ++i) {
            const int width = m_widths.at(i) * charWidth;
            painter.drawText(QRect(x, y, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(texts.at(i), Qt::ElideRight, width));
            x += width + charWidth;
        }
        y += lineHeight;
    };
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
        if (y + lineHeight > page.height()) {
            printer->newPage();
            y = 0;
            header();
        }
        drawLine(row);
    }
    painter.end();
}
