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
    // The area is not owned; the tab bar follows its sub-windows while it exists.
    explicit TFormTabBar(QMdiArea *area, QWidget *parent = nullptr);

    // Not owned; null once the area has gone away.
    QMdiArea *MdiArea() const { return m_area; }

    // Forms[i] and FormNames[i] belong to tab i. The forms are not owned; a form's event
    // control removes its tab when the form goes away.
    QList<QObject *> Forms;
    QStringList FormNames;
    bool TabMenuActive = true;
    int MinTabCount = 1;
    bool Updating = false;
    int MaxCaptionLength = 30;

    // A form without a header gets no tab; the form functions below do nothing for a form
    // that has no tab.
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
    // Owned by form (its QObject parent), which must not be null; tabBar is not owned.
    TFormEventControl(QWidget *form, TFormTabBar *tabBar);

    // Neither is owned; each reads null once it has gone away.
    QPointer<TFormTabBar> TabBar;
    QPointer<TKVFormHeader> Header;

    void FormActivateHook();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_form;
};

// Gives the form a tab when the tab bar has tabs switched on: a TFormEventControl owned by the
// form. Nothing for a null tab bar or form.
void RegisterFormTab(TFormTabBar *tabBar, QWidget *form);

// A tab's caption for a header title: cut to MaxCaptionLength characters, "..." included.
// A limit of 0 or less cuts nothing; a limit of 1 to 3 leaves no room for "..." and just cuts.
QString KvTabCaption(const QString &title, int maxCaptionLength);
