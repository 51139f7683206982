// Message boxes shown for real: a box is wide enough for its caption and shows its text as given.
#include "Dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void messageBoxFitsItsCaption();
    void textsAreShownAsGiven_data();
    void textsAreShownAsGiven();
};

// A message box is wide enough for its whole caption in a title bar beside the window's icon
// and buttons, so that a window manager does not cut it short.
void TestDialogs::messageBoxFitsItsCaption()
{
    const QString caption = QStringLiteral("KORVANTU Tamvik Installer s1.02.01f - Bilgi");
    int width = 0;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        width = box->width();
        box->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(kv::dialogs::messageBox(nullptr, QStringLiteral("Kısa."), caption,
                                     kv::dialogs::MB_OK | kv::dialogs::MB_ICONINFORMATION),
             int(kv::dialogs::IDOK));
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int needed = QFontMetrics(titleFont).horizontalAdvance(caption) + 150;
    QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
}

void TestDialogs::textsAreShownAsGiven_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a file name with a line tag") << QStringLiteral("Rapor<br>2024.txt");
    QTest::newRow("bold tags") << QStringLiteral("<b>Sunucu</b> hatası");
    QTest::newRow("an entity") << QStringLiteral("a &lt; b");
}

// A message (a file name, a server's error) and a prompt are shown as they are: what looks like
// markup is neither a line break, nor bold, nor an entity.
void TestDialogs::textsAreShownAsGiven()
{
    QFETCH(QString, text);
    QString shown;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    kv::dialogs::messageBox(nullptr, text, QStringLiteral("Bilgi"), kv::dialogs::MB_OK);
    QCOMPARE(shown, text);

    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        int prompts = 0;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            if (label->text() == text && label->textFormat() == Qt::PlainText)
                ++prompts;
        QCOMPARE(prompts, 1);
        dialog->reject();
    });
    QString value = QStringLiteral("x");
    QVERIFY(!kv::dialogs::inputQuery(nullptr, QStringLiteral("Soru"), text, value));
    QCOMPARE(value, QStringLiteral("x"));
}

QTEST_MAIN(TestDialogs)
#include "tst_Dialogs.moc"
