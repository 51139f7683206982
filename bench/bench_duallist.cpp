// The dual list dialog's ">>" (every entry of the left list moved into the sorted right list)
// for 1,000, 3,000 and 9,000 entries, against a bare Qt peer on the same entries: a sorted copy
// shown in a QListWidget, the least work the move can do. A move in linear time (the entries
// come sorted, so they are merged) keeps the same ratio to the peer at every size and takes
// about nine times as long for nine times the entries (target: at most 11x). Each side runs
// in a process of its own (see BenchSupport.h); the sides alternate which runs first.
//
//   bench_duallist [--runs N]
#include "BenchSupport.h"

#include "KvDualListBoxU.h"

#include <QApplication>
#include <QCollator>
#include <QListWidget>
#include <QLocale>

#include <algorithm>

namespace {

// The entries: distinct words in no order, some differing only in letter case.
QStringList entries(int count)
{
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int scrambled = int((qint64(i) * 7919) % count);
        list << (i % 3 == 0 ? QStringLiteral("alan %1") : QStringLiteral("Alan %1")).arg(scrambled, 6, 10, QLatin1Char('0'));
    }
    return list;
}

int side(const QStringList &args)
{
    const QString kind = bench::option(args, QStringLiteral("--side"));
    const int count = bench::option(args, QStringLiteral("--entries")).toInt();
    const QStringList words = entries(count);
    QElapsedTimer clock;
    int moved = 0;
    if (kind == QLatin1String("lib")) {
        TKvDualListBoxF form;
        TKvDualListContent content;
        content.List1 = words;
        form.SetContent(content);
        form.show(); // fills both lists, sorted
        QCoreApplication::processEvents();
        clock.start();
        form.IncAllBtnClick();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        moved = int(form.Entries(2).size());
        bench::reportMs(ms);
    } else {
        QListWidget source;
        QListWidget target;
        source.addItems(words);
        source.show();
        target.show();
        QCoreApplication::processEvents();
        clock.start();
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        QStringList sorted = words;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        source.clear();
        target.addItems(sorted);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        moved = target.count();
        bench::reportMs(ms);
    }
    bench::reportValue("moved", moved);
    return moved == count ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--side")))
        return side(args);
    const int runs = std::max(1, bench::option(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt());
    const auto sideOf = [](const QString &kind, int count) {
        const QStringList a{QStringLiteral("--side"), kind, QStringLiteral("--entries"), QString::number(count)};
        return bench::Side{kind + QLatin1Char(' ') + QString::number(count), [a] { return bench::runProcess(bench::self(), a); }};
    };
    const auto label = [](int count) { return QStringLiteral("%1 entries").arg(QLocale::c().toString(count)); };
    for (int count : {1000, 3000, 9000}) {
        const bench::Comparison c = bench::compare(sideOf(QStringLiteral("lib"), count), sideOf(QStringLiteral("peer"), count), runs);
        if (!c.ok)
            return 1;
        bench::printComparison(qPrintable(QStringLiteral("Dual list \">>\", %1").arg(label(count))), c,
                               QStringLiteral("TKvDualListBoxF"), QStringLiteral("sorted QListWidget"), 0, 0);
    }
    const bench::Comparison growth =
        bench::compare(sideOf(QStringLiteral("lib"), 9000), sideOf(QStringLiteral("lib"), 1000), runs);
    if (!growth.ok)
        return 1;
    bench::printComparison("Dual list \">>\", nine times the entries", growth, label(9000), label(1000), 11.0, 0);
    return 0;
}
