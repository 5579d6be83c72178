// senki-export against the faults that a careful user meets, for every kind
// of output: a full disk, a read-only folder, a folder the user may not
// write to, a missing folder, files beside the target, two exports to one
// name, interrupts at each stage, a named pipe as the save, names that are
// not UTF-8. Each case runs in a folder of its own and checks the exit
// status, the message's reason, the target's bytes and the folder's listing.

#include "export/movie_request.h"
#include "export/png_frame_names.h"
#include "map/base_map.h"
#include "support/child_process.h"
#include "support/movie_probe.h"
#include "support/run_program.h"
#include "support/scratch_disk.h"
#include "support/temp_dir.h"
#include "support/war_page_probe.h"
#include "tools/savegen/synthetic_save.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace senki {
namespace {

using namespace std::chrono_literals;

constexpr int kRecords = 6;

struct Output {
    const char* label;
    const char* command;               // snapshot, movie, diff or html
    std::vector<std::string> options;  // the record, the records or the pace
    std::vector<std::string> other;    // options that make another output
    std::string target;                // as given with -o, inside the case's folder
    std::string file;                  // the file that it writes first
    friend std::ostream& operator<<(std::ostream& out, const Output& o) { return out << o.label; }
};

const std::vector<std::string> kOneFrameARecord = {"--frames-per-record", "1"};
const std::vector<std::string> kFromTheThird = {"--frames-per-record", "1", "--from", "2"};

const Output kOutputs[] = {
    {"Bmp", "snapshot", {"--record", "3"}, {"--record", "4"}, "war.bmp", "war.bmp"},
    {"Png", "snapshot", {"--record", "3"}, {"--record", "4"}, "war.png", "war.png"},
    {"Mp4", "movie", kOneFrameARecord, kFromTheThird, "war.mp4", "war.mp4"},
    {"WebM", "movie", kOneFrameARecord, kFromTheThird, "war.webm", "war.webm"},
    {"Gif", "movie", kOneFrameARecord, kFromTheThird, "war.gif", "war.gif"},
    {"Avi", "movie", kOneFrameARecord, kFromTheThird, "war.avi", "war.avi"},
    {"AviFullFrames",
     "movie",
     {"--codec", "none", "--frames-per-record", "1"},
     {"--codec", "none", "--frames-per-record", "1", "--from", "2"},
     "war.avi",
     "war.avi"},
    {"PngFrames", "movie", kOneFrameARecord, kFromTheThird, "frames/%05d.png", "frames/00001.png"},
    {"DiffPicture", "diff", {"--from", "1", "--to", "4"}, {"--from", "2", "--to", "5"}, "war.png", "war.png"},
    {"WarPage", "html", {"--from", "1", "--to", "4"}, {"--from", "2", "--to", "5"}, "war.html", "war.html"},
};

// `lower` seen through an overlay mount at `scratch`/merged while it lives.
class OverlayMount {
public:
    OverlayMount(const std::filesystem::path& lower, const std::filesystem::path& scratch) : merged_(scratch / "merged")
    {
        for (const char* folder : {"upper", "work", "merged"})
            std::filesystem::create_directories(scratch / folder);
        const std::string options = "lowerdir=" + lower.string() + ",upperdir=" + (scratch / "upper").string() +
                                    ",workdir=" + (scratch / "work").string();
        mounted_ = ::mount("overlay", merged_.c_str(), "overlay", 0, options.c_str()) == 0;
    }
    ~OverlayMount()
    {
        if (mounted_)
            ::umount(merged_.c_str());
    }
    OverlayMount(const OverlayMount&) = delete;
    OverlayMount& operator=(const OverlayMount&) = delete;

    bool mounted() const { return mounted_; }
    const std::filesystem::path& folder() const { return merged_; }

private:
    std::filesystem::path merged_;
    bool mounted_ = false;
};

class FaultTableTest : public ::testing::TestWithParam<Output> {
protected:
    void SetUp() override
    {
        savegen::SaveOptions options;
        options.records = kRecords;
        std::string error;
        ASSERT_TRUE(savegen::writeSaveFile(save_, options, error)) << error;
        // Readable by anyone, for the case that runs as another user.
        std::filesystem::permissions(saves_.path(), std::filesystem::perms(0755));
    }

    const Output& output() const { return GetParam(); }
    bool isMovie() const { return std::string(output().command) == "movie"; }
    bool isFrames() const { return output().target.find('%') != std::string::npos; }

    // The command line that writes the output into `folder` from `save` with
    // the output's options, or with `options` instead.
    std::vector<std::string> commandLine(const std::filesystem::path& folder, const std::string& save,
                                         const std::vector<std::string>* options = nullptr) const
    {
        std::vector<std::string> line = {SENKI_EXPORT_PROGRAM, output().command, save, "-o",
                                         (folder / output().target).string()};
        const std::vector<std::string>& chosen = options ? *options : output().options;
        line.insert(line.end(), chosen.begin(), chosen.end());
        return line;
    }

    static testing::ProgramRun run(const std::vector<std::string>& line)
    {
        testing::ChildProcess child(line);
        const int exitCode = child.wait();
        return {exitCode, {}, child.errorOutput()};
    }

    // An earlier file of the user's where the output goes: the movie or the
    // picture, or the first frame.
    void plantOld(const std::filesystem::path& folder) const
    {
        const std::filesystem::path file = folder / output().file;
        std::filesystem::create_directories(file.parent_path());
        testing::writeBytes(file.string(), {'o', 'l', 'd'});
    }

    // The output in `folder` is whole: a picture of the map's size, a page
    // that ends its document and carries the records asked for, a movie that
    // FFmpeg reads to its end without a complaint, or every frame.
    // Read as bytes, so that names which are not UTF-8 reach the file.
    static QSize pictureSize(const std::string& path)
    {
        const std::string bytes = testing::fileBytes(path);
        return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size())).size();
    }

    void expectWhole(const std::filesystem::path& folder, const std::string& target, int frames) const
    {
        const std::string path = (folder / target).string();
        if (std::string(output().command) == "html") {
            const QByteArray page = QByteArray::fromStdString(testing::fileBytes(path));
            EXPECT_TRUE(page.endsWith("</html>\n")) << path;
            const QJsonObject data = testing::pageData(page);
            EXPECT_EQ(data["last"].toInt() - data["first"].toInt(), 3) << path;
        } else if (!isMovie()) {
            EXPECT_EQ(pictureSize(path), QSize(kMapWidth, kMapHeight)) << path;
        } else if (isFrames()) {
            for (int i = 0; i < frames; ++i) {
                const std::string frame = pngFramePath(path, i).string();
                EXPECT_EQ(pictureSize(frame), QSize(kMapWidth, kMapHeight)) << frame;
            }
        } else {
            auto probe = testing::probeVideo(path);
            EXPECT_EQ(probe["stderr"], "") << path;
            EXPECT_EQ(probe["nb_read_frames"], std::to_string(frames)) << path;
        }
    }

    static bool hasPartFile(const testing::TempDir& folder)
    {
        for (const std::string& name : folder.tree())
            if (name.ends_with(".part"))
                return true;
        return false;
    }

    // A failed export: exit 1, the reason and the file named, the old file
    // and the listing as they were.
    void expectRefused(const testing::ProgramRun& run, const std::filesystem::path& folder,
                       const std::vector<std::string>& before, const std::vector<std::string>& after,
                       const char* reason) const
    {
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
        EXPECT_NE(run.err.find((folder / output().file).string()), std::string::npos) << run.err;
        EXPECT_EQ(after, before);
        EXPECT_TRUE(testing::fileBytes((folder / output().file).string()) == "old") << "the old file is as it was";
    }

    testing::TempDir saves_;
    std::string save_ = saves_.file("war.sav");
};

TEST_P(FaultTableTest, AFullDiskFailsWithItsReasonAndKeepsTheOldFile)
{
    testing::TempDir dir;
    const testing::ScratchDisk disk(dir.path() / "disk", "1m");
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot();
    plantOld(disk.folder());
    ASSERT_TRUE(disk.fill("filler"));
    const auto before = dir.tree();
    const testing::ProgramRun failed = run(commandLine(disk.folder(), save_));
    expectRefused(failed, disk.folder(), before, dir.tree(), "No space left on device");
}

// A write past the file-size limit (ulimit -f) fails as a full disk does,
// instead of the signal ending the program and leaving its part file.
TEST_P(FaultTableTest, AFileSizeLimitFailsWithItsReasonAndKeepsTheOldFile)
{
    testing::TempDir dir;
    plantOld(dir.path());
    std::vector<std::string> line = commandLine(dir.path(), save_);
    line.insert(line.begin(), {"/usr/bin/prlimit", "--fsize=2048"});
    const auto before = dir.tree();
    const testing::ProgramRun failed = run(line);
    expectRefused(failed, dir.path(), before, dir.tree(), "File too large");
}

TEST_P(FaultTableTest, AReadOnlyFolderFailsWithItsReasonAndKeepsTheOldFile)
{
    testing::TempDir dir;
    const testing::ScratchDisk disk(dir.path() / "disk", "1m");
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot();
    plantOld(disk.folder());
    ASSERT_TRUE(disk.makeReadOnly());
    const auto before = dir.tree();
    const testing::ProgramRun failed = run(commandLine(disk.folder(), save_));
    expectRefused(failed, disk.folder(), before, dir.tree(), "Read-only file system");
}

// Root may write anywhere, so as root the program runs as "nobody".
TEST_P(FaultTableTest, AFolderTheUserMayNotWriteToFailsWithItsReason)
{
    testing::TempDir dir;
    plantOld(dir.path());
    std::vector<std::string> line = commandLine(dir.path(), save_);
    if (::geteuid() == 0) {
        const std::vector<std::string> asNobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                                   "--clear-groups"};
        if (run({asNobody[0], asNobody[1], asNobody[2], asNobody[3], SENKI_EXPORT_PROGRAM, "--version"}).exitCode != 0)
            GTEST_SKIP() << "the program cannot be run as nobody here";
        line.insert(line.begin(), asNobody.begin(), asNobody.end());
    } else {
        std::filesystem::permissions((dir.path() / output().file).parent_path(), std::filesystem::perms(0555));
    }
    const auto before = dir.tree();
    const testing::ProgramRun failed = run(line);
    std::filesystem::permissions((dir.path() / output().file).parent_path(), std::filesystem::perms(0755));
    expectRefused(failed, dir.path(), before, dir.tree(), "Permission denied");
}

TEST_P(FaultTableTest, AMissingFolderIsRefusedAndNotMade)
{
    testing::TempDir dir;
    const testing::ProgramRun failed = run(commandLine(dir.path() / "no" / "such", save_));
    EXPECT_EQ(failed.exitCode, 1) << failed.err;
    EXPECT_NE(failed.err.find("No such file or directory"), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find((dir.path() / "no" / "such").string()), std::string::npos) << failed.err;
    EXPECT_TRUE(dir.tree().empty());
}

// Where an old version put its temporary file (war_.avi beside war.avi) a
// symbolic link to a file of the user's, and the user's own files with
// names like the target's or like a temporary file's: all stay as they were.
TEST_P(FaultTableTest, FilesBesideTheTargetAreLeftAlone)
{
    testing::TempDir dir;
    testing::TempDir users;
    testing::writeBytes(users.file("letter.txt"), {'m', 'i', 'n', 'e'});
    const std::filesystem::path file = dir.path() / output().file;
    std::filesystem::create_directories(file.parent_path());
    const std::string name = file.filename().string();
    const std::filesystem::path link = file.parent_path() / (file.stem().string() + "_" + file.extension().string());
    std::filesystem::create_symlink(users.file("letter.txt"), link);
    const std::vector<std::string> similar = {name + "~", name + ".part", "." + name + ".part",
                                              file.stem().string() + " (1)" + file.extension().string()};
    for (const std::string& other : similar)
        testing::writeBytes((file.parent_path() / other).string(), {'m', 'i', 'n', 'e'});

    const testing::ProgramRun made = run(commandLine(dir.path(), save_));
    ASSERT_EQ(made.exitCode, 0) << made.err;
    expectWhole(dir.path(), output().target, kRecords);
    EXPECT_EQ(testing::fileBytes(users.file("letter.txt")), "mine");
    EXPECT_EQ(std::filesystem::read_symlink(link), users.file("letter.txt"));
    for (const std::string& other : similar)
        EXPECT_EQ(testing::fileBytes((file.parent_path() / other).string()), "mine") << other;
    const std::size_t outputs = isFrames() ? kRecords : 1;
    EXPECT_EQ(std::size_t(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                                        std::filesystem::directory_iterator())),
              outputs + 1 + similar.size())
        << "the output, the link and the user's files, nothing else";
}

// Both report success, and what is left is one whole output of the two.
TEST_P(FaultTableTest, TwoExportsToOneNameAtOnceLeaveOneWholeOutput)
{
    testing::TempDir dir;
    if (isFrames())
        std::filesystem::create_directory(dir.path() / "frames");
    testing::ChildProcess first(commandLine(dir.path(), save_));
    testing::ChildProcess second(commandLine(dir.path(), save_, &output().other));
    EXPECT_EQ(first.wait(), 0) << first.errorOutput();
    EXPECT_EQ(second.wait(), 0) << second.errorOutput();
    if (isFrames()) {
        // Either export may take the names last: the longer one's frames, or
        // the shorter one's with the longer one's following frames removed.
        const auto frames = std::distance(std::filesystem::directory_iterator(dir.path() / "frames"),
                                          std::filesystem::directory_iterator());
        EXPECT_TRUE(frames == kRecords || frames == kRecords - 2) << frames;
        expectWhole(dir.path(), output().target, int(frames));
        return;
    }
    EXPECT_EQ(dir.tree(), std::vector<std::string>{output().file});
    if (!isMovie()) {
        expectWhole(dir.path(), output().target, 0);
        return;
    }
    const std::string frames = testing::probeVideo(dir.file(output().file))["nb_read_frames"];
    EXPECT_TRUE(frames == std::to_string(kRecords) || frames == std::to_string(kRecords - 2)) << frames;
    expectWhole(dir.path(), output().target, std::stoi(frames));
}

// Each stop signal (Ctrl+C, kill, a closed terminal, the quit key, a reader
// gone from a pipe) as soon as the program listens for it (while it reads
// its arguments and loads the save), and while the frames are encoded (once
// the new file is there): the program ends at once with 128 + the signal, nothing
// new is left and the old file is as it was. A picture or a page of a small
// war may be finished before the signal comes; it is then whole.
TEST_P(FaultTableTest, AnInterruptAtEachStageLeavesTheFolderAsItWas)
{
    testing::TempDir longWars;
    savegen::SaveOptions options;
    options.records = 256;
    std::string error;
    ASSERT_TRUE(savegen::writeSaveFile(longWars.file("256.sav"), options, error)) << error;

    struct Stage {
        const char* name;
        int signal;
    };
    std::vector<Stage> stages;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        stages.push_back({"loading", signal});
        if (isMovie())
            stages.push_back({"encoding", signal});
    }
    for (const Stage& stage : stages) {
        SCOPED_TRACE(std::string(stage.name) + " " + sigabbrev_np(stage.signal));
        testing::TempDir dir;
        plantOld(dir.path());
        const auto before = dir.tree();
        const std::string stageName = stage.name;
        const std::string save = stageName == "loading" ? save_ : longWars.file("256.sav");
        std::vector<std::string> options = output().options;
        if (isMovie())
            options.insert(options.end(), {"--scale", "2"});
        testing::ChildProcess child(commandLine(dir.path(), save, &options));
        ASSERT_TRUE(child.started());
        if (stageName == "loading") {
            ASSERT_TRUE(child.waitFor([&] { return child.catchesSignal(stage.signal); })) << child.errorOutput();
        } else {
            ASSERT_TRUE(child.waitFor([&] { return hasPartFile(dir); })) << child.errorOutput();
        }
        const auto signalled = std::chrono::steady_clock::now();
        child.signal(stage.signal);
        const int exitCode = child.wait();
        EXPECT_LT(std::chrono::steady_clock::now() - signalled, 3s) << "the job stops at once";
        // A small job may have finished before the signal came: then its
        // file is whole and took its name before the signal, and it is done.
        if (stageName == "loading" && exitCode == 0 && !isMovie()) {
            EXPECT_EQ(dir.tree(), before);
            expectWhole(dir.path(), output().target, kRecords);
            continue;
        }
        EXPECT_EQ(exitCode, 128 + stage.signal) << child.errorOutput();
        EXPECT_EQ(dir.tree(), before);
        EXPECT_TRUE(testing::fileBytes(dir.file(output().file)) == "old") << "the old file is as it was";
    }
}

TEST_P(FaultTableTest, ANamedPipeAsTheSaveIsRefusedAtOnce)
{
    testing::TempDir dir;
    plantOld(dir.path());
    const auto before = dir.tree();
    const std::string pipe = saves_.file("pipe.sav");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const auto start = std::chrono::steady_clock::now();
    const testing::ProgramRun refused = run(commandLine(dir.path(), pipe));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("\"" + pipe + "\": it is a named pipe (FIFO), not a save file"), std::string::npos)
        << refused.err;
    EXPECT_EQ(dir.tree(), before);
    EXPECT_TRUE(testing::fileBytes(dir.file(output().file)) == "old") << "the old file is as it was";
}

TEST_P(FaultTableTest, NamesThatAreNotUtf8AreKeptByteForByte)
{
    testing::TempDir dir;
    const std::string save = saves_.file("\xe6\x88\xa6\xff.sav");  // a broken UTF-8 sequence
    std::filesystem::copy_file(save_, save);
    const std::filesystem::path target(output().target);
    const std::string renamed = (target.parent_path() / ("\xfe\xe9" + target.filename().string())).string();
    if (isFrames())
        std::filesystem::create_directory(dir.path() / "frames");
    std::vector<std::string> line = commandLine(dir.path(), save);
    std::replace(line.begin(), line.end(), (dir.path() / output().target).string(), (dir.path() / renamed).string());

    const testing::ProgramRun made = run(line);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    expectWhole(dir.path(), renamed, kRecords);
    const std::vector<std::string> tree = dir.tree();
    const std::string first = isFrames() ? pngFramePath(renamed, 0).string() : renamed;
    EXPECT_NE(std::find(tree.begin(), tree.end(), first), tree.end()) << "kept as given: " << first;
    EXPECT_EQ(tree.size(), isFrames() ? std::size_t(kRecords) + 1 : 1);
}

// However -o spells the save being read (its own name, through "./", a
// symbolic link or another hard link), nothing is written: a usage error,
// and the save and the folder as they were.
// Through an overlay mount too: the save read through the mount, the output
// named in the folder beneath it, where the two names have two devices.
TEST_P(FaultTableTest, TheSaveBeingReadIsNeverTheOutput)
{
    const std::string saveBytes = testing::fileBytes(save_);
    for (const std::string_view spelling : {"itself", "dotted", "symlink", "hardlink", "overlay"}) {
        SCOPED_TRACE(spelling);
        testing::TempDir dir;
        const std::filesystem::path file = dir.path() / output().file;
        std::filesystem::create_directories(file.parent_path());
        std::string save = file.string();
        std::vector<std::string> line = commandLine(dir.path(), save);
        testing::TempDir mounts;  // beside the folder, never in it
        std::optional<OverlayMount> overlay;
        if (spelling == "itself" || spelling == "dotted") {
            std::filesystem::copy_file(save_, file);
        } else if (spelling == "overlay") {
            std::filesystem::copy_file(save_, file);
            overlay.emplace(file.parent_path(), mounts.path());
            if (!overlay->mounted())
                continue;  // mounting needs root
            save = (overlay->folder() / file.filename()).string();
            line = commandLine(dir.path(), save);
        } else {
            save = dir.file("war.sav");
            std::filesystem::copy_file(save_, save);
            if (spelling == "symlink")
                std::filesystem::create_symlink(save, file);
            else
                std::filesystem::create_hard_link(save, file);
            line = commandLine(dir.path(), save);
        }
        if (spelling == "dotted")
            line[4] = (dir.path() / "." / output().target).string();
        const auto before = dir.tree();
        const testing::ProgramRun refused = run(line);
        EXPECT_EQ(refused.exitCode, 2) << refused.err;
        EXPECT_NE(refused.err.find("is the save"), std::string::npos) << refused.err;
        EXPECT_EQ(dir.tree(), before);
        EXPECT_TRUE(testing::fileBytes(save) == saveBytes) << "the save is as it was";
    }
}

// The names file that the command reads is never its output either.
TEST_P(FaultTableTest, TheNamesFileBeingReadIsNeverTheOutput)
{
    testing::TempDir dir;
    const std::filesystem::path names = dir.path() / output().file;
    std::filesystem::create_directories(names.parent_path());
    const std::string text = R"({"senki": "names", "version": 1, "owners": {"1": {"name": "北方連合"}}})";
    testing::writeBytes(names.string(), {text.begin(), text.end()});
    std::vector<std::string> line = commandLine(dir.path(), save_);
    line.insert(line.end(), {"--names", names.string()});
    const auto before = dir.tree();
    const testing::ProgramRun refused = run(line);
    EXPECT_EQ(refused.exitCode, 2) << refused.err;
    EXPECT_NE(refused.err.find("is the names file"), std::string::npos) << refused.err;
    EXPECT_EQ(dir.tree(), before);
    EXPECT_EQ(testing::fileBytes(names.string()), text) << "the names file is as it was";
}

// Only plain files are replaced: a folder, a named pipe or a device at the
// output's name is refused with its reason, before any work, and stays.
TEST_P(FaultTableTest, AnOutputThatIsNoPlainFileIsRefusedAndLeftAlone)
{
    struct Thing {
        const char* name;
        const char* reason;
        std::function<bool(const std::filesystem::path&)> make;
        std::filesystem::file_type type;
    };
    const Thing things[] = {
        {"folder", "Is a directory", [](const auto& p) { return std::filesystem::create_directory(p); },
         std::filesystem::file_type::directory},
        {"pipe", "it is a named pipe (FIFO), not a plain file",
         [](const auto& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, std::filesystem::file_type::fifo},
        {"device", "it is a character device, not a plain file",
         [](const auto& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         std::filesystem::file_type::character},
    };
    for (const Thing& thing : things) {
        SCOPED_TRACE(thing.name);
        testing::TempDir dir;
        const std::filesystem::path file = dir.path() / output().file;
        std::filesystem::create_directories(file.parent_path());
        if (!thing.make(file)) {
            EXPECT_EQ(std::string(thing.name), "device") << "only a device needs root";
            continue;
        }
        const auto before = dir.tree();
        const testing::ProgramRun refused = run(commandLine(dir.path(), save_));
        EXPECT_EQ(refused.exitCode, 1) << refused.err;
        EXPECT_NE(refused.err.find(thing.reason), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find(file.string()), std::string::npos) << refused.err;
        EXPECT_EQ(dir.tree(), before);
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), thing.type);
    }
}

// A name of 240 bytes and more (80 Japanese characters) is a name the file
// system takes: the temporary file beside it must fit too.
TEST_P(FaultTableTest, ALongNameThatTheFileSystemTakesIsWritten)
{
    testing::TempDir dir;
    const std::filesystem::path target(output().target);
    std::string name;
    while (name.size() + target.filename().string().size() + 3 <= 255)
        name += "戦";
    const std::string renamed = (target.parent_path() / (name + target.filename().string())).string();
    if (isFrames())
        std::filesystem::create_directory(dir.path() / "frames");
    std::vector<std::string> line = commandLine(dir.path(), save_);
    line[4] = (dir.path() / renamed).string();
    const testing::ProgramRun made = run(line);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    expectWhole(dir.path(), renamed, kRecords);
    EXPECT_FALSE(hasPartFile(dir));
}

// Names that FFmpeg would read as an address (a protocol before a colon),
// given relative to the folder the program runs in: a folder "pipe:0" and a
// file "war:1940…" are files like any other, whatever standard input holds.
TEST_P(FaultTableTest, NamesThatLookLikeAddressesAreFiles)
{
    const std::filesystem::path target(output().target);
    for (const std::string folder : {"pipe:0", "day:1"}) {
        SCOPED_TRACE(folder);
        testing::TempDir dir;
        const std::string name = (target.parent_path() / ("war:1940" + target.filename().string())).string();
        const std::string relative = folder + "/" + name;
        std::filesystem::create_directories(dir.path() / std::filesystem::path(relative).parent_path());
        std::string line = "cd " + testing::quoted(dir.path().string()) + " && exec " + SENKI_EXPORT_PROGRAM + " " +
                           output().command + " " + testing::quoted(save_) + " -o " + testing::quoted(relative);
        for (const std::string& option : output().options)
            line += " " + testing::quoted(option);
        const testing::ProgramRun made = testing::runProgram(line + " </dev/zero");
        EXPECT_EQ(made.exitCode, 0) << made.err;
        expectWhole(dir.path(), relative, kRecords);
    }
}

// A file written over an earlier one keeps the earlier one's permissions.
TEST_P(FaultTableTest, AReplacedFileKeepsItsMode)
{
    testing::TempDir dir;
    plantOld(dir.path());
    const std::filesystem::path file = dir.path() / output().file;
    std::filesystem::permissions(file, std::filesystem::perms(0640));
    const testing::ProgramRun made = run(commandLine(dir.path(), save_));
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_NE(testing::fileBytes(file.string()), "old");
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0640));
}

INSTANTIATE_TEST_SUITE_P(Outputs, FaultTableTest, ::testing::ValuesIn(kOutputs),
                         [](const auto& info) { return std::string(info.param.label); });

// Numbers too large for any integer are usage errors, never read as the
// largest one; so are records named by a text too long to be a date (once a
// crash) or by a day the month does not have. Nothing is written.
TEST(FaultTableNumbersTest, AnOverflowingNumberOrAnImpossibleRecordIsAUsageError)
{
    testing::TempDir saves;
    testing::TempDir dir;
    savegen::SaveOptions options;
    options.records = kRecords;
    std::string error;
    ASSERT_TRUE(savegen::writeSaveFile(saves.file("war.sav"), options, error)) << error;
    const std::string huge = "99999999999999999999";
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"snapshot", "--record", huge, "-o", dir.file("war.bmp")},
         "record 99999999999999999999 is not in the history"},
        {{"snapshot", "--record", "-" + huge, "-o", dir.file("war.png")}, "is not in the history"},
        {{"movie", "-o", dir.file("war.mp4"), "--from", huge}, "is not in the history"},
        {{"movie", "-o", dir.file("war.mp4"), "--scale", huge}, "--scale takes a whole number from 1 to 8"},
        {{"movie", "-o", dir.file("war.mp4"), "--frames-per-record", huge}, "--frames-per-record takes a whole"},
        {{"movie", "-o", dir.file("war.mp4"), "--hold", huge + huge + huge}, "--hold takes a number"},
        {{"movie", "-o", dir.file("war.avi"), "--quality", huge}, "--quality takes a whole number from 0 to 100"},
        {{"movie", "-o", dir.file("war.avi"), "--keyframes", huge}, "--keyframes takes a whole number"},
        {{"movie", "-o", dir.file("war.avi"), "--bitrate", huge}, "--bitrate takes a whole number"},
        {{"snapshot", "--record", "1940" + std::string(28000, ' ') + "/3", "-o", dir.file("war.png")},
         "is neither a record number nor a half month"},
        {{"movie", "-o", dir.file("war.gif"), "--from", std::string(120000, ' ') + "1"}, "is neither a record"},
        {{"movie", "-o", dir.file("war.gif"), "--to", "1939/9/31"}, "\"1939/9/31\" is neither a record"},
        {{"diff", "--from", "1", "--to", "1940/02/30", "-o", dir.file("war.png")}, "\"1940/02/30\" is neither"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> line = {SENKI_EXPORT_PROGRAM, c.arguments[0], saves.file("war.sav")};
        line.insert(line.end(), c.arguments.begin() + 1, c.arguments.end());
        testing::ChildProcess child(line);
        EXPECT_EQ(child.wait(), 2) << c.arguments[2].substr(0, 80);
        EXPECT_NE(child.errorOutput().find(c.message), std::string::npos) << child.errorOutput().substr(0, 300);
        EXPECT_LT(child.errorOutput().size(), 400u) << "a long text is named by its beginning";
    }
    EXPECT_TRUE(dir.tree().empty());
}

// The exit status of the program run with `line`, its standard output the
// write end of a pipe whose reader has gone.
int exitIntoAClosedPipe(const std::vector<std::string>& line)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return -1;
    ::close(ends[0]);
    std::vector<char*> argv;
    for (const std::string& argument : line)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(ends[1], STDOUT_FILENO);
        ::signal(SIGPIPE, SIG_DFL);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(ends[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What info and diff report is their product: a report that cannot be
// written whole (a full device, a reader gone) is never a success.
TEST(FaultTableStandardOutputTest, AReportThatCannotBeWrittenIsNoSuccess)
{
    testing::TempDir saves;
    savegen::SaveOptions options;
    options.records = kRecords;
    std::string error;
    const std::string save = saves.file("war.sav");
    ASSERT_TRUE(savegen::writeSaveFile(save, options, error)) << error;
    const std::vector<std::vector<std::string>> commands = {{"info"},
                                                            {"info", "--json"},
                                                            {"diff", "--from", "0", "--to", "5"},
                                                            {"diff", "--from", "0", "--to", "5", "--json"}};
    for (const auto& command : commands) {
        std::vector<std::string> line = {SENKI_EXPORT_PROGRAM, command[0], save};
        line.insert(line.end(), command.begin() + 1, command.end());
        std::string shell;
        for (const std::string& word : line)
            shell += testing::quoted(word) + " ";
        SCOPED_TRACE(shell);
        const testing::ProgramRun full = testing::runProgram(shell + ">/dev/full");
        EXPECT_EQ(full.exitCode, 1);
        EXPECT_EQ(full.err, "senki-export: cannot write to standard output: No space left on device\n");
        EXPECT_EQ(exitIntoAClosedPipe(line), 128 + SIGPIPE);
    }
}

// nohup, and a shell's background jobs, start the export with signals
// ignored: they stay ignored, and the export goes on to its end.
TEST(FaultTableSignalsTest, SignalsIgnoredAtTheStartStayIgnored)
{
    testing::TempDir dir;
    savegen::SaveOptions options;
    options.records = 256;
    std::string error;
    ASSERT_TRUE(savegen::writeSaveFile(dir.file("war.sav"), options, error)) << error;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction hangUp {
    }, interrupt{};
    ::sigaction(SIGHUP, &ignore, &hangUp);
    ::sigaction(SIGINT, &ignore, &interrupt);
    testing::ChildProcess child({SENKI_EXPORT_PROGRAM, "movie", dir.file("war.sav"), "-o", dir.file("war.gif")});
    ::sigaction(SIGHUP, &hangUp, nullptr);
    ::sigaction(SIGINT, &interrupt, nullptr);
    ASSERT_TRUE(child.waitFor([&] { return child.catchesSignal(SIGTERM); })) << child.errorOutput();
    EXPECT_FALSE(child.catchesSignal(SIGHUP));
    EXPECT_FALSE(child.catchesSignal(SIGINT));
    child.signal(SIGHUP);
    child.signal(SIGINT);
    EXPECT_EQ(child.wait(), 0) << child.errorOutput();
    EXPECT_EQ(testing::probeVideo(dir.file("war.gif"))["nb_read_frames"], "256");
}

}  // namespace
}  // namespace senki
