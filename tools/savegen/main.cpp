// senki-makesave: writes a save file with a synthetic war.

#include "tools/savegen/synthetic_save.h"

#include "history/save_layout.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <string>

namespace {

// Exit codes: 0 when the save is written, 1 when writing fails, 2 when the command line is
// refused.
constexpr int kSucceeded = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;
// Saves are made in memory first; a larger one is no save the game writes.
constexpr std::int64_t kMaxFileBytes = std::int64_t(1) << 30;
// The cap on --records alone; the whole size, which the block counts and trailing bytes also grow,
// is checked against kMaxFileBytes later.
constexpr std::int64_t kMaxRecords = 1'000'000;

QString helpText(const QCommandLineParser& parser)
{
    // Qt's text begins with a usage line of its own, naming no program.
    const QString text = parser.helpText();
    // Everything up to the first newline of Qt's text is dropped and replaced by a usage line
    // naming senki-makesave and OUT.sav; the option list after it is kept.
    return QStringLiteral("Usage: senki-makesave [options] OUT.sav") + text.mid(text.indexOf(QLatin1Char('\n')));
}

int usageError(const QCommandLineParser& parser, const std::string& message)
{
    // Message, a blank line, then the full help, all on stderr; returning kUsageError lets callers
    // return this call directly.
    std::fprintf(stderr, "senki-makesave: %s\n\n%s", message.c_str(), qPrintable(helpText(parser)));
    return kUsageError;
}

// The whole number of `option` within [low, high] (decimal, or 0x… hex);
// nothing after the usage error.
std::optional<std::int64_t> number(const QCommandLineParser& parser, const QString& option, std::int64_t low,
                                   std::int64_t high)
{
    bool ok = false;
    // Base 0 follows the prefix: "0x10" reads as 16, "010" as 8 in octal, anything else as
    // decimal; text that is not a number leaves ok false.
    const qlonglong value = parser.value(option).toLongLong(&ok, 0);
    // Both a non-number and an out-of-range number, such as --records 2000000, get the same
    // message naming the allowed range.
    if (ok && value >= low && value <= high)
        return value;
    usageError(parser, "--" + option.toStdString() + " takes a whole number from " + std::to_string(low) + " to " +
                           std::to_string(high) + ", not \"" + parser.value(option).toStdString() + "\"");
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv)
{
    // Each byte a character, so that a name that is not UTF-8 survives.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLatin1(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a save file with a synthetic war: the same options always "
                                                    "give the same bytes."));
    // Help is an ordinary option, handled below by printing helpText rather than Qt's own help.
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")});
    const QString records = QStringLiteral("records"), block544 = QStringLiteral("block544"),
                  block720 = QStringLiteral("block720"), trailing = QStringLiteral("trailing"),
                  seed = QStringLiteral("seed"), war = QStringLiteral("war");
    // Every option carries a default, so value() gives a string to parse even when the option is
    // absent.
    parser.addOptions({
        {records, QStringLiteral("Half months of history, 0 to 1000000 (default 144)."), QStringLiteral("N"),
         QStringLiteral("144")},
        {block544, QStringLiteral("The count stored at offset 380 (default 0)."), QStringLiteral("N"),
         QStringLiteral("0")},
        {block720, QStringLiteral("The count stored at offset 376 (default 0)."), QStringLiteral("N"),
         QStringLiteral("0")},
        {trailing, QStringLiteral("Bytes after the last whole record, 0 to 1048576 (default 0)."), QStringLiteral("N"),
         QStringLiteral("0")},
        {seed, QStringLiteral("The war's seed (default 1)."), QStringLiteral("N"), QStringLiteral("1")},
        {war,
         QStringLiteral("How provinces change hands: plausible (two sides push their fronts), campaigns (one "
                        "power against a neighbour, fast or slow, over the whole span, with counter-offensives "
                        "and quiet years between), random (every "
                        "province to a random owner at each record) or flips (one province at each record, an "
                        "owner of its own coming and falling in turn); default plausible."),
         QStringLiteral("KIND"), QStringLiteral("plausible")},
    });
    parser.addPositionalArgument(QStringLiteral("OUT.sav"), QStringLiteral("The save file to write."));
    // parse reports unknown options and missing values through errorText, which leaves with exit
    // code 2.
    if (!parser.parse(arguments))
        return usageError(parser, parser.errorText().toStdString());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(helpText(parser)), stdout);
        return kSucceeded;
    }
    // Exactly one output path; none or several are refused.
    if (parser.positionalArguments().size() != 1)
        return usageError(parser, "one OUT.sav is needed");

    senki::savegen::SaveOptions options;
    const auto recordCount = number(parser, records, 0, kMaxRecords);
    // Each number is read only when the one before succeeded, so at most one usage message is
    // printed; a failure at any step leaves trailingBytes empty and ends in kUsageError.
    const auto count544 = recordCount ? number(parser, block544, INT32_MIN, INT32_MAX) : std::nullopt;
    const auto count720 = count544 ? number(parser, block720, INT32_MIN, INT32_MAX) : std::nullopt;
    const auto trailingBytes = count720 ? number(parser, trailing, 0, 1 << 20) : std::nullopt;
    if (!trailingBytes)
        return kUsageError;
    bool seedOk = false;
    // The seed takes the whole unsigned 64-bit range, so only a failed parse is refused; the same
    // base-0 rules apply, so "0x2A" gives 42.
    options.seed = parser.value(seed).toULongLong(&seedOk, 0);
    if (!seedOk)
        return usageError(parser, "--seed takes a whole number from 0 to 18446744073709551615, not \"" +
                                      parser.value(seed).toStdString() + "\"");
    const QString kind = parser.value(war);
    // "plausible" assigns nothing, leaving options.war as SaveOptions sets it; any other name is
    // refused.
    if (kind == QStringLiteral("random"))
        options.war = senki::savegen::WarKind::Random;
    else if (kind == QStringLiteral("flips"))
        options.war = senki::savegen::WarKind::Flips;
    else if (kind == QStringLiteral("campaigns"))
        options.war = senki::savegen::WarKind::Campaigns;
    else if (kind != QStringLiteral("plausible"))
        return usageError(parser,
                          "--war takes plausible, campaigns, random or flips, not \"" + kind.toStdString() + "\"");
    // These narrowing casts fit because each value was range-checked above: records at most
    // 1,000,000, the counts within int32, trailing bytes at most 1,048,576.
    options.records = int(*recordCount);
    options.block544Count = std::int32_t(*count544);
    options.block720Count = std::int32_t(*count720);
    options.trailingBytes = int(*trailingBytes);
    // The size the save will have: the fixed part for the two block counts, every whole record,
    // then the trailing bytes, checked before any byte is made.
    const std::int64_t bytes = senki::fixedPartLength(options.block544Count, options.block720Count) +
                               options.records * senki::kRecordSize + options.trailingBytes;
    if (bytes > kMaxFileBytes)
        return usageError(parser, "the save would take " + std::to_string(bytes) + " bytes; at most " +
                                      std::to_string(kMaxFileBytes) + " are made");

    // toLatin1 undoes fromLatin1 byte for byte, so the path reaches writeSaveFile exactly as
    // given.
    const std::string out = parser.positionalArguments().front().toLatin1().toStdString();
    // An empty argument, "", names no file and is refused as a usage error.
    if (out.empty())
        return usageError(parser, "OUT.sav names no file");
    std::string error;
    if (!senki::savegen::writeSaveFile(out, options, error)) {
        // A failed write prints only writeSaveFile's error, without the help, and exits with 1.
        std::fprintf(stderr, "senki-makesave: %s\n", error.c_str());
        return kFailed;
    }
    return kSucceeded;
}
