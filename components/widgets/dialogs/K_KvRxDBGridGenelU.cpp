/*
 * Holds the grids' shared context menu and two editing panels in a window that never shows on
 * screen. PopupFor stores the component the menu opens for. PopupGridPopup translates and hides
 * entries for that component as the menu opens, and each entry's handler acts on it through
 * popupGrid. ShowBlobPanel and ShowDateTimePanel bind a panel's data-aware editors to the grid's
 * selected field, hand the panel to the services' PanelFormGoster, then write the edit back and
 * unbind the editors; the memo panel also keeps its size in a file. KvRxDBGridGenelForm creates
 * the shared instance on first use.
 */
#include "K_KvRxDBGridGenelU.h"

#include "Dialogs.h"
#include "KVAlphaControl.h"
#include "KVRXDBGrid.h"
#include "KvAbort.h"
#include "KvDBEdit.h"
#include "KvDBMemo.h"
#include "KvGenelServices.h"
#include "KvSettingsFile.h"
#include "KvTextLines.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

QPointer<TK_KvRxDBGridGenelF> K_KvRxDBGridGenelF;

namespace {

// Closes the modal window a panel is shown in, as a button whose modal result is OK does.
void acceptHolder(QWidget *panel)
{
    // Only a QDialog holder is accepted; while the panel still sits in this hidden window nothing
    // happens.
    if (auto *holder = qobject_cast<QDialog *>(panel->window()))
        holder->accept();
}

// Writes lines to fileName in the system code page, replacing the file in one step; throws
// EKvFileError when it cannot be written.
void writeLines(const QString &fileName, const QStringList &lines)
{
    kv::settings::saveText(fileName, KvJoinLines(lines), kv::TextEncoding::Ansi);
}

} // namespace

TK_KvRxDBGridGenelF::TK_KvRxDBGridGenelF(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("K_KvRxDBGridGenelF"));
    setWindowTitle(QStringLiteral("K_KvRxDBGridGenelF"));
    // The window exists only to own the menu and the panels; it is never drawn on screen.
    setAttribute(Qt::WA_DontShowOnScreen);

    PanelBLOB = new QWidget(this);
    PanelBLOB->setObjectName(QStringLiteral("PanelBLOB"));
    // The panels start hidden; in this code they are only shown through PanelFormGoster.
    PanelBLOB->hide();
    PanelBLOB->resize(400, 250);
    MemoBLOB = new TKvDBMemo(PanelBLOB);
    MemoBLOB->setObjectName(QStringLiteral("MemoBLOB"));
    MemoBLOB->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BtnOK = new TsBitBtnKV(PanelBLOB);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setText(QStringLiteral("Tamam"));
    BtnOK->setFixedHeight(39);
    QFont bold = BtnOK->font();
    bold.setBold(true);
    BtnOK->setFont(bold);
    connect(BtnOK, &TsBitBtnKV::OnClick, this, [this] { acceptHolder(PanelBLOB); });
    auto *blobLayout = new QVBoxLayout(PanelBLOB);
    blobLayout->setContentsMargins(0, 0, 0, 0);
    blobLayout->setSpacing(0);
    blobLayout->addWidget(MemoBLOB, 1);
    blobLayout->addWidget(BtnOK);
    // The filter passes Esc in the memo to MemoBLOBKeyPress.
    MemoBLOB->installEventFilter(this);

    GroupDATE = new QGroupBox(this);
    GroupDATE->setObjectName(QStringLiteral("GroupDATE"));
    GroupDATE->hide();
    GroupDATE->resize(260, 95);
    const QFont plain = GroupDATE->font();
    QFont boldTitle = plain;
    boldTitle.setBold(true);
    GroupDATE->setFont(boldTitle); // the caption; its controls keep the plain font
    sDBDateEdit1 = new TsDBDateEdit(GroupDATE);
    sDBDateEdit1->setObjectName(QStringLiteral("sDBDateEdit1"));
    KvDBTimeEdit1 = new TKvDBTimeEdit(GroupDATE);
    KvDBTimeEdit1->setObjectName(QStringLiteral("KvDBTimeEdit1"));
    sButton1 = new QPushButton(QStringLiteral("Tamam"), GroupDATE);
    for (QWidget *control : {static_cast<QWidget *>(sDBDateEdit1), static_cast<QWidget *>(KvDBTimeEdit1),
                             static_cast<QWidget *>(sButton1)})
        control->setFont(plain);
    sButton1->setObjectName(QStringLiteral("sButton1"));
    sButton1->setFixedSize(75, 25);
    // "Tamam" writes what was typed first: a date that is no date is refused with its message
    // and the panel stays open on it, the stored value as it was.
    connect(sButton1, &QPushButton::clicked, this, [this] {
        if (kvGuard([this] {
                sDBDateEdit1->DataLink()->UpdateRecord();
                KvDBTimeEdit1->DataLink()->UpdateRecord();
            }))
            acceptHolder(GroupDATE);
    });
    auto *dateLayout = new QVBoxLayout(GroupDATE);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(sDBDateEdit1, 1);
    dateRow->addWidget(KvDBTimeEdit1);
    dateLayout->addLayout(dateRow);
    dateLayout->addWidget(sButton1, 0, Qt::AlignHCenter);

    // Built before the entries, since addEntry takes icons from this list by index.
    sAlphaImageList1 = menuIcons(style());
    PopupGrid = new QMenu(this);
    PopupGrid->setObjectName(QStringLiteral("PopupGrid"));
    using F = TK_KvRxDBGridGenelF;
    TabloYerleiminiKaydet1 = addEntry("TabloYerleiminiKaydet1", QStringLiteral("Tablo Yerleşimini Kaydet"), 0,
                                      &F::TabloYerleiminiKaydet1Click);
    KayitliTabloYerlesiminiYukle1 = addEntry("KayitliTabloYerlesiminiYukle1",
                                             QStringLiteral("Kayıtlı Tablo Yerleşimini Yükle"), 1,
                                             &F::KayitliTabloYerlesiminiYukle1Click);
    N9 = addSeparator("N9");
    OrjinalTabloYerleiminiYukle1 = addEntry("OrjinalTabloYerleiminiYukle1",
                                            QStringLiteral("Orjinal Tablo Yerleşimini Yükle"), 2,
                                            &F::OrjinalTabloYerleiminiYukle1Click);
    N12 = addSeparator("N12");
    ExceleAktar1 = addEntry("ExceleAktar1", QStringLiteral("Excel' e Aktar"), 3, &F::ExceleAktar1Click);
    // Shares the Excel handler, which tells the two entries apart by the action it receives.
    OpenOfficeAktar1 = addEntry("OpenOfficeAktar1", QStringLiteral("Open Office Aktar"), 4, &F::ExceleAktar1Click);
    HTMLyeAktar1 = addEntry("HTMLyeAktar1", QStringLiteral("HTML' ye Aktar"), 5, &F::HTMLyeAktar1Click);
    SeciliCikti1 = addEntry("SeciliCikti1", QStringLiteral("Seçili Çıktı"), 6, &F::SeciliCikti1Click);
    N13 = addSeparator("N13");
    CokluSecim1 = addEntry("CokluSecim1", QStringLiteral("Çoklu Seçim"), 9, &F::CokluSecim1Click);
    Ozelletir1 = addEntry("Ozelletir1", QStringLiteral("Özelleştir"), 7, &F::Ozelletir1Click);
    // Uses the same icon index as Ozelletir1.
    TabCustomize1 = addEntry("TabCustomize1", QStringLiteral("Tab Sıralaması Özelleştir"), 7,
                             &F::TabCustomize1Click);
    N1 = addSeparator("N1");
    TamEkran1 = addEntry("TamEkran1", QStringLiteral("Tam Ekran"), 8, &F::TamEkran1Click);
    AlanAl1 = addEntry("AlanAl1", QStringLiteral("****** Alan Al ******"), -1, &F::AlanAl1Click);
    // Every opening retranslates and re-filters the entries for the component PopupFor stored.
    connect(PopupGrid, &QMenu::aboutToShow, this, kvGuarded([this] { PopupGridPopup(PopupGrid); }));
}

QAction *TK_KvRxDBGridGenelF::addEntry(const char *name, const QString &caption, int icon,
                                       void (TK_KvRxDBGridGenelF::*handler)(QObject *))
{
    QAction *action = PopupGrid->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setProperty("Caption", caption); // the text that is translated on every popup
    // An index outside the list, such as the -1 of AlanAl1, leaves the entry without an icon.
    if (icon >= 0 && icon < sAlphaImageList1.size())
        action->setIcon(sAlphaImageList1.at(icon));
    // The handler receives its own action as Sender, which lets one handler serve several entries.
    connect(action, &QAction::triggered, this, kvGuarded([this, handler, action] { (this->*handler)(action); }));
    return action;
}

QList<QIcon> TK_KvRxDBGridGenelF::menuIcons(const QStyle *style)
{
    // In the order of the menu's image indexes: save, load, designed layout, Excel, OpenOffice,
    // HTML, selected output, customise, full screen, multi-select.
    const QStyle::StandardPixmap pixmaps[] = {
        QStyle::SP_DialogSaveButton,     QStyle::SP_DialogOpenButton,       QStyle::SP_BrowserReload,
        QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogListView,   QStyle::SP_DriveNetIcon,
        QStyle::SP_FileDialogContentsView, QStyle::SP_FileDialogInfoView,   QStyle::SP_TitleBarMaxButton,
        QStyle::SP_DialogApplyButton};
    QList<QIcon> icons;
    for (QStyle::StandardPixmap pixmap : pixmaps) {
        QPixmap canvas(32, 32); // a style's icon may come smaller: centred on 32 x 32
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        // The icon is painted into the whole canvas, so each entry gets a 32 x 32 image.
        style->standardIcon(pixmap).paint(&painter, canvas.rect());
        painter.end();
        icons << QIcon(canvas);
    }
    return icons;
}

QAction *TK_KvRxDBGridGenelF::addSeparator(const char *name)
{
    QAction *action = PopupGrid->addSeparator();
    action->setObjectName(QLatin1String(name));
    return action;
}

TKVRXDBGrid *TK_KvRxDBGridGenelF::popupGrid() const
{
    // Null when the stored component is not a TKVRXDBGrid.
    return qobject_cast<TKVRXDBGrid *>(m_popupComponent.data());
}

KvGenelServices *TK_KvRxDBGridGenelF::genel(TKVRXDBGrid *grid) const
{
    // The form's own services come first; the grid's are used only when the form has none.
    if (GenelCmp)
        return GenelCmp;
    return grid ? grid->GenelCmp() : nullptr;
}

void TK_KvRxDBGridGenelF::PopupFor(QWidget *component, const QPoint &pos)
{
    // Stored before popup, so PopupGridPopup, which runs as the menu is about to show, already
    // sees it.
    m_popupComponent = component;
    PopupGrid->popup(pos);
}

void TK_KvRxDBGridGenelF::PopupGridPopup(QObject *)
{
    TKVRXDBGrid *grid = popupGrid();
    KvGenelServices *translator = genel(grid);
    for (QAction *entry : PopupGrid->actions())
        if (!entry->isSeparator()) {
            // Each text comes from the untranslated caption kept by addEntry, so a caption is
            // never translated twice.
            const QString caption = entry->property("Caption").toString();
            entry->setText(translator ? translator->_(caption) : caption);
        }
    // Without a grid, the entries keep the visibility and caption the last popup gave them.
    if (grid) {
        // Only a full menu shows the layout, selected-output, customise and full-screen entries;
        // the other entries are not affected here.
        const bool full = grid->Kv_PopupMenuType() == gptFullMenu;
        for (QAction *entry : {TabloYerleiminiKaydet1, KayitliTabloYerlesiminiYukle1, OrjinalTabloYerleiminiYukle1,
                               SeciliCikti1, Ozelletir1, TamEkran1})
            entry->setVisible(full);
        // Multi-select needs a field origin, and tab customising needs custom tab order on a
        // writable grid.
        CokluSecim1->setVisible(!grid->F_FieldOrigin().trimmed().isEmpty());
        TabCustomize1->setVisible(grid->Kv_CustomTabOrder() && !grid->ReadOnly());
        // The caption names what a click will do, judged from the current dgMultiSelect flag, and
        // replaces the caption translated above.
        const QString caption = (grid->Options() & dgMultiSelect) ? QStringLiteral("Çoklu Seçimi Kaldır")
                                                                   : QStringLiteral("Çoklu Seçim Yap");
        KvGenelServices *g = genel(grid);
        CokluSecim1->setText(g ? g->_(caption) : caption);
    }
    // OnMenuPopup runs last, so it sees the menu as prepared and may still change it.
    if (OnMenuPopup)
        OnMenuPopup(PopupGrid);
}

void TK_KvRxDBGridGenelF::TabloYerleiminiKaydet1Click(QObject *)
{
    TKVRXDBGrid *grid = popupGrid();
    if (!grid)
        return;
    // The name the load entry and the window's start read (with GridSaveMD5 the hashed one).
    const QString file = grid->LayoutFileName();
    // An empty layout name saves nothing.
    if (!file.isEmpty())
        grid->SaveLayout(file);
}

void TK_KvRxDBGridGenelF::loadLayout(const QString &fileName)
{
    TKVRXDBGrid *grid = popupGrid();
    // No grid or an empty name loads nothing and emits nothing.
    if (!grid || fileName.isEmpty())
        return;
    grid->LoadLayout(fileName);
    // OnCustomize is emitted after every load, so listeners see the new layout.
    emit grid->OnCustomize(grid);
}

void TK_KvRxDBGridGenelF::KayitliTabloYerlesiminiYukle1Click(QObject *)
{
    if (TKVRXDBGrid *grid = popupGrid())
        loadLayout(grid->LayoutFileName());
}

void TK_KvRxDBGridGenelF::OrjinalTabloYerleiminiYukle1Click(QObject *)
{
    if (TKVRXDBGrid *grid = popupGrid())
        loadLayout(grid->OriginalLayoutFileName());
}

QString TK_KvRxDBGridGenelF::exportBase() const
{
    KvGenelServices *g = genel(popupGrid());
    // Empty without services, and every export then does nothing.
    return g ? g->ProgramDizini() + QStringLiteral("TEMP/Temp") : QString();
}

void TK_KvRxDBGridGenelF::ExceleAktar1Click(QObject *Sender)
{
    // OpenOffice passes mode 3 to ExportText and Excel mode 1.
    const quint16 mode = Sender == OpenOfficeAktar1 ? 3 : 1;
    // The password handler runs before every export, even one that then does nothing.
    if (OnExportPassword)
        OnExportPassword(this, m_popupComponent, ExportPassword);
    TKVRXDBGrid *grid = popupGrid();
    const QString base = exportBase();
    if (grid && !base.isEmpty())
        grid->ExportText(base, mode, ExportPassword);
}

void TK_KvRxDBGridGenelF::HTMLyeAktar1Click(QObject *)
{
    TKVRXDBGrid *grid = popupGrid();
    const QString base = exportBase();
    if (grid && !base.isEmpty())
        grid->ExportHtml(base);
}

void TK_KvRxDBGridGenelF::CokluSecim1Click(QObject *)
{
    // XOR toggles only the dgMultiSelect bit and leaves the other options as they are.
    if (TKVRXDBGrid *grid = popupGrid())
        grid->SetOptions(grid->Options() ^ dgMultiSelect);
}

void TK_KvRxDBGridGenelF::SeciliCikti1Click(QObject *)
{
    if (TKVRXDBGrid *grid = popupGrid())
        grid->ExecuteSelectedOutputDialog();
}

void TK_KvRxDBGridGenelF::Ozelletir1Click(QObject *)
{
    TKVRXDBGrid *grid = popupGrid();
    if (!grid)
        return;
    // The form's services are handed to the grid first, so its customise dialog uses them.
    if (GenelCmp)
        grid->SetGenelCmp(GenelCmp);
    grid->ExecuteCustomizeDialog();
}

void TK_KvRxDBGridGenelF::TabCustomize1Click(QObject *)
{
    if (TKVRXDBGrid *grid = popupGrid())
        grid->ExecuteTabOrderDialog();
}

void TK_KvRxDBGridGenelF::TamEkran1Click(QObject *)
{
    TKVRXDBGrid *grid = popupGrid();
    KvGenelServices *g = genel(grid);
    if (grid && g)
        g->GridTamEkran(grid);
}

QString TK_KvRxDBGridGenelF::InputBox(QWidget *parent, const QString &caption, const QString &prompt)
{
    QInputDialog box(parent);
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    // The box starts empty each time.
    box.setTextValue(QString());
    // Cancel answers the default, as an input box does.
    return kv::dialogs::execModal(&box) == QDialog::Accepted ? box.textValue() : QString();
}

QString TK_KvRxDBGridGenelF::FieldDumpFileName(KvGenelServices *genel, const QString &name)
{
    // Empty without services or when the name holds either separator. For example, "orders" gives
    // the program folder plus Developer/orders.txt.
    if (!genel || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QString();
    return genel->ProgramDizini() + QStringLiteral("Developer/") + name + QStringLiteral(".txt");
}

void TK_KvRxDBGridGenelF::AlanAl1Click(QObject *)
{
    TKVRXDBGrid *grid = popupGrid();
    KvGenelServices *g = genel(grid);
    TKvDataSet *ds = grid ? grid->DataSource() : nullptr;
    if (!ds || !g)
        return;
    const QString prompts[] = {QStringLiteral("Grup Adı"), QStringLiteral("Grup Adı Display"),
                               QStringLiteral("DataSet Adı"), QStringLiteral("DataSet Adı Display")};
    QStringList answers;
    // The four answers are asked in turn; a cancelled prompt gives an empty answer and the
    // remaining prompts are still asked.
    for (const QString &prompt : prompts)
        answers << InputBox(grid->window(), windowTitle(), prompt);
    // The dump goes below the program's folder only: a name that reaches elsewhere is refused.
    const QString fileName = FieldDumpFileName(g, answers.last());
    // The file is named after the fourth answer; a refused name ends here with a message and
    // writes no file.
    if (fileName.isEmpty()) {
        g->MesajBilgi(g->_(QStringLiteral("Dosya adında klasör ayırıcı (/ veya \\) olamaz.")), 1, grid);
        return;
    }
    const QList<TKvGridColumn> columns = grid->CurrentColumns();
    QStringList lines;
    // One line per field of the data set, including fields the grid shows no column for.
    for (TKvField *field : ds->FieldList()) {
        QString title;
        // The column made for this field, not one that only shares its name.
        if (const int at = grid->CurrentColumnOfField(field); at >= 0)
            title = columns.at(at).Title.isEmpty() ? field->DisplayLabel() : columns.at(at).Title;
        // The title is the column's, or the field's display label when that is empty, and stays
        // empty for a field without a column. Each line holds the four answers, the field name and
        // the title.
        const QStringList values = QStringList(answers) << field->FieldName() << title;
        QString line;
        // Every value, the last included, is followed by '|'. Example: answers A, B, C, D and
        // field ID titled No give A|B|C|D|ID|No|.
        for (const QString &value : values)
            line += value + QLatin1Char('|');
        lines << line;
    }
    // The Developer folder is created when it is missing.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    writeLines(fileName, lines);
}

TK_KvRxDBGridGenelF::~TK_KvRxDBGridGenelF() = default;

bool TK_KvRxDBGridGenelF::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the memo are handled here, and their result decides whether the key is
    // consumed.
    if (watched == MemoBLOB && event->type() == QEvent::KeyPress)
        return MemoBLOBKeyPress(watched, static_cast<QKeyEvent *>(event)->key());
    return QWidget::eventFilter(watched, event);
}

bool TK_KvRxDBGridGenelF::MemoBLOBKeyPress(QObject *, int Key)
{
    if (Key != Qt::Key_Escape)
        return false;
    QWidget *holder = PanelBLOB->window();
    // Esc closes the panel's holder window but never this hidden form; it is consumed either way,
    // while other keys reach the memo.
    if (holder != this)
        holder->close();
    return true;
}

TK_KvRxDBGridGenelF *KvRxDBGridGenelForm(QWidget *owner)
{
    // Created on the first call, with that caller as owner; later owners are ignored. If the form
    // is destroyed with its owner, the guarded pointer becomes null and the next call creates a
    // new form.
    if (!K_KvRxDBGridGenelF)
        K_KvRxDBGridGenelF = new TK_KvRxDBGridGenelF(owner);
    return K_KvRxDBGridGenelF;
}

// ---- the grids' panels ----------------------------------------------------------------------------

namespace {

int sizeValue(const QStringList &lines, const QString &name, int current)
{
    bool ok = false;
    // Example: a value of " 500 " gives 500, while 0, text or 40000 keep the current size.
    const int value = KvValueOfName(lines, name).trimmed().toInt(&ok);
    return ok && value > 0 && value <= 32767 ? value : current; // a size no panel has is not taken
}

void setValue(QStringList &lines, const QString &name, int value)
{
    const QString line = name + QLatin1Char('=') + QString::number(value);
    // The first line whose name matches without case is replaced; when none matches, a new line is
    // appended.
    const qsizetype at = KvIndexOfName(lines, name, Qt::CaseInsensitive);
    if (at >= 0)
        lines[at] = line;
    else
        lines << line;
}

} // namespace

void TK_KvRxDBGridGenelF::ShowBlobPanel(TKVRXDBGrid *grid)
{
    TKvField *field = grid->SelectedField();
    TKvDataSet *ds = grid->DataSource();
    KvGenelServices *genel = grid->GenelCmp();
    // Only a blob field, in a grid with a data set and services, opens the panel.
    if (!field || !field->IsBlob() || !ds || !genel)
        return;
    // The memo is read-only when the column cannot be edited or the field itself is read-only.
    const bool readOnly = !grid->ColumnEditable(grid->SelectedIndex()) || field->ReadOnly();
    TK_KvRxDBGridGenelF *form = KvRxDBGridGenelForm(grid);
    TKvDBMemo *memo = form->MemoBLOB;
    form->BtnOK->setText(genel->_(QStringLiteral("Tamam")));
    memo->SetReadOnly(readOnly);
    memo->SetDataSource(ds);
    memo->SetDataField(field->FieldName());
    memo->DataLink()->SetFieldIndex(ds->FieldIndex(field)); // this field, also where another shares its name

    const QString fieldName = field->FieldName();
    // Each field has its own size file; without the file the list starts empty and the panel keeps
    // its current size.
    const QString sizeFile = grid->BlobSizeFileName(fieldName);
    QStringList lines = QFile::exists(sizeFile) ? KvFileLines(sizeFile) : QStringList();
    QWidget *panel = form->PanelBLOB;
    panel->resize(sizeValue(lines, QStringLiteral("PANELBLOB_W"), panel->width()),
                  sizeValue(lines, QStringLiteral("PANELBLOB_H"), panel->height()));

    const QPointer<TKVRXDBGrid> self(grid);
    // The code after this call runs once the panel has been closed.
    genel->PanelFormGoster(panel, grid->SelectedColumnTitle(), false, true);
    if (!self) // the window went while the panel was open
        return;

    // The shared form may have been replaced while the panel was open. Only when it is still the
    // same form is its memo written back and unbound and the panel's size taken.
    if (form == K_KvRxDBGridGenelF) {
        kvGuard([memo] { memo->WriteBack(); });
        memo->SetDataSource(nullptr);
        setValue(lines, QStringLiteral("PANELBLOB_W"), panel->width());
        setValue(lines, QStringLiteral("PANELBLOB_H"), panel->height());
    }
    // The size file is written every time, with unchanged lines when the form was replaced.
    writeLines(sizeFile, lines);
    // The grid repaints to show the value written back.
    grid->viewport()->update();
}

void TK_KvRxDBGridGenelF::ShowDateTimePanel(TKVRXDBGrid *grid)
{
    TKvField *field = grid->SelectedField();
    TKvDataSet *ds = grid->DataSource();
    KvGenelServices *genel = grid->GenelCmp();
    // A read-only shown column, or a missing field, data set or services, opens nothing.
    if (!field || !ds || !genel || grid->Model()->ShownColumn(grid->SelectedIndex()).ReadOnly)
        return;
    TK_KvRxDBGridGenelF *form = KvRxDBGridGenelForm(grid);
    form->GroupDATE->setTitle(grid->SelectedColumnTitle());
    form->sButton1->setText(genel->_(QStringLiteral("Tamam")));
    // Both editors are bound to the same field of the grid's data set.
    form->sDBDateEdit1->SetDataSource(ds);
    form->sDBDateEdit1->SetDataField(field->FieldName());
    form->KvDBTimeEdit1->SetDataSource(ds);
    form->KvDBTimeEdit1->SetDataField(field->FieldName());
    // This field, also where another shares its name.
    form->sDBDateEdit1->DataLink()->SetFieldIndex(ds->FieldIndex(field));
    form->KvDBTimeEdit1->DataLink()->SetFieldIndex(ds->FieldIndex(field));

    const QPointer<TKVRXDBGrid> self(grid);
    genel->PanelFormGoster(form->GroupDATE, genel->_(QStringLiteral("Tarihi Girişi")), true, true);

    // As with the memo panel, nothing is written back when the grid went or the shared form was
    // replaced.
    if (!self || form != K_KvRxDBGridGenelF)
        return;
    // What was typed is written again here, also when the panel was closed without its Tamam
    // button.
    kvGuard([form] {
        form->sDBDateEdit1->DataLink()->UpdateRecord();
        form->KvDBTimeEdit1->DataLink()->UpdateRecord();
    });
    // The editors are unbound afterwards, so the hidden panel no longer follows the data set.
    form->sDBDateEdit1->SetDataSource(nullptr);
    form->KvDBTimeEdit1->SetDataSource(nullptr);
    grid->viewport()->update();
}
