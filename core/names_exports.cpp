// The names file's functions of the module, which web/src/core_names.mjs
// offers to the page: reading a names file, checking a name and a colour
// chosen on the page, writing the file, and a colour's text. Names go in and
// out as the text of a names file, which the page reads with JSON.parse.

#include "base/filled_text.h"
#include "map/owner_names.h"

#include <cstdint>
#include <string>
#include <string_view>

#define SENKI_EXPORT(name) extern "C" __attribute__((export_name(name)))

namespace {

// The last text asked for, until the next one.
std::string namesText;

const char* answered(std::string text)
{
    namesText = std::move(text);
    return namesText.c_str();
}

}  // namespace

// Reads `length` bytes of a names file at `text`: 1 with the names in
// names_text() as the file the program writes of them, or 0 with the refusal there.
SENKI_EXPORT("read_owner_names") std::int32_t readOwnerNames(const char* text, std::size_t length)
{
    senki::Result<senki::OwnerNames> names = senki::readOwnerNames(std::string_view(text, length));
    answered(names ? senki::writeOwnerNames(*names) : names.error().message);
    return names ? 1 : 0;
}

SENKI_EXPORT("names_text") const char* namesTextOf()
{
    return namesText.c_str();
}

// Why `owner` cannot have the name of `nameLength` bytes at `name` and the
// colour `colour` (0xRRGGBB, or -1 for none) among the names of the names
// file at `names`; null when it can.
SENKI_EXPORT("naming_problem")
const char* namingProblem(const char* names, std::size_t namesLength, std::int32_t owner, const char* name,
                          std::size_t nameLength, std::int32_t colour)
{
    const senki::Result<senki::OwnerNames> given = senki::readOwnerNames(std::string_view(names, namesLength));
    senki::OwnerNaming naming{std::string(name, nameLength), std::nullopt};
    if (colour >= 0)
        naming.colour = senki::Rgb(colour);
    const std::optional<std::string> problem =
        senki::namingProblem(given ? *given : senki::OwnerNames(), std::uint8_t(owner), naming);
    return problem ? answered(*problem) : nullptr;
}

SENKI_EXPORT("colour_text") const char* colourText(std::int32_t colour)
{
    return answered(senki::colourText(senki::Rgb(colour)));
}

// Why a names file larger than the module reads is refused, before it is read.
SENKI_EXPORT("names_too_large_text") const char* namesTooLargeText()
{
    return answered(senki::filledText(senki::kNamesTooLargeText, {std::to_string(senki::kMaxNamesFileBytes)}));
}
