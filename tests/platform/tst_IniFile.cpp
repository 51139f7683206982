// Ini files on real files: sections and keys in any case, the lines before the first section,
// the encoding a file keeps, quoted values, and writes that fail and leave the old file.
#include "IniFile.h"
#include "TestSupport.h"
#include "WriteBlock.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    void iniKeepsOtherSectionsAndIgnoresCase();
    void iniSectionNameWithBlanksAtItsEnds_data();
    void iniSectionNameWithBlanksAtItsEnds();
    void iniKeepsTheLinesBeforeTheFirstSection_data();
    void iniKeepsTheLinesBeforeTheFirstSection();
    void iniEncodings_data();
    void iniEncodings();
    void iniQuotedValues_data();
    void iniQuotedValues();
    void iniFailedWriteKeepsOldFile();
    void iniWriteFailingAtTheDiskKeepsOldFile();
    void iniUnreadableFileIsNeverOverwritten();
};

void TestIniFile::iniKeepsOtherSectionsAndIgnoresCase()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    writeFile(path, "[Other]\r\nKeep=1\r\n; a comment\r\n[KvStored]\r\ninstalltype=2\r\n");
    kv::IniFile ini(path, kv::IniFile::Encoding::Utf8);
    QCOMPARE(ini.readString(QStringLiteral("KVSTORED"), QStringLiteral("INSTALLTYPE")), QStringLiteral("2"));
    ini.writeString(QStringLiteral("kvstored"), QStringLiteral("InstallType"), QStringLiteral("3"));
    ini.writeString(QStringLiteral("New"), QStringLiteral("K"), QStringLiteral("v=w"));
    QVERIFY(ini.updateFile());
    const QByteArray bytes = readFile(path);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF[Other]\r\nKeep=1\r\n; a comment\r\n"));
    QVERIFY(bytes.contains("[KvStored]\r\ninstalltype=3\r\n"));
    kv::IniFile again(path, kv::IniFile::Encoding::Utf8);
    QCOMPARE(again.readString(QStringLiteral("new"), QStringLiteral("k")), QStringLiteral("v=w"));
    QCOMPARE(again.sections(), (QStringList{QStringLiteral("Other"), QStringLiteral("KvStored"), QStringLiteral("New")}));
}

// A section name with blanks at either end is one name in writing, reading, finding and
// erasing: the name without them, as its header line reads back.
void TestIniFile::iniSectionNameWithBlanksAtItsEnds_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("asked");
    QTest::newRow("trailing blank, asked with it") << "W|tail " << "W|tail ";
    QTest::newRow("trailing blank, asked without") << "W|tail " << "w|TAIL";
    QTest::newRow("asked with a trailing blank") << "W|tail" << "W|tail  ";
    QTest::newRow("leading blank") << " W|tail" << "W|tail";
}

void TestIniFile::iniSectionNameWithBlanksAtItsEnds()
{
    QFETCH(QString, written);
    QFETCH(QString, asked);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    {
        kv::IniFile ini(path);
        ini.writeString(written, QStringLiteral("K"), QStringLiteral("1"));
        ini.writeString(QStringLiteral("Other"), QStringLiteral("K"), QStringLiteral("2"));
        QVERIFY(ini.updateFile());
    }
    QVERIFY(readFile(path).contains("[W|tail]\r\nK=1\r\n"));
    kv::IniFile ini(path);
    QVERIFY(ini.sectionExists(asked));
    QCOMPARE(ini.readString(asked, QStringLiteral("K")), QStringLiteral("1"));
    QCOMPARE(ini.sectionValues(asked).size(), 1);
    // Writing the same set again changes it in place instead of adding a second section.
    ini.writeString(asked, QStringLiteral("K"), QStringLiteral("3"));
    QCOMPARE(ini.sections(), (QStringList{QStringLiteral("W|tail"), QStringLiteral("Other")}));
    QCOMPARE(ini.readString(written, QStringLiteral("K")), QStringLiteral("3"));
    ini.eraseSection(asked);
    QCOMPARE(ini.sections(), QStringList{QStringLiteral("Other")});
}

static QByteArray utf16(const QString &text, bool bigEndian);

Q_DECLARE_METATYPE(kv::IniFile::Encoding)

// Comments and other lines at the top of a file, before its first section, are written back
// where they stood: byte for byte while the file keeps its encoding, as text when the file is
// written anew in another one. No value is read from them.
void TestIniFile::iniKeepsTheLinesBeforeTheFirstSection_data()
{
    using E = kv::IniFile::Encoding;
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<E>("wanted");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("leading");
    QTest::addColumn<QByteArray>("after");
    const QByteArray bom("\xEF\xBB\xBF");
    QTest::newRow("comment and blank line")
        << QByteArray("; settings of the installer\r\n\r\n[KvStored]\r\nKPIP=1\r\n") << E::Utf8 << QStringLiteral("2")
        << QStringList{"; settings of the installer", ""}
        << bom + "; settings of the installer\r\n\r\n[KvStored]\r\nKPIP=1\r\n[Mine]\r\nK=2\r\n\r\n";
    QTest::newRow("1254 lines kept byte for byte")
        << QByteArray("; G\xFCncel\nA=not a value\n[S]\nB=1\n") << E::Ansi << QStringLiteral("x")
        << QStringList{"; Güncel", "A=not a value"} << QByteArray("; G\xFCncel\nA=not a value\n[S]\nB=1\n[Mine]\r\nK=x\r\n\r\n");
    QTest::newRow("text beyond the code page: the lines as UTF-8 text")
        << QByteArray("; G\xFCncel\r\n[S]\r\nB=1\r\n") << E::Ansi << QStringLiteral("Ж") << QStringList{"; Güncel"}
        << bom + "; G\xC3\xBC" "ncel\r\n[S]\r\nB=1\r\n\r\n[Mine]\r\nK=\xD0\x96\r\n\r\n";
    QTest::newRow("UTF-16")
        << utf16(QStringLiteral("; İş\r\n[S]\r\nB=1\r\n"), false) << E::Ansi << QStringLiteral("x")
        << QStringList{"; İş"} << utf16(QStringLiteral("; İş\r\n[S]\r\nB=1\r\n\r\n[Mine]\r\nK=x\r\n\r\n"), false);
    QTest::newRow("no section at all, no line end")
        << QByteArray("; only a comment") << E::Utf8 << QStringLiteral("x") << QStringList{"; only a comment"}
        << bom + "; only a comment\r\n[Mine]\r\nK=x\r\n\r\n";
    QTest::newRow("nothing written") << bom + "; top\r\n[S]\r\nB=1" << E::Utf8 << QString() << QStringList{"; top"}
                                     << bom + "; top\r\n[S]\r\nB=1\r\n";
}

void TestIniFile::iniKeepsTheLinesBeforeTheFirstSection()
{
    using E = kv::IniFile::Encoding;
    QFETCH(QByteArray, before);
    QFETCH(E, wanted);
    QFETCH(QString, value);
    QFETCH(QStringList, leading);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    QVERIFY(writeFile(path, before));
    kv::IniFile ini(path, wanted);
    QCOMPARE(ini.leadingLines(), leading);
    QVERIFY(!ini.valueExists(QString(), QStringLiteral("A")));
    if (!value.isNull())
        ini.writeString(QStringLiteral("Mine"), QStringLiteral("K"), value);
    QVERIFY(ini.updateFile());
    QCOMPARE(readFile(path), after);
    const kv::IniFile again(path, wanted);
    QCOMPARE(again.leadingLines(), leading);
    QVERIFY(ini.toText().startsWith(leading.join(QLatin1String("\r\n")) + QLatin1String("\r\n")));
    ini.clear();
    QVERIFY(ini.leadingLines().isEmpty());
    QVERIFY(ini.toText().isEmpty());
}

static QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return bytes;
}

// A file keeps the encoding it was read in, a section nobody changed keeps its bytes, and text
// the code page cannot hold makes the file UTF-8 with its mark. The file is opened as "wanted"
// names, checked for "section"/"key" = "expected", given "value" under [Mine] K (when not null)
// and written; the bytes must be "after", and reading them again gives the same values.
void TestIniFile::iniEncodings_data()
{
    using E = kv::IniFile::Encoding;
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<E>("wanted");
    QTest::addColumn<E>("found");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("after");
    const QByteArray bom("\xEF\xBB\xBF");
    const QString none; // nothing written: the file comes back byte for byte
    // "Güncel" and "İşlem" in Windows-1254.
    QTest::newRow("1254 kept byte for byte")
        << QByteArray("[S]\r\nA=G\xFCncel\r\nB=\xDD\xFElem\r\n\r\n\r\n; note\r\nC = x") << E::Ansi << E::Ansi << none
        << "S" << "B" << "İşlem" << QByteArray("[S]\r\nA=G\xFCncel\r\nB=\xDD\xFElem\r\n\r\n\r\n; note\r\nC = x\r\n");
    QTest::newRow("1254 stays 1254")
        << QByteArray("[S]\r\nA=G\xFCncel\r\n") << E::Ansi << E::Ansi << QStringLiteral("şİ") << "S" << "A"
        << "Güncel" << QByteArray("[S]\r\nA=G\xFCncel\r\n[Mine]\r\nK=\xFE\xDD\r\n\r\n");
    QTest::newRow("UTF-8 mark read with the code page keeps its mark")
        << bom + "[S]\r\nA=\xC4\xB0\r\n" << E::Ansi << E::Utf8 << QStringLiteral("ş") << "S" << "A" << "İ"
        << bom + "[S]\r\nA=\xC4\xB0\r\n[Mine]\r\nK=\xC5\x9F\r\n\r\n";
    QTest::newRow("text beyond the code page makes UTF-8 with its mark")
        << QByteArray("[S]\r\nA=G\xFCncel\r\n") << E::Ansi << E::Ansi << QStringLiteral("Ж☃") << "S" << "A"
        << "Güncel" << bom + "[S]\r\nA=G\xC3\xBC" "ncel\r\n\r\n[Mine]\r\nK=\xD0\x96\xE2\x98\x83\r\n\r\n";
    // Its code-page lines read the same under the mark; the new text is UTF-8, so a value whose
    // code-page bytes would be valid UTF-8 ("İ’" is DD 92) reads back as written.
    QTest::newRow("1254 file named UTF-8 becomes UTF-8 with its mark")
        << QByteArray("[Other]\r\nA=\xDD\xFE\r\n[Mine]\r\nK=1\r\n") << E::Utf8 << E::Utf8
        << QStringLiteral("KAYSERİ’DE") << "Other" << "A" << "İş"
        << bom + "[Other]\r\nA=\xDD\xFE\r\n[Mine]\r\nK=KAYSER\xC4\xB0\xE2\x80\x99" "DE\r\n\r\n";
    QTest::newRow("1254 section in a UTF-8 file keeps its bytes")
        << bom + "[Mine]\r\nK=\xC4\xB0\r\n[Other]\r\nA=\xDD\xFE\r\n" << E::Utf8 << E::Utf8 << QStringLiteral("ş")
        << "Other" << "A" << "İş" << bom + "[Mine]\r\nK=\xC5\x9F\r\n\r\n[Other]\r\nA=\xDD\xFE\r\n";
    QTest::newRow("UTF-8 without mark gets its mark")
        << QByteArray("[S]\nA=\xC4\xB0\n") << E::Utf8 << E::Utf8 << QStringLiteral("x") << "S" << "A" << "İ"
        << bom + "[S]\nA=\xC4\xB0\n[Mine]\r\nK=x\r\n\r\n";
    QTest::newRow("UTF-16 LE")
        << utf16(QStringLiteral("[S]\r\nA=İş\r\n"), false) << E::Ansi << E::Utf16LE << QStringLiteral("Ж") << "S"
        << "A" << "İş" << utf16(QStringLiteral("[S]\r\nA=İş\r\n\r\n[Mine]\r\nK=Ж\r\n\r\n"), false);
    QTest::newRow("UTF-16 BE")
        << utf16(QStringLiteral("[S]\nA=İş\n"), true) << E::Utf8 << E::Utf16BE << QStringLiteral("Ж") << "S" << "A"
        << "İş" << utf16(QStringLiteral("[S]\r\nA=İş\r\n\r\n[Mine]\r\nK=Ж\r\n\r\n"), true);
    QTest::newRow("UTF-16 with lone CRs ends lines where 8-bit text does")
        << utf16(QStringLiteral("[S]\rA=1\r;x\r"), false) << E::Ansi << E::Utf16LE << QString() << "S" << "A" << "1"
        << utf16(QStringLiteral("[S]\r\nA=1\r\n;x\r\n\r\n"), false);
    QTest::newRow("UTF-16 surrogate without its partner reads as U+FFFD")
        << QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0A\0=\0\x0A\xDC\r\0\n\0", 22) << E::Ansi << E::Utf16LE << QString()
        << "S" << "A" << QString(QChar::ReplacementCharacter)
        << utf16(QStringLiteral("[S]\r\nA=\uFFFD\r\n\r\n"), false);
    QTest::newRow("UTF-8 mark inside a file is a character, as in UTF-16")
        << bom + "[S]\r\n" + bom + "[T]\r\nA=1\r\n" << E::Utf8 << E::Utf8 << QString() << "S" << "A" << "1"
        << bom + "[S]\r\n" + bom + "[T]\r\nA=1\r\n";
    QTest::newRow("new file in the code page")
        << QByteArray() << E::Ansi << E::Ansi << QStringLiteral("ğ") << "S" << "A" << QString()
        << QByteArray("[Mine]\r\nK=\xF0\r\n\r\n");
}

void TestIniFile::iniEncodings()
{
    using E = kv::IniFile::Encoding;
    QFETCH(QByteArray, before);
    QFETCH(E, wanted);
    QFETCH(E, found);
    QFETCH(QString, value);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    QVERIFY(writeFile(path, before));
    kv::IniFile ini(path, wanted);
    QCOMPARE(ini.encoding(), found);
    QCOMPARE(ini.readString(section, key), expected);
    if (!value.isNull())
        ini.writeString(QStringLiteral("Mine"), QStringLiteral("K"), value);
    QVERIFY(ini.updateFile());
    QCOMPARE(readFile(path), after);
    const kv::IniFile again(path, wanted);
    QCOMPARE(again.readString(section, key), expected);
    if (!value.isNull())
        QCOMPARE(again.readString(QStringLiteral("Mine"), QStringLiteral("K")), value);
    // The plain text reader finds the same encoding.
    E textFound = E::Ansi;
    const QString text = kv::readTextFile(path, wanted, nullptr, &textFound);
    QCOMPARE(kv::parseIniText(text).size(), again.sections().size());
    if (!value.isNull())
        QVERIFY(text.contains(QStringLiteral("K=") + value));
}

// A value with blanks at its ends, or one that is quoted itself, goes between double quotes
// and reads back exactly, as the platform's reader strips one pair of quotes.
void TestIniFile::iniQuotedValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("padded") << QStringLiteral("  padded  ") << QByteArray("K=\"  padded  \"");
    QTest::newRow("tab at the start") << QStringLiteral("\tx") << QByteArray("K=\"\tx\"");
    QTest::newRow("quoted") << QStringLiteral("\"q\"") << QByteArray("K=\"\"q\"\"");
    QTest::newRow("two quotes") << QStringLiteral("\"\"") << QByteArray("K=\"\"\"\"");
    QTest::newRow("one quote") << QStringLiteral("\"") << QByteArray("K=\"\r\n");
    QTest::newRow("quotes inside") << QStringLiteral("a \"b\" c") << QByteArray("K=a \"b\" c\r\n");
    QTest::newRow("blank only") << QStringLiteral(" ") << QByteArray("K=\" \"");
    QTest::newRow("empty") << QString() << QByteArray("K=\r\n");
}

void TestIniFile::iniQuotedValues()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, line);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    kv::IniFile ini(path, kv::IniFile::Encoding::Utf8);
    ini.writeString(QStringLiteral("S"), QStringLiteral("K"), value);
    QVERIFY(ini.updateFile());
    QVERIFY2(readFile(path).contains(line), readFile(path).constData());
    QCOMPARE(kv::IniFile(path, kv::IniFile::Encoding::Utf8).readString(QStringLiteral("S"), QStringLiteral("K")),
             value);
    QCOMPARE(kv::parseIniText(ini.toText()).first().entries.first().value, value);
}

void TestIniFile::iniFailedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    const QString sub = dir.filePath(QStringLiteral("ro"));
    QDir().mkpath(sub);
    const QString path = sub + QStringLiteral("/a.ini");
    writeFile(path, "[S]\r\nA=1\r\n");
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    kv::IniFile ini(path);
    ini.writeString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("2"));
    QString error;
    const bool written = ini.updateFile(&error);
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (written)
        QSKIP("running with permissions that ignore read-only folders (root)");
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(path), QByteArray("[S]\r\nA=1\r\n"));
}

// A write refused only when it reaches the disk (a full disk; here the process's file-size
// limit, which holds for root too) leaves the old file as it was and is reported.
void TestIniFile::iniWriteFailingAtTheDiskKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    writeFile(path, "[S]\r\nA=1\r\n");
    kv::IniFile ini(path);
    ini.writeString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("2"));
    QString error;
    bool written = true;
    {
        const NoFileGrowth refused;
        QVERIFY(refused.active);
        written = ini.updateFile(&error);
    }
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(path), QByteArray("[S]\r\nA=1\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.ini"}); // no work file left
}

void TestIniFile::iniUnreadableFileIsNeverOverwritten()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("new.ini"));
    kv::IniFile fresh(missing);
    QVERIFY(!fresh.readFailed());
    fresh.writeString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("1"));
    QVERIFY(fresh.updateFile());

    // Something that exists under the name but cannot be read as a file (here a folder, which
    // no permission lets anyone read as one): its contents are unknown, not empty.
    const QString unreadable = dir.filePath(QStringLiteral("folder.ini"));
    QVERIFY(QDir().mkpath(unreadable + QStringLiteral("/inside")));
    kv::IniFile ini(unreadable);
    QVERIFY(ini.readFailed());
    ini.writeString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("2"));
    QString error;
    QVERIFY(!ini.updateFile(&error));
    QVERIFY(error.contains(unreadable));
    QVERIFY(QFileInfo(unreadable + QStringLiteral("/inside")).isDir());
}

QTEST_MAIN(TestIniFile)
#include "tst_IniFile.moc"
