#pragma once
// Shortcut texts as the platform's menu unit writes and reads them: modifiers "Shift+",
// "Ctrl+" (or "^") and "Alt+" before a key name such as "F2", "PgUp", "PgDn", "Ins", "Del",
// "Enter", "A" or "5". Names are matched without regard to case; an empty or unrecognised
// text is no shortcut. A shortcut is one key combination; Qt's Meta modifier has no text.
#include <QKeySequence>
#include <QString>

// The shortcut of a text; an empty sequence when the text names none.
QKeySequence TextToShortCut(const QString &text);
// The text of a shortcut's first key combination; empty for no shortcut.
QString ShortCutToText(const QKeySequence &shortCut);
