// ZIP packages: extracting an archive writes regular files into its folder and nowhere else,
// and reports exactly the files it left there; on success every matching entry was written
// with its declared size under its base name (the first entry of a name kept); a broken
// archive fails with a reason, leaving no file behind that it does not report.
//
// Each input is written as the package and extracted with the installer's pattern "*.exe"
// (inputs of even size) or "*" (odd size). The process may write at most kFileSizeLimit bytes
// to one file, so a small archive that inflates to gigabytes fails instead of filling the disk.
#include "FuzzSupport.h"
#include "ZipExtract.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zip.h>

namespace {

constexpr rlim_t kFileSizeLimit = 64 * 1024 * 1024;

QString folder()
{
    static const QString path = [] {
        // A write past the limit fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{kFileSizeLimit, kFileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
        return kvfuzz::scratchFolder() + QStringLiteral("/zip");
    }();
    return path;
}

struct Entry {
    QString base;
    qint64 size = -1; // -1: unknown
    bool symlink = false;
};

// The archive's entries as libzip lists them; empty when it does not open.
QList<Entry> entriesOf(const QString &zipPath)
{
    QList<Entry> entries;
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        Entry e;
        if (const char *name = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            e.base = kv::zip::entryBaseName(QString::fromUtf8(name));
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
            e.size = qint64(st.size);
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, zip_uint64_t(i), 0, &opsys, &attributes) == 0)
            e.symlink = opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
        entries << e;
    }
    zip_discard(archive);
    return entries;
}

bool matches(const QString &name, const QString &pattern)
{
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString root = folder();
    QDir(root).removeRecursively();
    QDir().mkpath(root + QStringLiteral("/dest"));
    const QString zipPath = root + QStringLiteral("/package.zip");
    const QString dest = root + QStringLiteral("/dest");
    const QByteArray input = kvfuzz::bytes(data, size);
    {
        QFile file(zipPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
            return 0;
    }
    const QString pattern = size % 2 ? QStringLiteral("*") : QStringLiteral("*.exe");

    const kv::zip::Result result = kv::zip::extractMatching(zipPath, dest, {pattern});

    // Nothing beside the package and the destination, and the package as it was.
    const QStringList besides = QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    kvfuzz::check(besides == QStringList{QStringLiteral("dest"), QStringLiteral("package.zip")},
                  "nothing is written beside the destination folder", QStringLiteral("dest|package.zip"),
                  besides.join(u'|'));
    QFile package(zipPath);
    kvfuzz::check(package.open(QIODevice::ReadOnly) && package.readAll() == input, "the package stays as it was");

    // In the destination: regular files only, exactly the reported ones.
    const QFileInfoList written = QDir(dest).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QSet<QString> found;
    for (const QFileInfo &info : written) {
        kvfuzz::check(info.isFile() && !info.isSymLink(), "only regular files are written", QString(), info.fileName());
        found.insert(info.absoluteFilePath());
    }
    QSet<QString> reported;
    for (const QString &path : result.extracted) {
        kvfuzz::check(QFileInfo(path).absolutePath() == QFileInfo(dest).absoluteFilePath(),
                      "files are written into the destination folder", dest, path);
        reported.insert(QFileInfo(path).absoluteFilePath());
    }
    kvfuzz::check(found == reported, "the files left are the files reported",
                  QStringList(reported.cbegin(), reported.cend()).join(u'|'), QStringList(found.cbegin(), found.cend()).join(u'|'));
    kvfuzz::check(reported.size() == result.extracted.size(), "each file is reported once");
    if (!result.ok) {
        kvfuzz::check(!result.error.isEmpty(), "a failure gives its reason");
        return 0;
    }

    // Success: every wanted entry is there with the size of the first entry of its name.
    const QList<Entry> entries = entriesOf(zipPath);
    QSet<QString> seen;
    for (const Entry &e : entries) {
        if (e.symlink || e.base.isEmpty() || e.base == QLatin1String(".") || e.base == QLatin1String("..")
            || !matches(e.base, pattern) || seen.contains(e.base))
            continue;
        seen.insert(e.base);
        const QFileInfo file(dest + u'/' + e.base);
        kvfuzz::check(reported.contains(file.absoluteFilePath()), "every matching entry is extracted", e.base,
                      QStringList(reported.cbegin(), reported.cend()).join(u'|'));
        kvfuzz::check(e.size < 0 || file.size() == e.size, "an entry is extracted with its declared size",
                      QString::number(e.size), QString::number(file.size()));
    }
    kvfuzz::check(seen.size() == reported.size(), "only matching entries are extracted", QString::number(seen.size()),
                  QString::number(reported.size()));
    return 0;
}
