// Chapters worth clicking: seconds apart, named by the greater event, short titles.

#include "export/facts.h"
#include "export/movie_chapters.h"

#include <gtest/gtest.h>

namespace senki {
namespace {

// Builds an event whose kind and number of provinces are the only things that vary. The provinces
// are all code 40, and from, to and owner are fixed.
WarEvent event(WarEventKind kind, int provinces)
{
    return {kind, 0, 0, 1, std::nullopt, std::vector<int>(std::size_t(provinces), 40)};
}

TEST(MovieChaptersTest, EventsCloseTogetherMakeOneChapterNamedByTheGreater)
{
    // Two offensives of 4 and 9 provinces let the cases show that the larger one names a chapter
    // over the smaller.
    const WarEvent peak = event(WarEventKind::Peak, 30), offensive = event(WarEventKind::Offensive, 4),
                   bigOffensive = event(WarEventKind::Offensive, 9), fall = event(WarEventKind::Fall, 1);
    // '州' is three bytes in UTF-8. sixty is therefore 180 bytes but 60 characters, which shows
    // that titles are cut by characters, not bytes.
    const std::string wordy(70, 'w');
    std::string sixty;
    for (int i = 0; i < 60; ++i)
        sixty += "州";
    // A mark is a time in milliseconds, its event (or nullptr for the opening date) and a title. A
    // chapter is a start, an end and a title.
    const struct {
        const char* name;
        std::vector<ChapterMark> marks;
        std::vector<VideoChapter> chapters;
    } cases[] = {
        {"the opening alone", {{0, nullptr, "1939/09/下旬"}}, {{0, 60000, "1939/09/下旬"}}},
        {"an event in the first seconds names the opening",
         {{0, nullptr, "1939/09/下旬"}, {2000, &peak, "peak"}, {9000, &offensive, "offensive"}},
         {{0, 9000, "peak"}, {9000, 60000, "offensive"}}},
        {"a fall before an offensive, the larger offensive before the smaller, a peak last",
         {{0, nullptr, "1939/09/下旬"},
          {10000, &offensive, "small"},
          {11000, &peak, "peak"},
          {12000, &bigOffensive, "big"},
          {14900, &offensive, "small again"},
          {15000, &peak, "peak"},
          {16000, &fall, "fall"},
          {19999, &bigOffensive, "big"}},
         {{0, 10000, "1939/09/下旬"}, {10000, 15000, "big"}, {15000, 60000, "fall"}}},
        {"titles cut to their characters",
         {{0, nullptr, wordy}, {8000, &fall, sixty}},
         {{0, 8000, std::string(58, 'w') + "…"}, {8000, 60000, sixty.substr(0, 58 * 3) + "…"}}},
    };
    for (const auto& c : cases) {
        // 60000 is the movie's length and becomes the last chapter's end. In these cases a mark
        // 4900 ms after a chapter's start joins it, while one 5000 ms after starts a new chapter.
        // Within a chapter a fall names it over an offensive, and an offensive over a peak.
        const std::vector<VideoChapter> chapters = chaptersOf(c.marks, 60000);
        ASSERT_EQ(chapters.size(), c.chapters.size()) << c.name;
        for (std::size_t i = 0; i < chapters.size(); ++i) {
            EXPECT_EQ(chapters[i].startMs, c.chapters[i].startMs) << c.name << ", chapter " << i;
            EXPECT_EQ(chapters[i].endMs, c.chapters[i].endMs) << c.name << ", chapter " << i;
            EXPECT_EQ(chapters[i].title, c.chapters[i].title) << c.name << ", chapter " << i;
        }
    }
    // 70 ASCII letters become 58 plus "…", 59 characters in all. A 59-character title is left
    // whole.
    std::string fiftyNine = sixty.substr(0, 59 * 3);
    EXPECT_EQ(chaptersOf({{0, nullptr, fiftyNine}}, 1000).front().title, fiftyNine) << "59 characters stay whole";
}

}  // namespace
}  // namespace senki
