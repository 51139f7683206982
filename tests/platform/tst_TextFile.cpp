// Text files in the code page: a text reads back as it was written.
#include "TextFile.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

class TestTextFile : public QObject
{
    Q_OBJECT
private slots:
    void textFileReadsBackAsWritten_data();
    void textFileReadsBackAsWritten();
};

// A text written for the code page reads back as written, also when its code-page bytes
// would begin like a byte-order mark.
void TestTextFile::textFileReadsBackAsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("plain 1254") << QStringLiteral("İş\r\n") << QByteArray("\xDD\xFE");
    QTest::newRow("like a UTF-16 LE mark") << QStringLiteral("ÿşX=1") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("like a UTF-16 BE mark") << QStringLiteral("şÿ\r\nX=1") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("like a UTF-8 mark") << QStringLiteral("ï»¿[S]") << QByteArray("\xEF\xBB\xBF");
}

void TestTextFile::textFileReadsBackAsWritten()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    QVERIFY(kv::writeTextFileAtomic(path, text, kv::TextEncoding::Ansi));
    QVERIFY(readFile(path).startsWith(start));
    QCOMPARE(kv::readTextFile(path, kv::TextEncoding::Ansi), text);
}

QTEST_MAIN(TestTextFile)
#include "tst_TextFile.moc"
