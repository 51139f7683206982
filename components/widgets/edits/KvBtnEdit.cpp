/*
 * Implements the button edit. Line breaks are stripped wherever text arrives: the change handler
 * strips them from typed or set text, and PasteText strips them from pastes. Enter is swallowed
 * after the base edit has handled it. The auto-size switch sets the height to the size hint when
 * it is turned on and again on each font change.
 */
#include "KvBtnEdit.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QToolButton>

namespace {

// Removes every CR and LF.
QString withoutLineBreaks(const QString &text)
{
    // A text without CR or LF comes back as it is, so the usual case builds no copy.
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString result = text;
    result.remove(u'\r');
    result.remove(u'\n');
    return result;
}

} // namespace

TKvBtnEdit::TKvBtnEdit(QWidget *parent) : TKvCustomEdit(parent)
{
    Button()->setCursor(Qt::PointingHandCursor);
    SetShowButton(true);
}

void TKvBtnEdit::SetAutoSize(bool on)
{
    m_autoSize = on;
    adjustHeight();
}

void TKvBtnEdit::adjustHeight()
{
    if (m_autoSize)
        resize(width(), sizeHint().height());
}

void TKvBtnEdit::changeEvent(QEvent *event)
{
    TKvCustomEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustHeight();
}

QString TKvBtnEdit::GetTanim() const
{
    return QStringLiteral("KORVANTU TKvBtnEdit\r\nKorvantu\r\nSingle-line edit with a button");
}

void TKvBtnEdit::KeyPress(QChar &key)
{
    TKvCustomEdit::KeyPress(key);
    // The base edit sees Enter first; only then is the key cleared, so the edit itself never acts
    // on it.
    if (key == QChar(KvKey::Enter))
        key = QChar();
}

void TKvBtnEdit::Change()
{
    const QString current = text();
    const QString stripped = withoutLineBreaks(current);
    // The stripped text is set and the method returns. The change this raises comes back here with
    // no line breaks and goes on to the base, so the base sees only the clean text.
    if (stripped != current) {
        SetText(stripped); // the change this causes raises the change event
        return;
    }
    TKvCustomEdit::Change();
}

void TKvBtnEdit::PasteRequest()
{
    // A read-only edit leaves pasting to the base; a writable one pastes through PasteText so the
    // line breaks are dropped.
    if (isReadOnly())
        TKvCustomEdit::PasteRequest();
    else
        PasteText();
}

void TKvBtnEdit::PasteText()
{
    const QString clip = QGuiApplication::clipboard()->text();
    const QString current = text();
    const int start = SelStart();
    // Example: text "abcdef", selection start 2 and length 2, clipboard "X\nY": before is
    // "abX\nY", after is "ef", the text set is "abXYef" and the caret goes to 2 + 2 = 4, just
    // behind "XY".
    const QString before = current.left(start) + clip;
    const QString after = current.mid(start + SelLength());
    SetText(withoutLineBreaks(before + after));
    setCursorPosition(start + int(withoutLineBreaks(clip).size()));
}
