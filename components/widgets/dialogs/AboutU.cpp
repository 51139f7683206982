/*
 * Sets up the about box and runs its staff-list show. The constructor sets the label fonts, draws
 * the two banner pictures, underlines the link labels and routes their left clicks through
 * eventFilter to open a web or mail address. Clicking LabelTeam starts the show: TimerTeamTimer
 * puts one line of MemoTeam per second on PanelTeam, fading it in, and showNormalView ends it when
 * the lines run out or the link is clicked again. TeamIndex is the state shared by the click, the
 * timer and the reset.
 */
#include "AboutU.h"

#include "ui_AboutU.h"

#include "KvAbort.h"
#include "KvFormStyle.h"
#include "KvGenelServices.h"
#include "Shell.h"

#include <QAction>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>

#include <memory>

namespace {

// A copy of base with a pixel size and weight, so each label keeps the dialog's font family.
QFont pixelFont(const QFont &base, int pixels, bool bold)
{
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The maker's picture under the title and its logo, drawn rather than shipped.
QPixmap bannerPicture(QSize size, const QString &text, int textPixels)
{
    // The gradient fills the whole pixmap, so its uninitialised contents never show.
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(99, 147, 206));
    gradient.setColorAt(1, QColor(229, 239, 255));
    p.fillRect(pixmap.rect(), gradient);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(textPixels);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return pixmap;
}

} // namespace

TAboutF::TAboutF(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TAboutF>())
{
    ui->setupUi(this);
    KvFixedDialog(this, QSize(531, 570), 13);
    setStyleSheet(QStringLiteral("QLabel { color: rgb(36, 44, 53); }"));

    ui->LabelTitle->setFont(pixelFont(font(), 27, true));
    auto *shadow = new QGraphicsDropShadowEffect(ui->LabelTitle);
    shadow->setOffset(2, 2);
    shadow->setBlurRadius(4);
    ui->LabelTitle->setGraphicsEffect(shadow);
    ui->LabelVersion->setFont(pixelFont(font(), 13, true));
    ui->sLabelFX3->setFont(pixelFont(font(), 21, true));
    ui->sLabelFX4->setFont(pixelFont(font(), 21, true));
    ui->sLabel12->setFont(pixelFont(font(), 11, false));
    ui->sLabel13->setFont(pixelFont(font(), 11, false));
    ui->PanelTeam->setFont(pixelFont(font(), 16, true));
    ui->Image2->setPixmap(bannerPicture(ui->Image2->size(), QStringLiteral("KORVANTU"), 48));
    ui->ImageKORVANTU->setPixmap(bannerPicture(ui->ImageKORVANTU->size(), QStringLiteral("KORVANTU"), 16));

    QFont underlined = ui->LabelTeam->font();
    underlined.setUnderline(true);
    ui->LabelTeam->setFont(underlined);
    ui->LabelTeam->installEventFilter(this);
    // Taken from the designed layout before any move, so showNormalView can put the link back.
    m_teamLinkHome = ui->LabelTeam->geometry();
    // The address labels get the underlined font without bold.
    underlined.setBold(false);
    for (QLabel *link : {ui->sLabel1, ui->sLabel4, ui->sLabel5, ui->sLabel2, ui->sLabel7, ui->sLabel8, ui->sLabel9}) {
        link->setFont(underlined);
        link->installEventFilter(this);
    }

    TimerTeam = new QTimer(this);
    TimerTeam->setObjectName(QStringLiteral("TimerTeam"));
    TimerTeam->setInterval(1000);
    // One line per second while the staff list runs; only TimerTeamTimer starts it.
    connect(TimerTeam, &QTimer::timeout, this, kvGuarded([this] { TimerTeamTimer(); }));

    Kapat = KvKapatAction(this, [this] { KapatExecute(); });
    connect(ui->ButtonTamam, &QPushButton::clicked, this, [this] { done(1); });

    auto *opacity = new QGraphicsOpacityEffect(ui->PanelTeam);
    ui->PanelTeam->setGraphicsEffect(opacity);
    // Restarted for every staff line, fading the panel from transparent to opaque in 300 ms.
    m_fade = new QPropertyAnimation(opacity, "opacity", this);
    m_fade->setDuration(300);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
}

TAboutF::~TAboutF() = default;

void TAboutF::SetProgram(const QString &Name, const QString &Version)
{
    ui->LabelTitle->setText(Name);
    ui->LabelVersion->setText(Version);
}

void TAboutF::SetWarning(const QString &Text)
{
    if (!Text.isEmpty())
        ui->PanelUyari->setText(Text);
}

void TAboutF::AddTeamLines(const QStringList &Lines)
{
    for (const QString &line : Lines)
        ui->MemoTeam->appendPlainText(line);
}

void TAboutF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    kvGuard([this] { FormShow(); });
}

bool TAboutF::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release counts as a click, and it is consumed; the filter is installed
    // only on labels, so the cast holds.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        auto *label = static_cast<QLabel *>(watched);
        if (label == ui->LabelTeam)
            kvGuard([this] { LabelTeamClick(); });
        else if (label == ui->sLabel1 || label == ui->sLabel4 || label == ui->sLabel5)
            kvGuard([this, label] { sLabel1Click(label); });
        else
            kvGuard([this, label] { sLabel8Click(label); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutF::FormShow()
{
    // A program's box drops a support address or the call centre by setting its text to "-".
    for (QLabel *label : {ui->sLabel2, ui->sLabel7, ui->sLabel8, ui->sLabel9, ui->sLabelFX3, ui->sLabelFX4})
        if (label->text().trimmed() == QLatin1String("-"))
            label->hide();
}

void TAboutF::KapatExecute() { close(); }

QString TAboutF::translate(const QString &text) const
{
    // Falls back to the untranslated text when no general component is set or it has been
    // destroyed.
    return GenelCmp ? GenelCmp->_(text) : text;
}

QStringList TAboutF::TeamLines() const { return ui->MemoTeam->toPlainText().split(u'\n'); }

void TAboutF::showNormalView()
{
    ui->PanelTeam->hide();
    TimerTeam->stop();
    ui->LabelTeam->setText(translate(QStringLiteral("Yazılım Ekibi")));
    ui->LabelTeam->setGeometry(m_teamLinkHome);
    ui->ImageKORVANTU->show();
    ui->ButtonTamam->show();
}

void TAboutF::LabelTeamClick()
{
    TeamIndex = 0;
    // A second click while the lines are shown ends the show.
    if (ui->PanelTeam->isVisibleTo(this)) {
        showNormalView();
        return;
    }
    ui->ImageKORVANTU->hide();
    ui->ButtonTamam->hide();
    ui->LabelTeam->setText(translate(QStringLiteral("Gizle")));
    // The link takes the OK button's position and width at its own height, and raise keeps it
    // above the panel.
    ui->LabelTeam->setGeometry(ui->ButtonTamam->x(), m_teamLinkHome.y(), ui->ButtonTamam->width(),
                               m_teamLinkHome.height());
    ui->LabelTeam->raise();
    // Shows the first line at once instead of waiting a second for the timer.
    TimerTeamTimer();
}

void TAboutF::TimerTeamTimer()
{
    // Stopped first so a direct call and a pending timeout don't overlap; restarted at the end,
    // the next line comes a full interval after this one.
    TimerTeam->stop();
    // Splitting an empty text would give one empty line, so an empty memo counts as no lines.
    const QStringList lines = ui->MemoTeam->toPlainText().isEmpty() ? QStringList() : TeamLines();
    if (TeamIndex >= lines.size()) {
        // The list has run: back to the normal view (also when it was empty from the start).
        TeamIndex = 0;
        showNormalView();
        return;
    }
    ui->PanelTeam->setText(lines[TeamIndex]);
    ui->PanelTeam->show();
    ui->PanelTeam->raise();
    // Stopping before starting rewinds the fade to transparent even if the previous one is still
    // running.
    m_fade->stop();
    m_fade->start();
    ++TeamIndex;
    ui->PanelTeam->update();
    TimerTeam->start();
}

void TAboutF::sLabel1Click(QLabel *sender) { kv::shell::open(sender->text()); }

void TAboutF::sLabel8Click(QLabel *sender) { kv::shell::open(QStringLiteral("mailto:") + sender->text()); }
