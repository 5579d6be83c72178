/*
 * Runs senki-export diff as a separate program and holds its output to what the library's
 * comparison functions produce in-process: the table or JSON on standard output, and the PNG or
 * BMP picture or sheet written with -o. The fixture writes a known war to a fresh folder in SetUp
 * and loads the same records into a HistoryStore, so compare() gives the expected comparison for
 * any two records. Refused requests are checked for exit status, message and an unchanged folder.
 * A last test generates a save and works out changes and owner counts from its raw bytes.
 */
#include "export/comparison_report.h"
#include "export/comparison_sheet.h"
#include "export/map_snapshot.h"
#include "export/record_comparison.h"
#include "history/history_store.h"
#include "map/base_map.h"
#include "map/owner_look.h"
#include "map/pixel_image.h"
#include "map/territory_painter.h"
#include "support/known_changes.h"
#include "support/movie_probe.h"
#include "support/reference_fill.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "tools/savegen/synthetic_save.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace senki {
namespace {

class DiffCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::writeSave(dir.file("war.sav"), war);
        history.replace(testing::historyAreaOf(war));
    }
    testing::ProgramRun diff(const std::string& args)
    {
        // Only the save path is quoted here; args go to the shell as given, so callers quote their
        // own -o paths.
        return testing::runProgram(std::string(SENKI_EXPORT_PROGRAM) + " diff '" + dir.file("war.sav") + "' " + args);
    }
    RecordComparison compare(std::int32_t from, std::int32_t to) const
    {
        // Callers pass only record numbers inside the war.
        return compareRecords(history, from, to).value();
    }

    testing::TempDir dir;
    // Three records, 0 to 2, spanning 1939/09/下旬 to 1939/10/下旬, as the refusal message below
    // states.
    const std::vector<HistoryRecord> war = testing::knownChangesWar();
    HistoryStore history;
};

TEST_F(DiffCommandTest, PrintsTheTableOrTheJsonOfTheTwoRecords)
{
    // 1939/10/上旬 is record 1 and 1939/09/下旬 record 0, so the second case is compare(1, 0);
    // 1939/10/下旬 is record 2, giving compare(2, 2), and options may come in any order.
    const struct {
        std::string args;
        std::string out;
    } cases[] = {
        {"--from 0 --to 1", comparisonTable(compare(0, 1), {})},
        {"--from 1939/10/上旬 --to 1939/09/下旬", comparisonTable(compare(1, 0), {})},
        {"--from 0 --to 1 --json", comparisonJson(compare(0, 1), {})},
        {"--json --from 2 --to 1939/10/下旬", comparisonJson(compare(2, 2), {})},
    };
    for (const auto& c : cases) {
        const auto run = diff(c.args);
        EXPECT_EQ(run.exitCode, 0) << c.args << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.args;
        EXPECT_EQ(run.err, "") << c.args;
    }
}

TEST_F(DiffCommandTest, WritesThePictureOfTheComparisonAtTheSecondRecord)
{
    // The expected pictures are painted here from the loaded base map.
    const TerritoryPainter painter(pixelsOf(loadBaseMap().value()));
    // The picture shows the second record at twice the map's size, and the table is still printed.
    const auto png = diff("--from 0 --to 1 -o '" + dir.file("diff.png") + "' --scale 2");
    ASSERT_EQ(png.exitCode, 0) << png.err;
    EXPECT_EQ(png.out, comparisonTable(compare(0, 1), {})) << "the table is printed as well";
    EXPECT_EQ(png.err, dir.file("diff.png") + ": " + std::to_string(std::filesystem::file_size(dir.file("diff.png"))) +
                           " bytes\n")
        << "what was written is told beside the table, not in it";
    const QImage picture(QString::fromStdString(dir.file("diff.png")));
    EXPECT_EQ(picture.size(), QSize(2 * kMapWidth, 2 * kMapHeight));
    EXPECT_TRUE(testing::sameColours(picture, comparisonPicture(compare(0, 1), painter, 2)));

    // .BMP in capitals is taken as a BMP, and --json does not stop the picture being written.
    const auto bmp = diff("--from 1 --to 0 --json -o '" + dir.file("DIFF.BMP") + "'");
    ASSERT_EQ(bmp.exitCode, 0) << bmp.err;
    EXPECT_EQ(testing::fileBytes(dir.file("DIFF.BMP")),
              encodeMapSnapshot(comparisonPicture(compare(1, 0), painter)).toStdString());

    const auto sheet = diff("--from 0 --to 1 --sheet -o '" + dir.file("sheet.png") + "'");
    ASSERT_EQ(sheet.exitCode, 0) << sheet.err;
    EXPECT_TRUE(testing::sameColours(QImage(QString::fromStdString(dir.file("sheet.png"))),
                                     comparisonSheet(compare(0, 1), painter, OwnerLook())));
    // Only the three outputs and the save: no temporary files are left beside them.
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"DIFF.BMP", "diff.png", "sheet.png", "war.sav"}));
}

TEST_F(DiffCommandTest, BadRequestsGetAMessageAndWriteNothing)
{
    // Most cases name a picture, so the closing listing check also covers a refused -o.
    const std::string picture = " -o '" + dir.file("diff.png") + "'";
    const struct {
        std::string args;
        int exitCode;  // 1 a failed job, 2 a usage error
        const char* message;
    } cases[] = {
        {"--from 0 --to 3" + picture, 2,
         "--to: record 3 is not in the history: the history holds 1939/09/下旬 to 1939/10/下旬, records 0 to 2"},
        {"--from 1940/01/上旬 --to 0" + picture, 2, "--from: 1940/01/上旬 is not in the history"},
        {"--from 1939/13/上旬 --to 0", 2, "neither a record number nor a half month"},
        {"--from 0 --to 1 -o '" + dir.file("diff.gif") + "'", 2, "names no picture format: use .png or .bmp"},
        {"--from 0 --to 1 -o '" + dir.file("diff") + "'", 2, "names no picture format"},
        {"--to 1" + picture, 2, "--from and --to are needed"},
        {"--from 0 --to 1 --sheet", 2, "--scale and --sheet apply to the picture (-o) only"},
        {"--from 0 --to 1 --scale 2", 2, "--scale and --sheet apply to the picture (-o) only"},
        {"--from 0 --to 1 --scale 9" + picture, 2, "--scale takes a whole number from 1 to 8"},
        {"--from 0 --to 1 --bogus", 2, "Unknown option 'bogus'"},
        {"--from 0 --to 1 -o '" + dir.file("missing/diff.png") + "'", 1, "missing/diff.png\": No such file"},
    };
    for (const auto& c : cases) {
        const auto run = diff(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
        // The message is matched as a substring of standard error; no refusal prints to standard
        // output.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.args;
    }
    const auto missing = testing::runProgram(std::string(SENKI_EXPORT_PROGRAM) + " diff '" + dir.file("none.sav") +
                                             "' --from 0 --to 1" + picture);
    // A missing save is a failed job, 1, not a usage error.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("No such file or directory"), std::string::npos) << missing.err;
    // After every refusal, including the missing folder, only the save remains.
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"war.sav"});
}

// The changes and counts worked out here straight from the save's bytes: the
// fixed part is 746,824 bytes plus 544 for each block counted at offset 380
// and 720 for each counted at 376; then come 123-byte records whose owner
// codes of provinces 0..109 start at byte 13; the map draws 28..105.
TEST(DiffCommandOnAMadeSaveTest, ChangesAndCountsAgreeWithTheSavesBytes)
{
    testing::TempDir dir;
    savegen::SaveOptions options;
    options.records = 300;
    options.block544Count = 4;
    options.block720Count = 9;
    options.trailingBytes = 50;
    options.seed = 77;
    std::string error;
    ASSERT_TRUE(savegen::writeSaveFile(dir.file("made.sav"), options, error)) << error;
    const std::string bytes = testing::fileBytes(dir.file("made.sav"));
    // Reads a little-endian 32-bit integer: bytes offset+3 down to offset are shifted in, so the
    // byte at offset ends lowest; bytes 04 00 00 00 give 4.
    auto int32At = [&](std::size_t offset) {
        std::uint32_t value = 0;
        for (int b = 3; b >= 0; --b)
            value = value << 8 | std::uint8_t(bytes[offset + std::size_t(b)]);
        return std::int32_t(value);
    };
    // E.g. counts of 4 at 380 and 9 at 376 put the history at 746824 + 2176 + 6480 = 755480.
    const std::size_t history = 746824 + 544 * std::size_t(int32At(380)) + 720 * std::size_t(int32At(376));
    auto owner = [&](int record, int province) {
        // Record r's owner of province p sits at history + r*123 + 13 + p; record 2, province 28
        // is at history + 246 + 41.
        return int(std::uint8_t(bytes[history + std::size_t(record) * 123 + 13 + std::size_t(province)]));
    };

    // A forward span, a backward one from the last record to the first, and a record against
    // itself, which must list no change.
    for (const auto& [from, to] : {std::pair{20, 250}, std::pair{299, 0}, std::pair{140, 140}}) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        QJsonArray changed;
        std::map<int, std::tuple<int, int, int, int>> counts;  // owner: at A, at B, gained, lost
        // Changes are appended in province order, which the program's changed list must match
        // exactly.
        for (int p = 28; p <= 105; ++p) {
            const int a = owner(from, p), b = owner(to, p);
            // Every owner present at either record gets an entry, even one that neither gains nor
            // loses, so the program must list it too.
            ++std::get<0>(counts[a]);
            ++std::get<1>(counts[b]);
            if (a != b) {
                changed.append(QJsonObject{{"province", p}, {"from_owner", a}, {"to_owner", b}});
                ++std::get<2>(counts[b]);
                ++std::get<3>(counts[a]);
            }
        }
        const auto run = testing::runProgram(std::string(SENKI_EXPORT_PROGRAM) + " diff '" + dir.file("made.sav") +
                                             "' --json --from " + std::to_string(from) + " --to " + std::to_string(to));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        QJsonParseError parseError;
        const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &parseError).object();
        ASSERT_EQ(parseError.error, QJsonParseError::NoError) << run.out;

        EXPECT_EQ(json["from"].toObject()["record"].toInt(), from);
        EXPECT_EQ(json["to"].toObject()["record"].toInt(), to);
        EXPECT_EQ(json["changed"].toArray(), changed);
        EXPECT_EQ(changed.isEmpty(), from == to);
        std::map<int, std::tuple<int, int, int, int>> listed;
        for (const QJsonValue& entry : json["owners"].toArray()) {
            const QJsonObject o = entry.toObject();
            // emplace fails on a repeated owner code, which catches an owner listed twice.
            EXPECT_TRUE(listed
                            .emplace(o["owner"].toInt(), std::tuple{o["at_from"].toInt(), o["at_to"].toInt(),
                                                                    o["gained"].toInt(), o["lost"].toInt()})
                            .second)
                << "owner " << o["owner"].toInt() << " listed twice";
        }
        // Both maps are ordered by owner code, so the program may list owners in any order.
        EXPECT_EQ(listed, counts);
    }
}

}  // namespace
}  // namespace senki
