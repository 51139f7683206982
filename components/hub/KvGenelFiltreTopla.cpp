// The filter collection: the condition fragments of a window's filter edits and grids gathered
// for its query, the clearing of those edits, the audit tab and columns, and the "Ctrl+F"
// action that clicks the window's filter button.
#include "KvGenelU.h"

#include "KVFormHeader.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "KvAdQuery.h"
#include "KvFilterSource.h"
#include "KvIBQuery.h"
#include "KvOwnedComponents.h"

#include <QCoreApplication>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>

namespace {

const QStringList AuditFields = {QStringLiteral("KAYDEDEN"), QStringLiteral("DEGISTIREN"),
                                 QStringLiteral("DEGISTIRME_TARIHI")};

// The components a window owns in component order, a frame's own components in its place.
void collectFilterComponents(QObject *owner, QList<QObject *> &out)
{
    for (QObject *component : KvOwnedComponents(owner)) {
        if (KvIsFrame(component))
            collectFilterComponents(component, out);
        else
            out.append(component);
    }
}

QList<QObject *> filterComponents(QObject *form)
{
    QList<QObject *> out;
    if (form)
        collectFilterComponents(form, out);
    return out;
}

// The control's own enabled flag: a control inside a disabled window keeps its own setting.
bool enabledItself(const QObject *component)
{
    const auto *widget = qobject_cast<const QWidget *>(component);
    return widget && !widget->testAttribute(Qt::WA_ForceDisabled);
}

// Hides the tab of a tab widget's page.
void hideTabOf(QWidget *sheet)
{
    if (!sheet)
        return;
    auto *stack = qobject_cast<QStackedWidget *>(sheet->parentWidget());
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    const int index = tabs ? tabs->indexOf(sheet) : -1;
    if (index >= 0)
        tabs->setTabVisible(index, false);
}

} // namespace

bool TKvGenelCmp::FiltreGrubuUygun(QObject *Component, const QString &FiltreGrubu)
{
    if (!qobject_cast<QWidget *>(Component))
        return false;
    const char *property = qobject_cast<TKVRXDBGrid *>(Component) ? "F_FilterGroup" : "F_FiltreGrubu";
    const QMetaObject *meta = Component->metaObject();
    const int index = meta->indexOfProperty(property);
    if (index < 0 || meta->property(index).metaType().id() != QMetaType::QString)
        return false;
    if (FiltreGrubu.trimmed().isEmpty())
        return true;
    return Component->property(property).toString() == FiltreGrubu;
}

QString TKvGenelCmp::FFormSQLKodAktar(QObject *Query, QObject *Form, const QString &FiltreGrubu)
{
    // The window's filter sources in the order they were made, as the platform's Components
    // list holds them (a frame's components are made with the frame); the parent tree would
    // put a panel's edits before the window's own ones made earlier. Each source compares the
    // group itself, exactly, so the membership test is not asked here a second time.
    QList<const KvFilterSource *> sources;
    for (QObject *component : filterComponents(Form))
        if (const auto *source = qobject_cast<KvFilterSource *>(component))
            sources << source;
    std::stable_sort(sources.begin(), sources.end(), [](const KvFilterSource *a, const KvFilterSource *b) {
        return a->CreationOrder() < b->CreationOrder();
    });
    QStringList lines;
    for (const KvFilterSource *source : std::as_const(sources)) {
        const QString fragment = source->FilterFragment(FiltreGrubu);
        if (!fragment.trimmed().isEmpty())
            lines << fragment;
    }
    if (!Query) {
        QString text;
        for (const QString &line : lines)
            text += line + QStringLiteral("\r\n");
        return text;
    }
    TKvDataSet *dataSet = qobject_cast<TKvAdQuery *>(Query);
    if (!dataSet)
        dataSet = qobject_cast<TKvIBQuery *>(Query);
    if (dataSet && !lines.isEmpty())
        dataSet->SetSQLLines(dataSet->SQLLines() + lines);
    return QString();
}

void TKvGenelCmp::FFormTemizle(QObject *Form, const QString &FiltreGrubu)
{
    for (QObject *component : filterComponents(Form)) {
        if (!FiltreGrubuUygun(component, FiltreGrubu) || !enabledItself(component))
            continue;
        if (auto *source = qobject_cast<KvFilterSource *>(component))
            source->ClearFilter();
    }
}

bool TKvGenelCmp::KvFiltreCompCustomized(QObject *Object)
{
    if (!Object || Object->metaObject()->indexOfProperty("F_Customized") < 0)
        return false;
    return Object->property("F_Customized").toBool();
}

void TKvGenelCmp::FFormYetkiliDuzenle(QWidget *Sheet, TKVRXDBGrid *Grid)
{
    hideTabOf(Sheet);
    GriddeAlanSaklaA(Grid, AuditFields, false);
}

void TKvGenelCmp::FFormYetkiliDuzenleA(QWidget *Sheet, TKVRXDBGrid *Grid)
{
    hideTabOf(Sheet);
    GriddeAlanSil(Grid, AuditFields);
}

void TKvGenelCmp::FiltreButonuTikla(QObject *Sender)
{
    QObject *actionList = Sender ? Sender->parent() : nullptr;
    QObject *form = actionList ? actionList->parent() : nullptr;
    auto *button = qobject_cast<QWidget *>(KvFindComponent(form, QStringLiteral("Button_FiltreKaydet")));
    if (!button)
        return;
    const QPointF local(0, 0);
    const QPointF global = button->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(button, &release);
}
