// The progress bar and the debounced button.
#include "KVAlphaControl.h"
#include "KVProgress.h"
#include "KvLangComboBox.h"

#include <QAction>
#include <QSignalSpy>
#include <QHelpEvent>
#include <QTest>

// Counts the tool-tip requests that reach it.
class TipCounter : public QObject
{
public:
    explicit TipCounter(int *count) : m_count(count) {}

protected:
    // Counts only ToolTip events and passes every event on to the base filter, so counting never
    // blocks delivery.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip)
            ++*m_count;
        return QObject::eventFilter(watched, event);
    }

private:
    // Not owned; the caller's int must outlive the filter.
    int *m_count;
};

class TestKVProgress : public QObject
{
    Q_OBJECT

private slots:
    void roundsHalfToEven_data();
    void roundsHalfToEven();
    void progressText_data();
    void progressText();
    void refusedPositions();
    void orientionEmptiesTheBar();
    void fillsInColours_data();
    void fillsInColours();
    void fillsFromPictures_data();
    void fillsFromPictures();
    void textInvertsTheBar();
    void changeTextEvent();
    void frameAndTextFollowTheirSettings();
    void repaintsOnlyWhatChanges_data();
    void repaintsOnlyWhatChanges();
    void hintAndFontProperties();
    void debouncedClicks_data();
    void debouncedClicks();
    void actionKeepsTheIcon();
    void langComboCopiesFieldList();
};

// ShowHint, ParentShowHint and ParentFont are published like the bar's own properties.
void TestKVProgress::hintAndFontProperties()
{
    QWidget parent;
    QFont bold = parent.font();
    bold.setBold(true);
    parent.setFont(bold);
    auto *bar = new TKVProgress(&parent);
    const QMetaObject *meta = bar->metaObject();
    // An index at or above propertyOffset means the property is declared by the bar's own
    // meta-object rather than inherited from QWidget.
    for (const char *name : {"ShowHint", "ParentShowHint", "ParentFont"})
        QVERIFY2(meta->indexOfProperty(name) >= meta->propertyOffset(), name);

    // The parent's font until the bar has one of its own, and again when asked.
    QVERIFY(bar->property("ParentFont").toBool());
    QVERIFY(bar->font().bold());
    // setProperty returns true only for a declared, writable property, so this also checks that
    // ParentFont is not a dynamic property.
    QVERIFY(bar->setProperty("ParentFont", false));
    QFont italic = parent.font();
    italic.setItalic(true);
    parent.setFont(italic);
    // With ParentFont off, the parent's later italic change does not reach the bar, which keeps
    // the bold font it already had.
    QVERIFY(!bar->font().italic());
    QVERIFY(bar->font().bold());
    QFont own = bar->font();
    own.setPointSize(own.pointSize() + 3);
    bar->setFont(own);
    // Giving the bar a font of its own switches ParentFont off by itself.
    QVERIFY(!bar->property("ParentFont").toBool());
    // Switching ParentFont back on replaces the bar's own font with the parent's, so the larger
    // point size is dropped again.
    QVERIFY(bar->setProperty("ParentFont", true));
    QVERIFY(bar->font().italic());
    QCOMPARE(bar->font().pointSize(), parent.font().pointSize());

    // The hint follows the parent until the bar is told itself.
    QVERIFY(bar->property("ParentShowHint").toBool());
    QVERIFY(bar->property("ShowHint").toBool()); // a parent without ShowHint shows hints
    parent.setProperty("ShowHint", false);
    QVERIFY(!bar->property("ShowHint").toBool());
    // Setting ShowHint directly switches ParentShowHint off; switching ParentShowHint back on
    // makes the bar read the parent's false again.
    QVERIFY(bar->setProperty("ShowHint", true));
    QVERIFY(!bar->property("ParentShowHint").toBool());
    QVERIFY(bar->property("ShowHint").toBool());
    QVERIFY(bar->setProperty("ParentShowHint", true));
    QVERIFY(!bar->property("ShowHint").toBool());

    // A bar that shows no hint gets no tool-tip request: a filter installed before the hint
    // properties were set sees only what they let through.
    TKVProgress tipped;
    int requests = 0;
    TipCounter counter(&requests);
    tipped.installEventFilter(&counter);
    // Sends the tool-tip event directly and compares the count with its value just before, so each
    // call reports only its own request.
    const auto asksForTip = [&] {
        const int before = requests;
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), QPoint(2, 2));
        QCoreApplication::sendEvent(&tipped, &help);
        return requests > before;
    };
    QVERIFY(asksForTip());
    tipped.setProperty("ShowHint", false);
    QVERIFY(!asksForTip());
    tipped.setProperty("ShowHint", true);
    QVERIFY(asksForTip());
}

void TestKVProgress::roundsHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rounded");
    // Exact halves go to the nearest even integer (0.5 gives 0, 2.5 gives 2, -1.5 gives -2), while
    // 2.51, above the half, goes up to 3.
    QTest::newRow("0.5") << 0.5 << qint64(0);
    QTest::newRow("1.5") << 1.5 << qint64(2);
    QTest::newRow("2.5") << 2.5 << qint64(2);
    QTest::newRow("2.51") << 2.51 << qint64(3);
    QTest::newRow("-1.5") << -1.5 << qint64(-2);
}

void TestKVProgress::roundsHalfToEven()
{
    QFETCH(double, value);
    QFETCH(qint64, rounded);
    QCOMPARE(kvRound(value), rounded);
}

void TestKVProgress::progressText_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("showPosition");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("position");
    QTest::addColumn<QString>("text");
    // The text is the statement, then " (position/max)" when ShowPosition is on, then " %" and the
    // rounded percentage.
    QTest::newRow("statement with position") << "S" << true << 100.0 << 45.0 << "S (45/100) %45";
    QTest::newRow("no statement") << "" << false << 100.0 << 45.0 << " %45";
    QTest::newRow("half full") << "" << false << 100.0 << 50.0 << " %50";
    // With Max 0 the percentage is 0 instead of a division by zero.
    QTest::newRow("max 0") << "Export" << false << 0.0 << 0.0 << "Export %0";
    // 25 of 200 is 12.5 percent, which rounds to even and gives 12.
    QTest::newRow("half percent to even") << "" << false << 200.0 << 25.0 << " %12";
    // The position 2.5 is shown rounded to 2, and 0.25 percent shows as 0.
    QTest::newRow("position rounded") << "" << true << 1000.0 << 2.5 << " (2/1000) %0";
}

void TestKVProgress::progressText()
{
    QFETCH(QString, statement);
    QFETCH(bool, showPosition);
    QFETCH(double, max);
    QFETCH(double, position);
    QFETCH(QString, text);
    TKVProgress bar;
    bar.SetStatement(statement);
    bar.SetShowPosition(showPosition);
    bar.SetMax(max);
    bar.SetPosition(position);
    QCOMPARE(bar.ProgressText(), text);
}

void TestKVProgress::refusedPositions()
{
    TKVProgress bar;
    // A new bar is 100 x 35.
    QCOMPARE(bar.size(), QSize(100, 35));
    QCOMPARE(bar.property("About").toString(), QStringLiteral("s1.03"));
    bar.SetPosition(40);
    // Positions above Max (150 here) or below 0 are ignored, so Position stays at the last
    // accepted value.
    bar.SetPosition(150);
    QCOMPARE(bar.Position(), 40.0);
    bar.SetPosition(-1);
    QCOMPARE(bar.Position(), 40.0);
    bar.SetMax(0);
    bar.RenderBar();
    // GetPosition gives the percentage used for drawing; with Max 0 it is 0.
    QCOMPARE(bar.GetPosition(), 0);
}

void TestKVProgress::orientionEmptiesTheBar()
{
    TKVProgress bar;
    QCOMPARE(bar.Oriention(), kvVertical);
    bar.SetPosition(70);
    // Changing the orientation resets Position to 0.
    bar.SetOriention(kvHorizontal);
    QCOMPARE(bar.Position(), 0.0);
}

void TestKVProgress::fillsInColours_data()
{
    QTest::addColumn<int>("oriention");
    QTest::addColumn<QPoint>("filled");
    QTest::addColumn<QPoint>("empty");
    // The client area inside the double frame is 96 x 31 from (2, 2).
    QTest::newRow("from the left") << int(kvVertical) << QPoint(49, 10) << QPoint(50, 10);
    // 31 / 100 x 50 = 15.5 rounds to 16: rows 17 to 32 are filled.
    QTest::newRow("from the bottom") << int(kvHorizontal) << QPoint(50, 17) << QPoint(50, 16);
}

void TestKVProgress::fillsInColours()
{
    QFETCH(int, oriention);
    QFETCH(QPoint, filled);
    QFETCH(QPoint, empty);
    TKVProgress bar;
    // With the text off, the pixels under the text are not inverted and the fill colours can be
    // compared directly.
    bar.SetShowText(false);
    bar.SetOriention(TOreiention(oriention));
    bar.SetPosition(50);
    const QImage image = bar.RenderBar();
    QCOMPARE(bar.GetPosition(), 50);
    QCOMPARE(QColor(image.pixel(filled)), QColor(0, 0, 255));
    QCOMPARE(QColor(image.pixel(empty)), QColor(Qt::white));
    // The double frame: the outer pixel has the palette's Dark colour and the inner one is black.
    QCOMPARE(image.pixel(0, 0), bar.palette().color(QPalette::Dark).rgb());
    QCOMPARE(QColor(image.pixel(1, 1)), QColor(Qt::black));
}

void TestKVProgress::fillsFromPictures_data()
{
    QTest::addColumn<int>("oriention");
    QTest::addColumn<QPoint>("fore");
    QTest::addColumn<QPoint>("back");
    // The client area inside the double frame is 96 x 31 from (2, 2); the pictures are as large.
    QTest::newRow("from the left") << int(kvVertical) << QPoint(49, 10) << QPoint(50, 10);
    // Row 16 is just above the fill, so it shows the back picture; x 80 stays clear of its white
    // strip.
    QTest::newRow("from the bottom") << int(kvHorizontal) << QPoint(50, 17) << QPoint(80, 16);
    // At (10, 5) the client x is 8, inside the back picture's white strip, so the fore picture
    // shows through even above the fill.
    QTest::newRow("white of the back picture shows the fore picture") << int(kvHorizontal) << QPoint(10, 5)
                                                                      << QPoint(80, 5);
}

void TestKVProgress::fillsFromPictures()
{
    QFETCH(int, oriention);
    QFETCH(QPoint, fore);
    QFETCH(QPoint, back);
    QImage backImage(96, 31, QImage::Format_RGB32);
    backImage.fill(Qt::green);
    // Makes the leftmost 24 columns of the back picture white; the rest stay green.
    for (int y = 0; y < backImage.height(); ++y)
        for (int x = 0; x < 24; ++x)
            backImage.setPixel(x, y, qRgb(255, 255, 255));
    QImage foreImage(96, 31, QImage::Format_RGB32);
    foreImage.fill(Qt::red);
    TKVProgress bar;
    bar.SetShowText(false);
    bar.SetBackImage(backImage);
    bar.SetForeImage(foreImage);
    bar.SetOriention(TOreiention(oriention));
    bar.SetPosition(50);
    const QImage image = bar.RenderBar();
    QCOMPARE(QColor(image.pixel(fore)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(back)), QColor(Qt::green));
}

void TestKVProgress::textInvertsTheBar()
{
    TKVProgress bar;
    bar.SetPosition(50);
    bar.SetShowText(false);
    const QImage plain = bar.RenderBar();
    bar.SetShowText(true);
    const QImage text = bar.RenderBar();
    int inverted = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != text.pixel(x, y)) {
                // Each pixel that differs must be the bitwise complement of the plain pixel in its
                // RGB bits; the alpha byte is masked off.
                QCOMPARE(text.pixel(x, y) & 0xFFFFFF, ~plain.pixel(x, y) & 0xFFFFFF);
                ++inverted;
            }
    // Makes sure the text actually changed at least one pixel, so the loop did not pass trivially.
    QVERIFY(inverted > 0);
}

void TestKVProgress::changeTextEvent()
{
    TKVProgress bar;
    // The handler gets the bar as sender and may rewrite the text through the reference;
    // ProgressText returns the rewritten value, so " %10" becomes "[ %10]".
    bar.OnProgressChangeText = [&bar](QObject *sender, QString &text) {
        QCOMPARE(sender, &bar);
        text = QStringLiteral("[") + text + QStringLiteral("]");
    };
    bar.SetPosition(10);
    QCOMPARE(bar.ProgressText(), QStringLiteral("[ %10]"));
}

void TestKVProgress::frameAndTextFollowTheirSettings()
{
    TKVProgress bar;
    bar.SetPosition(50);
    const QImage first = bar.RenderBar();
    QCOMPARE(first.pixel(0, 0), bar.palette().color(QPalette::Dark).rgb());
    bar.SetCtl3D(false);
    // Without Ctl3D the outer frame pixel is black instead of the Dark colour.
    QCOMPARE(QColor(bar.RenderBar().pixel(0, 0)), QColor(Qt::black));
    bar.SetBorderStyle(bsNone);
    // With bsNone there is no frame, so (0, 0) lies inside the fill.
    QCOMPARE(QColor(bar.RenderBar().pixel(0, 0)), QColor(0, 0, 255)); // the fill reaches the edge
    bar.resize(200, 35);
    // The rendered image follows the widget's size.
    QCOMPARE(bar.RenderBar().size(), QSize(200, 35));

    bar.SetShowText(true);
    const QImage before = bar.RenderBar();
    QFont larger = bar.font();
    larger.setPointSize(larger.pointSize() * 2);
    bar.setFont(larger);
    QVERIFY(bar.RenderBar() != before);
    bar.setFont(QFont());
    // Going back to the default font gives an image identical to the first one, so the drawing
    // depends only on the current settings.
    QCOMPARE(bar.RenderBar(), before);
    bar.SetStatement(QStringLiteral("Aktarılıyor"));
    QVERIFY(bar.RenderBar() != before);
}

namespace {
// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returns false so that every paint still reaches the bar; the filter only counts.
        return false;
    }
};
} // namespace

void TestKVProgress::repaintsOnlyWhatChanges_data()
{
    QTest::addColumn<bool>("showText");
    QTest::addColumn<bool>("showPosition");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("leastPaints");
    QTest::addColumn<int>("mostPaints");
    // The fill of a 400-pixel bar is 396 pixels long: one paint per pixel, one when the fill
    // starts (Position above 0), and one per percent of the text when it changes apart.
    QTest::newRow("bar only") << false << false << 100000 << 397 << 397;
    // Up to 100 more paints are allowed, one for each percent change that does not fall on a new
    // fill pixel.
    QTest::newRow("percentage") << true << false << 100000 << 397 << 397 + 100;
    // With the position in the text every step changes what is drawn.
    QTest::newRow("position in the text") << true << true << 1000 << 1000 << 1000;
}

void TestKVProgress::repaintsOnlyWhatChanges()
{
    QFETCH(bool, showText);
    QFETCH(bool, showPosition);
    QFETCH(int, steps);
    QFETCH(int, leastPaints);
    QFETCH(int, mostPaints);
    TKVProgress bar;
    bar.resize(400, 20);
    bar.SetShowText(showText);
    bar.SetShowPosition(showPosition);
    bar.SetMax(steps);
    // Shows the bar and drains pending events before the counter is installed, so the first show's
    // paints are not counted.
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QCoreApplication::processEvents();
    PaintCounter counter;
    bar.installEventFilter(&counter);
    int firstPixelPaints = -1;
    for (int position = 1; position <= steps; ++position) {
        const int before = counter.paints;
        bar.SetPosition(position);
        // A changed drawing shows at once, without waiting for the event loop.
        if (!showText && position == steps * 127 / 100000)
            firstPixelPaints = counter.paints - before;
    }
    QVERIFY2(counter.paints >= leastPaints && counter.paints <= mostPaints, qPrintable(QString::number(counter.paints)));
    if (!showText)
        QCOMPARE(firstPixelPaints, 1); // 396 / 100,000 x 127 = 0.503 rounds to the first pixel
    // The on-screen grab must match RenderBar, so the widget paints exactly the image that
    // RenderBar builds.
    QCOMPARE(bar.grab().toImage().convertToFormat(QImage::Format_RGB32), bar.RenderBar());
    // At the last step Position equals Max, so the percentage is 100.
    QCOMPARE(bar.GetPosition(), 100);
}

void TestKVProgress::debouncedClicks_data()
{
    QTest::addColumn<QList<quint32>>("ticks");
    QTest::addColumn<int>("runs");
    QTest::newRow("100 ms apart") << QList<quint32>{100000, 100100} << 1;
    QTest::newRow("600 ms apart") << QList<quint32>{100000, 100600} << 2;
    // A click is refused only when it comes less than 500 ms after the last accepted one, so a gap
    // of exactly 500 ms still runs.
    QTest::newRow("exactly 500 ms") << QList<quint32>{100000, 100500} << 2;
    // The click at 100400 is refused and does not reset the wait; 100550 is 550 ms after the
    // accepted 100000 and runs.
    QTest::newRow("refused click does not restart the wait") << QList<quint32>{100000, 100400, 100550} << 2;
    // The ticks are unsigned, so the difference wraps: 0x200 - 0xFFFFFF00 is 0x300, which is 768
    // ms, and the second click runs.
    QTest::newRow("tick count wraps") << QList<quint32>{0xFFFFFF00u, 0x00000200u} << 2;
}

void TestKVProgress::debouncedClicks()
{
    QFETCH(QList<quint32>, ticks);
    QFETCH(int, runs);
    TsBitBtnKV button;
    button.resize(80, 24);
    quint32 now = 0;
    // Replaces the clock with the captured now, so each click sees exactly the tick set in the
    // loop.
    button.TickCount = [&now] { return now; };
    QAction action;
    button.SetAction(&action);
    QSignalSpy clicks(&button, &TsBitBtnKV::OnClick);
    QSignalSpy triggers(&action, &QAction::triggered);
    for (quint32 tick : ticks) {
        now = tick;
        QTest::mouseClick(&button, Qt::LeftButton);
    }
    QCOMPARE(clicks.count(), runs);
    // Each accepted click emits OnClick and also triggers the assigned action, so both counts
    // match runs.
    QCOMPARE(triggers.count(), runs);
}

void TestKVProgress::actionKeepsTheIcon()
{
    TsBitBtnKV button;
    QPixmap own(16, 16);
    own.fill(Qt::red);
    button.setIcon(QIcon(own));
    const qint64 ownKey = button.icon().cacheKey();
    QPixmap other(16, 16);
    other.fill(Qt::green);
    QAction action(QIcon(other), QStringLiteral("Kaydet"));
    action.setEnabled(false);
    button.SetAction(&action);
    // SetAction takes the action's text and enabled state but keeps the icon the button already
    // had, as the unchanged cache key shows.
    QCOMPARE(button.icon().cacheKey(), ownKey);
    QCOMPARE(button.text(), QStringLiteral("Kaydet"));
    QVERIFY(!button.isEnabled());
    action.setEnabled(true);
    // The button follows later changes to the action's enabled state.
    QVERIFY(button.isEnabled());
    QCOMPARE(button.icon().cacheKey(), ownKey);
}

void TestKVProgress::langComboCopiesFieldList()
{
    TKvLangComboBox combo;
    QStringList given{QStringLiteral("KODU"), QStringLiteral("ADI")};
    combo.setProperty("FieldList", given);
    // Appending to given after the assignment must not reach the combo, whose FieldList keeps its
    // two entries.
    given << QStringLiteral("TARIH");
    QCOMPARE(combo.FieldList().size(), 2);
    QCOMPARE(combo.property("About").toString(), QStringLiteral("s1.01"));
}

QTEST_MAIN(TestKVProgress)
#include "tst_KVProgress.moc"
