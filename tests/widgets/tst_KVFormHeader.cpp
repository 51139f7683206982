// The window header: its defaults, its events, its pictures and finding it on a form.
#include "KVFormHeader.h"
#include "KvImageList.h"
#include "KvWidgetTestSupport.h"
#include "TestSupport.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>

// Fills the image with black before rendering, so any pixel the widget leaves unpainted stays
// black and is easy to tell from drawn content.
static QImage render(QWidget *w)
{
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    w->render(&image);
    return image;
}

class TestKVFormHeader : public QObject
{
    Q_OBJECT

private slots:
    void headerDefaults()
    {
        TKVFormHeader h;
        QCOMPARE(h.GetStartColor(), QColor(99, 147, 206));
        QCOMPARE(h.GetEndColor(), QColor(229, 239, 255));
        QCOMPARE(h.TitleFontColor(), QColor(Qt::white));
        QCOMPARE(h.TitleFont().family(), QString("MS Sans Serif"));
        QVERIFY(h.TitleFont().bold());
        QCOMPARE(h.GetTitle(), QString());
        QCOMPARE(h.GetImageIndex(), -1);
        QCOMPARE(h.property("About").toString(), QString("s1.02"));
        // Writing About through the property system is expected to have no effect: GetAbout still
        // returns s1.02 afterwards.
        h.setProperty("About", "x");
        QCOMPARE(h.GetAbout(), QString("s1.02"));
        QVERIFY(h.GetTanim().startsWith("KORVANTU TKvFormHeader\r\n"));
        QVERIFY(h.GetTanim().endsWith("29.06.2005"));
    }

    void headerEvents()
    {
        TKVFormHeader h;
        QSignalSpy titles(&h, &TKVFormHeader::TitleChanged);
        QSignalSpy images(&h, &TKVFormHeader::ImageIndexChanged);
        // Setting the same title or index a second time must not emit again, so each spy counts
        // exactly one change.
        h.SetTitle("A");
        h.SetTitle("A");
        h.SetImageIndex(2);
        h.SetImageIndex(2);
        QCOMPARE(titles.count(), 1);
        QCOMPARE(images.count(), 1);
        QAction item("&Kaydet ve &Çık");
        item.setProperty("ImageIndex", 3);
        // SetMenuItem copies the action's caption with the ampersand markers removed ("&Kaydet ve
        // &Çık" becomes "Kaydet ve Çık") and reads its ImageIndex dynamic property.
        h.SetMenuItem(&item);
        QCOMPARE(h.GetTitle(), QString("Kaydet ve Çık"));
        QCOMPARE(h.GetImageIndex(), 3);
    }

    void headerImageList()
    {
        QWidget form;
        auto *h = new TKVFormHeader(&form);
        h->resize(200, 40);
        // Without a picture the header shows none (no placeholder), also with an index set.
        QVERIFY(headerIconPlaceEmpty(render(h)));
        h->SetImageIndex(0);
        QVERIFY(headerIconPlaceEmpty(render(h)));
        auto *list = new TKvImageList(&form);
        QPixmap red(16, 16);
        red.fill(Qt::red);
        list->Add(red);
        h->SetImageList(list);
        h->SetImageIndex(0);
        // Pixel (10, 20) lies inside the icon place of the 200 x 40 header, so it shows the red 16
        // x 16 picture.
        QCOMPARE(render(h).pixelColor(10, 20), QColor(Qt::red));
        // Another header takes the list over as a plain value; the list then goes away.
        auto *other = new TKVFormHeader(&form);
        other->resize(200, 40);
        other->AssignComponent(h, true);
        QCOMPARE(other->ImageList(), list);
        QCOMPARE(other->GetImageIndex(), 0);
        // Deleting the list clears the pointer in both headers; other keeps index 0 but then draws
        // no icon.
        delete list;
        QCOMPARE(h->ImageList(), nullptr);
        QCOMPARE(other->ImageList(), nullptr);
        QVERIFY(headerIconPlaceEmpty(render(other)));
    }

    void headerLookUp()
    {
        std::unique_ptr<QWidget> form(kvFormWithHeader("F", "T"));
        QVERIFY(KvFindFormHeader(form.get()));
        QCOMPARE(KvFindFormHeader(form.get())->GetTitle(), QString("T"));
        QWidget none;
        // A widget that holds no header gives a null result rather than a failure.
        QVERIFY(!KvFindFormHeader(&none));
    }
};

QTEST_MAIN(TestKVFormHeader)
#include "tst_KVFormHeader.moc"
