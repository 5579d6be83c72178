#include "export/movie_chapters.h"

#include "chronicle/chronicle_text.h"
#include "export/movie_request.h"
#include "history/calendar.h"

namespace senki {

std::vector<VideoChapter> movieChapters(const MovieRequest& request, const FramePlan& plan, const HistoryStore& history)
{
    const OwnerLook look(request.names);
    const auto millisecond = [&](std::int64_t frame) { return frame * 1000 / plan.frameRate; };
    std::vector<VideoChapter> chapters;
    for (const WarEvent& event : findWarEvents(history)) {
        if (event.from < request.first || event.from > request.last)
            continue;
        const std::int64_t start = millisecond(plan.pictureFrom(event.from)->firstFrame);
        const std::string title = warEventText(event, look).toStdString();
        if (!chapters.empty() && chapters.back().startMs == start)
            chapters.back().title += " / " + title;
        else
            chapters.push_back({start, 0, title});
    }
    // A chapter starts where the one before it ends, so the movie's start
    // before the first event is a chapter of its own, named by its date (the
    // whole movie, when its range holds no event).
    if (chapters.empty() || chapters.front().startMs > 0)
        chapters.insert(chapters.begin(), {0, 0, recordDateText(request.first)});
    for (std::size_t i = 0; i < chapters.size(); ++i)
        chapters[i].endMs = i + 1 < chapters.size() ? chapters[i + 1].startMs : millisecond(plan.frames);
    return chapters;
}

}  // namespace senki
