/*
 * Keeps ShowHint and ParentShowHint as dynamic properties on the control and enforces them with an
 * event filter that swallows tool-tip requests. ParentFont is read from and set through Qt's
 * WA_SetFont attribute. Either hint setter adds the filter once, so a control never given a hint
 * setting keeps its tool tips unchanged.
 */
#include "KvControlProperties.h"

#include <QEvent>
#include <QFont>
#include <QVariant>
#include <QWidget>

namespace {

const char *const ShowHintKey = "kvShowHint";
const char *const ParentShowHintKey = "kvParentShowHint";

// Swallows the tool-tip request of a control that shows no hint; a child of the control.
class HintFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The decision is taken at each tool-tip request, so later changes to the control's or its
        // parent's setting apply without reinstalling anything.
        if (event->type() == QEvent::ToolTip)
            if (auto *control = qobject_cast<QWidget *>(watched); control && !KvShowHint(control))
                return true;
        return QObject::eventFilter(watched, event);
    }
};

void watchHints(QWidget *control)
{
    // An existing filter among the direct children is reused, so repeated setter calls install
    // only one.
    if (!control->findChild<HintFilter *>(QString(), Qt::FindDirectChildrenOnly))
        control->installEventFilter(new HintFilter(control));
}

} // namespace

bool KvShowHint(const QWidget *control)
{
    if (!control)
        return false;
    // With ParentShowHint off, the control's own stored value counts; it is false when it was
    // never set.
    if (!KvParentShowHint(control))
        return control->property(ShowHintKey).toBool();
    const QWidget *parent = control->parentWidget();
    // property() gives an invalid value when the parent has no "ShowHint" property, and that
    // counts as showing.
    const QVariant parentShows = parent ? parent->property("ShowHint") : QVariant();
    return !parentShows.isValid() || parentShows.toBool();
}

void KvSetShowHint(QWidget *control, bool show)
{
    if (!control)
        return;
    control->setProperty(ShowHintKey, show);
    // As on the platform, setting ShowHint stops the control following its parent.
    control->setProperty(ParentShowHintKey, false);
    watchHints(control);
}

bool KvParentShowHint(const QWidget *control)
{
    if (!control)
        return false;
    const QVariant fromParent = control->property(ParentShowHintKey);
    return !fromParent.isValid() || fromParent.toBool();
}

void KvSetParentShowHint(QWidget *control, bool fromParent)
{
    if (!control)
        return;
    control->setProperty(ParentShowHintKey, fromParent);
    watchHints(control);
}

bool KvParentFont(const QWidget *control) { return control && !control->testAttribute(Qt::WA_SetFont); }

void KvSetParentFont(QWidget *control, bool fromParent)
{
    // When the control is already in the requested state nothing is touched, so an own font is not
    // replaced by a copy of itself.
    if (!control || fromParent == KvParentFont(control))
        return;
    if (fromParent) {
        control->setFont(QFont()); // nothing of its own: the parent's font again
    } else {
        QFont own = control->font();
        // Marking every property resolved makes Qt treat the font as explicitly set, so WA_SetFont
        // goes on and parent font changes stop reaching the control.
        own.setResolveMask(QFont::AllPropertiesResolved);
        control->setFont(own);
    }
}
