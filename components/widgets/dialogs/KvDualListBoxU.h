#pragma once
// TKvDualListBoxF: the form of the dual list dialog. Entries move between the two sorted
// lists by the four buttons, the space bar or drag and drop.
#include <QDialog>
#include <QPointer>

class QListWidget;
class TKvDualListDialog;

namespace Ui {
class TKvDualListBoxF;
}

class TKvDualListBoxF : public QDialog
{
    Q_OBJECT
public:
    explicit TKvDualListBoxF(QWidget *parent = nullptr);
    ~TKvDualListBoxF() override;

    Ui::TKvDualListBoxF *ui;
    // The component that shows this form.
    QPointer<TKvDualListDialog> Dialog;

    // The entries of ListBox1 (list 1) or ListBox2 (list 2), in the order shown.
    QStringList Entries(int list) const;

    void FormShow();
    void IncBtnClick();
    void IncAllBtnClick();
    void ExclBtnClick();
    void ExclAllBtnClick();
    // Both lists: the button rule.
    void ListBox1Click();
    // Space acts as ">" (ListBox1) or "<" (ListBox2) when that button is enabled; true when
    // the key was swallowed.
    bool ListBox1KeyPress(QChar key);
    bool ListBox2KeyPress(QChar key);
    // Whether a drop from Source is accepted.
    bool ListBox1DragOver(QObject *Source) const;
    bool ListBox2DragOver(QObject *Source) const;
    // A drop on Sender: the selected entries of Source move into it.
    void ListBox1DragDrop(QObject *Sender, QObject *Source);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Moves the selected entries of source into target.
    void moveSelected(QListWidget *source, QListWidget *target);
    void moveAll(QListWidget *source, QListWidget *target);
    void setButtons();
    QListWidget *listOfViewport(QObject *watched) const;
};
