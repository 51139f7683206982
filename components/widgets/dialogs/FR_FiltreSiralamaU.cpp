/*
 * Builds the sort frame from its designed form. It hands out its five field choosers and five
 * reverse check boxes as arrays in the same order, so entry i of each belongs together.
 */
#include "FR_FiltreSiralamaU.h"

#include "ui_FR_FiltreSiralamaU.h"

TFR_FiltreSiralama::TFR_FiltreSiralama(QWidget *parent)
    : QFrame(parent), ui(std::make_unique<Ui::TFR_FiltreSiralama>())
{
    ui->setupUi(this);
    for (TKvLangComboBox *combo : Combos()) { // black text
        QPalette palette = combo->palette();
        // Text, button text and window text all turn black, so every role a combo box paints its
        // text with is covered.
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            palette.setColor(role, Qt::black);
        combo->setPalette(palette);
    }
}

TFR_FiltreSiralama::~TFR_FiltreSiralama() = default;

std::array<TKvLangComboBox *, 5> TFR_FiltreSiralama::Combos() const
{
    return {ui->ComboSIRA1, ui->ComboSIRA2, ui->ComboSIRA3, ui->ComboSIRA4, ui->ComboSIRA5};
}

std::array<QCheckBox *, 5> TFR_FiltreSiralama::Checks() const
{
    return {ui->CheckTERS1, ui->CheckTERS2, ui->CheckTERS3, ui->CheckTERS4, ui->CheckTERS5};
}
