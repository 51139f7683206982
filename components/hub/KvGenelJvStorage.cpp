// Memory data sets kept in ini files (one section per record) and the placement storage of a
// window in the form-settings folder.
#include "KvGenelU.h"

#include "IniFile.h"
#include "KvAbort.h"
#include "KvDataSet.h"
#include "KvDateValue.h"
#include "KvFloatText.h"
#include "KvFormPlacement.h"
#include "KvSettingsFile.h"
#include "TextFile.h"

#include <QFile>
#include <QLocale>
#include <QWidget> // KvFormPlacement.h converts its guarded window to a QWidget pointer

namespace {

// The escapes of a text value, so that it stays on one line and comes back as it was:
// "^M" a CR LF pair (as the files have always had it), "^J" a lone LF, "^R" a lone CR and
// "^^" the caret itself. Any other caret is read as it stands, as older files wrote it.
constexpr char16_t Caret = u'^';

bool isFloatField(TFieldType type) { return type == ftFloat; }

bool isDateTimeField(TFieldType type)
{
    return type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp;
}

QString withPoint(QString text)
{
    const QString local = QLocale().decimalPoint();
    if (local != QLatin1String("."))
        text.replace(local, QLatin1String("."));
    return text;
}

QString encodeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == Caret) {
            out += QLatin1String("^^");
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            out += QLatin1String("^M");
            ++i;
        } else if (c == u'\r') {
            out += QLatin1String("^R");
        } else if (c == u'\n') {
            out += QLatin1String("^J");
        } else {
            out += c;
        }
    }
    return out;
}

QString decodeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (c != Caret || next.isNull()) {
            out += c;
            continue;
        }
        switch (next.unicode()) {
        case u'^': out += Caret; break;
        case u'M': out += QLatin1String("\r\n"); break;
        case u'J': out += u'\n'; break;
        case u'R': out += u'\r'; break;
        default: out += c; continue; // not an escape: the caret stands, the next character too
        }
        ++i;
    }
    return out;
}

// A number written with "." as its decimal separator (the local one is taken as well).
bool readNumber(const QString &text, double &value) { return KvReadStoredNumber(text, value); }

QString fieldFileText(TKvGenelCmp &genel, const TKvField *field)
{
    if (field->IsNull())
        return QString();
    const TFieldType type = field->DataType();
    if (isFloatField(type)) // every digit the value needs, so it reads back the same
        return QLocale::c().toString(field->AsFloat(), 'g', QLocale::FloatingPointShortest);
    if (type == ftBoolean)
        return genel.BooleanToStr(field->AsBoolean(), QStringLiteral("1"), QStringLiteral("0"));
    if (isDateTimeField(type)) {
        const double serial = kvDateTimeToValue(field->AsDateTime());
        return withPoint(QLocale::c().toString(serial, 'g', QLocale::FloatingPointShortest));
    }
    return encodeText(field->AsString());
}

void setFieldFromFile(TKvGenelCmp &genel, TKvField *field, const QString &text)
{
    if (field->ReadOnly())
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->FieldName()));
    const TFieldType type = field->DataType();
    if (isFloatField(type) || isDateTimeField(type)) {
        double value = 0;
        if (!readNumber(text, value))
            throw EKvConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString());
        if (isFloatField(type)) {
            field->SetAsFloat(value);
            return;
        }
        const QDateTime moment = kvValueToDateTime(value);
        if (!moment.isValid())
            throw EKvConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text).toStdString());
        field->SetValue(moment);
        return;
    }
    if (type == ftBoolean) {
        field->SetAsBoolean(genel.StrToBoolean(text, QStringLiteral("1"), QStringLiteral("0"), false));
        return;
    }
    field->SetAsString(decodeText(text));
}

// Keeps the data set's controls disabled for the scope.
struct ControlsOff {
    explicit ControlsOff(TKvDataSet *dataSet) : ds(dataSet) { ds->DisableControls(); }
    ~ControlsOff() { ds->EnableControls(); }
    ControlsOff(const ControlsOff &) = delete;
    ControlsOff &operator=(const ControlsOff &) = delete;
    TKvDataSet *ds;
};

} // namespace

void TKvGenelCmp::JvMemorySaveToFile(TKvDataSet *DataSet, const QString &FileName)
{
    // The file is built in memory and replaces the old one only once it is written.
    QString text;
    const TBookmark bookmark = DataSet->GetBookmark();
    {
        DataSet->First();
        ControlsOff off(DataSet);
        const QList<TKvField *> fields = DataSet->FieldList();
        int number = 0;
        while (!DataSet->Eof()) {
            // Sections are numbered by position, so every record has a section of its own.
            text += QStringLiteral("[RecNo%1]\r\n").arg(++number);
            for (const TKvField *field : fields)
                text += field->FieldName() + QLatin1Char('=') + kv::iniValueText(fieldFileText(*this, field)) + QLatin1String("\r\n");
            text += QLatin1String("\r\n");
            DataSet->Next();
        }
        if (DataSet->BookmarkValid(bookmark))
            DataSet->GotoBookmark(bookmark);
        DataSet->FreeBookmark(bookmark);
    }
    // The code page when it holds the text, else UTF-8 with its preamble: no text is lost.
    kv::settings::saveText(FileName, text, kv::TextEncoding::Ansi);
}

void TKvGenelCmp::JvMemoryLoadFromFile(TKvDataSet *DataSet, const QString &FileName)
{
    if (!DataSet->Active()) {
        // A data set without a statement is a memory data set: its fields make its table.
        if (!DataSet->Connection() && DataSet->SQLText().trimmed().isEmpty())
            DataSet->CreateDataSet();
        else
            DataSet->Open();
    }
    if (!QFile::exists(FileName))
        return;
    const QList<kv::IniSection> sections =
        kv::parseIniText(kv::readTextFile(FileName, kv::TextEncoding::Ansi));
    ControlsOff off(DataSet);
    for (const kv::IniSection &section : sections) {
        DataSet->Append();
        for (const kv::IniSection::Entry &entry : section.entries) {
            if (!entry.isValue || entry.value.isEmpty())
                continue;
            TKvField *field = DataSet->FindField(entry.key);
            if (!field)
                continue;
            try {
                setFieldFromFile(*this, field, entry.value);
            } catch (const std::exception &) {
                // one value that does not fit leaves its field at its default
            }
        }
        DataSet->Post();
    }
    DataSet->First();
}

void TKvGenelCmp::CreateJvStorage(QObject *Form, TJvFormPlacement *Placement)
{
    if (!Form || !Placement)
        return;
    auto *storage = new TJvAppIniFileStorage(Form);
    storage->SetLocation(TJvAppIniFileStorage::flCustom);
    storage->SetFileName(FormAyarDizini() + QString::fromLatin1(Form->metaObject()->className())
                         + QStringLiteral(".ini"));
    Placement->SetAppStorage(storage);
    storage->Reload();
    Placement->RestoreFormPlacement();
}
