// The portal's two lists as the installer reads them, from any body the portal may send:
//   - the lines are read the same a second time when written out one per line;
//   - a program-list entry written back as its fields reads as the same entry;
//   - the version list saved as "version.txt" and read back gives every name the value that
//     the fetched lines give it.
#include "FuzzSupport.h"
#include "InstallerClasses.h"
#include "CodePage.h"
#include "KvTextLines.h"

namespace {

QString entryText(const TProgramListEntry &e)
{
    return QStringLiteral("PROGRAM=%1,KODU=%2,SETUP=%3,DIZIN=%4,REGISTRYKEY=%5,KPSETUPVAR=%6")
        .arg(e.Program, e.Kodu, e.Setup, e.Dizin, e.RegistryKey, e.KpSetupVar);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = kvfuzz::bytes(data, size);
    const QStringList lines = PortalListLines(body);
    for (const QString &line : lines)
        kvfuzz::check(!line.contains(u'\r') && !line.contains(u'\n'), "a list line holds no line break", QString(), line);
    const QStringList again = PortalListLines(kv::codepage::encodeAnsi(KvJoinLines(lines)));
    kvfuzz::check(again == lines, "list lines written one per line read the same", lines.join(u'|'), again.join(u'|'));

    // The program list.
    for (const QString &line : lines) {
        const TProgramListEntry entry = ProgramListEntry(line);
        const QString text = entryText(entry);
        const TProgramListEntry back = ProgramListEntry(text);
        kvfuzz::check(back == entry, "a program-list entry written as its fields reads the same", text, entryText(back));
    }

    // The version list through "version.txt".
    const QString file = kvfuzz::scratchFolder() + QStringLiteral("/version.txt");
    QString error;
    kvfuzz::check(WriteVersionFile(file, lines, &error), "version.txt is written", QString(), error);
    const TVersionList versions = TVersionList::Read(file);
    kvfuzz::check(versions.Exists(), "a written version.txt exists");
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString name = line.left(eq);
        const QString expected = KvValueOfName(lines, name);
        kvfuzz::check(versions.Value(name) == expected, "version.txt gives a name the value the list gave it",
                      name + u'=' + expected, name + u'=' + versions.Value(name));
    }
    return 0;
}
