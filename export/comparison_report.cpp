#include "export/comparison_report.h"

#include "export/record_comparison.h"
#include "history/calendar.h"

#include <cstdarg>
#include <cstdio>

namespace senki {

namespace {

[[gnu::format(printf, 2, 3)]] void appendf(std::string& out, const char* format, ...)
{
    va_list arguments, again;
    va_start(arguments, format);
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    const std::size_t at = out.size();
    out.resize(at + std::size_t(length) + 1);  // room for the terminating zero that vsnprintf writes
    std::vsnprintf(out.data() + at, std::size_t(length) + 1, format, again);
    va_end(again);
    out.resize(at + std::size_t(length));
}

}  // namespace

std::string comparisonTable(const RecordComparison& comparison)
{
    const OwnerComparison& holdings = comparison.holdings;
    std::string out;
    appendf(out, "from  %s  (record %d)\n", recordDateText(comparison.from).c_str(), comparison.from);
    appendf(out, "to    %s  (record %d)\n\n", recordDateText(comparison.to).c_str(), comparison.to);

    if (holdings.changed.empty()) {
        out += "No province changed hands.\n";
    } else {
        appendf(out, "%zu province%s changed hands\n", holdings.changed.size(),
                holdings.changed.size() == 1 ? "" : "s");
        out += "province  owner before  owner after\n";
        for (const ProvinceChange& change : holdings.changed)
            appendf(out, "%8d  %12d  %11d\n", change.province, change.fromOwner, change.toOwner);
    }

    out += "\nowner  at from  at to  change  gained  lost\n";
    for (const OwnerBalance& owner : holdings.owners)
        appendf(out, "%5d  %7d  %5d  %+6d  %6d  %4d\n", owner.owner, owner.atFrom, owner.atTo,
                owner.atTo - owner.atFrom, owner.gained, owner.lost);
    return out;
}

std::string comparisonJson(const RecordComparison& comparison)
{
    // The dates are ASCII digits, slashes and two kanji: nothing to escape.
    std::string out;
    appendf(out, "{\"from\": {\"record\": %d, \"date\": \"%s\"}, \"to\": {\"record\": %d, \"date\": \"%s\"}",
            comparison.from, recordDateText(comparison.from).c_str(), comparison.to,
            recordDateText(comparison.to).c_str());
    out += ", \"changed\": [";
    const char* separator = "";
    for (const ProvinceChange& change : comparison.holdings.changed) {
        appendf(out, "%s{\"province\": %d, \"from_owner\": %d, \"to_owner\": %d}", separator, change.province,
                change.fromOwner, change.toOwner);
        separator = ", ";
    }
    out += "], \"owners\": [";
    separator = "";
    for (const OwnerBalance& owner : comparison.holdings.owners) {
        appendf(out, "%s{\"owner\": %d, \"at_from\": %d, \"at_to\": %d, \"gained\": %d, \"lost\": %d}", separator,
                owner.owner, owner.atFrom, owner.atTo, owner.gained, owner.lost);
        separator = ", ";
    }
    out += "]}\n";
    return out;
}

}  // namespace senki
