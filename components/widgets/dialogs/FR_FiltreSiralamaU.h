#pragma once
// TFR_FiltreSiralama: the sort frame of a data window's filter pages: five field choosers
// ComboSIRA1..5 (captions shown, field origins in their FieldList) with a "reverse"
// (descending) check box CheckTERS1..5 beside each. The general component fills, saves,
// loads and reads it.
#include <QFrame>

#include <array>
#include <memory>

class QCheckBox;
class TKvLangComboBox;
namespace Ui {
class TFR_FiltreSiralama;
}

class TFR_FiltreSiralama : public QFrame
{
    Q_OBJECT
public:
    explicit TFR_FiltreSiralama(QWidget *parent = nullptr);
    ~TFR_FiltreSiralama() override;

    // ComboSIRA1..5 and CheckTERS1..5 in order; owned by the frame.
    std::array<TKvLangComboBox *, 5> Combos() const;
    std::array<QCheckBox *, 5> Checks() const;

private:
    std::unique_ptr<Ui::TFR_FiltreSiralama> ui;
};
