/*
 * Turns war events into sentences and a JSON array. eventDates shortens a date span, warEventText
 * fills the event kind's UTF-8 template with the dates, owner names and counts, and
 * writeWarEventsJson streams each event as a JSON object holding that sentence through a caller's
 * write callback. warEventsJson gathers those pieces into one string.
 */
#include "chronicle/chronicle_text.h"

#include "base/json_writer.h"
#include "history/calendar.h"

namespace senki {

namespace {

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

// With dates shaped like "1940/05/上旬" and "1940/06/下旬": year is 5, the prefixes "1940/" match, and
// the last becomes "06/下旬".
QString eventDates(std::int32_t from, std::int32_t to)
{
    const QString first = QString::fromStdString(recordDateText(from));
    if (from == to)
        return first;
    QString last = QString::fromStdString(recordDateText(to));
    // With no '/' in the first date, indexOf gives -1 and year is 0, so mid(0) keeps the last date
    // whole.
    const qsizetype year = first.indexOf(QLatin1Char('/')) + 1;
    if (last.left(year) == first.left(year))
        last = last.mid(year);
    return text(kDateRangeText).arg(first, last);
}

QString warEventText(const WarEvent& event, const OwnerLook& look)
{
    // Each text filled in one pass: a name may hold "%1" of its own.
    const QString dates = eventDates(event.from, event.to);
    const QString owner = QString::fromStdString(look.name(event.owner));
    // Empty when the event has no previous owner; the templates still receive it.
    const QString other = event.fromOwner ? QString::fromStdString(look.name(*event.fromOwner)) : QString();
    const QString provinces = QString::number(event.provinces.size());
    const QString count = QString::number(event.count);
    switch (event.kind) {
    case WarEventKind::Offensive: {
        const QString taken = text(kOffensiveText).arg(dates, owner, other, provinces);
        // The retaken clause is appended only when at least one province was retaken.
        return event.count > 0 ? taken + text(kRetakenText).arg(count) : taken;
    }
    case WarEventKind::Fall: return text(kFallText).arg(dates, other, owner);
    case WarEventKind::Return: return text(kReturnText).arg(dates, owner, other, provinces);
    case WarEventKind::Peak: return text(kPeakText).arg(dates, owner, count);
    case WarEventKind::TurningPoint: return text(kTurningPointText).arg(dates, owner, count);
    }
    // Reached only for a kind value outside the listed ones.
    return {};
}

std::string warEventsJson(const std::vector<WarEvent>& events, const OwnerLook& look)
{
    std::string json;
    // The collector always accepts, so every piece is written.
    writeWarEventsJson(events, look, [&json](std::string_view piece) {
        json += piece;
        return true;
    });
    return json;
}

void writeWarEventsJson(const std::vector<WarEvent>& events, const OwnerLook& look,
                        const std::function<bool(std::string_view)>& write)
{
    // Nothing more is written if the opening bracket is refused.
    if (!write("["))
        return;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const WarEvent& event = events[i];
        // Each event its own writer: the separator is the array's, as one writer would put it.
        JsonWriter json;
        json.beginObject();
        json.key("kind").value(warEventKindName(event.kind));
        json.key("from").value(event.from);
        json.key("to").value(event.to);
        json.key("owner").value(event.owner);
        if (event.fromOwner)
            json.key("from_owner").value(*event.fromOwner);
        json.key("provinces").beginArray();
        for (const int province : event.provinces)
            json.value(province);
        json.endArray();
        if (event.kind == WarEventKind::Offensive)
            json.key("retaken").value(event.count);
        json.key("text").value(warEventText(event, look).toStdString());
        json.endObject();
        // ", " goes before every event but the first; if it is refused, the event itself is not
        // written.
        if ((i > 0 && !write(", ")) || !write(json.text()))
            return;
    }
    // With no events the output is "[]"; this last write's result is not checked.
    write("]");
}

}  // namespace senki
