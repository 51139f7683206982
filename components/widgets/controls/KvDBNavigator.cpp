/*
 * Shows a row of TsNavButton widgets, one for each TNavigateBtn value and created in that order,
 * that move through and edit a TKvDataSet. Each click goes to BtnClick, which calls the matching
 * data set operation. Tooltips come from Hints, icons from the image list, and the enabled state
 * from the data set. updateButtons recomputes the enabled state after each click, after each
 * watched data set signal, and whenever a data set is set.
 */
#include "KvDBNavigator.h"

#include "Application.h"
#include "Dialogs.h"
#include "KvAbort.h"
#include "KvDataSet.h"

#include <QResizeEvent>

TsNavButton::TsNavButton(TNavigateBtn index, QWidget *parent) : QToolButton(parent), m_index(index)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    showText();
}

void TsNavButton::SetCaption(const QString &caption)
{
    m_caption = caption;
    showText();
}

void TsNavButton::SetShowCaption(bool show)
{
    m_showCaption = show;
    showText();
}

void TsNavButton::showText()
{
    // A caption appears only when ShowCaption is on and the caption is non-empty; otherwise the
    // button shows just its icon.
    const bool withText = m_showCaption && !m_caption.isEmpty();
    setText(withText ? m_caption : QString());
    setToolButtonStyle(withText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

TsDBNavigator::TsDBNavigator(QWidget *parent) : QWidget(parent)
{
    for (int i = 0; i < kNavigatorButtonCount; ++i) {
        auto *button = new TsNavButton(TNavigateBtn(i), this);
        // i is captured by value, so each lambda reports its own button.
        connect(button, &QToolButton::clicked, this, kvGuarded([this, i] { BtnClick(TNavigateBtn(i)); }));
        m_buttons[i] = button;
    }
    // With ten buttons, 240 pixels gives each button 24 pixels of width and the full 25 pixels of
    // height.
    resize(240, 25);
    PlaceButtons();
    showHints();
    updateButtons();
}

QList<QObject *> TsDBNavigator::Components() const
{
    QList<QObject *> list;
    for (TsNavButton *button : m_buttons)
        list.append(button);
    return list;
}

void TsDBNavigator::SetHints(const QStringList &hints)
{
    m_hints = hints;
    showHints();
}

QString TsDBNavigator::DefaultHint(TNavigateBtn index)
{
    static const char *const hints[kNavigatorButtonCount] = {
        "First record", "Prior record", "Next record", "Last record", "Insert record",
        "Delete record", "Edit record",  "Post edit",   "Cancel edit", "Refresh data",
    };
    return QLatin1String(hints[index]);
}

void TsDBNavigator::showHints()
{
    for (int i = 0; i < kNavigatorButtonCount; ++i) {
        // QStringList::value returns an empty string past the end, so a short or blank hint list
        // falls back to the built-in hint.
        const QString own = m_hints.value(i);
        m_buttons[i]->setToolTip(own.isEmpty() ? DefaultHint(TNavigateBtn(i)) : own);
    }
}

void TsDBNavigator::SetImages(TKvImageList *images)
{
    // Drops the link to the previous list so that its Change signal no longer resets the icons.
    disconnect(m_imagesLink);
    m_images = images;
    if (images)
        m_imagesLink = connect(images, &TKvImageList::Change, this, &TsDBNavigator::showImages);
    showImages();
}

void TsDBNavigator::SetFirstImageIndex(int index)
{
    m_firstImageIndex = index;
    showImages();
}

void TsDBNavigator::showImages()
{
    for (int i = 0; i < kNavigatorButtonCount; ++i) {
        // Button i takes image FirstImageIndex + i; for example, with a first index of 5 the
        // refresh button (9) takes image 14. A negative position or no list gives no icon.
        const int at = m_firstImageIndex + i;
        const QPixmap image = m_images && at >= 0 ? m_images->Image(at) : QPixmap();
        m_buttons[i]->setIcon(image.isNull() ? QIcon() : QIcon(image));
        if (!image.isNull())
            m_buttons[i]->setIconSize(image.size());
    }
}

TKvDataSet *TsDBNavigator::DataSet() const { return m_dataSet; }

void TsDBNavigator::SetDataSet(TKvDataSet *dataSet)
{
    for (const QMetaObject::Connection &link : std::as_const(m_dataSetLinks))
        disconnect(link);
    m_dataSetLinks.clear();
    m_dataSet = dataSet;
    if (dataSet) {
        // Queued: the data set finishes its move (its Bof and Eof) after it signals.
        for (auto signal : {&TKvDataSet::ActiveChanged, &TKvDataSet::StateChanged, &TKvDataSet::DataSetChanged})
            m_dataSetLinks << connect(dataSet, signal, this, &TsDBNavigator::updateButtons, Qt::QueuedConnection);
        // Not queued, so the buttons are re-evaluated while the data set is being destroyed.
        m_dataSetLinks << connect(dataSet, &QObject::destroyed, this, &TsDBNavigator::updateButtons);
    }
    updateButtons();
}

void TsDBNavigator::updateButtons()
{
    TKvDataSet *ds = m_dataSet; // none once the data set is gone
    const bool active = ds && ds->Active();
    const bool editing = active && (ds->State() == dsEdit || ds->State() == dsInsert);
    const bool canModify = active && ds->CanModify();
    const bool up = active && !ds->Bof();
    const bool down = active && !ds->Eof();
    // In dsEdit on a modifiable set, Edit and Refresh are disabled while Post and Cancel are
    // enabled; Delete also needs a non-empty set.
    const bool enabled[kNavigatorButtonCount] = {
        up, up, down, down, canModify, canModify && !ds->IsEmpty(), canModify && !editing,
        canModify && editing, canModify && editing, active && !editing,
    };
    for (int i = 0; i < kNavigatorButtonCount; ++i)
        m_buttons[i]->setEnabled(enabled[i]);
}

void TsDBNavigator::BtnClick(TNavigateBtn index)
{
    TKvDataSet *ds = m_dataSet;
    // A click does nothing when there is no data set or it is inactive.
    if (!ds || !ds->Active())
        return;
    switch (index) {
    case nbFirst: ds->First(); break;
    case nbPrior: ds->Prior(); break;
    case nbNext: ds->Next(); break;
    case nbLast: ds->Last(); break;
    case nbInsert: ds->Insert(); break;
    case nbDelete:
        // Deletes straight away when confirmation is off; otherwise deletes only on a Yes answer.
        if (!m_confirmDelete
            || kv::dialogs::messageBox(window(), GenelCmp ? GenelCmp->_(QStringLiteral("Delete record?"))
                                                          : QStringLiteral("Delete record?"),
                                       kv::app::title(),
                                       kv::dialogs::MB_YESNO | kv::dialogs::MB_ICONQUESTION)
                   == kv::dialogs::IDYES)
            ds->Delete();
        break;
    case nbEdit: ds->Edit(); break;
    case nbPost: ds->Post(); break;
    case nbCancel: ds->Cancel(); break;
    case nbRefresh: ds->Refresh(); break;
    }
    // Updates at once, without waiting for the queued data set signals.
    updateButtons();
}

void TsDBNavigator::PlaceButtons()
{
    // With a width of 245, each button is 24 wide, 5 pixels are spare, and the row starts at x =
    // 2, centering the buttons.
    const int w = width() / kNavigatorButtonCount;
    const int spare = width() - w * kNavigatorButtonCount;
    int x = spare / 2;
    for (TsNavButton *button : m_buttons) {
        button->setGeometry(x, 0, w, height());
        x += w;
    }
}

void TsDBNavigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    PlaceButtons();
    // The callback runs after PlaceButtons, so it sees the buttons' new geometry.
    if (OnResize)
        OnResize(this);
}
