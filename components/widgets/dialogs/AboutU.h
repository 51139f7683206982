#pragma once
// TAboutF: the about box window that TKVAbout shows. The component hands it what it shows
// (the program's name and version, the warning, the staff lines) and the general component
// that translates it; the form knows nothing of the component.
#include "KvGenelServices.h"

#include <QDialog>
#include <QRect>
#include <QPointer>
#include <QStringList>

#include <memory>

class QLabel;
class QTimer;
class QPropertyAnimation;
namespace Ui {
class TAboutF;
}

class TAboutF : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutF(QWidget *parent = nullptr);
    ~TAboutF() override;

    // The staff timer and the Esc action; owned by the form.
    QTimer *TimerTeam;
    QAction *Kapat;
    int TeamIndex = 0;
    // Translates the texts the form changes while it is shown; not owned. Without one they
    // stay as written.
    QPointer<KvGenelServices> GenelCmp;

    // The program's name (the title) and version.
    void SetProgram(const QString &Name, const QString &Version);
    // The rights notice; an empty text keeps the form's own.
    void SetWarning(const QString &Text);
    // Appends lines to the form's own staff lines.
    void AddTeamLines(const QStringList &Lines);

    void FormShow();
    void KapatExecute();
    void LabelTeamClick();
    void TimerTeamTimer();
    void sLabel1Click(QLabel *sender); // a web address (sender: the form's label)
    void sLabel8Click(QLabel *sender); // a support e-mail address (sender: the form's label)
    // The staff lines: the design-time lines and the program's own.
    QStringList TeamLines() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString translate(const QString &text) const;
    void showNormalView();

    std::unique_ptr<Ui::TAboutF> ui;
    QPropertyAnimation *m_fade = nullptr;
    // Where "Yazılım Ekibi" stands in the normal view; while the staff lines run, "Gizle" stands
    // in the place of "Tamam", beside the panel, so it can always be clicked.
    QRect m_teamLinkHome;
};
