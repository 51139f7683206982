/*
 * Implements a two-list picker. FormShow fills both lists from m_content, sorted without regard to
 * case. The four buttons, the space key and drag and drop all move entries through moveSelected,
 * which merges the moved entries into the target so both lists stay sorted. setButtons runs after
 * every move and every selection change and enables only the moves that have something to move.
 * Entries reads a list's texts back, and the handlers run wrapped in kvGuarded or kvGuard.
 */
#include "KvDualListBoxU.h"

#include "ui_KvDualListBoxU.h"

#include "Application.h"
#include "KvAbort.h"
#include "KvFormStyle.h"
#include "KvGenelServices.h"

#include <QApplication>
#include <QCollator>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {
// The caption of the application's main window (its first main window, or its title).
QString mainFormCaption()
{
    // The first QMainWindow among the top-level widgets gives the caption; with none, the
    // application title is used.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(widget))
            return widget->windowTitle();
    return kv::app::title();
}

// Both lists keep their entries in alphabetical order, without regard to case; entries that
// compare equal keep the order in which they came.
struct EntryOrder {
    EntryOrder() { collator.setCaseSensitivity(Qt::CaseInsensitive); }
    // This is a strict less-than, as std::stable_sort and std::merge require; entries that differ
    // only in case compare equal under the case-insensitive collator.
    bool operator()(const QString &a, const QString &b) const { return collator.compare(a, b) < 0; }
    QCollator collator;
};

QStringList texts(const QListWidget *list)
{
    QStringList entries;
    entries.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

// Shows entries (already in order) as the list's items, at once.
void showEntries(QListWidget *list, const QStringList &entries)
{
    // Blocking signals keeps clear and addItems from emitting itemSelectionChanged, which would
    // run setButtons on a half-filled list.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(entries);
}

void fill(QListWidget *list, QStringList entries)
{
    // entries is taken by value, so sorting leaves the caller's list, such as m_content's,
    // untouched.
    std::stable_sort(entries.begin(), entries.end(), EntryOrder());
    showEntries(list, entries);
}

// Returns the index of the first selected row, or -1 when none is selected; setButtons uses it
// only to test whether anything is selected.
int firstSelected(const QListWidget *list)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            return i;
    return -1;
}
} // namespace

TKvDualListBoxF::TKvDualListBoxF(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TKvDualListBoxF>())
{
    ui->setupUi(this);
    KvFixedDialog(this, QSize(419, 320));
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPixelSize(19);
    titleFont.setBold(true);
    ui->KVFormHeader1->SetTitleFont(titleFont);
    ui->KVFormHeader1->SetTitleFontColor(Qt::white);
    // Labels and lists get black text on white, whatever palette the form style set.
    for (QWidget *w : {static_cast<QWidget *>(ui->Label1), static_cast<QWidget *>(ui->Label2),
                       static_cast<QWidget *>(ui->ListBox1), static_cast<QWidget *>(ui->ListBox2)}) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        palette.setColor(QPalette::Text, Qt::black);
        palette.setColor(QPalette::Base, Qt::white);
        w->setPalette(palette);
    }
    // Esc presses Cancel, which rejects the dialog.
    ui->CancelBtn->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(ui->OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->IncBtn, &QPushButton::clicked, this, kvGuarded([this] { IncBtnClick(); }));
    connect(ui->IncAllBtn, &QPushButton::clicked, this, kvGuarded([this] { IncAllBtnClick(); }));
    connect(ui->ExclBtn, &QPushButton::clicked, this, kvGuarded([this] { ExclBtnClick(); }));
    connect(ui->ExclAllBtn, &QPushButton::clicked, this, kvGuarded([this] { ExclAllBtnClick(); }));
    for (QListWidget *list : {ui->ListBox1, ui->ListBox2}) {
        // Selection changes in either list go to ListBox1Click, which only refreshes the buttons.
        connect(list, &QListWidget::itemSelectionChanged, this, kvGuarded([this] { ListBox1Click(); }));
        // Key presses reach the list itself and drag events reach its viewport, so the filter
        // watches both, and the viewport must accept drops for those events to arrive.
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
        list->viewport()->setAcceptDrops(true);
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

TKvDualListBoxF::~TKvDualListBoxF() = default;

QStringList TKvDualListBoxF::Entries(int list) const
{
    // 1 selects ListBox1; any other number selects ListBox2.
    const QListWidget *box = list == 1 ? ui->ListBox1 : ui->ListBox2;
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->item(i)->text();
    return entries;
}

void TKvDualListBoxF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for refills the lists; a spontaneous one from the window system
    // leaves the user's moves as they are.
    if (!event->spontaneous())
        kvGuard([this] { FormShow(); });
}

void TKvDualListBoxF::FormShow()
{
    setWindowTitle(mainFormCaption());
    // Without content only the window title and the buttons' states are set.
    if (m_content) {
        ui->KVFormHeader1->SetTitle(m_content->Title);
        ui->Label1->setText(m_content->Label1Caption);
        ui->Label2->setText(m_content->Label2Caption);
        ui->OkBtn->setText(m_content->Caption_BtnOK);
        ui->CancelBtn->setText(m_content->Caption_BtnCnc);
        fill(ui->ListBox1, m_content->List1);
        fill(ui->ListBox2, m_content->List2);
        // ControlDilYukle runs last, after every caption and entry is in place.
        if (GenelCmp)
            GenelCmp->ControlDilYukle(this);
    }
    setButtons();
}

void TKvDualListBoxF::moveSelected(QListWidget *source, QListWidget *target)
{
    // One pass over each list: the selected entries leave the source in their order (which is
    // the lists' order) and are merged into the target, which sorts them into place after the
    // entries it holds that compare equal.
    QStringList moved;
    // Example: source [a, B, c] with a and c selected and target [b]: moved is [a, c], kept is
    // [B], and the merged target is [a, b, c].
    QStringList kept;
    int first = -1;
    for (int i = 0; i < source->count(); ++i) {
        const QListWidgetItem *item = source->item(i);
        if (!item->isSelected()) {
            kept << item->text();
            continue;
        }
        if (first < 0)
            first = i;
        moved << item->text();
    }
    // When nothing is selected, both lists stay as they are, but focus and selection are still
    // reset below.
    if (!moved.isEmpty()) {
        const QStringList held = texts(target);
        QStringList merged;
        merged.reserve(held.size() + moved.size());
        std::merge(held.cbegin(), held.cend(), moved.cbegin(), moved.cend(), std::back_inserter(merged), EntryOrder());
        showEntries(target, merged);
        showEntries(source, kept);
    }
    source->setFocus();
    source->clearSelection();
    if (source->count() > 0) {
        // The row where the first moved entry stood is selected, clamped to the last row. For
        // source [a, b, c] with c moved, first is 2 and two rows remain, so row 1 (b) is selected.
        // When nothing moved, row 0 is selected.
        const int index = first < 0 ? 0 : qMin(first, source->count() - 1);
        source->setCurrentRow(index, QItemSelectionModel::Select);
    }
    setButtons();
}

void TKvDualListBoxF::moveAll(QListWidget *source, QListWidget *target)
{
    // On an empty list nothing gets selected, so moveSelected moves nothing.
    source->selectAll();
    moveSelected(source, target);
}

void TKvDualListBoxF::IncBtnClick() { moveSelected(ui->ListBox1, ui->ListBox2); }
void TKvDualListBoxF::IncAllBtnClick() { moveAll(ui->ListBox1, ui->ListBox2); }
void TKvDualListBoxF::ExclBtnClick() { moveSelected(ui->ListBox2, ui->ListBox1); }
void TKvDualListBoxF::ExclAllBtnClick() { moveAll(ui->ListBox2, ui->ListBox1); }

void TKvDualListBoxF::ListBox1Click() { setButtons(); }

void TKvDualListBoxF::setButtons()
{
    ui->IncBtn->setEnabled(firstSelected(ui->ListBox1) >= 0);
    ui->IncAllBtn->setEnabled(ui->ListBox1->count() > 0);
    ui->ExclBtn->setEnabled(firstSelected(ui->ListBox2) >= 0);
    ui->ExclAllBtn->setEnabled(ui->ListBox2->count() > 0);
}

bool TKvDualListBoxF::ListBox1KeyPress(QChar key)
{
    // Only space acts. It is swallowed even when the button is disabled, so the list's own space
    // handling never sees it.
    if (key != QLatin1Char(' '))
        return false;
    if (ui->IncBtn->isEnabled())
        IncBtnClick();
    return true;
}

bool TKvDualListBoxF::ListBox2KeyPress(QChar key)
{
    if (key != QLatin1Char(' '))
        return false;
    if (ui->ExclBtn->isEnabled())
        ExclBtnClick();
    return true;
}

// A list accepts drags only from the other list, so a drag within one list or from outside is
// refused.
bool TKvDualListBoxF::ListBox1DragOver(QObject *Source) const { return Source == ui->ListBox2; }
bool TKvDualListBoxF::ListBox2DragOver(QObject *Source) const { return Source == ui->ListBox1; }

// Sender is the list dropped on; drops on both lists arrive here despite the name.
void TKvDualListBoxF::ListBox1DragDrop(QObject *Sender, QObject *Source)
{
    if (Sender == ui->ListBox1 && ListBox1DragOver(Source))
        moveSelected(ui->ListBox2, ui->ListBox1);
    else if (Sender == ui->ListBox2 && ListBox2DragOver(Source))
        moveSelected(ui->ListBox1, ui->ListBox2);
}

QListWidget *TKvDualListBoxF::listOfViewport(QObject *watched) const
{
    if (watched == ui->ListBox1->viewport())
        return ui->ListBox1;
    if (watched == ui->ListBox2->viewport())
        return ui->ListBox2;
    return nullptr;
}

bool TKvDualListBoxF::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == ui->ListBox1 || watched == ui->ListBox2)) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Keys that do not produce exactly one character, such as arrows, go on to the list.
        if (text.size() != 1)
            return false;
        bool swallowed = false;
        kvGuard([&] {
            swallowed = watched == ui->ListBox1 ? ListBox1KeyPress(text.at(0)) : ListBox2KeyPress(text.at(0));
        });
        return swallowed;
    }
    QListWidget *list = listOfViewport(watched);
    if (!list)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        const bool accepted = list == ui->ListBox1 ? ListBox1DragOver(drag->source()) : ListBox2DragOver(drag->source());
        drag->setDropAction(Qt::CopyAction);
        drag->setAccepted(accepted);
        // Returning true keeps the list's own drag handling from overriding this acceptance.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        QObject *source = drop->source();
        // The lists move the entries themselves: the drag's own move would remove them twice.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // source was read before the event is handled, and list is the list under the drop.
        kvGuard([&] { ListBox1DragDrop(list, source); });
        return true;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}
