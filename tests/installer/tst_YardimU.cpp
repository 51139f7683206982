// The help text window opens at the top of its text, and its scroll bar shows it so.
#include "KvFormControls.h"
#include "MainWindowRig.h"
#include "YardimU.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

class TestYardim : public QObject
{
    Q_OBJECT
    MainWindowRig main;

private slots:
    // The help text opens at its beginning, and its scroll bar says so: the thumb is at the top
    // of the bar and stands out darker than the groove left below it (a long thumb drawn nearly
    // in the colour of the text around it, above a darker groove, reads as a thumb at the bottom).
    void helpTextOpensAtTheTop()
    {
        TYardimF help(main.get());
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        auto *memo = kvControl<QPlainTextEdit>(&help, "Memo1");
        QScrollBar *bar = memo->verticalScrollBar();
        QVERIFY(bar->maximum() > 0); // the text is longer than the window
        QCOMPARE(bar->value(), 0);
        QCOMPARE(memo->cursorForPosition(QPoint(2, 2)).blockNumber(), 0);

        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
        const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        QCOMPARE(thumb.top(), groove.top());
        QVERIFY(thumb.bottom() < groove.bottom() - 4);
        const QImage painted = bar->grab().toImage();
        const int x = thumb.center().x();
        const int thumbGray = qGray(painted.pixel(x, thumb.center().y()));
        const int grooveGray = qGray(painted.pixel(x, (thumb.bottom() + groove.bottom()) / 2));
        QVERIFY2(thumbGray + 40 < grooveGray, qPrintable(QString("thumb %1, groove %2").arg(thumbGray).arg(grooveGray)));
    }
};

QTEST_MAIN(TestYardim)
#include "tst_YardimU.moc"
