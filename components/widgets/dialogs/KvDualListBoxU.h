#pragma once
// TKvDualListBoxF: the form of the dual list dialog. Entries move between the two sorted
// lists by the four buttons, the space bar or drag and drop. The dual list component
// (TKvDualListDialog) hands the form what it shows and takes both lists back after OK; the
// form knows nothing of the component.
#include "KvGenelServices.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class QListWidget;

namespace Ui {
class TKvDualListBoxF;
}

// What the dual list form shows: the header's title, the captions of the lists and of the
// buttons, and the entries of both lists (each list is shown sorted).
struct TKvDualListContent {
    QString Title;
    QString Label1Caption;
    QString Label2Caption;
    QString Caption_BtnOK;
    QString Caption_BtnCnc;
    QStringList List1;
    QStringList List2;
};

class TKvDualListBoxF : public QDialog
{
    Q_OBJECT
public:
    explicit TKvDualListBoxF(QWidget *parent = nullptr);
    ~TKvDualListBoxF() override;

    // The texts and entries the form shows, translated, whenever it is shown; without them the
    // form shows its own texts and empty lists.
    void SetContent(const TKvDualListContent &content) { m_content = content; }
    // Translates the form when it is shown; not owned. Without one it stays as written.
    QPointer<KvGenelServices> GenelCmp;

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
    // Whether a drop from Source (any object; only the other list is accepted) is accepted.
    bool ListBox1DragOver(QObject *Source) const;
    bool ListBox2DragOver(QObject *Source) const;
    // A drop on Sender (one of the lists): the selected entries of Source move into it.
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

    std::unique_ptr<Ui::TKvDualListBoxF> ui;
    std::optional<TKvDualListContent> m_content;
};
