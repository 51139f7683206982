#pragma once
// TKv_SecCiktiF: the grid's selected-output dialog. The user picks fields of the grid's data
// set and their order, and previews a plain list of those fields for all records; the preview
// prints it (also to PDF) and saves it as a text or a CSV file. Each field
// that has a column in the grid takes its display width from that column's width. The grid
// opens it through its dialog set (KvGridDialogs), which calls ExecuteForGrid.
#include "KvGenelServices.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QListWidget;
class QPrinter;
class TKVRXDBGrid;
class TKvListReport;
namespace Ui {
class TKv_SecCiktiF;
}

class TKv_SecCiktiF : public QDialog
{
    Q_OBJECT
public:
    explicit TKv_SecCiktiF(QWidget *parent = nullptr);
    ~TKv_SecCiktiF() override;

    // Shows the dialog modally for grid (never null, not owned); grid may be gone when it
    // returns.
    static void ExecuteForGrid(TKVRXDBGrid *grid);

    // Set by the opener before the dialog is shown. Not owned; each is null without one or
    // once it was destroyed.
    QPointer<TKVRXDBGrid> Grid;
    QPointer<KvGenelServices> GenelCmp;

    void FormShow();
    void IncludeBtnClick();
    void ExcludeBtnClick();
    void IncAllBtnClick();
    void ExcAllBtnClick();
    void SeTsButtons();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Gives every field that has a grid column a display width from the column's width.
    void applyColumnWidths();
    void moveSelected(QListWidget *source, QListWidget *target);
    void moveAll(QListWidget *source, QListWidget *target);
    // The preview's save commands: the list as plain text or as comma-separated values.
    enum class ListFile { Text, Csv };
    void saveList(ListFile kind);
    QString translated(const QString &text) const;

    std::unique_ptr<Ui::TKv_SecCiktiF> ui;
    // The list and the preview window while a preview is shown; null otherwise.
    QPointer<TKvListReport> m_report;
    QPointer<QWidget> m_preview;
};
