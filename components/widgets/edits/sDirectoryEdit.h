#pragma once
// TsDirectoryEdit: a folder edit whose button opens the folder picker. With NoTyping the text
// changes only through the picker. AfterDialog tells which folder was chosen; the handler may
// clear Action to keep the old text.
#include <QLineEdit>
#include <functional>

class TsDirectoryEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool NoTyping READ NoTyping WRITE SetNoTyping)
    Q_PROPERTY(QString Root MEMBER Root)
    Q_PROPERTY(QString DialogTitle MEMBER DialogTitle)

public:
    explicit TsDirectoryEdit(QWidget *parent = nullptr);

    bool NoTyping() const { return isReadOnly(); }
    void SetNoTyping(bool value) { setReadOnly(value); }
    QString Root = QStringLiteral("Desktop"); // where the picker starts
    QString DialogTitle;

    // Opens the picker; a chosen folder becomes the text unless AfterDialog refuses it.
    void ButtonClick();
    std::function<void(QString &Name, bool &Action)> AfterDialog;

private:
    class QAction *m_button;
};
