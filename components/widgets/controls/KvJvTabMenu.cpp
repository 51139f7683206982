/*
 * Keeps one tab per form that has a header; Forms and FormNames are kept parallel to the tab
 * indexes. Clicking a tab activates the form's MDI sub-window, and a tab's close button closes it.
 * Each registered form gets a TFormEventControl, which adds the tab and selects it when the form
 * is activated. The Updating flag stops the bar's own index changes from activating sub-windows in
 * return.
 */
#include "KvJvTabMenu.h"

#include "KVFormHeader.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

QString KvTabCaption(const QString &title, int maxCaptionLength)
{
    // Example with a limit of 30: a 27-character title is kept, and a 40-character one becomes 27
    // characters plus "...", 30 in all. With a limit of 2, the title is cut to 2 characters.
    if (maxCaptionLength <= 0 || title.size() <= maxCaptionLength - 3)
        return title;
    if (maxCaptionLength <= 3)
        return title.left(maxCaptionLength);
    return title.left(maxCaptionLength - 3) + QStringLiteral("...");
}

// The tab bar's text for a caption: the header paints its title as it stands, so an "&" in
// it is shown, not taken as an accelerator.
static QString literalTabText(const QString &caption)
{
    QString text = caption;
    // Example: "A&B" becomes "A&&B".
    return text.replace(u'&', QLatin1String("&&"));
}

static QMdiSubWindow *subWindowOf(QWidget *form)
{
    // Walks up through the parents because the form may sit anywhere inside its sub-window.
    for (QWidget *w = form; w; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub;
    return nullptr;
}

TFormTabBar::TFormTabBar(QMdiArea *area, QWidget *parent) : QTabBar(parent), m_area(area)
{
    setObjectName(QStringLiteral("FormTabBar"));
    setTabsClosable(true);
    setExpanding(false);
    connect(this, &QTabBar::currentChanged, this, &TFormTabBar::tabSelected);
    connect(this, &QTabBar::tabCloseRequested, this, &TFormTabBar::tabCloseWanted);
    ApplyVisibility();
}

void TFormTabBar::ApplyVisibility() { setVisible(TabMenuActive && count() >= MinTabCount); }

void TFormTabBar::AddFormTab(QWidget *form)
{
    TKVFormHeader *header = KvFindFormHeader(form);
    // Adding the same form twice is ignored.
    if (header && IndexOfForm(form) < 0) {
        // Updating keeps the currentChanged signals from addTab and setCurrentIndex from
        // activating sub-windows while the tab is set up.
        Updating = true;
        const int index = addTab(QString());
        // addTab appends, so these inserts append too and keep both lists aligned with the tabs.
        Forms.insert(index, form);
        FormNames.insert(index, form->objectName());
        UpdateTabCaption(form);
        UpdateTabImage(form);
        setCurrentIndex(index);
        connect(header, &TKVFormHeader::TitleChanged, this, [this, form] { UpdateTabCaption(form); });
        connect(header, &TKVFormHeader::ImageIndexChanged, this, [this, form] { UpdateTabImage(form); });
        // The tab goes with its form, however the form ends.
        connect(form, &QObject::destroyed, this, [this](QObject *gone) { RemoveFormTab(gone); });
        Updating = false;
    }
    ApplyVisibility();
}

void TFormTabBar::RemoveFormTab(QObject *form)
{
    const int index = IndexOfForm(form);
    if (index >= 0) {
        Updating = true;
        Forms.removeAt(index);
        FormNames.removeAt(index);
        removeTab(index);
        Updating = false;
    }
    ApplyVisibility();
}

void TFormTabBar::UpdateTabCaption(QWidget *form)
{
    const int index = IndexOfForm(form);
    if (TKVFormHeader *header = KvFindFormHeader(form); header && index >= 0)
        setTabText(index, literalTabText(KvTabCaption(header->GetTitle(), MaxCaptionLength)));
}

void TFormTabBar::UpdateTabImage(QWidget *form)
{
    const int index = IndexOfForm(form);
    TKVFormHeader *header = KvFindFormHeader(form);
    if (!header || index < 0)
        return;
    const int image = header->GetImageIndex();
    // The tab data keeps the image index even when no icon can be shown.
    setTabData(index, image);
    TKvImageList *list = header->ImageList();
    // A missing list or an index outside it gives an empty icon.
    setTabIcon(index, list && image >= 0 && image < list->Count() ? QIcon(list->Image(image)) : QIcon());
}

void TFormTabBar::SelectForm(QWidget *form)
{
    const int index = IndexOfForm(form);
    if (index < 0)
        return;
    Updating = true;
    // Selecting the tab of a form that is already being activated must not activate its sub-window
    // again.
    setCurrentIndex(index);
    Updating = false;
}

void TFormTabBar::tabSelected(int index)
{
    if (Updating || index < 0 || index >= Forms.size() || !m_area)
        return;
    // A null result from the cast finds no sub-window, so nothing is activated.
    if (QMdiSubWindow *sub = subWindowOf(qobject_cast<QWidget *>(Forms[index])))
        m_area->setActiveSubWindow(sub);
}

void TFormTabBar::tabCloseWanted(int index)
{
    if (index < 0 || index >= Forms.size())
        return;
    auto *form = qobject_cast<QWidget *>(Forms[index]);
    // Closing the sub-window also removes its MDI frame. A form outside any sub-window is closed
    // itself.
    if (QMdiSubWindow *sub = subWindowOf(form))
        sub->close();
    else if (form)
        form->close();
}

TFormEventControl::TFormEventControl(QWidget *form, TFormTabBar *tabBar)
    : QObject(form), TabBar(tabBar), Header(KvFindFormHeader(form)), m_form(form)
{
    setObjectName(QStringLiteral("FormEventControl"));
    form->installEventFilter(this);
    // The area is connected only if one exists now. The check on sub->widget() matches only a form
    // that is the sub-window's own widget; other forms rely on the WindowActivate filter.
    if (tabBar && tabBar->MdiArea())
        connect(tabBar->MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
            if (sub && sub->widget() == m_form)
                FormActivateHook();
        });
    if (tabBar)
        tabBar->AddFormTab(form);
}

void TFormEventControl::FormActivateHook()
{
    if (!TabBar)
        return;
    // Exceptions are swallowed so that none leaves a Qt signal or event handler.
    try {
        TabBar->SelectForm(m_form);
    } catch (...) {
    }
}

bool TFormEventControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form && event->type() == QEvent::WindowActivate)
        FormActivateHook();
    // The event is only watched, never consumed.
    return QObject::eventFilter(watched, event);
}

void RegisterFormTab(TFormTabBar *tabBar, QWidget *form)
{
    // Nothing is made while tabs are switched off. A second call for the same form makes a second
    // control, but its AddFormTab ignores the existing tab.
    if (tabBar && form && tabBar->TabMenuActive)
        new TFormEventControl(form, tabBar);
}
