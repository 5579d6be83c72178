// A usage error is one line that says what is wrong, with the command or
// option meant when a name was mistyped, and where the help is.

#include "support/run_program.h"

#include <gtest/gtest.h>

namespace senki {
namespace {

TEST(UsageErrorsTest, OneLineTheNameMeantAndWhereTheHelpIs)
{
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"moive", "senki-export: unknown command \"moive\"; did you mean \"movie\"?\nSee `senki-export --help`.\n"},
        {"snapshto", "senki-export: unknown command \"snapshto\"; did you mean \"snapshot\"?\n"},
        {"frobnicate", "senki-export: unknown command \"frobnicate\"\nSee `senki-export --help`.\n"},
        {"html x.sav --tittle war -o x.html",
         "senki-export: Unknown option 'tittle'. Did you mean --title?\nSee `senki-export html --help`.\n"},
        {"diff x.sav --from 1", "senki-export: --from and --to are needed\nSee `senki-export diff --help`.\n"},
    };
    for (const auto& c : cases) {
        const testing::ProgramRun run = testing::runProgram(std::string(SENKI_EXPORT_PROGRAM) + " " + c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_EQ(run.err.substr(0, std::string(c.message).size()), c.message) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
    }
}

}  // namespace
}  // namespace senki
