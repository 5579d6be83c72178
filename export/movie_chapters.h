#pragma once
// The chapters of a movie to share: one at the first frame of each event of
// the chronicle within the movie's records, named with the event's words;
// the events that begin on one record make one chapter, and the movie's
// start before the first event one more, named by its first date.

#include "codec/video_file_writer.h"
#include "export/frame_plan.h"

#include <vector>

namespace senki {

class HistoryStore;
struct MovieRequest;

std::vector<VideoChapter> movieChapters(const MovieRequest& request, const FramePlan& plan,
                                        const HistoryStore& history);

}  // namespace senki
