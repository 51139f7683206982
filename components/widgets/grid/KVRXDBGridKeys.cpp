// The data grid's keys, double-click panels and multi-select filter.
#include "KVRXDBGrid.h"

#include "CodePage.h"
#include "KVRXDBGridEditors.h"
#include "K_KvRxDBGridGenelU.h"
#include "KvAbort.h"
#include "KvDataSet.h"
#include "KvGenelServices.h"
#include "KvTextLines.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QSaveFile>

// ---- keys ----------------------------------------------------------------------------------------

bool TKVRXDBGrid::canTakeFocus(QWidget *w) const
{
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

TKvDGEditor *TKVRXDBGrid::editorOf(const QString &fieldName) const
{
    for (TKvDGEditor *e : editors())
        if (e->EditorDataField() == fieldName && canTakeFocus(e->EditorWidget()))
            return e;
    return nullptr;
}

bool TKVRXDBGrid::KeyDown(QKeyEvent *event)
{
    if (!m_keyVkEnd && (event->modifiers() & Qt::ControlModifier) && event->key() == Qt::Key_End)
        return true;
    TKvField *field = SelectedField();
    if (field && !m_readOnly && event->key() == Qt::Key_F2) {
        if (TKvDGEditor *e = editorOf(field->FieldName())) {
            e->EditorWidget()->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (m_tstampControls.contains(field->FieldName(), Qt::CaseInsensitive)) {
            ShowDateTimePanel();
            return true;
        }
    }
    return false;
}

bool TKVRXDBGrid::KeyPress(QChar key, bool editorMode)
{
    TKvField *field = SelectedField();
    if (m_readOnly || !field)
        return false;
    const bool enter = key == QLatin1Char('\r');
    const QString name = field->FieldName();
    if (!enter) {
        for (TKvDGEditor *e : editors()) {
            QWidget *w = e->EditorWidget();
            if (w == m_checkEditor.data() || e->EditorDataField() != name || !canTakeFocus(w))
                continue;
            w->setFocus(Qt::OtherFocusReason);
            w->raise();
            QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
            QApplication::sendEvent(w, &typed);
            return true;
        }
        if (m_checkEditor && m_checkEditor->EditorDataField() == name && canTakeFocus(m_checkEditor)) {
            m_checkEditor->setFocus(Qt::OtherFocusReason);
            if (key == QLatin1Char(' '))
                m_checkEditor->click();
            return true;
        }
        if (m_tstampControls.contains(name, Qt::CaseInsensitive) && editorMode) {
            ShowDateTimePanel();
            return true;
        }
        return false;
    }
    if (GetIsCustomTabOrder()) {
        moveByTabOrder();
        return true;
    }
    return false;
}

void TKVRXDBGrid::moveByTabOrder()
{
    if (TKvField *field = SelectedField()) {
        qsizetype found = -1;
        for (qsizetype i = 0; i < m_tabOrder.size() && found < 0; ++i)
            if (m_tabOrder.at(i).compare(field->FieldName(), Qt::CaseInsensitive) == 0)
                found = i;
        if (found >= 0 && found + 1 < m_tabOrder.size()) {
            const int column = m_model->ColumnOfField(m_tabOrder.at(found + 1));
            if (column >= 0) {
                SetSelectedIndex(column);
                return;
            }
        }
    }
    QApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

static QChar typedChar(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return QLatin1Char('\r');
    const QString text = event->text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return QChar();
    return text.at(0);
}

void TKVRXDBGrid::keyPressEvent(QKeyEvent *event)
{
    bool consumed = false;
    kvGuard([&] {
        consumed = KeyDown(event);
        if (!consumed) {
            const QChar key = typedChar(event);
            if (!key.isNull())
                consumed = KeyPress(key, EditorMode());
        }
        if (!consumed && event->key() == Qt::Key_Escape && DataSource()
            && (DataSource()->State() == dsEdit || DataSource()->State() == dsInsert)) {
            DataSource()->Cancel();
            consumed = true;
        }
    });
    if (consumed) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool TKVRXDBGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->parentWidget() == viewport()) {
        const QChar key = typedChar(static_cast<QKeyEvent *>(event));
        bool consumed = false;
        if (!key.isNull())
            kvGuard([&] { consumed = KeyPress(key, true); });
        if (consumed)
            return true;
    }
    return QTableView::eventFilter(watched, event);
}

// ---- double-click and the panels ---------------------------------------------------------------

void TKVRXDBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    TKvField *field = SelectedField();
    if (!field || !field->IsBlob()) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    kvGuard([this] { ShowBlobPanel(); });
}

QString TKVRXDBGrid::BlobSizeFileName(const QString &fieldName) const
{
    TKvDataSet *ds = DataSource();
    if (!m_genelCmp || !ds)
        return QString();
    const QString owner = ds->parent() ? ds->parent()->objectName() : QString();
    return m_genelCmp->IniDizini() + owner + QLatin1Char('_') + objectName() + QLatin1Char('_') + fieldName
           + QStringLiteral(".ini");
}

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
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(kv::codepage::encodeAnsi(KvJoinLines(lines))) < 0
        || !file.commit())
        throw EKvFileError(QStringLiteral("Cannot create file \"%1\".").arg(fileName).toStdString());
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

// ---- multi-select filter -------------------------------------------------------------------------

QList<int> TKVRXDBGrid::SelectedRows() const
{
    QList<int> rows;
    if (!(m_options & dgMultiSelect))
        return rows;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TKVRXDBGrid::dataSetBeforeClose(TKvDataSet *dataSet)
{
    buildMultiSelectFilter(dataSet);
    if (m_userBeforeClose)
        m_userBeforeClose(dataSet);
}

void TKVRXDBGrid::buildMultiSelectFilter(TKvDataSet *dataSet)
{
    m_multiSelectFilter.clear();
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty() || m_fieldOrigin.trimmed().isEmpty())
        return;
    TKvField *field = nullptr;
    for (TKvField *f : dataSet->FieldList())
        if (f->Origin() == m_fieldOrigin) {
            field = f;
            break;
        }
    if (!field)
        return;
    // Numbers go in as they are; other values as quoted literals, so that a text key can
    // neither break nor extend the statement. Empty values match nothing and are left out.
    const bool numeric = field->IsNumeric();
    auto literal = [numeric](const QString &text) {
        return numeric ? text : QLatin1Char('\'') + QString(text).replace(u'\'', QStringLiteral("''")) + QLatin1Char('\'');
    };
    QString values;
    for (int row : rows) {
        if (row >= dataSet->RecordCount())
            continue;
        dataSet->SetRecNo(row + 1);
        if (!field->IsNull())
            values += QLatin1Char(',') + literal(field->AsString());
    }
    m_multiSelectFilter = QStringLiteral(" AND %1 IN (%2%3)").arg(m_fieldOrigin, literal(QStringLiteral("-1")), values);
}

QString TKVRXDBGrid::GetMultiSelectFilter(const QString &Group) const
{
    TKvDataSet *ds = DataSource();
    if (!ds || Group != m_filterGroup || m_fieldOrigin.trimmed().isEmpty())
        return QString();
    return m_multiSelectFilter;
}
