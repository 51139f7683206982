// UTF-8 text and its byte-order mark.
#include "CodePage.h"

#include <QTest>

class TestCodePage : public QObject
{
    Q_OBJECT
private slots:
    void utf8LosesOneMarkOnly_data();
    void utf8LosesOneMarkOnly();
};

// A UTF-8 text loses its one byte-order mark; a U+FEFF after it is the text's first character.
void TestCodePage::utf8LosesOneMarkOnly_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QByteArray bom("\xEF\xBB\xBF");
    QTest::newRow("mark") << bom + "KFormStok" << QStringLiteral("KFormStok");
    QTest::newRow("mark and U+FEFF") << bom + bom + "KFormStok" << QStringLiteral("\uFEFFKFormStok");
    QTest::newRow("no mark") << QByteArray("K\xC4\xB0") << QStringLiteral("Kİ");
    QTest::newRow("mark only") << bom << QString();
    QTest::newRow("two marks only") << bom + bom << QStringLiteral("\uFEFF");
}

void TestCodePage::utf8LosesOneMarkOnly()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(kv::codepage::decodeUtf8(bytes), text);
}

QTEST_MAIN(TestCodePage)
#include "tst_CodePage.moc"
