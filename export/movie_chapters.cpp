/*
 * Turns the chronicle's war events within a movie's records into chapters. movieChapters makes a
 * mark at each event's first frame, in milliseconds. chaptersOf folds every mark that starts
 * within kMinChapterSeconds of the open chapter into it, renaming that chapter after the greatest
 * mark, and then ends each chapter where the next one begins.
 */
#include "export/movie_chapters.h"

#include "chronicle/chronicle_text.h"
#include "export/facts.h"
#include "export/movie_request.h"
#include "history/calendar.h"

#include <tuple>

namespace senki {

namespace {

// How great an event is, to name a chapter of several.
auto greatness(const WarEvent& event)
{
    // The rank is the kind first and then the province count, held as a tuple so that the
    // comparison is lexicographic: a fall of 2 provinces beats an offensive of 10.
    const int kind = event.kind == WarEventKind::Fall        ? 3
                     : event.kind == WarEventKind::Offensive ? 2
                     : event.kind == WarEventKind::Return    ? 1
                                                             : 0;
    return std::tuple(kind, event.provinces.size());
}

bool greater(const ChapterMark& a, const ChapterMark& b)
{
    // The opening mark has no event, so any event outranks it. Because only a strictly greater
    // mark replaces the namer, a tie keeps the earlier one.
    if (!b.event)
        return a.event != nullptr;
    return a.event && greatness(*a.event) > greatness(*b.event);
}

// `text` cut to kMaxChapterTitleLength code points, "…" the last.
std::string chapterTitle(const std::string& text)
{
    int codePoints = 0;
    // A byte not of the form 10xxxxxx starts a code point. At the limit, the text is kept whole if
    // that code point is its last; otherwise it is cut before that code point, so the "…" takes
    // the last place.
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((std::uint8_t(text[i]) & 0xC0) != 0x80 && ++codePoints == kMaxChapterTitleLength) {
            std::size_t end = i + 1;
            while (end < text.size() && (std::uint8_t(text[end]) & 0xC0) == 0x80)
                ++end;
            if (end == text.size())
                return text;
            return text.substr(0, i) + "…";
        }
    return text;
}

}  // namespace

std::vector<VideoChapter> chaptersOf(const std::vector<ChapterMark>& marks, std::int64_t lengthMs)
{
    constexpr std::int64_t kApart = std::int64_t(kMinChapterSeconds) * 1000;
    std::vector<VideoChapter> chapters;
    const ChapterMark* naming = nullptr;  // the mark that names the last chapter
    for (const ChapterMark& mark : marks) {
        if (!chapters.empty() && mark.startMs - chapters.back().startMs < kApart) {
            if (greater(mark, *naming)) {
                naming = &mark;
                chapters.back().title = chapterTitle(mark.title);
            }
            continue;
        }
        // The first chapter starts at 0 even when its mark does not.
        chapters.push_back({chapters.empty() ? 0 : mark.startMs, 0, chapterTitle(mark.title)});
        naming = &mark;
    }
    for (std::size_t i = 0; i < chapters.size(); ++i)
        chapters[i].endMs = i + 1 < chapters.size() ? chapters[i + 1].startMs : lengthMs;
    return chapters;
}

std::vector<VideoChapter> movieChapters(const MovieRequest& request, const FramePlan& plan, const HistoryStore& history)
{
    const OwnerLook look(request.names);
    const auto millisecond = [&](std::int64_t frame) { return frame * 1000 / plan.frameRate; };
    const std::vector<WarEvent> events = findWarEvents(history);
    std::vector<ChapterMark> marks = {{0, nullptr, recordDateText(request.first)}};
    for (const WarEvent& event : events)
        if (event.from >= request.first && event.from <= request.last)
            marks.push_back({millisecond(plan.pictureFrom(event.from)->firstFrame), &event,
                             warEventText(event, look).toStdString()});
    return chaptersOf(marks, millisecond(plan.frames));
}

}  // namespace senki
