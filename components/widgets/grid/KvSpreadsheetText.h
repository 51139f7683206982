#pragma once
// Texts bound for a spreadsheet program (the grid's text export, the list report's CSV file):
// a cell the program would run as a formula is kept as text.
#include <QString>

namespace kv::spreadsheet {

// The cell as it is written: a text that begins with "=", "+", "-" or "@" and is not a plain
// number ("-12,50", "+5", "1.234,5") gets a leading apostrophe, so that the spreadsheet
// shows it as text instead of running it. Other texts come back unchanged.
QString literalCell(const QString &text);

} // namespace kv::spreadsheet
