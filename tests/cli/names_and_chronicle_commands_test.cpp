// --names for every command, and senki-export chronicle: the powers named in
// the reports, the chronicle as the library tells it, and a names file that
// cannot be read refused with its line and reason, nothing written.

#include "chronicle/chronicle_text.h"
#include "history/history_loader.h"
#include "support/known_changes.h"
#include "support/run_program.h"
#include "support/save_files.h"
#include "support/temp_dir.h"
#include "tools/savegen/synthetic_save.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

namespace senki {
namespace {

// Each test gets a 40-record save from seed 7 and a names file that gives owner 20 a name and a
// colour and owner 21 a name only.
class NamesAndChronicleCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savegen::SaveOptions options;
        options.records = 40;
        options.seed = 7;
        std::string error;
        ASSERT_TRUE(savegen::writeSaveFile(save, options, error)) << error;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before any command reads it.
        std::ofstream(names) << R"({"senki": "names", "version": 1,
 "owners": {"20": {"name": "北方連合", "colour": "#3a6ea5"}, "21": {"name": "Southland"}}})";
    }
    testing::ProgramRun run(const std::string& args) const
    {
        // args is pasted after the program name as given, so callers quote their own paths.
        return testing::runProgram(std::string(SENKI_EXPORT_PROGRAM) + " " + args);
    }

    testing::TempDir dir;
    // dir is declared first, so it already exists when these two paths are taken from it.
    const std::string save = dir.file("war.sav");
    const std::string names = dir.file("names.json");
};

TEST_F(NamesAndChronicleCommandsTest, TheChronicleSpeaksInThePlayersNames)
{
    // The expected output is built through the library itself: save to history, history to war
    // events, events to JSON with the loaded names; the command must print exactly that plus a
    // newline.
    HistoryStore history;
    history.replace(readSaveFile(save)->historyArea);
    const std::vector<WarEvent> events = findWarEvents(history);
    const OwnerLook look(loadOwnerNames(names).value());
    const testing::ProgramRun json = run("chronicle '" + save + "' --json --names '" + names + "'");
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.out, warEventsJson(events, look) + "\n");
    // A direct check that a name and its code both appear, which an exact match would miss if both
    // sides left names out.
    EXPECT_NE(json.out.find("北方連合 (20) が Southland (21) から"), std::string::npos) << json.out;
    const testing::ProgramRun text = run("chronicle '" + save + "'");
    // Without --names the text form must equal each event rendered with a default OwnerLook, one
    // per line.
    std::string lines;
    for (const WarEvent& event : events)
        lines += warEventText(event, OwnerLook()).toStdString() + "\n";
    EXPECT_EQ(text.out, lines);
}

TEST_F(NamesAndChronicleCommandsTest, DiffAndInfoNameTheOwners)
{
    const testing::ProgramRun diff = run("diff '" + save + "' --from 0 --to 39 --json --names '" + names + "'");
    ASSERT_EQ(diff.exitCode, 0) << diff.err;
    int named = 0;
    // Every owner in the diff's JSON carries a name field: owners 20 and 21 carry their names,
    // every other owner an empty one.
    for (const QJsonValue& owner : QJsonDocument::fromJson(QByteArray::fromStdString(diff.out))["owners"].toArray()) {
        const int code = owner["owner"].toInt();
        const QString name = owner["name"].toString();
        EXPECT_EQ(name, code == 20 ? QStringLiteral("北方連合") : code == 21 ? QStringLiteral("Southland") : QString());
        named += !name.isEmpty();
    }
    // Exactly two named owners, so neither name is missing and no third code was given one.
    EXPECT_EQ(named, 2);
    const testing::ProgramRun info = run("info '" + save + "' --names '" + names + "'");
    EXPECT_NE(info.out.find("21 Southland ("), std::string::npos) << info.out;
    // --json names them as the text does, in the same order.
    const testing::ProgramRun infoJson = run("info '" + save + "' --json --names '" + names + "'");
    ASSERT_EQ(infoJson.exitCode, 0) << infoJson.err;
    // Rebuilds the text list from the JSON, owner 21 with 12 provinces as "21 Southland (12)" and
    // an unnamed owner 7 with 3 as "7 (3)".
    QStringList listed;
    for (const QJsonValue& owner :
         QJsonDocument::fromJson(QByteArray::fromStdString(infoJson.out))["owners_at_end"].toArray()) {
        const QString name = owner["name"].toString();
        listed << QStringLiteral("%1%2 (%3)")
                      .arg(owner["owner"].toInt())
                      .arg(name.isEmpty() ? QString() : QLatin1Char(' ') + name)
                      .arg(owner["provinces"].toInt());
    }
    const QString text =
        QString::fromStdString(info.out).section(QStringLiteral("on the map: "), 1).section('\n', 0, 0);
    // The text writes "(12 provinces)"; dropping " provinces" leaves the form built above, so
    // names, counts and order must all match.
    EXPECT_EQ(listed.join(QStringLiteral(", ")),
              QString(text).replace(QStringLiteral(" provinces)"), QStringLiteral(")")));
}

TEST_F(NamesAndChronicleCommandsTest, ANamesFileThatCannotBeReadIsRefusedAndNothingIsWritten)
{
    // Owner 21's colour sits on the file's second line, which the expected message names as 2 行目.
    std::ofstream(names) << "{\"senki\": \"names\", \"version\": 1,\n \"owners\": {\"21\": {\"colour\": \"#010101\"}}}";
    for (const std::string& command :
         {"snapshot '" + save + "' --record 3 -o '" + dir.file("map.png") + "'",
          "movie '" + save + "' -o '" + dir.file("war.gif") + "'", "chronicle '" + save + "'"}) {
        const testing::ProgramRun refused = run(command + " --names '" + names + "'");
        EXPECT_EQ(refused.exitCode, 1) << command;
        // Exit code 1 and this exact message for snapshot, movie and chronicle alike.
        EXPECT_EQ(refused.err, "senki-export: " + names + ": 2 行目: 所有者 21 の色 #010101 は地図の境界線の色です\n");
    }
    // A named pipe or a device is refused by its kind, never waited on or read.
    const std::string pipe = dir.file("pipe.json");
    // A FIFO with no writer: opening it to read would block, so the command must refuse it by its
    // file type.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // /dev/zero never ends, so reading it would not finish either.
    for (const std::string& kind : {pipe, std::string("/dev/zero")}) {
        const testing::ProgramRun refused = run("chronicle '" + save + "' --names '" + kind + "'");
        EXPECT_EQ(refused.exitCode, 1) << kind;
        EXPECT_NE(refused.err.find("not a names file"), std::string::npos) << refused.err;
    }
    // Removed before the listing, so only what the commands might have written is left to find.
    std::filesystem::remove(pipe);
    // Only the two inputs remain: no command wrote its output.
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"names.json", "war.sav"}));
}

}  // namespace
}  // namespace senki
