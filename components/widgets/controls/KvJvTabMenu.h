#pragma once
// The application's tab bar of child windows: TFormTabBar follows a QMdiArea and shows one
// tab per registered child form; TFormEventControl keeps a form's tab in step with the
// form's header (title and image), selects it when the form is activated and removes it when
// the form goes away.
#include <QList>
#include <QMdiArea>
#include <QPointer>
#include <QStringList>
#include <QTabBar>

class QMdiSubWindow;
class TKVFormHeader;

class TFormTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit TFormTabBar(QMdiArea *area, QWidget *parent = nullptr);

    QMdiArea *MdiArea() const { return m_area; }

    // Forms[i] and FormNames[i] belong to tab i.
    QList<QObject *> Forms;
    QStringList FormNames;
    bool TabMenuActive = true;
    int MinTabCount = 1;
    bool Updating = false;
    int MaxCaptionLength = 30;

    void AddFormTab(QWidget *form);
    void RemoveFormTab(QObject *form);
    int IndexOfForm(const QObject *form) const { return int(Forms.indexOf(const_cast<QObject *>(form))); }
    void UpdateTabCaption(QWidget *form);
    void UpdateTabImage(QWidget *form);
    void SelectForm(QWidget *form);
    // Visible exactly while tabs are on and at least MinTabCount tabs stand.
    void ApplyVisibility();

private:
    void tabSelected(int index);
    void tabCloseWanted(int index);

    QPointer<QMdiArea> m_area;
};

class TFormEventControl : public QObject
{
    Q_OBJECT
public:
    TFormEventControl(QWidget *form, TFormTabBar *tabBar);

    QPointer<TFormTabBar> TabBar;
    QPointer<TKVFormHeader> Header;

    void FormActivateHook();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_form;
};

// Gives the form a tab when the tab bar has tabs switched on.
void RegisterFormTab(TFormTabBar *tabBar, QWidget *form);

// A tab's caption for a header title: cut to MaxCaptionLength characters, "..." included.
// A limit of 0 or less cuts nothing; a limit of 1 to 3 leaves no room for "..." and just cuts.
QString KvTabCaption(const QString &title, int maxCaptionLength);
// The tab bar's text for a caption: the header paints its title as it stands, so an "&" in
// it is shown, not taken as an accelerator.
QString KvTabText(const QString &caption);
