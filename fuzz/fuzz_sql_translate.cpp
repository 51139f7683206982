// The dialect translation of the query components: on Firebird ("IB") and SQL Server ("MSSQL"),
// with the Unicode switch off and on, translating a statement twice gives what translating it
// once gave. (A query sets its SQL text to
// the translation and translates it again at every opening, so any other answer changes the
// statement from one opening to the next.) The property holds for every text whose rewrites do
// not chain joins (a marker pass joining a temporary-table prefix whose rewrite forms a marker,
// and so on) more than 64 links deep: the translation bounds its passes so that such a text,
// which only exists when built for the purpose, cannot cost a pass per link; with inputs of at
// most 16 kB the fuzzer can build one only by chance. The translation must also stay fast:
// scripts/fuzz reports an input that takes longer than its time limit as a hang.
#include "FuzzSupport.h"
#include "KvAdQuery.h"
#include "KvErrors.h"

namespace {

// Inputs longer than this are not tried: the translation's cost is linear, and long inputs only
// slow the search down.
constexpr size_t kMaxInput = 16 * 1024;

using Translate = QString (*)(const QString &, const QString &);

void checkIdempotent(const char *what, Translate translate, const QString &driver, const QString &text)
{
    QString once;
    try {
        once = translate(driver, text);
    } catch (const EDatabaseError &) {
        return; // a generator prefix "#x" whose x is no digit: refused, as documented
    }
    QString twice;
    try {
        twice = translate(driver, once);
    } catch (const EDatabaseError &e) {
        kvfuzz::check(false, what, once, QStringLiteral("raised: ") + e.Message());
    }
    kvfuzz::check(twice == once, what, once, twice);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxInput)
        return 0;
    const QString text = QString::fromUtf8(kvfuzz::bytes(data, size));
    for (const bool unicode : {false, true}) {
        KvAdQueryDBIsUnicode = unicode;
        for (const QString &driver : {QStringLiteral("IB"), QStringLiteral("MSSQL")}) {
            if (unicode && driver == QLatin1String("IB"))
                continue; // the switch is SQL Server's only
            checkIdempotent("a statement translated twice is translated once", &TKvAdQuery::TranslateSQL, driver, text);
        }
    }
    KvAdQueryDBIsUnicode = false;
    return 0;
}
