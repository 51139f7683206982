// Filter fragments from typed text: whatever a user types into a filter edit, the condition it
// makes (through the edit's own template "AND KODU = '%v'" and through the text filter
// templates) and then the statement as each query kind sends it (the dialect translation on
// Firebird and SQL Server, with and without national literals; the Firebird-only query's marker
// stripping) keeps the typed text inside string literals: the SQL around them is what the same
// condition with a plain value gives, and the literals read back the typed text.
#include "FuzzSupport.h"
#include "KvAdQuery.h"
#include "KvFiltreEdit.h"
#include "KvSQLMarkers.h"
#include "KvSqlScript.h"

#include <functional>

namespace {

constexpr size_t kMaxInput = 4096;
const QString kField = QStringLiteral("KODU");

struct Shape {
    QString skeleton;         // the SQL with every literal group written ''
    QStringList literalTexts; // the text of each literal group, apostrophes undoubled
};

// Reads a translated fragment: literals joined by a concatenation (which the literal builder
// puts between the pieces of a split marker) count as one literal group.
Shape shapeOf(const QString &sql)
{
    Shape shape;
    QString code;
    bool groupOpen = false;
    qsizetype i = 0;
    while (i < sql.size()) {
        qsizetype end = i + 1;
        if (kvSqlRegionAt(sql, i, &end) != KvSqlRegion::Literal) {
            code += sql.at(i);
            i = end;
            continue;
        }
        QString body = sql.mid(i + 1, end - i - 1);
        if (body.endsWith(QLatin1Char('\'')))
            body.chop(1);
        body.replace(QLatin1String("''"), QLatin1String("'"));
        // What stands between this literal and the group's last one: a concatenation only.
        static const QStringList joins{QStringLiteral("||"), QStringLiteral("+"), QStringLiteral("+N"),
                                       QStringLiteral("||N")};
        if (groupOpen && joins.contains(code)) {
            shape.literalTexts.last() += body;
        } else {
            shape.skeleton += code + QStringLiteral("''");
            shape.literalTexts << body;
        }
        code.clear();
        groupOpen = true;
        i = end;
    }
    shape.skeleton += code;
    return shape;
}

struct Kind {
    const char *name;
    std::function<QString(const QString &)> send;
};

const QList<Kind> &kinds()
{
    static const QList<Kind> list{
        {"TKvAdQuery on Firebird", [](const QString &s) { return TKvAdQuery::TranslateSQL(QStringLiteral("IB"), s); }},
        {"TKvAdQuery on SQL Server",
         [](const QString &s) {
             KvAdQueryDBIsUnicode = false;
             return TKvAdQuery::TranslateSQL(QStringLiteral("MSSQL"), s);
         }},
        {"TKvAdQuery on SQL Server, national literals",
         [](const QString &s) {
             KvAdQueryDBIsUnicode = true;
             const QString out = TKvAdQuery::TranslateSQL(QStringLiteral("MSSQL"), s);
             KvAdQueryDBIsUnicode = false;
             return out;
         }},
        {"TKvIBQuery",
         [](const QString &s) {
             QString out = s;
             StripMarkers(out);
             return out;
         }},
    };
    return list;
}

// The fragment made from typed text keeps the shape of the one made from a plain value, and its
// literal groups hold the typed text.
void checkFragment(const char *what, const std::function<QString(const QString &)> &build, const QString &typed)
{
    const QString plain = build(QStringLiteral("x"));
    const QString made = build(typed);
    for (const Kind &kind : kinds()) {
        const Shape expected = shapeOf(kind.send(plain));
        const Shape actual = shapeOf(kind.send(made));
        const QString context = QStringLiteral("%1, %2: ").arg(QLatin1String(what), QLatin1String(kind.name));
        kvfuzz::check(actual.skeleton == expected.skeleton, "typed text changes no SQL around its literal",
                      context + expected.skeleton, context + actual.skeleton);
        for (const QString &text : actual.literalTexts)
            kvfuzz::check(text.contains(typed), "the literal reads back the typed text", context + typed, context + text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxInput)
        return 0;
    kvfuzz::ensureApplication();
    // The separator of several values is a character nobody types; blanks make no condition.
    QString typed = QString::fromUtf8(kvfuzz::bytes(data, size));
    typed.remove(QChar(0xFFFF));
    if (typed.trimmed().isEmpty())
        return 0;

    static TKvFiltreEdit *edit = [] {
        auto *e = new TKvFiltreEdit;
        e->F_SQLCode = QStringLiteral("AND KODU = '%v'");
        e->F_FieldName = kField;
        return e;
    }();
    edit->setText(typed);
    if (edit->text() == typed) // (an edit holds one line of limited length)
        checkFragment("the edit's template", [](const QString &text) {
            edit->setText(text);
            return edit->GetFilterCode(QString(), QString());
        }, typed);

    for (int type = ftEsit; type <= ftNotLike2; ++type)
        checkFragment("a text filter", [type](const QString &text) {
            return BuildFilterCode(kField, text, QChar(0xFFFF), QString(), KvEditTypes::FtString, TFilterType(type),
                                   sutYok);
        }, typed);
    return 0;
}
