// senki-export: the viewer's history, maps and movies from the command line.

#include "base/stop_signals.h"
#include "base/version.h"
#include "cli/commands.h"
#include "cli/interrupts.h"
#include "cli/nearest_name.h"
#include "cli/standard_output.h"

#include <QtGlobal>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Printed to standard error when no command is given, and to standard output when help is asked
// for.
constexpr const char* kUsage = "Usage: senki-export COMMAND [ARGUMENTS]\n"
                               "\n"
                               "Commands:\n"
                               "  info SAVE [--json]            the war a save holds: its half months, records\n"
                               "                                and the owners on the map at its end\n"
                               "  snapshot SAVE --record R -o OUT.bmp|OUT.png\n"
                               "                                the map of record R as the viewer paints it\n"
                               "  movie SAVE -o OUT [options]   the war as a movie: .mp4, .webm, .gif, .avi, or\n"
                               "                                frames/%05d.png for one PNG file per frame\n"
                               "  movie --list-codecs           the codecs of AVI movies\n"
                               "  diff SAVE --from A --to B [--json] [-o PICTURE.png|PICTURE.bmp] [--scale N]\n"
                               "                                what changed hands between records A and B: a\n"
                               "                                table, or JSON, and the map at B with the changes\n"
                               "  html SAVE -o OUT.html [--from A] [--to B] [--scale N] [--title TEXT]\n"
                               "                                the war as one page that plays in any browser,\n"
                               "                                offline\n"
                               "  chronicle SAVE [--json]       the war told: offensives, falls, returns, peaks\n"
                               "                                and turning points, one event a line\n"
                               "\n"
                               "A record (R, A, B) is a number or a half month: 1940/03/上旬 as the window\n"
                               "shows it, or 1940/3 (the first half), 1940-3-20, 1940年3月下旬.\n"
                               "`senki-export COMMAND --help` tells a command's options; every command takes\n"
                               "--names FILE, the player's names and colours of the powers.\n"
                               "\n"
                               "Exit status: 0 done, 1 the job failed, 2 a usage error, 128 + the signal's\n"
                               "number when stopped by a signal (130 for Ctrl+C).\n"
                               "\n"
                               "  -h, --help   this text\n"
                               "  --version    the program's name and version\n";

// Pairs a command word with the function that runs it; that function gets the arguments after the
// word and returns the exit status.
struct Command {
    const char* name;
    int (*run)(const senki::cli::Arguments&);
};

// Searched in order for an exact match of argv[1], and the source of the names offered when none
// matches.
constexpr Command kCommands[] = {
    {"info", senki::cli::runInfo}, {"snapshot", senki::cli::runSnapshot}, {"movie", senki::cli::runMovie},
    {"diff", senki::cli::runDiff}, {"html", senki::cli::runHtml},         {"chronicle", senki::cli::runChronicle},
};

// Qt's notes (a missing runtime folder of the offscreen platform, say) are
// of no use here; its errors still reach standard error.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Everything below critical is dropped, so only Qt's errors are printed, prefixed like the
    // program's own messages.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "senki-export: %s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv)
{
    // With no command word there is nothing to run, so the usage goes to standard error with the
    // usage error status.
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return senki::cli::kUsageError;
    }
    // Help and version are answered before any message filter or signal catching is installed;
    // their output passes through closeStandardOutput like a command's.
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help")) {
        std::fputs(kUsage, stdout);
        return senki::cli::closeStandardOutput(senki::cli::kSucceeded);
    }
    if (!std::strcmp(argv[1], "--version")) {
        std::printf("senki-export %s\n", senki::kVersion);
        return senki::cli::closeStandardOutput(senki::cli::kSucceeded);
    }
    // These are installed only once a command may run: the message filter, then signal catching
    // before any job starts, so a stop during the job raises the flag its progress callback reads.
    qInstallMessageHandler(quietQt);
    senki::cli::catchInterrupts();
    senki::failWritesPastFileSizeLimit();
    for (const Command& command : kCommands) {
        if (std::strcmp(argv[1], command.name) != 0)
            continue;
        // Each byte a character, so that names survive parsing byte for byte.
        senki::cli::Arguments arguments;
        // Arguments are copied from after the command word, so a command's parser never sees its
        // own name.
        for (int i = 2; i < argc; ++i)
            arguments << QString::fromLatin1(argv[i]);
        // The command's status goes through closeStandardOutput before it becomes the program's
        // exit status.
        return senki::cli::closeStandardOutput(command.run(arguments));
    }
    // No command matched: the names are gathered in table order for nearestName, which keeps the
    // first of equally near ones.
    std::vector<std::string> names;
    for (const Command& command : kCommands)
        names.emplace_back(command.name);
    const std::optional<std::string> meant = senki::cli::nearestName(argv[1], names);
    // The suggestion's temporary string lives until the end of this full expression, so its c_str
    // stays valid during fprintf; for snapshto the suggestion is snapshot, one swap away.
    std::fprintf(stderr, "senki-export: unknown command \"%s\"%s\nSee `senki-export --help`.\n", argv[1],
                 meant ? ("; did you mean \"" + *meant + "\"?").c_str() : "");
    // An unknown command is a usage error whether or not a name was suggested.
    return senki::cli::kUsageError;
}
