/*
 * Renders a record comparison two ways, a fixed-width text table and one line of JSON. Both list
 * owners in the order the comparison holds them and add a name only where the player gave a
 * non-empty one. appendf builds the table printf-style, and givenName serves both outputs.
 */
#include "export/comparison_report.h"

#include "base/json_writer.h"
#include "export/record_comparison.h"
#include "history/calendar.h"
#include "map/owner_names.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace senki {

namespace {

// Formats twice: once with a null buffer to measure, then into the string's grown end. The va_list
// is copied first because the measuring pass uses it up.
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
    // Drops the terminating zero again: for "%d" with 42 the string grows by 3 and is cut back by
    // 1.
    out.resize(at + std::size_t(length));
}

}  // namespace

namespace {

// The name the player gave `owner`, or nothing.
const std::string* givenName(const OwnerNames& names, std::uint8_t owner)
{
    const auto named = names.owners.find(owner);
    // An owner held with an empty name counts as unnamed, so it gets no name cell and no "name"
    // field.
    return named == names.owners.end() || named->second.name.empty() ? nullptr : &named->second.name;
}

}  // namespace

std::string comparisonTable(const RecordComparison& comparison, const OwnerNames& names)
{
    const OwnerComparison& holdings = comparison.holdings;
    std::string out;
    appendf(out, "from  %s  (record %d)\n", recordDateText(comparison.from).c_str(), comparison.from);
    appendf(out, "to    %s  (record %d)\n\n", recordDateText(comparison.to).c_str(), comparison.to);

    if (holdings.changed.empty()) {
        out += "No province changed hands.\n";
    } else {
        // A count of 1 reads "1 province changed hands"; any other count takes the plural.
        appendf(out, "%zu province%s changed hands\n", holdings.changed.size(),
                holdings.changed.size() == 1 ? "" : "s");
        out += "province  owner before  owner after\n";
        for (const ProvinceChange& change : holdings.changed)
            appendf(out, "%8d  %12d  %11d\n", change.province, change.fromOwner, change.toOwner);
    }

    // The name heading appears whenever any names were given, even if none of the listed owners
    // has one.
    out += names.owners.empty() ? "\nowner  at from  at to  change  gained  lost\n"
                                : "\nowner  at from  at to  change  gained  lost  name\n";
    for (const OwnerBalance& owner : holdings.owners) {
        // %+6d always shows the sign: 12 at from and 17 at to prints +5, and the reverse prints
        // -5.
        appendf(out, "%5d  %7d  %5d  %+6d  %6d  %4d", owner.owner, owner.atFrom, owner.atTo, owner.atTo - owner.atFrom,
                owner.gained, owner.lost);
        if (const std::string* name = givenName(names, owner.owner))
            out += "  " + *name;
        out += '\n';
    }
    return out;
}

std::string comparisonJson(const RecordComparison& comparison, const OwnerNames& names)
{
    JsonWriter json;
    json.beginObject();
    // Both ends are written by one loop as objects with the same two keys.
    for (const auto& [key, record] : {std::pair("from", comparison.from), std::pair("to", comparison.to)}) {
        json.key(key).beginObject();
        json.key("record").value(record);
        json.key("date").value(recordDateText(record));
        json.endObject();
    }
    json.key("changed").beginArray();
    for (const ProvinceChange& change : comparison.holdings.changed) {
        json.beginObject();
        json.key("province").value(change.province);
        json.key("from_owner").value(change.fromOwner);
        json.key("to_owner").value(change.toOwner);
        json.endObject();
    }
    json.endArray();
    json.key("owners").beginArray();
    for (const OwnerBalance& owner : comparison.holdings.owners) {
        json.beginObject();
        json.key("owner").value(owner.owner);
        if (const std::string* name = givenName(names, owner.owner))
            json.key("name").value(*name);
        json.key("at_from").value(owner.atFrom);
        json.key("at_to").value(owner.atTo);
        json.key("gained").value(owner.gained);
        json.key("lost").value(owner.lost);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    // A newline closes the single JSON line.
    return json.text() + "\n";
}

}  // namespace senki
