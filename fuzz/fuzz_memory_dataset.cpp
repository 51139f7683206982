// Memory data sets kept in ini files: the records read from any file into a data set, saved and
// read again into an empty data set of the same fields, are the same records with the same
// values; only the files given are written.
#include "FuzzSupport.h"
#include "Application.h"
#include "KvDataSet.h"
#include "KvField.h"
#include "KvGenelU.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace {

constexpr size_t kMaxInput = 8 * 1024;

std::unique_ptr<TKvDataSet> newDataSet()
{
    auto data = std::make_unique<TKvDataSet>();
    data->AddField(QStringLiteral("ID"), ftInteger);
    data->AddField(QStringLiteral("AD"), ftString, 40);
    data->AddField(QStringLiteral("NOTLAR"), ftMemo);
    data->AddField(QStringLiteral("TUTAR"), ftFloat);
    data->AddField(QStringLiteral("AKTIF"), ftBoolean);
    data->AddField(QStringLiteral("GUN"), ftDate);
    data->AddField(QStringLiteral("SAAT"), ftTime);
    data->AddField(QStringLiteral("TARIH"), ftDateTime);
    return data;
}

// Every record, one line each: the fields' values as the data set holds them.
QString records(TKvDataSet *data)
{
    QStringList lines;
    data->First();
    while (!data->Eof()) {
        QStringList values;
        for (const TKvField *field : data->FieldList()) {
            const QVariant v = field->Value();
            values << (field->IsNull() ? QStringLiteral("<null>")
                                       : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                                        : v.toString());
        }
        lines << values.join(u'|');
        data->Next();
    }
    return lines.join(u'\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxInput)
        return 0;
    kvfuzz::ensureApplication();
    static TKvGenelCmp *genel = [] {
        kv::app::setProgramDir(kvfuzz::scratchFolder());
        return new TKvGenelCmp;
    }();
    const QString folder = kvfuzz::scratchFolder() + QStringLiteral("/memory");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString input = folder + QStringLiteral("/input.ini");
    const QString saved = folder + QStringLiteral("/saved.ini");
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(kvfuzz::bytes(data, size));
    }

    const auto first = newDataSet();
    genel->JvMemoryLoadFromFile(first.get(), input);
    const QString read = records(first.get());
    genel->JvMemorySaveToFile(first.get(), saved);
    const auto second = newDataSet();
    genel->JvMemoryLoadFromFile(second.get(), saved);
    const QString again = records(second.get());
    kvfuzz::check(again == read, "records saved and read again are the same", read, again);
    kvfuzz::check(QDir(folder).entryList(QDir::Files | QDir::Hidden) == QStringList({"input.ini", "saved.ini"}),
                  "only the data set's file is written", "input.ini saved.ini",
                  QDir(folder).entryList(QDir::Files | QDir::Hidden).join(u' '));
    return 0;
}
