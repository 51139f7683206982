#include "K_KvRxDBGridGenelU.h"

#include "KVRXDBGrid.h"
#include "KvAbort.h"
#include "KvDBEdit.h"
#include "KvDBMemo.h"
#include "KvGenelServices.h"
#include "KvSettingsFile.h"
#include "KvTextLines.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

QPointer<TK_KvRxDBGridGenelF> K_KvRxDBGridGenelF;

TK_KvRxDBGridGenelF::TK_KvRxDBGridGenelF(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("K_KvRxDBGridGenelF"));
    setAttribute(Qt::WA_DontShowOnScreen);

    PanelBLOB = new QWidget(this);
    PanelBLOB->setObjectName(QStringLiteral("PanelBLOB"));
    PanelBLOB->hide();
    PanelBLOB->resize(400, 250);
    MemoBLOB = new TKvDBMemo(PanelBLOB);
    MemoBLOB->setObjectName(QStringLiteral("MemoBLOB"));
    auto *blobLayout = new QVBoxLayout(PanelBLOB);
    blobLayout->setContentsMargins(0, 0, 0, 0);
    blobLayout->addWidget(MemoBLOB);
    MemoBLOB->installEventFilter(this);

    GroupDATE = new QGroupBox(this);
    GroupDATE->setObjectName(QStringLiteral("GroupDATE"));
    GroupDATE->hide();
    GroupDATE->resize(260, 60);
    sDBDateEdit1 = new TsDBDateEdit(GroupDATE);
    sDBDateEdit1->setObjectName(QStringLiteral("sDBDateEdit1"));
    KvDBTimeEdit1 = new TKvDBTimeEdit(GroupDATE);
    KvDBTimeEdit1->setObjectName(QStringLiteral("KvDBTimeEdit1"));
    auto *dateLayout = new QHBoxLayout(GroupDATE);
    dateLayout->addWidget(sDBDateEdit1, 1);
    dateLayout->addWidget(KvDBTimeEdit1);

    PopupGrid = new QMenu(this);
    PopupGrid->setObjectName(QStringLiteral("PopupGrid"));
    using F = TK_KvRxDBGridGenelF;
    TabloYerleiminiKaydet1 = addEntry("TabloYerleiminiKaydet1", QStringLiteral("Tablo Yerleşimini Kaydet"),
                                      &F::TabloYerleiminiKaydet1Click);
    KayitliTabloYerlesiminiYukle1 = addEntry("KayitliTabloYerlesiminiYukle1",
                                             QStringLiteral("Kayıtlı Tablo Yerleşimini Yükle"),
                                             &F::KayitliTabloYerlesiminiYukle1Click);
    N9 = addSeparator("N9");
    OrjinalTabloYerleiminiYukle1 = addEntry("OrjinalTabloYerleiminiYukle1",
                                            QStringLiteral("Orjinal Tablo Yerleşimini Yükle"),
                                            &F::OrjinalTabloYerleiminiYukle1Click);
    N12 = addSeparator("N12");
    ExceleAktar1 = addEntry("ExceleAktar1", QStringLiteral("Excel' e Aktar"), &F::ExceleAktar1Click);
    OpenOfficeAktar1 = addEntry("OpenOfficeAktar1", QStringLiteral("Open Office Aktar"), &F::ExceleAktar1Click);
    HTMLyeAktar1 = addEntry("HTMLyeAktar1", QStringLiteral("HTML' ye Aktar"), &F::HTMLyeAktar1Click);
    SeciliCikti1 = addEntry("SeciliCikti1", QStringLiteral("Seçili Çıktı"), &F::SeciliCikti1Click);
    N13 = addSeparator("N13");
    CokluSecim1 = addEntry("CokluSecim1", QStringLiteral("Çoklu Seçim"), &F::CokluSecim1Click);
    Ozelletir1 = addEntry("Ozelletir1", QStringLiteral("Özelleştir"), &F::Ozelletir1Click);
    TabCustomize1 = addEntry("TabCustomize1", QStringLiteral("Tab Sıralaması Özelleştir"), &F::TabCustomize1Click);
    N1 = addSeparator("N1");
    TamEkran1 = addEntry("TamEkran1", QStringLiteral("Tam Ekran"), &F::TamEkran1Click);
    // The developer field dump is not offered here.
    AlanAl1 = addEntry("AlanAl1", QStringLiteral("****** Alan Al ******"), nullptr);
    AlanAl1->setEnabled(false);
    connect(PopupGrid, &QMenu::aboutToShow, this, kvGuarded([this] { PopupGridPopup(PopupGrid); }));
}

QAction *TK_KvRxDBGridGenelF::addEntry(const char *name, const QString &caption,
                                       void (TK_KvRxDBGridGenelF::*handler)(QObject *))
{
    QAction *action = PopupGrid->addAction(caption);
    action->setObjectName(QLatin1String(name));
    if (handler)
        connect(action, &QAction::triggered, this,
                kvGuarded([this, handler, action] { (this->*handler)(action); }));
    return action;
}

QAction *TK_KvRxDBGridGenelF::addSeparator(const char *name)
{
    QAction *action = PopupGrid->addSeparator();
    action->setObjectName(QLatin1String(name));
    return action;
}

TKVRXDBGrid *TK_KvRxDBGridGenelF::popupGrid() const
{
    return qobject_cast<TKVRXDBGrid *>(m_popupComponent.data());
}

KvGenelServices *TK_KvRxDBGridGenelF::genel(TKVRXDBGrid *grid) const
{
    if (GenelCmp)
        return GenelCmp;
    return grid ? grid->GenelCmp() : nullptr;
}

void TK_KvRxDBGridGenelF::PopupFor(QWidget *component, const QPoint &pos)
{
    m_popupComponent = component;
    PopupGrid->popup(pos);
}

void TK_KvRxDBGridGenelF::PopupGridPopup(QObject *)
{
    TKVRXDBGrid *grid = popupGrid();
    if (grid) {
        const bool full = grid->Kv_PopupMenuType() == gptFullMenu;
        for (QAction *entry : {TabloYerleiminiKaydet1, KayitliTabloYerlesiminiYukle1, OrjinalTabloYerleiminiYukle1,
                               SeciliCikti1, Ozelletir1, TamEkran1})
            entry->setVisible(full);
        CokluSecim1->setVisible(!grid->F_FieldOrigin().trimmed().isEmpty());
        TabCustomize1->setVisible(grid->Kv_CustomTabOrder() && !grid->ReadOnly());
        const QString caption = (grid->Options() & dgMultiSelect) ? QStringLiteral("Çoklu Seçimi Kaldır")
                                                                   : QStringLiteral("Çoklu Seçim Yap");
        KvGenelServices *g = genel(grid);
        CokluSecim1->setText(g ? g->_(caption) : caption);
    }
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
    if (!file.isEmpty())
        grid->SaveLayout(file);
}

void TK_KvRxDBGridGenelF::loadLayout(const QString &fileName)
{
    TKVRXDBGrid *grid = popupGrid();
    if (!grid || fileName.isEmpty())
        return;
    grid->LoadLayout(fileName);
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
    return g ? g->ProgramDizini() + QStringLiteral("TEMP/Temp") : QString();
}

void TK_KvRxDBGridGenelF::ExceleAktar1Click(QObject *Sender)
{
    const quint16 mode = Sender == OpenOfficeAktar1 ? 3 : 1;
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

TK_KvRxDBGridGenelF::~TK_KvRxDBGridGenelF() = default;

bool TK_KvRxDBGridGenelF::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MemoBLOB && event->type() == QEvent::KeyPress)
        return MemoBLOBKeyPress(watched, static_cast<QKeyEvent *>(event)->key());
    return QWidget::eventFilter(watched, event);
}

bool TK_KvRxDBGridGenelF::MemoBLOBKeyPress(QObject *, int Key)
{
    if (Key != Qt::Key_Escape)
        return false;
    QWidget *holder = PanelBLOB->window();
    if (holder != this)
        holder->close();
    return true;
}

TK_KvRxDBGridGenelF *KvRxDBGridGenelForm(QWidget *owner)
{
    if (!K_KvRxDBGridGenelF)
        K_KvRxDBGridGenelF = new TK_KvRxDBGridGenelF(owner);
    return K_KvRxDBGridGenelF;
}

// ---- the grids' panels ----------------------------------------------------------------------------

namespace {

int sizeValue(const QStringList &lines, const QString &name, int current)
{
    bool ok = false;
    const int value = KvValueOfName(lines, name).trimmed().toInt(&ok);
    return ok ? value : current;
}

void setValue(QStringList &lines, const QString &name, int value)
{
    const QString line = name + QLatin1Char('=') + QString::number(value);
    const qsizetype at = KvIndexOfName(lines, name, Qt::CaseInsensitive);
    if (at >= 0)
        lines[at] = line;
    else
        lines << line;
}

void writeLines(const QString &fileName, const QStringList &lines)
{
    kv::settings::saveText(fileName, KvJoinLines(lines), kv::IniFile::Encoding::Ansi);
}

} // namespace

void TKVRXDBGrid::ShowBlobPanel()
{
    TKvField *field = SelectedField();
    TKvDataSet *ds = DataSource();
    if (!field || !field->IsBlob() || !ds || !m_genelCmp)
        return;
    const bool readOnly = field->ReadOnly() || m_readOnly || !(m_options & dgEditing);
    TK_KvRxDBGridGenelF *form = KvRxDBGridGenelForm(this);
    TKvDBMemo *memo = form->MemoBLOB;
    memo->SetReadOnly(readOnly);
    memo->SetDataSource(ds);
    memo->SetDataField(field->FieldName());

    const QString fieldName = field->FieldName();
    const QString sizeFile = BlobSizeFileName(fieldName);
    QStringList lines = QFile::exists(sizeFile) ? KvFileLines(sizeFile) : QStringList();
    QWidget *panel = form->PanelBLOB;
    panel->resize(sizeValue(lines, QStringLiteral("PANELBLOB_W"), panel->width()),
                  sizeValue(lines, QStringLiteral("PANELBLOB_H"), panel->height()));

    const QPointer<TKVRXDBGrid> self(this);
    m_genelCmp->PanelFormGoster(panel, SelectedColumnTitle(), false, true);
    if (!self) // the window went while the panel was open
        return;

    if (form == K_KvRxDBGridGenelF) {
        kvGuard([memo] { memo->WriteBack(); });
        memo->SetDataSource(nullptr);
        setValue(lines, QStringLiteral("PANELBLOB_W"), panel->width());
        setValue(lines, QStringLiteral("PANELBLOB_H"), panel->height());
    }
    writeLines(sizeFile, lines);
    viewport()->update();
}

void TKVRXDBGrid::ShowDateTimePanel()
{
    TKvField *field = SelectedField();
    TKvDataSet *ds = DataSource();
    if (!field || !ds || !m_genelCmp)
        return;
    TK_KvRxDBGridGenelF *form = KvRxDBGridGenelForm(this);
    form->GroupDATE->setTitle(SelectedColumnTitle());
    form->sDBDateEdit1->SetDataSource(ds);
    form->sDBDateEdit1->SetDataField(field->FieldName());
    form->KvDBTimeEdit1->SetDataSource(ds);
    form->KvDBTimeEdit1->SetDataField(field->FieldName());

    const QPointer<TKVRXDBGrid> self(this);
    m_genelCmp->PanelFormGoster(form->GroupDATE, m_genelCmp->_(QStringLiteral("Tarihi Girişi")), true, true);

    if (!self || form != K_KvRxDBGridGenelF)
        return;
    kvGuard([form] {
        form->sDBDateEdit1->DataLink()->UpdateRecord();
        form->KvDBTimeEdit1->DataLink()->UpdateRecord();
    });
    form->sDBDateEdit1->SetDataSource(nullptr);
    form->KvDBTimeEdit1->SetDataSource(nullptr);
    viewport()->update();
}
