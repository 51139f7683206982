#include "KvPanelFiltreA.h"

#include "KVFormHeader.h"
#include "KvGenelServices.h"

#include <QLabel>
#include <QVBoxLayout>

TPanelFiltreA::TPanelFiltreA(QWidget *owner, KvGenelServices *genelCmp) : QFrame(owner), m_genelCmp(genelCmp)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    if (genelCmp)
        genelCmp->PanelBackground({this});
    Caption = QStringLiteral(" ");
    resize(300, 74);

    m_label = new QLabel(this);
    m_label->resize(width(), 40); // the layout then gives it the whole client area
    QFont font = m_label->font();
    font.setPointSize(14);
    m_label->setFont(font);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, KvColorFromBGR(0x800000)); // navy
    m_label->setPalette(palette);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextFormat(Qt::PlainText);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
}

TPanelFiltreA::~TPanelFiltreA() = default; // the label is a child: it goes with the panel
