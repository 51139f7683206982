#pragma once
// TAboutF: the about box window that TKVAbout shows.
#include <QDialog>
#include <QPointer>

class QLabel;
class QTimer;
class QPropertyAnimation;
class TKVAbout;
namespace Ui {
class TAboutF;
}

class TAboutF : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutF(QWidget *parent = nullptr);
    ~TAboutF() override;

    Ui::TAboutF *ui;
    QTimer *TimerTeam;
    QAction *Kapat;
    int TeamIndex = 0;
    QPointer<TKVAbout> AboutComponent;

    void FormShow();
    void KapatExecute();
    void LabelTeamClick();
    void TimerTeamTimer();
    void sLabel1Click(QLabel *sender); // a web address
    void sLabel8Click(QLabel *sender); // a support e-mail address
    // The staff lines: the design-time lines and the program's own.
    QStringList TeamLines() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString translate(const QString &text) const;
    void showNormalView();

    QPropertyAnimation *m_fade = nullptr;
};
