#pragma once
// Cutting a text into lines: the one rule every reader of line-based text in the program
// follows. Lines end at CR LF, a lone CR or a lone LF (one variant leaves a lone CR inside its
// line); the variants differ in what they keep, and are named for it. An empty text has no
// lines in every variant.
#include <QString>
#include <QStringList>

namespace kv {

enum class LineSplit {
    // A final line end ends the last line and starts no further one, as a string list reads
    // a text: "a\r\nb\r\n" and "a\nb" both give "a", "b"; "a\n\n" gives "a", "".
    AsStringList,
    // Every piece between line ends is a line, so a final line end keeps a trailing empty
    // line: "a\r\n" gives "a", ""; "\n" gives "", "".
    KeepTrailingEmptyLine,
    // Only CR LF and a lone LF end lines: a lone CR stays inside its line ("a\rb\n" gives
    // "a\rb", ""), and a final line end keeps a trailing empty line. This reads back lines
    // joined with LF.
    KeepLoneCrAndTrailingEmptyLine,
};

// The lines of text, without their line ends; never fails.
QStringList splitLines(const QString &text, LineSplit variant);

} // namespace kv
