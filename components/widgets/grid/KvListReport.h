#pragma once
// TKvListReport: a plain list report of a data set. It holds a title, the chosen fields in
// their order with their display widths (in characters), and one line of display texts per
// record, and prints them page by page on a printer.
#include <QObject>
#include <QStringList>

class QPrinter;
class TKvDataSet;

class TKvListReport : public QObject
{
    Q_OBJECT
public:
    explicit TKvListReport(QObject *parent = nullptr);

    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }

    // Reads every record of the data set (not owned) for the fields at the places given in its
    // field list (places out of range are skipped; two fields of one name are two columns) and
    // returns to the record that was current. The data set's controls are left as they are. A
    // null or closed data set gives a report with the title and no fields.
    void Build(TKvDataSet *dataSet, const QString &title, const QList<int> &fieldIndexes);

    QString Title() const { return m_title; }
    QStringList FieldNames() const { return m_fieldNames; }
    QStringList Captions() const { return m_captions; }
    QList<int> Widths() const { return m_widths; }
    QList<QStringList> Rows() const { return m_rows; }

    // Prints the report page by page on printer (not owned); nothing for a null printer or one
    // that cannot be painted on.
    void Print(QPrinter *printer) const;

    // The report as plain text, laid out as it prints: the title, the captions and one line
    // per record, each column its width in characters (longer texts cut) and one blank apart,
    // lines ending in CR LF.
    QString ToText() const;
    // The captions and the records as comma-separated values (separator given), a value
    // quoted when it holds the separator, a quote or a line break; a value the spreadsheet
    // would run as a formula is kept as text. Lines end in CR LF.
    QString ToCsv(QChar separator = QLatin1Char(',')) const;
    // Writes ToText or ToCsv to fileName in UTF-8 with a byte-order mark, atomically. Returns
    // false when the file cannot be written (the reason, naming the file, in error; may be
    // null); an existing file stays as it was then.
    bool SaveAsText(const QString &fileName, QString *error = nullptr) const;
    bool SaveAsCsv(const QString &fileName, QString *error = nullptr) const;

private:
    int m_fontSize = 8;
    QString m_title;
    QStringList m_fieldNames;
    QStringList m_captions;
    QList<int> m_widths;
    QList<QStringList> m_rows;
};
