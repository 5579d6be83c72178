// The movie's timing: the even pace as it always was, a length that the
// whole range fits, and the action pace that passes quiet years quickly.

#include "export/frame_plan.h"
#include "export/movie_request.h"
#include "export/record_moments.h"
#include "history/history_store.h"
#include "support/save_files.h"
#include "tools/savegen/synthetic_save.h"

#include <gtest/gtest.h>

namespace senki {
namespace {

// What every plan keeps: pictures in record order from the first record to
// the last, each at least `least` frames, back to back, adding up.
void expectWellFormed(const FramePlan& plan, const PaceRequest& request, const std::string& name)
{
    ASSERT_FALSE(plan.pictures.empty()) << name;
    EXPECT_EQ(plan.pictures.front().record, request.first) << name;
    EXPECT_EQ(plan.pictures.back().record, request.last) << name;
    std::int64_t frame = 0;
    for (std::size_t i = 0; i < plan.pictures.size(); ++i) {
        const PlannedPicture& picture = plan.pictures[i];
        EXPECT_EQ(picture.firstFrame, frame) << name << ", picture " << i;
        EXPECT_GE(picture.frames, request.minFrames) << name << ", picture " << i;
        if (i > 0)
            EXPECT_GT(picture.record, plan.pictures[i - 1].record) << name << ", picture " << i;
        frame += picture.frames;
    }
    EXPECT_EQ(plan.frames, frame) << name;
}

TEST(FramePlanTest, TheRangeFitsItsLengthAtEitherPace)
{
    // Records 10..29: a change at 15, an event at 20, quiet otherwise.
    std::vector<Moment> moments(20, Moment::Quiet);
    moments[5] = Moment::Change;
    moments[10] = Moment::EventBegins;
    const struct {
        const char* name;
        MoviePace pace;
        std::int64_t lengthFrames;
        std::int64_t holdFrames;
        int minFrames;
        std::int64_t frames;   // of the whole movie
        std::size_t pictures;  // shown
    } cases[] = {
        {"even, no length", MoviePace::Even, 0, 0, 1, 20 * 15, 20},
        {"even, no length, a hold", MoviePace::Even, 0, 45, 1, 20 * 15 + 45, 20},
        {"even, 100 frames", MoviePace::Even, 100, 0, 1, 100, 20},
        {"even, 101 frames and a hold of 40", MoviePace::Even, 101, 40, 1, 101, 20},
        {"even, fewer frames than records", MoviePace::Even, 7, 0, 1, 7, 7},
        {"even, a GIF's two frames a picture", MoviePace::Even, 9, 0, 2, 9, 4},
        {"action, 300 frames", MoviePace::Action, 300, 0, 1, 300, 0},
        {"action, 30 frames", MoviePace::Action, 30, 0, 1, 30, 0},
        {"action, 4 frames: only what happens and the last", MoviePace::Action, 4, 0, 1, 4, 4},
        {"action, 3 frames: spread", MoviePace::Action, 3, 0, 1, 3, 3},
    };
    for (const auto& c : cases) {
        const PaceRequest request{.first = 10,
                                  .last = 29,
                                  .framesPerRecord = 15,
                                  .frameRate = 30,
                                  .holdFrames = c.holdFrames,
                                  .lengthFrames = c.lengthFrames,
                                  .pace = c.pace,
                                  .minFrames = c.minFrames,
                                  .moments = moments};
        const FramePlan plan = planFrames(request);
        expectWellFormed(plan, request, c.name);
        EXPECT_EQ(plan.frames, c.frames) << c.name;
        if (c.pictures > 0)
            EXPECT_EQ(plan.pictures.size(), c.pictures) << c.name;
        if (c.pace == MoviePace::Action && c.lengthFrames >= 30) {
            // The records where something happens are all shown, the event's longest.
            const PlannedPicture* change = plan.pictureFrom(15);
            const PlannedPicture* event = plan.pictureFrom(20);
            ASSERT_EQ(change->record, 15) << c.name;
            ASSERT_EQ(event->record, 20) << c.name;
            EXPECT_GT(event->frames, change->frames) << c.name;
            const std::int64_t busy =
                change->frames + event->frames + plan.pictures.front().frames + plan.pictures.back().frames;
            EXPECT_GE(busy, plan.frames * 8 / 10) << c.name;
        }
    }
}

// The war: 600 records of campaigns with quiet years between, a
// minute long, most of it spent where the war moves.
TEST(FramePlanTest, AMinuteOfAWarThatGoesOnIsSpentWhereItMoves)
{
    HistoryStore history;
    history.replace(testing::historyAreaOf(savegen::syntheticWar(600, 3, savegen::WarKind::Campaigns)));
    MovieRequest request;
    request.last = history.lastIndex();
    request.lengthSeconds = 60;
    request.pace = MoviePace::Action;
    ASSERT_TRUE(checkMovieRequest(request, history));
    const FramePlan plan = planMovie(request, history);
    EXPECT_EQ(plan.frames, 60 * request.frameRate);
    const std::vector<Moment> moments = recordMoments(history, 0, history.lastIndex(), findWarEvents(history));
    std::int64_t moving = 0;
    for (const PlannedPicture& picture : plan.pictures)
        if (moments[std::size_t(picture.record)] != Moment::Quiet)
            moving += picture.frames;
    EXPECT_GE(double(moving) / double(plan.frames), 0.8);

    // Without a length the action pace lasts as long as the even one.
    request.lengthSeconds = 0;
    EXPECT_EQ(planMovie(request, history).frames, totalFrames(request));
    request.pace = MoviePace::Even;
    EXPECT_EQ(planMovie(request, history).frames, 600 * 15);
}

TEST(FramePlanTest, ALengthWithNoTimeForTheRecordsIsRefused)
{
    HistoryStore history;
    history.replace(testing::historyAreaOf(savegen::syntheticWar(8, 1)));
    MovieRequest request;
    request.last = history.lastIndex();
    for (const auto& [length, hold] : {std::pair{2.0, 2.0}, {-1.0, 0.0}, {kMaxLengthSeconds + 1, 0.0}}) {
        request.lengthSeconds = length;
        request.holdSeconds = hold;
        EXPECT_FALSE(checkMovieRequest(request, history)) << length << " s, hold " << hold;
    }
}

}  // namespace
}  // namespace senki
