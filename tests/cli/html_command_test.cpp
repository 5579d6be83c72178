/*
 * Runs the exporter's html command as a separate program on a six-record history saved in a
 * temporary directory, and checks its output from outside. The fixture saves the history once per
 * test. html() always passes that save as the first argument, and expectedPage() builds the same
 * page in process, so a written page must equal it byte for byte. Bad requests must print a
 * message and leave an existing page and the directory as they were.
 */
#include "export/war_page.h"
#include "history/calendar.h"
#include "support/movie_probe.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/war_page_probe.h"

#include <gtest/gtest.h>

namespace senki {
namespace {

class HtmlCommandTest : public ::testing::Test {
protected:
    testing::ProgramRun html(const std::string& args)
    {
        // The save path is single-quoted so it stays one argument, while args goes in as typed, so
        // each case quotes its own paths and titles.
        return testing::runProgram(std::string(SENKI_EXPORT_PROGRAM) + " html '" + dir.file("war.sav") + "' " + args);
    }
    std::string expectedPage(const WarPageOptions& options) const
    {
        return buildWarPage(history, options).value().toStdString();
    }

    testing::TempDir dir;
    // Declared after dir, so dir is built before this initializer calls dir.file(); swapping the
    // two members would use dir before it exists.
    HistoryStore history = testing::savedHistory(dir.file("war.sav"), 6);
};

TEST_F(HtmlCommandTest, WritesThePageOfTheChosenRecords)
{
    WarPageOptions whole;
    WarPageOptions part;
    // The second case asks for the same range and zoom on the command line: --to is given as the
    // date text of record 4, and --scale 3 becomes zoom.
    part.firstRecord = 2;
    part.lastRecord = 4;
    part.zoom = 3;
    part.title = "Bob's war";
    const struct {
        std::string args;
        std::string file;
        WarPageOptions options;
    } cases[] = {
        {"-o '" + dir.file("war.html") + "'", "war.html", whole},
        {"--from 2 --to " + recordDateText(4) + " --scale 3 --title \"Bob's war\" -o '" + dir.file("part.html") + "'",
         "part.html", part},
    };
    for (const auto& c : cases) {
        const auto run = html(c.args);
        ASSERT_EQ(run.exitCode, 0) << c.args << ": " << run.err;
        const std::string page = testing::fileBytes(dir.file(c.file));
        EXPECT_EQ(page, expectedPage(c.options)) << c.args;
        // Standard output is one line naming the file and the size just read back, for example
        // "<dir>/war.html: 1234 bytes".
        EXPECT_EQ(run.out, dir.file(c.file) + ": " + std::to_string(page.size()) + " bytes\n");
    }
    // The sorted listing shows both pages and no leftover temporary file.
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"part.html", "war.html", "war.sav"}));
}

TEST_F(HtmlCommandTest, BadRequestsGetAMessageAndKeepTheOldPage)
{
    // A known three-byte page that every failing case below must leave as it is.
    testing::writeBytes(dir.file("war.html"), {'o', 'l', 'd'});
    const std::string output = " -o '" + dir.file("war.html") + "'";
    const struct {
        std::string args;
        int exitCode;  // 1 a failed job, 2 a usage error
        const char* message;
    } cases[] = {
        {"", 2, "-o needs the name of the file to write"},
        {"-o ''", 2, "-o needs the name of the file to write"},
        {"--from 6" + output, 2,
         "--from: record 6 is not in the history: the history holds 1939/09/下旬 to 1939/12/上旬"},
        {"--from 4 --to 2" + output, 2, "the first record comes after the last"},
        {"--scale 4" + output, 2, "--scale takes a whole number from 1 to 3"},
        {"-o '" + dir.file("missing/war.html") + "'", 1, "missing/war.html\": No such file"},
    };
    for (const auto& c : cases) {
        const auto run = html(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
        // Only a substring of standard error is matched; the last case checks just the tail of the
        // path and the system's error text.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.args;
    }
    EXPECT_EQ(testing::fileBytes(dir.file("war.html")), "old");
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"war.html", "war.sav"}));
}

}  // namespace
}  // namespace senki
