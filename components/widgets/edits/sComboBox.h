#pragma once
// TsComboBox: the library's skinned combo box, with a drop-down event.
#include "KvAbort.h"

#include <QComboBox>

#include <functional>

class TsComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TsComboBox(QWidget *parent = nullptr) : QComboBox(parent) {}

    // The drop-down event: runs right before the list opens.
    std::function<void(QObject *sender)> OnDropDown;

    void showPopup() override
    {
        if (OnDropDown)
            kvGuard([this] { OnDropDown(this); });
        QComboBox::showPopup();
    }
};
