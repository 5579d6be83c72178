#pragma once
// The chapters of a movie to share: one at 0 s named by the first date, and
// one at the first frame of each event of the chronicle within the movie's
// records, named with the event's words. Chapters begin at least
// kMinChapterSeconds apart: events closer together make one chapter, named
// by the greater of them (a fall before an offensive before a return before
// a peak or turning point, then the most provinces, then the earlier); an
// event within the first seconds names the opening chapter. Titles are cut to
// kMaxChapterTitleLength characters.

#include "chronicle/war_events.h"
#include "codec/video_file_writer.h"
#include "export/frame_plan.h"

#include <string>
#include <vector>

namespace senki {

class HistoryStore;
struct MovieRequest;

// A place where a chapter may begin: an event's first frame, in
// milliseconds, with the event and its words.
struct ChapterMark {
    std::int64_t startMs;
    const WarEvent* event;  // null for the opening, named by its date
    std::string title;
};

// The chapters of marks in the order of their start, the first at 0, in a
// movie of `lengthMs`.
std::vector<VideoChapter> chaptersOf(const std::vector<ChapterMark>& marks, std::int64_t lengthMs);

std::vector<VideoChapter> movieChapters(const MovieRequest& request, const FramePlan& plan,
                                        const HistoryStore& history);

}  // namespace senki
