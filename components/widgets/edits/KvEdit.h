#pragma once
// TKvCustomEdit: the edit base all the library's small edits share (key-press step, change,
// enter and exit events, an optional button, edit masks in the platform's notation), with the
// enumerations and key codes of those edits. The button edit is TKvBtnEdit (KvBtnEdit.h), the
// time edit TKvTimeEdit (KvTimeEdit.h).
#include <QLineEdit>
#include <functional>

class QToolButton;

namespace KvEditTypes {
Q_NAMESPACE
enum TKvTimeFormat : quint8 { KtfSSDD = 0, KtfSSDDSS = 1 };
Q_ENUM_NS(TKvTimeFormat)
enum TKvFFieldType : quint8 { FtString = 0, ftInteger = 1 };
Q_ENUM_NS(TKvFFieldType)
} // namespace KvEditTypes
using KvEditTypes::TKvTimeFormat;
using KvEditTypes::KtfSSDD;
using KvEditTypes::KtfSSDDSS;
// ftInteger is written KvEditTypes::ftInteger: the data layer's field types have one too.
using KvEditTypes::TKvFFieldType;
using KvEditTypes::FtString;

// Character codes as the key-press step sees them.
namespace KvKey {
constexpr char16_t None = 0;
constexpr char16_t Backspace = 8;
constexpr char16_t Enter = 13;
constexpr char16_t CtrlV = 22;
constexpr char16_t CtrlX = 24;
constexpr char16_t Escape = 27;
} // namespace KvKey

// Translates an edit mask in the platform's notation ("!99:99;1;_": mask, literal flag,
// blank character) into a Qt input mask. The two notations differ: the platform's '0' is a
// required digit and '9' an optional one, Qt's are the other way round.
QString kvQtInputMask(const QString &editMask);

class TKvCustomEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)
    Q_PROPERTY(bool AutoSelect MEMBER AutoSelect)
    Q_PROPERTY(bool ShowButton READ ShowButton WRITE SetShowButton)

public:
    explicit TKvCustomEdit(QWidget *parent = nullptr);

    // The text; with an edit mask it holds every mask position, unfilled ones as blanks.
    QString Text() const;
    void SetText(const QString &text);

    QString EditMask() const { return m_editMask; }
    void SetEditMask(const QString &mask);

    bool AutoSelect = true;

    int SelStart() const;
    int SelLength() const;
    void SetSelection(int start, int length);
    void SelectAll() { selectAll(); }

    bool ShowButton() const;
    void SetShowButton(bool show);
    // The button's width when it is shown, else 0.
    Q_INVOKABLE int ButtonWidth() const;
    void SetButtonWidth(int width);
    // The edit's button, a child of the edit made with it: never null, hidden unless ShowButton.
    QToolButton *Button() const { return m_button; }

    // The key-press event: sees every character key and may change it or swallow it (0).
    std::function<void(QObject *sender, QChar &key)> OnKeyPress;

signals:
    void OnChange();
    void OnEnter();
    void OnExit();
    void OnButtonClick();

protected:
    // Runs before the key-press step; true ends the key's handling.
    virtual bool KeyDown(QKeyEvent *event);
    // The key-press step; the base calls OnKeyPress. A key set to 0 is swallowed.
    virtual void KeyPress(QChar &key);
    // Every text change, typed or set by code; the base raises OnChange.
    virtual void Change();
    virtual void DoEnter();
    virtual void DoExit();
    // A paste request (keyboard or context menu); the base pastes the clipboard.
    virtual void PasteRequest();
    virtual void ButtonClick();

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void placeButton();
    void handleKey(QKeyEvent *event);

    QString m_editMask;
    QChar m_blank = u'_';
    QToolButton *m_button = nullptr;
    int m_buttonWidth = 21;
};
