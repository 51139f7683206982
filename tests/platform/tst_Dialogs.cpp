// Message boxes shown for real: a box is wide enough for its caption.
#include "Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void messageBoxFitsItsCaption();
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

QTEST_MAIN(TestDialogs)
#include "tst_Dialogs.moc"
