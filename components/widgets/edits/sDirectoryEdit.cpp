/*
 * A line edit with a folder button that opens the folder picker and writes the chosen folder into
 * the text.
 */
#include "sDirectoryEdit.h"

#include "Dialogs.h"
#include "KvAbort.h"

#include <QAction>
#include <QStyle>

TsDirectoryEdit::TsDirectoryEdit(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(255);
    m_button = addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    m_button->setObjectName(QStringLiteral("ButtonDialog"));
    connect(m_button, &QAction::triggered, this, kvGuarded([this] { ButtonClick(); }));
}

void TsDirectoryEdit::ButtonClick()
{
    QString name = kv::dialogs::selectDirectory(window(), DialogTitle);
    if (name.isEmpty())
        return;
    bool action = true;
    if (AfterDialog)
        AfterDialog(name, action);
    if (action)
        setText(name.left(maxLength()));
}
