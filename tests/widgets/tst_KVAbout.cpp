// The about box: the component's caption, staff lines and warning, and the labels and links of
// its window.
#include "AboutU.h"
#include "KVAbout.h"
#include "KvFormControls.h"
#include "TestSupport.h"

#include <QLabel>
#include <QTest>

class TestKVAbout : public QObject
{
    Q_OBJECT

private slots:
    // Runs the about box twice under scripted dialogs, so no real window waits for input. The
    // first run checks the caption, the team lines and an empty warning. The second checks that a
    // warning text set between the runs reaches the warning panel.
    void aboutBox()
    {
        ScriptedDialogs dialogs;
        TKVAbout about;
        QCOMPARE(about.property("About").toString(), QString("s1.04"));
        about.Caption = "Hakkında";
        about.ProgramName = "Program";
        about.SetTeam({"----- Destek -----", "Deniz Kaya"});
        QStringList lines;
        QString warning = "unset";
        QString caption;
        // Each modal dialog is passed to this callback instead of being shown. The callback copies
        // what the form received into the locals above and returns 1 as the dialog's result.
        dialogs.anyModal = [&](QDialog *d) -> int {
            auto *form = static_cast<TAboutF *>(d);
            lines = form->TeamLines();
            warning = kvControl<QLabel>(form, "PanelUyari")->text();
            caption = form->windowTitle();
            return 1;
        };
        about.Execute(); // no general component: shown untranslated
        QCOMPARE(caption, QString("Hakkında"));
        QVERIFY(lines.size() > 2);
        // The lines given to SetTeam come after the form's own lines, so the last two lines equal
        // them exactly.
        QCOMPARE(lines.mid(lines.size() - 2), QStringList({"----- Destek -----", "Deniz Kaya"}));
        QVERIFY(lines.contains("----- Proje Yönetimi -----"));
        QCOMPARE(warning, QString());
        about.UyariMetni = "Deneme sürümü";
        about.Execute();
        QCOMPARE(warning, QString("Deneme sürümü"));
    }

    // FormShow hides a label whose text is a dash, with or without blanks around it, and a label
    // with other text stays visible. The two click handlers open the link label's text as it
    // stands and the mail label's text behind "mailto:". ShellRecorder records each in order
    // instead of opening it.
    void aboutLabelsAndLinks()
    {
        ShellRecorder shell;
        TAboutF form;
        kvControl<QLabel>(&form, "sLabel2")->setText(" - ");
        kvControl<QLabel>(&form, "sLabelFX4")->setText("-");
        form.FormShow();
        QVERIFY(kvControl<QLabel>(&form, "sLabel2")->isHidden());
        QVERIFY(kvControl<QLabel>(&form, "sLabelFX4")->isHidden());
        QVERIFY(!kvControl<QLabel>(&form, "sLabel7")->isHidden());
        form.sLabel1Click(kvControl<QLabel>(&form, "sLabel4"));
        form.sLabel8Click(kvControl<QLabel>(&form, "sLabel7"));
        QCOMPARE(shell.opened, QStringList({kvControl<QLabel>(&form, "sLabel4")->text(),
                                            "mailto:" + kvControl<QLabel>(&form, "sLabel7")->text()}));
    }
};

QTEST_MAIN(TestKVAbout)
#include "tst_KVAbout.moc"
