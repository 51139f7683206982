#pragma once
// TKvBtnEdit: the library's single-line edit with a button.
#include "KvEdit.h"

#include <QString>

// A single-line edit with a button; its text never holds a line break, it swallows Enter
// and pastes through PasteText.
class TKvBtnEdit : public TKvCustomEdit
{
    Q_OBJECT
    Q_PROPERTY(QString About READ About WRITE SetAbout)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)

public:
    explicit TKvBtnEdit(QWidget *parent = nullptr);

    // On (the default): the edit's height follows its font, at once and whenever the font
    // changes; off: the height stays as it is set.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);

    QString About() const { return QStringLiteral("s1.04"); }
    void SetAbout(const QString &) {}
    Q_INVOKABLE virtual QString GetTanim() const;

    // Replaces the selection by the clipboard's text without its line breaks.
    void PasteText();

protected:
    void KeyPress(QChar &key) override;
    void Change() override;
    void PasteRequest() override;
    void changeEvent(QEvent *event) override;

private:
    void adjustHeight();
    bool m_autoSize = true;
};
