#pragma once
// TsGroupBox: the library's skinned group box (a captioned frame around other controls).
#include <QGroupBox>

class TsGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit TsGroupBox(QWidget *parent = nullptr) : QGroupBox(parent) {}
};
