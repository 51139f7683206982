// The preparation of a window's components when the form display shows it: shortcuts,
// navigators and record buttons, the record-count action, data grids, tab sheets, status bars,
// combo boxes, filter edits, panels and group boxes.
#include "KvGenelU.h"

#include "KVFormHeader.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "K_KvRxDBGridGenelU.h"
#include "KvAbort.h"
#include "KvCalcEdit.h"
#include "KvDBEdit.h"
#include "KvDBNavigator.h"
#include "KvFiltreEdit.h"
#include "KvGenelForm_p.h"
#include "KvOwnedComponents.h"
#include "sComboBox.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMetaProperty>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

#include <optional>

namespace {

// A control that makes its own parts (cells, buttons, editors): they are its components, not
// the window's.
bool ownsItsParts(const QObject *o)
{
    return qobject_cast<const TKVRXDBGrid *>(o) || qobject_cast<const TsDBNavigator *>(o)
           || qobject_cast<const TKVFormHeader *>(o) || qobject_cast<const QComboBox *>(o)
           || qobject_cast<const QLineEdit *>(o) || qobject_cast<const QAbstractSpinBox *>(o);
}

// The components Container owns in component order, a frame included (its own components are
// walked in its place), the parts of composite controls left out.
QList<QObject *> preparedComponents(QObject *container)
{
    QList<QObject *> out;
    for (QObject *component : KvOwnedComponents(container)) {
        bool part = false;
        for (QObject *p = component->parent(); p && p != container && !part; p = p->parent())
            part = ownsItsParts(p);
        if (!part)
            out << component;
    }
    return out;
}

// An action list: an object, not a control or an action, whose children are its actions.
bool isActionList(const QObject *o)
{
    return !o->isWidgetType() && !qobject_cast<const QAction *>(o);
}

// The library's skinned panel: a plain QFrame (TKVFormHeader and the like are panels of their
// own kind). No border and no bevel is QFrame::NoFrame; a raised outer bevel is a raised panel.
bool isPanel(const QObject *o)
{
    return o->metaObject() == &QFrame::staticMetaObject;
}

// The actions of a list take their shortcuts while the focus is in the form.
void bindShortcuts(QObject *list, QWidget *form)
{
    if (!form)
        return;
    for (QAction *action : list->findChildren<QAction *>(Qt::FindDirectChildrenOnly)) {
        if (!action->associatedObjects().isEmpty())
            continue;
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        form->addAction(action);
    }
}

const QStringList RecordButtons = {QStringLiteral("BtnFirst"), QStringLiteral("BtnPrior"), QStringLiteral("BtnNext"),
                                   QStringLiteral("BtnLast")};
const char *const RecordCaptions[] = {"İlk Kayıt", "Önceki", "Sonraki", "Son Kayıt"};

// Letters never taken as a tab accelerator.
bool neverAccelerator(QChar c)
{
    static const QString skipped = QStringLiteral(" AaÇĞÖÜİŞçğöüış");
    return skipped.contains(c);
}

// The accelerator character of a caption that has one ("&&" is a literal "&"); none otherwise.
std::optional<QChar> acceleratorOf(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) != u'&')
            return caption.at(i + 1);
        ++i;
    }
    return std::nullopt;
}

bool usedAlready(const QStringList &used, QChar c)
{
    for (const QString &u : used)
        if (u.compare(QString(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString TKvGenelCmp::PickTabAccelerator(const QString &Caption, QStringList &Used)
{
    if (const std::optional<QChar> own = acceleratorOf(Caption)) {
        if (!usedAlready(Used, *own))
            Used << QString(*own);
        return Caption;
    }
    for (qsizetype i = 0; i < Caption.size(); ++i) {
        const QChar c = Caption.at(i);
        if (neverAccelerator(c) || c == u'&' || usedAlready(Used, c))
            continue;
        if (Caption.size() > 1)
            Used << QString(c);
        return Caption.left(i) + u'&' + Caption.mid(i);
    }
    return Caption; // no free character: no accelerator rather than one another sheet has
}

void TKvGenelCmp::PrepareFormComponents(QObject *Container, TKvFormPrepare &State)
{
    if (!Container)
        return;
    if (!State.Form)
        State.Form = qobject_cast<QWidget *>(Container);
    const bool skinActive = kvSkinManagerActive();
    for (QObject *component : preparedComponents(Container)) {
        if (KvIsFrame(component))
            PrepareFormComponents(component, State);
        else if (isActionList(component) && component->objectName() == QLatin1String("ActionKS")) {
            State.ShortCutList = component;
            KisayolAktarForm(component);
            bindShortcuts(component, State.Form);
        } else if (isActionList(component) && component->objectName() == QLatin1String("ActionDS")) {
            KisayolAktarNavigator(component);
            bindShortcuts(component, State.Form);
        }
        prepareComponent(component, State, skinActive);
    }
}

void TKvGenelCmp::prepareComponent(QObject *component, TKvFormPrepare &state, bool skinActive)
{
    auto *widget = qobject_cast<QWidget *>(component);
    // The sheets of a page control take their accelerators in the order of their tabs (the
    // order of the widgets in Qt follows their stacking, which showing a page changes).
    if (auto *pages = qobject_cast<QTabWidget *>(component))
        for (int i = 0; i < pages->count(); ++i)
            pages->setTabText(i, PickTabAccelerator(pages->tabText(i), state.UsedAccelerators));

    if (auto *navigator = qobject_cast<TsDBNavigator *>(component)) {
        NavigatorResimAktar(navigator);
    } else if (auto *button = qobject_cast<QToolButton *>(component)) {
        // The record buttons of a card window look like the big navigator's first four.
        const int k = int(RecordButtons.indexOf(button->objectName()));
        if (k >= 0) {
            QFont font = button->font();
            font.setBold(false);
            button->setFont(font);
            button->setToolButtonStyle(button->width() >= 85 ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
            if (TsDBNavigator *template32 = DBNavigator32) {
                TKvImageList *images = template32->Images();
                const int image = template32->FirstImageIndex() + k;
                if (images && image >= 0 && image < images->Count())
                    button->setIcon(QIcon(images->Image(image)));
                const QString hint = template32->Hints().value(k);
                button->setToolTip(hint.isEmpty() ? TsDBNavigator::DefaultHint(TNavigateBtn(k)) : hint);
            }
            button->setText(_(QString::fromUtf8(RecordCaptions[k])));
        }
    } else if (auto *action = qobject_cast<QAction *>(component)) {
        if (action->objectName() == QLatin1String("KAYIT_SAYISI")) {
            action->setVisible(!state.HideRecordCount);
            action->setEnabled(!state.HideRecordCount);
        }
    } else if (auto *grid = qobject_cast<TKVRXDBGrid *>(component)) {
        prepareGrid(grid, state);
    } else if (QTabWidget *tabs = kvTabWidgetOfSheet(widget)) {
        KvFormHooks::of(state.Form ? state.Form.data() : widget->window(), this)->watch(widget);
        // Before another page becomes active the page being left takes the focus, so the
        // focused control's exit handling runs first.
        if (!tabs->property("kvPageControlChange").toBool()) {
            tabs->setProperty("kvPageControlChange", true);
            const QPointer<TKvGenelCmp> self(this);
            connect(tabs, &QTabWidget::tabBarClicked, tabs, [self, tabs](int clicked) {
                if (self && clicked != tabs->currentIndex())
                    kvGuard([&] { self->PageControlChange(tabs); });
            });
        }
    } else if (auto *bar = qobject_cast<QStatusBar *>(component)) {
        state.StatusBar = bar;
    } else if (auto *combo = qobject_cast<QComboBox *>(component)) {
        auto *skinned = qobject_cast<TsComboBox *>(combo);
        if (skinned && !skinned->OnDropDown) {
            const QPointer<TKvGenelCmp> self(this);
            skinned->OnDropDown = [self](QObject *sender) {
                if (self)
                    self->ComboDropDown(sender);
            };
        }
    } else if (auto *dateFilter = qobject_cast<TKvFiltreDateEdit *>(component)) {
        dateFilter->F_DatabaseType = DatabaseType;
        dateFilter->F_FieldType = FiltreTarihTipi;
    } else if (auto *timeFilter = qobject_cast<TKvFiltreTimeEdit *>(component)) {
        timeFilter->F_DatabaseType = DatabaseType;
    } else if (component->inherits("TsSkinProvider")) {
        state.SkinProvider = component;
    } else if (isPanel(component)) {
        if (static_cast<QFrame *>(widget)->frameShape() == QFrame::NoFrame)
            widget->setProperty("SkinSection", QStringLiteral("BARTITLE"));
    } else if (auto *dateEdit = qobject_cast<TsDBDateEdit *>(component)) {
        dateEdit->SetReadOnly(false);
    } else if (auto *group = qobject_cast<QGroupBox *>(component)) {
        group->setAutoFillBackground(false); // the parent's background shows through
    }

    // Whatever the case: the collation of the database, and the panels' bevel under a skin.
    if (widget) {
        const QMetaObject *meta = widget->metaObject();
        const int collate = meta->indexOfProperty("F_Collate");
        if (collate >= 0 && meta->property(collate).metaType().id() == QMetaType::QString)
            widget->setProperty("F_Collate", DBCollate);
    }
    if (skinActive && isPanel(component)) {
        auto *panel = static_cast<QFrame *>(widget);
        if (panel->frameShape() == QFrame::NoFrame) {
            panel->setFrameShape(QFrame::Panel);
            panel->setFrameShadow(QFrame::Raised);
        }
    }
}

void TKvGenelCmp::prepareGrid(TKVRXDBGrid *grid, TKvFormPrepare &state)
{
    grid->Loaded();
    grid->SetKeyVK_END(state.GridKeyVKEnd);
    // Qt draws no themed cells and has no Boolean cell editor of its own to switch off.
    grid->SetTitleButtonAllowMove(true);
    grid->SetGenelCmp(this); // reads its tab order too
    // The grids' shared popup menu, for every grid that has no menu of its own.
    if (grid->DefaultPopupMenu() && grid->contextMenuPolicy() == Qt::DefaultContextMenu) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        const QPointer<TKvGenelCmp> self(this);
        connect(grid, &QWidget::customContextMenuRequested, grid, [self, grid](const QPoint &pos) {
            kvGuard([&] {
                TK_KvRxDBGridGenelF *form = KvRxDBGridGenelForm(grid);
                if (self)
                    form->GenelCmp = self.data();
                form->PopupFor(grid, grid->viewport()->mapToGlobal(pos));
            });
        });
    }
    if (!parent())
        return;
    try {
        grid->InitLayout();
    } catch (const EKvFileError &e) {
        // The designed layout could not be kept: the saved one still comes.
        state.Errors << e.Message();
        grid->LoadLayout(grid->LayoutFileName());
        emit grid->OnCustomize(grid);
        ControlDilYukle(grid);
    }
}
