// The drop-down popup's place below its anchor, on the anchor's screen.
#include "K_PanelPopupFormU.h"

#include <QTest>

class TestPanelPopupForm : public QObject
{
    Q_OBJECT

private slots:
    void popupPlacement_data()
    {
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("expected");
        const QRect screen(0, 0, 1024, 768);
        // Expected y is anchor y plus the anchor height plus one: 100 + 20 + 1 = 121. The x stays
        // at the anchor because 100 + 200 fits inside 1024.
        QTest::newRow("below") << QPoint(100, 100) << screen << QPoint(100, 121);
        // A 200-wide popup at x 900 would reach 1100, past 1024. So it is expected to be pushed
        // left to leave 10 pixels: 1024 - 200 - 10 = 814.
        QTest::newRow("right edge") << QPoint(900, 100) << screen << QPoint(1024 - 200 - 10, 121);
        // Below the anchor the popup would reach 700 + 21 + 100 = 821, past 768. So it is expected
        // above the anchor at 700 - 100 - 1 = 599.
        QTest::newRow("bottom: above the anchor") << QPoint(100, 700) << screen << QPoint(100, 700 - 100 - 1);
        // The screen's own right edge (1920 + 1920) bounds it, giving 3840 - 210 = 3630, not the
        // first screen's.
        QTest::newRow("second screen") << QPoint(1920 + 1800, 100) << QRect(1920, 0, 1920, 1040)
                                       << QPoint(1920 + 1920 - 200 - 10, 121);
        QTest::newRow("second screen bottom") << QPoint(2000, 1000) << QRect(1920, 0, 1920, 1040)
                                              << QPoint(2000, 1000 - 100 - 1);
    }

    void popupPlacement()
    {
        QFETCH(QPoint, anchor);
        QFETCH(QRect, area);
        QFETCH(QPoint, expected);
        QCOMPARE(KvPopupPosition(anchor, 20, QSize(200, 100), area), expected);
    }
};

QTEST_MAIN(TestPanelPopupForm)
#include "tst_K_PanelPopupFormU.moc"
