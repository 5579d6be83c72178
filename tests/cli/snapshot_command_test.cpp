/*
 * Runs senki-export snapshot against a 40-record synthetic save and checks its pictures against an
 * independent fill. A BMP must equal, byte for byte, encodeMapSnapshot applied to
 * testing::referencePaint of the base map with that record's owner codes, and a PNG must show the
 * same colours. Bad record numbers, dates and targets must fail with exit code 1 or 2 and leave
 * only the save behind, and a half-month date must pick the same record as its number. The fixture
 * keeps its SaveOptions so a test can regenerate the same war with syntheticWar.
 */
#include "export/map_snapshot.h"
#include "map/base_map.h"
#include "support/movie_probe.h"
#include "support/reference_fill.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "tools/savegen/synthetic_save.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace senki {
namespace {

// options stays a member so tests can call syntheticWar with the same records and seed the save
// was written with.
class SnapshotCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        options.records = 40;
        options.block544Count = 3;
        options.block720Count = -9;
        std::string error;
        // A save that cannot be generated stops the test before any snapshot runs.
        ASSERT_TRUE(savegen::writeSaveFile(dir.file("war.sav"), options, error));
    }
    testing::ProgramRun snapshot(const std::string& args)
    {
        return testing::runProgram(std::string(SENKI_EXPORT_PROGRAM) + " snapshot '" + dir.file("war.sav") + "' " +
                                   args);
    }
    testing::TempDir dir;
    savegen::SaveOptions options;
};

TEST_F(SnapshotCommandTest, WritesTheRecordsMapAsAnIndependentFillWouldPaintIt)
{
    // The test relies on this producing the same records the save holds, so war[record] gives each
    // record's owner codes.
    const auto war = savegen::syntheticWar(options.records, options.seed);
    // The first and the last record of the 40.
    for (const int record : {0, 39}) {
        const auto run = snapshot("--record " + std::to_string(record) + " -o '" + dir.file("map.bmp") + "'");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        QFile file(QString::fromStdString(dir.file("map.bmp")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(),
                  encodeMapSnapshot(testing::referencePaint(loadBaseMap().value(), war[record].ownerCodes)))
            << "record " << record;
    }
    const auto png = snapshot("--record 39 -o '" + dir.file("map.png") + "'");
    ASSERT_EQ(png.exitCode, 0) << png.err;
    // stdout gives the path and the size actually read back from disk.
    EXPECT_EQ(png.out, dir.file("map.png") + ": " + std::to_string(std::filesystem::file_size(dir.file("map.png"))) +
                           " bytes\n");
    // A PNG is compared by colours, not bytes.
    EXPECT_TRUE(testing::sameColours(QImage(QString::fromStdString(dir.file("map.png"))),
                                     testing::referencePaint(loadBaseMap().value(), war[39].ownerCodes)));
}

TEST_F(SnapshotCommandTest, RecordsOutsideTheHistoryAndBadTargetsFail)
{
    const struct {
        std::string args;
        int exitCode;  // 1 a failed job, 2 a usage error
        const char* message;
    } cases[] = {
        {"--record 40 -o '" + dir.file("a.bmp") + "'", 2, "record 40 is not in the history"},
        {"--record -1 -o '" + dir.file("a.bmp") + "'", 2, "record -1 is not in the history"},
        {"--record 99999999999999999999 -o '" + dir.file("a.bmp") + "'", 2, "is not in the history"},
        {"--record 1940/13/上旬 -o '" + dir.file("a.bmp") + "'", 2, "neither a record number nor a half month"},
        {"--record x -o '" + dir.file("a.bmp") + "'", 2, "See `senki-export snapshot --help`."},
        {"--record 0 -o '" + dir.file("missing/a.bmp") + "'", 1, "missing/a.bmp\": No such file or directory"},
        {"--record 0 --bogus -o '" + dir.file("a.bmp") + "'", 2, "Unknown option 'bogus'"},
        {"--record 0 -o '" + dir.file("a.jpg") + "'", 2, "a.jpg\" names no picture format: use .bmp or .png"},
        {"--record 0 -o ''", 2, "-o needs the name of the file to write"},
    };
    for (const auto& c : cases) {
        const auto run = snapshot(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // After all cases only the save remains: no failed run leaves a picture, not even for the
    // missing folder.
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"war.sav"});
}

// A record can be named by its half month as the window shows it.
TEST_F(SnapshotCommandTest, ARecordByItsHalfMonth)
{
    const auto byDate = snapshot("--record 1940/03/上旬 -o '" + dir.file("by-date.bmp") + "'");
    // -o comes before --record here and after it in the other run, so option order is covered too.
    const auto byNumber = snapshot("-o '" + dir.file("by-number.bmp") + "' --record 11");
    ASSERT_EQ(byDate.exitCode, 0) << byDate.err;
    ASSERT_EQ(byNumber.exitCode, 0) << byNumber.err;
    // Byte-equal files tie 1940/03/上旬 to record 11.
    EXPECT_EQ(testing::fileBytes(dir.file("by-date.bmp")), testing::fileBytes(dir.file("by-number.bmp")));
}

}  // namespace
}  // namespace senki
