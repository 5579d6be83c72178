// Reading a names file at the size limit, in shapes that once cost time in
// proportion to the square of their keys or values: each is read or refused
// whole. bench/web/page_bench.mjs --names times the page's reader on the same files.

#include "map/owner_names.h"

#include <QByteArrayList>

#include <benchmark/benchmark.h>

namespace {

// `start`, then `unit` as often as the names file's limit leaves room for
// before `tail`, one after another behind `separator`.
QByteArray filled(const QByteArray& start, const QByteArray& unit, const QByteArray& separator, const QByteArray& tail)
{
    const qsizetype count =
        (senki::kMaxNamesFileBytes - start.size() - tail.size() + separator.size()) / (unit.size() + separator.size());
    QByteArrayList units;
    units.fill(unit, count);
    return start + units.join(separator) + tail;
}

QByteArray namesFile(int shape)
{
    const QByteArray head = R"({"senki": "names", "version": 1, "owners": {)";
    switch (shape) {
    case 0: {  // 41,664 owner keys, one a line
        QByteArray file = head;
        for (int code = 0; code < 41664; ++code)
            file += (code == 0 ? "\n\"" : ",\n\"") + QByteArray::number(code) + R"(": {"name": "N"})";
        return file + "}}";
    }
    case 1:  // one key written again and again
        return filled(head + R"("3": {)", R"("name": 1)", ",\n", "}}}");
    case 2:  // a list of numbers
        return filled(head + R"("3": [)", "1", ",", "]}}");
    case 3:  // a list of empty objects
        return filled(head + R"("3": [)", "{}", ",", "]}}");
    default:  // a name of escapes
        return filled(head + R"("3": {"name": ")", R"(\n)", "", "\"}}}");
    }
}

void bmReadNamesFile(benchmark::State& state)
{
    const std::string file = namesFile(int(state.range(0))).toStdString();
    for (auto _ : state)
        benchmark::DoNotOptimize(senki::readOwnerNames(file));
    state.counters["bytes"] = double(file.size());
}
BENCHMARK(bmReadNamesFile)->DenseRange(0, 4)->ArgName("shape")->Unit(benchmark::kMillisecond);

}  // namespace
