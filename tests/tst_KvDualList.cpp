// The dual list dialog: texts on show, moving entries by buttons, keys and drops, the button
// rule, sorted lists, OK and Cancel.
#include "KvDualListBoxU.h"
#include "KvDualListDialog.h"
#include "TestSupport.h"
#include "ui_KvDualListBoxU.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {
// Checks inside a scripted dialog collect their failures here.
QStringList g_failures;
// QVERIFY returns without a value, so it cannot sit inside the int-returning dialog scripts.
// Failures are appended with line and condition text instead, and each test checks g_failures
// after Execute returns.
#define EXPECT(cond) ((cond) ? void() : void(g_failures << QStringLiteral("line %1: %2").arg(__LINE__).arg(#cond)))

void selectEntries(QListWidget *list, const QStringList &texts)
{
    // The selection is cleared first, so afterwards exactly the named entries are selected. For
    // each text the first exact match is used. A missing text fails the test and returns from this
    // helper early.
    list->clearSelection();
    for (const QString &text : texts) {
        const auto found = list->findItems(text, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        found.first()->setSelected(true);
    }
}

QStringList selected(const QListWidget *list)
{
    // Texts come back in list order, not in the order they were selected.
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            texts << list->item(i)->text();
    return texts;
}
} // namespace

class TestKvDualList : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each test gets its own dialog scripter and an empty failure list, so a failure in one
        // test does not carry into the next.
        m_dialogs = new ScriptedDialogs;
        g_failures.clear();
        m_component = new TKvDualListDialog;
        // List1 is given out of order. The dialog shows it sorted (Armut, Elma, kiraz), while
        // cancelKeepsTheLists checks this original order survives a cancel.
        m_component->SetList1({QStringLiteral("kiraz"), QStringLiteral("Armut"), QStringLiteral("Elma")});
        m_component->SetList2({QStringLiteral("Muz")});
    }
    void cleanup()
    {
        // The component goes first, then the scripter that stood in for its modal dialog.
        delete m_component;
        delete m_dialogs;
    }

    void defaultTexts()
    {
        TKvDualListDialog plain;
        m_dialogs->onModal("TKvDualListBoxF", [](QDialog *d) {
            auto *form = static_cast<TKvDualListBoxF *>(d);
            form->show();
            EXPECT(form->ui->OkBtn->text() == "Tamam");
            EXPECT(form->ui->CancelBtn->text() == "Iptal");
            EXPECT(form->ui->Label1->text().isEmpty() && form->ui->Label2->text().isEmpty());
            EXPECT(form->ui->KVFormHeader1->GetTitle().isEmpty());
            // With both lists empty and nothing selected, all four move buttons start disabled.
            EXPECT(!form->ui->IncBtn->isEnabled() && !form->ui->IncAllBtn->isEnabled());
            EXPECT(!form->ui->ExclBtn->isEnabled() && !form->ui->ExclAllBtn->isEnabled());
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
            EXPECT(form->ui->KVFormHeader1->GetTitle() == "Seçimler");
            EXPECT(form->ui->Label1->text() == "Serbest" && form->ui->Label2->text() == "Seçili");
            // Only the OK caption was set. Cancel keeps its default "Iptal".
            EXPECT(form->ui->OkBtn->text() == "OK" && form->ui->CancelBtn->text() == "Iptal");
            EXPECT(form->Entries(1) == QStringList({"Armut", "Elma", "kiraz"}));
            EXPECT(form->Entries(2) == QStringList({"Muz"}));
            // The all-buttons follow whether a list has entries. The single-entry buttons follow
            // whether something is selected, and nothing is selected on show.
            EXPECT(!form->ui->IncBtn->isEnabled() && form->ui->IncAllBtn->isEnabled());
            EXPECT(!form->ui->ExclBtn->isEnabled() && form->ui->ExclAllBtn->isEnabled());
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
            selectEntries(form->ui->ListBox1, {"kiraz"});
            EXPECT(form->ui->IncBtn->isEnabled());
            // After kiraz leaves, ListBox1 holds Armut and Elma. Armut is then selected and moved,
            // leaving Elma alone in the list.
            form->ui->IncBtn->click();
            selectEntries(form->ui->ListBox1, {"Armut"});
            form->ui->IncBtn->click();
            EXPECT(form->Entries(2) == QStringList({"Armut", "kiraz", "Muz"}));
            // The entry at the place of the first moved one is selected.
            EXPECT(selected(form->ui->ListBox1) == QStringList({"Elma"}));
            // Clicking OK sets the form's result to Accepted. Returning it lets Execute report
            // true and write both lists back to the component.
            form->ui->OkBtn->click();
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
            // Moving everything empties ListBox1. Both include buttons then go disabled, and
            // ListBox2 holds all four entries sorted.
            form->ui->IncAllBtn->click();
            EXPECT(form->Entries(1).isEmpty());
            EXPECT(!form->ui->IncAllBtn->isEnabled() && !form->ui->IncBtn->isEnabled());
            EXPECT(form->Entries(2) == QStringList({"Armut", "Elma", "kiraz", "Muz"}));
            // In ListBox2 (Armut, Elma, kiraz, Muz), Elma and Muz move back. That leaves Armut and
            // kiraz on the right and Elma, Muz on the left.
            selectEntries(form->ui->ListBox2, {"Muz", "Elma"});
            form->ui->ExclBtn->click();
            EXPECT(form->Entries(1) == QStringList({"Elma", "Muz"}));
            // The first moved entry stood second: the entry now second is selected.
            EXPECT(selected(form->ui->ListBox2) == QStringList({"kiraz"}));
            // Exclude-all empties ListBox2 and disables its button. After OK the component's List1
            // has all four entries sorted and List2 is empty.
            form->ui->ExclAllBtn->click();
            EXPECT(form->Entries(2).isEmpty() && !form->ui->ExclAllBtn->isEnabled());
            form->ui->OkBtn->click();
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
            selectEntries(form->ui->ListBox1, {"kiraz"});
            // Sorted ListBox1 is Armut, Elma, kiraz, with kiraz at index 2. After the move only
            // two entries remain, index 2 is past the end, and the last entry, Elma, is selected
            // instead.
            form->ui->IncBtn->click();
            EXPECT(selected(form->ui->ListBox1) == QStringList({"Elma"}));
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
                selectEntries(form->ui->ListBox2, {"Muz"});
            // Space moves the selected entries of the list it is pressed in. With nothing
            // selected, the lists stay as they were and the dialog stays open.
            QTest::keyClick(form->ui->ListBox2, Qt::Key_Space);
            EXPECT(form->Entries(1).contains("Muz") == select);
            EXPECT(form->Entries(2).isEmpty() == select);
            EXPECT(form->isVisible());
            // Other keys pass: a letter is no move.
            const int left = int(form->Entries(1).size());
            // After this letter, Elma is selected in ListBox1, and Space there moves it to the
            // other list.
            QTest::keyClick(form->ui->ListBox1, Qt::Key_A);
            EXPECT(form->Entries(1).size() == left);
            selectEntries(form->ui->ListBox1, {"Elma"});
            QTest::keyClick(form->ui->ListBox1, Qt::Key_Space);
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
            QListWidget *left = form->ui->ListBox1;
            QListWidget *right = form->ui->ListBox2;
            // A list accepts a drag only when it comes from the other list, never from itself.
            EXPECT(form->ListBox1DragOver(right) && !form->ListBox1DragOver(left));
            EXPECT(form->ListBox2DragOver(left) && !form->ListBox2DragOver(right));
            selectEntries(left, {"Armut", "Elma"});
            // With the left list given in both places, nothing moves: three entries stay left and
            // one right. Given the right list first and the left list second, the two selected
            // left entries move right and are sorted in with Muz.
            form->ListBox1DragDrop(left, left);
            EXPECT(form->Entries(1).size() == 3 && form->Entries(2).size() == 1);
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
            // Everything is moved before cancelling. The component's lists then show that changes
            // made in the dialog are dropped unless OK is pressed.
            form->ui->IncAllBtn->click();
            if (escape)
                QTest::keyClick(form, Qt::Key_Escape);
            else
                form->ui->CancelBtn->click();
            return form->result();
        });
        QVERIFY(!m_component->Execute());
        // The original unsorted order comes back unchanged, so the component only takes the
        // dialog's lists on accept.
        QCOMPARE(m_component->List1(), QStringList({"kiraz", "Armut", "Elma"}));
        QCOMPARE(m_component->List2(), QStringList({"Muz"}));
    }

private:
    // Both are created in init() and deleted in cleanup().
    ScriptedDialogs *m_dialogs = nullptr;
    TKvDualListDialog *m_component = nullptr;
};

QTEST_MAIN(TestKvDualList)
#include "tst_KvDualList.moc"
