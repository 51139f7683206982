// The dual list dialog: texts on show, moving entries by buttons, keys and drops, the button
// rule, sorted lists, OK and Cancel.
#include "KVFormHeader.h"
#include "KvDualListBoxU.h"
#include "KvDualListDialog.h"
#include "KvFormControls.h"
#include "TestSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {
// Checks inside a scripted dialog collect their failures here.
QStringList g_failures;
// Records a failed check with its line and text instead of aborting. QVERIFY returns void on
// failure, which the modal callbacks cannot do because they must return an int result.
#define EXPECT(cond) ((cond) ? void() : void(g_failures << QStringLiteral("line %1: %2").arg(__LINE__).arg(#cond)))

// Clears the list's selection, then selects the first exact match for each text. A text not in the
// list fails the test.
void selectEntries(QListWidget *list, const QStringList &texts)
{
    list->clearSelection();
    for (const QString &text : texts) {
        const auto found = list->findItems(text, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        found.first()->setSelected(true);
    }
}

// Returns the selected texts in list order, not the order they were selected in.
QStringList selected(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            texts << list->item(i)->text();
    return texts;
}

// The dual list form's controls, found by their component names.
struct DualListControls {
    explicit DualListControls(const QObject *shown) : form(shown) {}
    // Declared before the controls so it is set before their initializers look them up by name.
    // Moving it below them would search a null form.
    const QObject *form;
    TKVFormHeader *KVFormHeader1 = kvControl<TKVFormHeader>(form, "KVFormHeader1");
    QLabel *Label1 = kvControl<QLabel>(form, "Label1");
    QLabel *Label2 = kvControl<QLabel>(form, "Label2");
    QListWidget *ListBox1 = kvControl<QListWidget>(form, "ListBox1");
    QListWidget *ListBox2 = kvControl<QListWidget>(form, "ListBox2");
    QPushButton *IncBtn = kvControl<QPushButton>(form, "IncBtn");
    QPushButton *IncAllBtn = kvControl<QPushButton>(form, "IncAllBtn");
    QPushButton *ExclBtn = kvControl<QPushButton>(form, "ExclBtn");
    QPushButton *ExclAllBtn = kvControl<QPushButton>(form, "ExclAllBtn");
    QPushButton *OkBtn = kvControl<QPushButton>(form, "OkBtn");
    QPushButton *CancelBtn = kvControl<QPushButton>(form, "CancelBtn");
};

// Builds a new lookup on each call, so every use finds the controls by name again.
DualListControls controls(const QObject *form) { return DualListControls(form); }
} // namespace

class TestKvDualList : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dialogs = new ScriptedDialogs;
        g_failures.clear();
        m_component = new TKvDualListDialog;
        // Given unsorted: the dialog shows it sorted, while Cancel must hand back this order
        // unchanged.
        m_component->SetList1({QStringLiteral("kiraz"), QStringLiteral("Armut"), QStringLiteral("Elma")});
        m_component->SetList2({QStringLiteral("Muz")});
    }
    void cleanup()
    {
        delete m_component;
        delete m_dialogs;
    }

    void defaultTexts()
    {
        TKvDualListDialog plain;
        // The callback runs in place of the dialog's modal loop when a TKvDualListBoxF is shown.
        // Its return value becomes the dialog's result.
        m_dialogs->onModal("TKvDualListBoxF", [](QDialog *d) {
            auto *form = static_cast<TKvDualListBoxF *>(d);
            form->show();
            EXPECT(controls(form).OkBtn->text() == "Tamam");
            EXPECT(controls(form).CancelBtn->text() == "Iptal");
            EXPECT(controls(form).Label1->text().isEmpty() && controls(form).Label2->text().isEmpty());
            EXPECT(controls(form).KVFormHeader1->GetTitle().isEmpty());
            EXPECT(!controls(form).IncBtn->isEnabled() && !controls(form).IncAllBtn->isEnabled());
            EXPECT(!controls(form).ExclBtn->isEnabled() && !controls(form).ExclAllBtn->isEnabled());
            // A rejected dialog makes Execute return false.
            return int(QDialog::Rejected);
        });
        QVERIFY(!plain.Execute());
        QVERIFY(g_failures.isEmpty());
    }

    void textsAndSortedListsOnShow()
    {
        m_component->SetTitle("Seçimler");
        m_component->SetLabel1Caption("Serbest");
        m_component->SetLabel2Caption("Seçili");
        m_component->SetCaption_BtnOK("OK");
        m_dialogs->onModal("TKvDualListBoxF", [](QDialog *d) {
            auto *form = static_cast<TKvDualListBoxF *>(d);
            form->show();
            EXPECT(controls(form).KVFormHeader1->GetTitle() == "Seçimler");
            EXPECT(controls(form).Label1->text() == "Serbest" && controls(form).Label2->text() == "Seçili");
            EXPECT(controls(form).OkBtn->text() == "OK" && controls(form).CancelBtn->text() == "Iptal");
            // Sorted ignoring case: "kiraz" comes after "Elma".
            EXPECT(form->Entries(1) == QStringList({"Armut", "Elma", "kiraz"}));
            EXPECT(form->Entries(2) == QStringList({"Muz"}));
            // Include is off because nothing in the left list is selected. Include-all is on
            // because the left list has entries.
            EXPECT(!controls(form).IncBtn->isEnabled() && controls(form).IncAllBtn->isEnabled());
            EXPECT(!controls(form).ExclBtn->isEnabled() && controls(form).ExclAllBtn->isEnabled());
            return int(QDialog::Rejected);
        });
        QVERIFY(!m_component->Execute());
        QVERIFY2(g_failures.isEmpty(), qPrintable(g_failures.join('\n')));
    }

    void movesKeepBothListsSorted()
    {
        m_dialogs->onModal("TKvDualListBoxF", [](QDialog *d) {
            auto *form = static_cast<TKvDualListBoxF *>(d);
            form->show();
            selectEntries(controls(form).ListBox1, {"kiraz"});
            EXPECT(controls(form).IncBtn->isEnabled());
            controls(form).IncBtn->click();
            selectEntries(controls(form).ListBox1, {"Armut"});
            controls(form).IncBtn->click();
            // "kiraz" lands between "Armut" and "Muz", so the case of the first letter does not
            // decide the order.
            EXPECT(form->Entries(2) == QStringList({"Armut", "kiraz", "Muz"}));
            // The entry at the place of the first moved one is selected.
            EXPECT(selected(controls(form).ListBox1) == QStringList({"Elma"}));
            controls(form).OkBtn->click();
            return form->result();
        });
        QVERIFY(m_component->Execute());
        QVERIFY2(g_failures.isEmpty(), qPrintable(g_failures.join('\n')));
        QCOMPARE(m_component->List1(), QStringList({"Elma"}));
        QCOMPARE(m_component->List2(), QStringList({"Armut", "kiraz", "Muz"}));
    }

    void moveAllAndBack()
    {
        m_dialogs->onModal("TKvDualListBoxF", [](QDialog *d) {
            auto *form = static_cast<TKvDualListBoxF *>(d);
            form->show();
            controls(form).IncAllBtn->click();
            EXPECT(form->Entries(1).isEmpty());
            // With the left list empty, both include buttons are off.
            EXPECT(!controls(form).IncAllBtn->isEnabled() && !controls(form).IncBtn->isEnabled());
            EXPECT(form->Entries(2) == QStringList({"Armut", "Elma", "kiraz", "Muz"}));
            selectEntries(controls(form).ListBox2, {"Muz", "Elma"});
            controls(form).ExclBtn->click();
            EXPECT(form->Entries(1) == QStringList({"Elma", "Muz"}));
            // The first moved entry stood second: the entry now second is selected.
            EXPECT(selected(controls(form).ListBox2) == QStringList({"kiraz"}));
            controls(form).ExclAllBtn->click();
            EXPECT(form->Entries(2).isEmpty() && !controls(form).ExclAllBtn->isEnabled());
            controls(form).OkBtn->click();
            return form->result();
        });
        QVERIFY(m_component->Execute());
        QVERIFY2(g_failures.isEmpty(), qPrintable(g_failures.join('\n')));
        QCOMPARE(m_component->List1(), QStringList({"Armut", "Elma", "kiraz", "Muz"}));
        QVERIFY(m_component->List2().isEmpty());
    }

    void movingThePastLastEntrySelectsTheLast()
    {
        m_dialogs->onModal("TKvDualListBoxF", [](QDialog *d) {
            auto *form = static_cast<TKvDualListBoxF *>(d);
            form->show();
            selectEntries(controls(form).ListBox1, {"kiraz"});
            controls(form).IncBtn->click();
            // kiraz stood last at index 2. The list now has two entries, so the new last one,
            // Elma, is selected.
            EXPECT(selected(controls(form).ListBox1) == QStringList({"Elma"}));
            return int(QDialog::Rejected);
        });
        m_component->Execute();
        QVERIFY2(g_failures.isEmpty(), qPrintable(g_failures.join('\n')));
    }

    void spaceMovesTheSelection_data()
    {
        QTest::addColumn<bool>("select");
        QTest::newRow("selected entry moves") << true;
        QTest::newRow("nothing selected does nothing") << false;
    }
    void spaceMovesTheSelection()
    {
        QFETCH(bool, select);
        m_dialogs->onModal("TKvDualListBoxF", [select](QDialog *d) {
            auto *form = static_cast<TKvDualListBoxF *>(d);
            form->show();
            if (select)
                selectEntries(controls(form).ListBox2, {"Muz"});
            // Space moves the list's selected entries to the other list and leaves the dialog
            // open. With nothing selected it moves nothing.
            QTest::keyClick(controls(form).ListBox2, Qt::Key_Space);
            EXPECT(form->Entries(1).contains("Muz") == select);
            EXPECT(form->Entries(2).isEmpty() == select);
            EXPECT(form->isVisible());
            // Other keys pass: a letter is no move.
            const int left = int(form->Entries(1).size());
            QTest::keyClick(controls(form).ListBox1, Qt::Key_A);
            EXPECT(form->Entries(1).size() == left);
            selectEntries(controls(form).ListBox1, {"Elma"});
            QTest::keyClick(controls(form).ListBox1, Qt::Key_Space);
            EXPECT(!form->Entries(1).contains("Elma"));
            return int(QDialog::Rejected);
        });
        m_component->Execute();
        QVERIFY2(g_failures.isEmpty(), qPrintable(g_failures.join('\n')));
    }

    void drops()
    {
        m_dialogs->onModal("TKvDualListBoxF", [](QDialog *d) {
            auto *form = static_cast<TKvDualListBoxF *>(d);
            form->show();
            QListWidget *left = controls(form).ListBox1;
            QListWidget *right = controls(form).ListBox2;
            // Each list accepts a drag only from the other list.
            EXPECT(form->ListBox1DragOver(right) && !form->ListBox1DragOver(left));
            EXPECT(form->ListBox2DragOver(left) && !form->ListBox2DragOver(right));
            selectEntries(left, {"Armut", "Elma"});
            // A drop whose source is the same list moves nothing: still 3 and 1 entries.
            form->ListBox1DragDrop(left, left);
            EXPECT(form->Entries(1).size() == 3 && form->Entries(2).size() == 1);
            // With the right list first and the left second, the selected Armut and Elma move from
            // left to right.
            form->ListBox1DragDrop(right, left);
            EXPECT(form->Entries(1) == QStringList({"kiraz"}));
            EXPECT(form->Entries(2) == QStringList({"Armut", "Elma", "Muz"}));
            return int(QDialog::Rejected);
        });
        m_component->Execute();
        QVERIFY2(g_failures.isEmpty(), qPrintable(g_failures.join('\n')));
    }

    void cancelKeepsTheLists_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel button") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelKeepsTheLists()
    {
        QFETCH(bool, escape);
        m_dialogs->onModal("TKvDualListBoxF", [escape](QDialog *d) {
            auto *form = static_cast<TKvDualListBoxF *>(d);
            form->show();
            // Everything is moved before cancelling, so the checks below show the moves are
            // dropped.
            controls(form).IncAllBtn->click();
            if (escape)
                QTest::keyClick(form, Qt::Key_Escape);
            else
                controls(form).CancelBtn->click();
            return form->result();
        });
        QVERIFY(!m_component->Execute());
        // Cancel returns List1 in its original, unsorted order, not the sorted order the dialog
        // showed.
        QCOMPARE(m_component->List1(), QStringList({"kiraz", "Armut", "Elma"}));
        QCOMPARE(m_component->List2(), QStringList({"Muz"}));
    }

private:
    ScriptedDialogs *m_dialogs = nullptr;
    TKvDualListDialog *m_component = nullptr;
};

QTEST_MAIN(TestKvDualList)
#include "tst_KvDualListBoxU.moc"
