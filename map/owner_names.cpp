#include "map/owner_names.h"

#include "base/filled_text.h"
#include "base/json_reader.h"
#include "base/json_writer.h"
#include "base/utf8.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace senki {

namespace {

// A character that a name may not hold and that a refusal shows as its escape.
bool isUnshown(char32_t c)
{
    for (std::size_t range = 0; range + 1 < std::size(kUnshownCharacters); range += 2)
        if (c >= kUnshownCharacters[range] && c <= kUnshownCharacters[range + 1])
            return true;
    return false;
}

// A name or a value's name: 1 to kMaxOwnerNameLength characters, none of
// them unshown (a name stands on one line of every listing, the right way round).
bool isName(std::string_view text)
{
    int characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        char32_t c = 0;
        const std::size_t length = utf8CharacterAt(text, at, c);
        if (length == 0 || isUnshown(c))
            return false;
        at += length;
    }
    return characters >= 1 && characters <= kMaxOwnerNameLength;
}

bool isName(const JsonValue& value)
{
    return value.kind == JsonValue::Kind::String && isName(value.text);
}

// A file's text as a refusal shows it: an unshown character written as its
// escape, so that nothing in the message is hidden, turned round, cut short
// or sent to a terminal as a command.
std::string shownText(std::string_view written)
{
    std::string shown;
    for (std::size_t at = 0; at < written.size();) {
        char32_t c = 0;
        const std::size_t length = std::max<std::size_t>(utf8CharacterAt(written, at, c), 1);
        if (isUnshown(c)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            shown += escaped;
        } else {
            shown += written.substr(at, length);
        }
        at += length;
    }
    return shown;
}

std::string jsonString(std::string_view text)
{
    JsonWriter json;
    json.value(text);
    return json.text();
}

// A value as compact JSON: strings and keys as JsonWriter writes them,
// numbers as the file writes them.
void appendCompact(std::string& out, const JsonValue& value)
{
    switch (value.kind) {
    case JsonValue::Kind::Null: out += "null"; break;
    case JsonValue::Kind::False: out += "false"; break;
    case JsonValue::Kind::True: out += "true"; break;
    case JsonValue::Kind::Number: out += value.text; break;
    case JsonValue::Kind::String: out += jsonString(value.text); break;
    case JsonValue::Kind::Array:
        out += '[';
        for (const JsonValue& item : value.items) {
            if (&item != &value.items.front())
                out += ',';
            appendCompact(out, item);
        }
        out += ']';
        break;
    case JsonValue::Kind::Object:
        out += '{';
        for (const JsonMember& member : value.members) {
            if (&member != &value.members.front())
                out += ',';
            out += jsonString(member.key) + ':';
            appendCompact(out, member.value);
        }
        out += '}';
        break;
    }
}

// How a JSON value was written, as a reason shows it (shownText): a string
// as itself, anything else as compact JSON.
std::string asWritten(const JsonValue& value)
{
    if (value.kind == JsonValue::Kind::String)
        return shownText(value.text);
    std::string compact;
    appendCompact(compact, value);
    return shownText(compact);
}

// A version that is not the one read, as the refusal shows it: a text in
// quotes, so that "1" is not taken for 1; '?' when there is none.
std::string versionText(const JsonMember* version)
{
    if (!version)
        return "?";
    const std::string written = asWritten(version->value);
    return version->value.kind == JsonValue::Kind::String ? '"' + written + '"' : written;
}

std::optional<Rgb> colourOf(std::string_view written)
{
    if (written.size() != 7 || written[0] != '#')
        return std::nullopt;
    Rgb colour = 0;
    for (const char c : written.substr(1)) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return std::nullopt;
        colour = colour * 16 + Rgb(digit);
    }
    return colour;
}

// The owner code that `key` writes: 0 to 255, in plain decimal.
std::optional<std::uint8_t> ownerCodeOf(std::string_view key)
{
    if (key.empty() || key.size() > 3 || (key.size() > 1 && key[0] == '0') ||
        !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int code = 0;
    for (const char c : key)
        code = code * 10 + (c - '0');
    return code <= 255 ? std::optional<std::uint8_t>(std::uint8_t(code)) : std::nullopt;
}

std::string number(int value)
{
    return std::to_string(value);
}

// Why `colour` cannot be `owner`'s among `palette` (the colours of the
// other owners as they will be), or nothing.
std::optional<std::string> colourProblem(std::uint8_t owner, Rgb colour, const OwnerPalette& palette)
{
    if (owner >= kOwnerPaletteSize)
        return filledText(kNamesUnpaintedText, {number(owner)});
    if (colour == kBorderColour)
        return filledText(kNamesOutlineColourText, {number(owner), colourText(colour)});
    if (colour == kOwnerPalette[owner])
        return std::nullopt;  // its own colour: no change
    for (int other = 0; other < kOwnerPaletteSize; ++other)
        if (other != owner && palette[std::size_t(other)] == colour)
            return filledText(kNamesTakenColourText, {number(owner), colourText(colour), number(other)});
    return std::nullopt;
}

Unexpected failAt(JsonPlace place, std::string_view reason)
{
    return fail(filledText(kNamesLineText, {number(place.line), reason}));
}

// A names file is read whole, and refused for the problem written first.
class NamesReader {
public:
    Result<OwnerNames> read(std::string_view raw)
    {
        std::variant<JsonValue, JsonError> document = readJson(raw);
        if (const JsonError* error = std::get_if<JsonError>(&document))
            return error->problem == JsonError::Problem::DuplicateKey
                       ? failAt(error->place, filledText(kNamesDuplicateKeyText, {shownText(error->key)}))
                       : failAt(error->place, kNamesNotJsonText);
        const JsonValue& root = std::get<JsonValue>(document);
        const JsonMember* kind = root.member("senki");
        if (!kind || kind->value.kind != JsonValue::Kind::String || kind->value.text != kNamesFileKind)
            return failAt(kind ? kind->place : root.place, kNamesNotNamesText);
        const JsonMember* version = root.member("version");
        if (!version || version->value.wholeNumber() != kNamesFileVersion)
            return failAt(version ? version->place : root.place, filledText(kNamesVersionText, {versionText(version)}));

        if (const JsonMember* owners = root.member("owners")) {
            if (owners->value.kind != JsonValue::Kind::Object)
                note(owners->place, kNamesOwnersText);
            for (const JsonMember& entry : owners->value.members)
                readOwner(entry);
            checkColours();
        }
        if (const JsonMember* values = root.member("values")) {
            const std::vector<JsonValue>& list = values->value.items;
            if (values->value.kind != JsonValue::Kind::Array || list.size() > std::size_t(kSeriesCount) ||
                !std::all_of(list.begin(), list.end(), [](const JsonValue& value) { return isName(value); }))
                note(values->place, kNamesValuesText);
            for (const JsonValue& value : list)
                names_.values.push_back(value.text);
        }
        if (problem_)
            return failAt(problem_->place, problem_->reason);
        return names_;
    }

private:
    void readOwner(const JsonMember& entry)
    {
        const std::optional<std::uint8_t> owner = ownerCodeOf(entry.key);
        if (!owner) {
            note(entry.place, filledText(kNamesOwnerCodeText, {shownText(entry.key)}));
            return;
        }
        const JsonMember* name = entry.value.member("name");
        const JsonMember* colour = entry.value.member("colour");
        if (entry.value.kind != JsonValue::Kind::Object || (!name && !colour)) {
            note(entry.place, filledText(kNamesOwnerText, {number(*owner)}));
            return;
        }
        OwnerNaming naming;
        if (name) {
            if (!isName(name->value))
                note(entry.place, filledText(kNamesNameText, {number(*owner)}));
            naming.name = name->value.text;
        }
        if (colour) {
            if (colour->value.kind == JsonValue::Kind::String)
                naming.colour = colourOf(colour->value.text);
            if (!naming.colour)
                note(entry.place, filledText(kNamesColourText, {number(*owner), asWritten(colour->value)}));
        }
        names_.owners[*owner] = naming;
        places_[*owner] = entry.place;
    }

    // Each colour against the map as it will be, with every colour given in place.
    void checkColours()
    {
        const OwnerPalette palette = names_.palette();
        for (const auto& [owner, naming] : names_.owners)
            if (naming.colour)
                if (const std::optional<std::string> reason = colourProblem(owner, *naming.colour, palette))
                    note(places_[owner], *reason);
    }

    // Keeps the problem written first; of one owner's, the first found.
    void note(JsonPlace place, std::string reason)
    {
        if (!problem_ || place < problem_->place)
            problem_ = Problem{place, std::move(reason)};
    }

    struct Problem {
        JsonPlace place;
        std::string reason;
    };

    OwnerNames names_;
    std::array<JsonPlace, 256> places_{};  // of each owner's key
    std::optional<Problem> problem_;
};

}  // namespace

OwnerPalette OwnerNames::palette() const
{
    OwnerPalette colours = kOwnerPalette;
    for (const auto& [owner, naming] : owners)
        if (naming.colour && owner < kOwnerPaletteSize)
            colours[owner] = *naming.colour;
    return colours;
}

Result<OwnerNames> readOwnerNames(std::string_view text)
{
    if (text.size() > std::size_t(kMaxNamesFileBytes))
        return fail(filledText(kNamesTooLargeText, {number(kMaxNamesFileBytes)}));
    // Editors on Windows start a UTF-8 file with a byte order mark.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return NamesReader().read(text);
}

std::optional<std::string> namingProblem(const OwnerNames& names, std::uint8_t owner, const OwnerNaming& naming)
{
    if (!naming.name.empty() && !isName(naming.name))
        return filledText(kNamesNameText, {number(owner)});
    if (!naming.colour)
        return std::nullopt;
    OwnerNames changed = names;
    changed.owners[owner] = naming;
    return colourProblem(owner, *naming.colour, changed.palette());
}

std::string writeOwnerNames(const OwnerNames& names)
{
    std::string out = "{\n  \"senki\": " + jsonString(kNamesFileKind) +
                      ",\n  \"version\": " + std::to_string(kNamesFileVersion) + ",\n  \"owners\": {";
    bool first = true;
    for (const auto& [owner, naming] : names.owners) {
        JsonWriter entry;
        entry.beginObject();
        if (!naming.name.empty())
            entry.key("name").value(naming.name);
        if (naming.colour)
            entry.key("colour").value(colourText(*naming.colour));
        entry.endObject();
        out += (first ? "\n    \"" : ",\n    \"") + std::to_string(owner) + "\": " + entry.text();
        first = false;
    }
    out += first ? "}" : "\n  }";
    if (!names.values.empty()) {
        JsonWriter values;
        values.beginArray();
        for (const std::string& value : names.values)
            values.value(value);
        values.endArray();
        out += ",\n  \"values\": " + values.text();
    }
    out += "\n}\n";
    return out;
}

std::string colourText(Rgb colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", unsigned(colour & 0xFFFFFFu));
    return text;
}

}  // namespace senki
