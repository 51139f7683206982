/*
 * Implements the shared edit base on QLineEdit and the translation of the platform's edit masks
 * into Qt input masks. A key goes through KeyDown first, then the KeyPress step (which may change
 * or swallow a character), then paste handling, and only then reaches the line edit. Text() and
 * SetText() translate between the mask's blank character and spaces, so callers always see and
 * give spaces for unfilled positions. Focus changes inside the window raise DoEnter and DoExit.
 * The optional tool button sits in the right text margin and is placed again on every resize and
 * width change.
 */
#include "KvEdit.h"

#include "KvKeyPressHook.h"

#include "KvAbort.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

namespace {

// Characters with a meaning of their own in a Qt input mask.
bool isQtMaskSpecial(QChar c)
{
    return QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\;").contains(c);
}

QString qtLiteral(QChar c)
{
    // Escapes a mask-special character so Qt takes it literally: '9' becomes "\9", while ':'
    // passes unchanged.
    return isQtMaskSpecial(c) ? QStringLiteral("\\") + c : QString(c);
}

// Mask part and blank character of an edit mask in the platform's notation.
struct EditMaskParts
{
    QString mask;
    QChar blank = u'_';
};

// Splits at each unescaped ';': "!99:99;1;_" gives the fields "!99:99", "1" and "_", so the blank
// is '_'. A missing or empty third field keeps '_'.
EditMaskParts splitEditMask(const QString &editMask)
{
    EditMaskParts parts;
    QStringList fields;
    QString current;
    for (int i = 0; i < editMask.size(); ++i) {
        const QChar c = editMask.at(i);
        // The escape pair is copied whole, so an escaped ';' stays inside the mask field instead
        // of splitting it.
        if (c == u'\\' && i + 1 < editMask.size()) {
            current += c;
            current += editMask.at(++i);
        } else if (c == u';') {
            fields << current;
            current.clear();
        } else {
            current += c;
        }
    }
    fields << current;
    parts.mask = fields.value(0);
    if (fields.size() >= 3 && !fields.at(2).isEmpty())
        parts.blank = fields.at(2).at(0);
    return parts;
}

bool isDialogKey(QChar key)
{
    return key == QChar(KvKey::Enter) || key == QChar(KvKey::Escape);
}

bool focusMovedWithinWindow(const QFocusEvent *event)
{
    // False for popup and window-activation focus changes, so opening a menu or switching windows
    // raises no enter or exit event.
    return event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
}

} // namespace

// Traced for "!99:99;1;_": '!' is dropped, each '9' becomes Qt's optional digit '0', ':' stays
// literal, and the blank is appended, giving "00:00;_". An empty mask gives an empty string, which
// removes any Qt input mask.
QString kvQtInputMask(const QString &editMask)
{
    const EditMaskParts parts = splitEditMask(editMask);
    if (parts.mask.isEmpty())
        return QString();
    const QString &m = parts.mask;
    QString qt;
    for (int i = 0; i < m.size(); ++i) {
        const QChar c = m.at(i);
        switch (c.unicode()) {
        case u'!': break; // trims leading blanks on the platform; Qt has no such switch
        case u'>':
            qt += c;
            break;
        case u'<':
            // The pair "<>" becomes Qt's '!', which switches case conversion off.
            if (i + 1 < m.size() && m.at(i + 1) == u'>') {
                qt += u'!';
                ++i;
            } else {
                qt += c;
            }
            break;
        case u'\\':
            if (i + 1 < m.size())
                qt += qtLiteral(m.at(++i));
            break;
        case u'L': qt += u'A'; break;
        case u'l': qt += u'a'; break;
        case u'A': qt += u'N'; break;
        case u'a': qt += u'n'; break;
        case u'C': qt += u'X'; break;
        case u'c': qt += u'x'; break;
        case u'0': qt += u'9'; break;
        case u'9': qt += u'0'; break;
        case u'#': qt += u'#'; break;
        case u'_': qt += u' '; break;
        default:
            qt += qtLiteral(c);
            break;
        }
    }
    // Qt takes the character after its ';' as the blank character.
    return qt + u';' + parts.blank;
}

// ---- TKvCustomEdit ------------------------------------------------------------------------

TKvCustomEdit::TKvCustomEdit(QWidget *parent) : QLineEdit(parent)
{
    m_button = new QToolButton(this);
    m_button->setText(QStringLiteral("..."));
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->hide();
    connect(m_button, &QToolButton::clicked, this, kvGuarded([this] { ButtonClick(); }));
    connect(this, &QLineEdit::textChanged, this, [this] { kvGuard([this] { Change(); }); });
}

QString TKvCustomEdit::Text() const
{
    if (inputMask().isEmpty())
        return text();
    // displayText() holds the blank characters of unfilled positions; they are turned into spaces
    // here.
    QString shown = displayText();
    if (m_blank != u' ')
        shown.replace(m_blank, u' ');
    return shown;
}

void TKvCustomEdit::SetText(const QString &text)
{
    if (text == Text())
        return; // the caret and the selection stay where they are
    if (inputMask().isEmpty() || m_blank == u' ') {
        setText(text);
        return;
    }
    // Spaces are turned back into the mask's blank so the text lines up with the unfilled
    // positions.
    QString masked = text;
    masked.replace(u' ', m_blank);
    setText(masked);
}

void TKvCustomEdit::SetEditMask(const QString &mask)
{
    m_editMask = mask;
    // Kept so Text() and SetText() can translate between blanks and spaces.
    m_blank = splitEditMask(mask).blank;
    setInputMask(kvQtInputMask(mask));
}

int TKvCustomEdit::SelStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

int TKvCustomEdit::SelLength() const
{
    return hasSelectedText() ? int(selectedText().size()) : 0;
}

void TKvCustomEdit::SetSelection(int start, int length)
{
    setSelection(start, length);
}

bool TKvCustomEdit::ShowButton() const
{
    return !m_button->isHidden();
}

void TKvCustomEdit::SetShowButton(bool show)
{
    m_button->setVisible(show);
    placeButton();
}

int TKvCustomEdit::ButtonWidth() const
{
    return ShowButton() ? m_buttonWidth : 0;
}

void TKvCustomEdit::SetButtonWidth(int width)
{
    // Negative widths are clamped to 0.
    m_buttonWidth = qMax(0, width);
    placeButton();
}

void TKvCustomEdit::placeButton()
{
    const int width = ButtonWidth();
    // A hidden button counts as width 0, so the text margin vanishes with it.
    m_button->setGeometry(this->width() - width, 0, width, height());
    setTextMargins(0, 0, width, 0);
}

bool TKvCustomEdit::KeyDown(QKeyEvent *)
{
    return false;
}

void TKvCustomEdit::KeyPress(QChar &key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

void TKvCustomEdit::Change()
{
    emit OnChange();
}

void TKvCustomEdit::DoEnter()
{
    emit OnEnter();
}

void TKvCustomEdit::DoExit()
{
    emit OnExit();
}

void TKvCustomEdit::PasteRequest()
{
    paste();
}

void TKvCustomEdit::ButtonClick()
{
    emit OnButtonClick();
}

void TKvCustomEdit::keyPressEvent(QKeyEvent *event)
{
    // When kvGuard returns false the event is accepted, so the key goes no further.
    if (!kvGuard([&] { handleKey(event); }))
        event->accept();
}

void TKvCustomEdit::handleKey(QKeyEvent *event)
{
    if (KeyDown(event)) {
        event->accept();
        return;
    }
    // A null character means a non-character key, which skips the KeyPress step.
    const QChar typed = KvKeyChar(event);
    if (!typed.isNull()) {
        QChar key = typed;
        KeyPress(key);
        if (key.isNull()) {
            // A swallowed Enter or Esc still reaches the window as a dialog key (its default
            // or cancel button); every other swallowed key ends here.
            event->setAccepted(!isDialogKey(typed));
            return;
        }
        // A printable replacement (for example 'a' made 'A') is typed through a new event that
        // carries the new text; a non-printable replacement falls through to the original event.
        if (key != typed && key.isPrint()) {
            QKeyEvent changed(event->type(), Qt::Key_unknown, Qt::NoModifier, QString(key));
            QLineEdit::keyPressEvent(&changed);
            event->setAccepted(changed.isAccepted());
            return;
        }
    }
    // Paste goes through PasteRequest so subclasses can take it over.
    if (event->matches(QKeySequence::Paste)) {
        PasteRequest();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TKvCustomEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!focusMovedWithinWindow(event))
        return;
    if (!AutoSelect)
        deselect(); // the line edit selects all on Tab by itself
    else if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
        selectAll();
    kvGuard([this] { DoEnter(); });
}

void TKvCustomEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (focusMovedWithinWindow(event))
        kvGuard([this] { DoExit(); });
}

void TKvCustomEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placeButton();
}

void TKvCustomEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The standard paste action is rewired to PasteRequest, so menu pastes take the same path as
    // keyboard pastes; the menu deletes itself on close.
    if (auto *pasteAction = menu->findChild<QAction *>(QStringLiteral("edit-paste"))) {
        disconnect(pasteAction, &QAction::triggered, nullptr, nullptr);
        connect(pasteAction, &QAction::triggered, this, kvGuarded([this] { PasteRequest(); }));
    }
    menu->popup(event->globalPos());
}
