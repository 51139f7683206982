#pragma once
// Dialect markers: sections of SQL text written once in the Firebird dialect whose text differs
// between the databases. "#001".."#005" open and close a section; each driver has a format per
// marker ("%s" is the section's content, "%%" one percent sign).
#include <QString>
#include <QStringList>

extern const QStringList DialectMarkers;     // "#001" .. "#005", in the order of resolution
extern const QStringList IBMarkerFormats;    // driver id "IB" (Firebird)
extern const QStringList MSSQLMarkerFormats; // driver id "MSSQL" (SQL Server)

// Resolves every section of S for the driver id ("IB" or "MSSQL"; any other id is treated
// as Firebird), inside string literals too. Fragment references "#001#NAME#001" take the body
// of the definition "!001!NAME ... !001" written earlier in the same text. One pass over the
// text per marker, in time proportional to the text whatever the number of references and
// definitions (definitions are found by name through an index); only a reference whose
// definition stands after it costs a search of the text up to that definition. A marker that the text closing up behind a section forms is resolved too
// (another pass when it is an earlier marker), so the result holds no marker. Never fails.
void ResolveMarkers(const QString &Driver, QString &S);

// The Firebird-only query's form: removes every "#001".."#004" section with its content;
// "#005" and unpaired markers stay. One pass over the text per marker; never fails.
void StripMarkers(QString &S);

// Text as the content of an SQL string literal (between apostrophes) that no query component
// reads as SQL: apostrophes doubled, and every marker ("#001".."#005") and fragment delimiter
// ("!001".."!005") split by a concatenation ('A#'||'001B'), since markers are resolved inside
// literals too. The translation's other rules leave literals alone.
QString KvSqlLiteralText(const QString &text);
