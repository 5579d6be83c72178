#include "export/map_snapshot.h"
#include "map/base_map.h"
#include "support/reference_fill.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "tools/savegen/synthetic_save.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace senki {
namespace {

class SnapshotCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        options.records = 40;
        options.block544Count = 3;
        options.block720Count = -9;
        std::string error;
        ASSERT_TRUE(savegen::writeSaveFile(dir.file("war.sav"), options, error));
    }
    testing::ProgramRun snapshot(const std::string& args)
    {
        return testing::runProgram(std::string(SENKI_EXPORT_PROGRAM) + " snapshot '" + dir.file("war.sav") + "' " +
                                       args,
                                   dir.file("stderr.txt"));
    }
    testing::TempDir dir;
    savegen::SaveOptions options;
};

TEST_F(SnapshotCommandTest, WritesTheRecordsMapAsAnIndependentFillWouldPaintIt)
{
    const auto war = savegen::syntheticWar(options.records, options.seed);
    for (const int record : {0, 39}) {
        const auto run = snapshot("--record " + std::to_string(record) + " -o '" + dir.file("map.bmp") + "'");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        QFile file(QString::fromStdString(dir.file("map.bmp")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(),
                  encodeMapSnapshot(testing::referencePaint(loadBaseMap().value(), war[record].OwnerCodes)))
            << "record " << record;
    }
    const auto png = snapshot("--record 39 -o '" + dir.file("map.png") + "'");
    ASSERT_EQ(png.exitCode, 0) << png.err;
    EXPECT_TRUE(testing::sameColours(QImage(QString::fromStdString(dir.file("map.png"))),
                                     testing::referencePaint(loadBaseMap().value(), war[39].OwnerCodes)));
}

TEST_F(SnapshotCommandTest, RecordsOutsideTheHistoryAndBadTargetsFail)
{
    const struct {
        std::string args;
        const char* message;
    } cases[] = {
        {"--record 40 -o '" + dir.file("a.bmp") + "'", "record 40 is not in the history"},
        {"--record -1 -o '" + dir.file("a.bmp") + "'", "record -1 is not in the history"},
        {"--record 0 -o '" + dir.file("missing/a.bmp") + "'", "missing/a.bmp"},
        {"--record x -o '" + dir.file("a.bmp") + "'", "usage"},
    };
    for (const auto& c : cases) {
        const auto run = snapshot(c.args);
        EXPECT_NE(run.exitCode, 0) << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dir.file("a.bmp"))));
}

}  // namespace
}  // namespace senki
