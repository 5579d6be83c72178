/*
 * Runs the built program as a child process and checks its answers to command lines: the exit
 * code, the whole of standard output, and the error message and usage on standard error. It also
 * checks that an answer written to a full device fails with exit code 1, and that --demo, run from
 * a copy of the program, reports the path where it looked for the demo save.
 */
#include "base/version.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace senki {
namespace {

// Without any display: what is answered here must not need a window.
testing::ProgramRun runWithoutDisplay(const testing::TempDir& dir, const std::string& program, const std::string& args)
{
    // Unsetting these variables leaves the program no display to use. The quotes keep a program
    // path with spaces as one word for the shell.
    return testing::runProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + program + "' " + args);
}

TEST(CommandLineTest, AnswersAndUsageErrors)
{
    testing::TempDir dir;
    const std::string version = std::string("senki ") + kVersion + "\n";
    const struct {
        std::string args;
        int exitCode;
        std::string out;           // the whole of standard output; "usage" for the usage text
        const char* errorMessage;  // found on standard error, with the usage; nullptr: nothing there
    } cases[] = {
        {"--version", 0, version, nullptr},
        {"some.sav --version", 0, version, nullptr},
        {"--help", 0, "usage", nullptr},
        {"-h some.sav", 0, "usage", nullptr},
        {"--bogus", 2, "", "Unknown option 'bogus'"},
        {"some.sav --bogus", 2, "", "Unknown option 'bogus'"},
        {"one.sav two.sav", 2, "", "too many arguments"},
        {"--demo some.sav", 2, "", "give no SAVE"},
        {"some.sav --demo", 2, "", "give no SAVE"},
        {"some.sav --names", 2, "", "Missing value after '--names'"},
    };
    for (const auto& c : cases) {
        const auto run = runWithoutDisplay(dir, SENKI_PROGRAM, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.err;
        // rfind at position 0 tests for a prefix: the usage text must begin with this exact line.
        if (c.out == "usage")
            EXPECT_EQ(run.out.rfind("usage: senki [--demo] [--names FILE] [SAVE]\n", 0), 0u) << c.args << "\n"
                                                                                             << run.out;
        else
            EXPECT_EQ(run.out, c.out) << c.args;
        if (c.errorMessage) {
            // An error must begin with the program's name, name the fault and repeat the usage.
            EXPECT_EQ(run.err.rfind("senki: ", 0), 0u) << c.args << "\n" << run.err;
            EXPECT_NE(run.err.find(c.errorMessage), std::string::npos) << c.args << "\n" << run.err;
            EXPECT_NE(run.err.find("usage: senki"), std::string::npos) << c.args << "\n" << run.err;
        } else {
            EXPECT_EQ(run.err, "") << c.args;
        }
    }
    // An answer that cannot be written whole is no success.
    for (const char* args : {"--help > /dev/full", "--version > /dev/full"}) {
        // The shell redirects the output to /dev/full, where every write fails with "No space left
        // on device", so the program must check its own write.
        const auto run = runWithoutDisplay(dir, SENKI_PROGRAM, args);
        EXPECT_EQ(run.exitCode, 1) << args;
        EXPECT_EQ(run.err, "senki: cannot write to standard output: No space left on device\n") << args;
    }
}

TEST(CommandLineTest, DemoMissingBesideAMovedProgramIsAFailure)
{
    testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "bin");
    const std::filesystem::path program = dir.path() / "bin" / "senki";
    // The copy sits in a bin folder with no share/senki beside it, so the demo save cannot be
    // found.
    std::filesystem::copy_file(SENKI_PROGRAM, program);

    const auto run = testing::runProgram("QT_QPA_PLATFORM=offscreen '" + program.string() + "' --demo");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // The expected path is the bin folder's parent followed by share/senki/demo.sav.
    EXPECT_NE(run.err.find("Cannot find the demo save; looked for " + (dir.path() / "share/senki/demo.sav").string()),
              std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace senki
