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

public:
    explicit TKvBtnEdit(QWidget *parent = nullptr);

    QString About() const { return QStringLiteral("s1.04"); }
    void SetAbout(const QString &) {}
    Q_INVOKABLE virtual QString GetTanim() const;

    // Replaces the selection by the clipboard's text without its line breaks.
    void PasteText();

protected:
    void KeyPress(QChar &key) override;
    void Change() override;
    void PasteRequest() override;
};
