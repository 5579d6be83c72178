// How long a GIF's pictures last, from the table of cases that the page's
// GIF is held to as well.

#include "codec/gif_writer.h"
#include "export/frame_plan.h"
#include "export/gif_sink.h"
#include "export/movie_request.h"
#include "history/history_store.h"
#include "support/save_files.h"
#include "support/shared_table.h"
#include "tools/savegen/synthetic_save.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace senki {
namespace {

// Each case gives a record count, frames a record, a frame rate and a hold. It then either marks
// the request refused or lists, for each picture, the GIF delays it must be written with.
TEST(GifTimingTest, TheSharedTableOfDelays)
{
    const QJsonArray cases = testing::sharedCases(SENKI_GIF_TIMING);
    HistoryStore history;
    // One eight-record war serves every case. A case reaches its record count by setting only the
    // last index.
    history.replace(testing::historyAreaOf(savegen::syntheticWar(8, 1)));
    for (const QJsonValue& value : cases) {
        const QJsonObject c = value.toObject();
        MovieRequest request;
        request.output = "war.gif";
        request.format = MovieFormat::Gif;
        request.last = c[QStringLiteral("records")].toInt() - 1;
        request.framesPerRecord = c[QStringLiteral("framesPerRecord")].toInt();
        request.frameRate = c[QStringLiteral("fps")].toInt();
        request.holdSeconds = c[QStringLiteral("holdSeconds")].toDouble();
        // The case itself, as compact JSON, labels every failure so a broken row can be found in
        // the table.
        const std::string name = QJsonDocument(c).toJson(QJsonDocument::Compact).toStdString();
        // Refused cases check only that checkMovieRequest rejects them; no plan is made.
        if (c[QStringLiteral("refused")].toBool()) {
            EXPECT_FALSE(checkMovieRequest(request, history)) << name;
            continue;
        }
        ASSERT_TRUE(checkMovieRequest(request, history)) << name;
        const FramePlan plan = planMovie(request, history);
        const QJsonArray expected = c[QStringLiteral("delays")].toArray();
        // The plan must have exactly one picture for each expected list.
        ASSERT_EQ(plan.pictures.size(), std::size_t(expected.size())) << name;
        for (std::size_t i = 0; i < plan.pictures.size(); ++i) {
            std::vector<int> delays;
            for (const QJsonValue& delay : expected[qsizetype(i)].toArray())
                delays.push_back(delay.toInt());
            // gifCentiseconds gives the picture's time from its frames and the plan's frame rate.
            // gifFrameDelays gives the delays written for it, so one picture can have more than
            // one delay.
            EXPECT_EQ(gifFrameDelays(gifCentiseconds(plan.pictures[i], plan.frameRate)), delays)
                << name << ", picture " << i;
        }
    }
}

}  // namespace
}  // namespace senki
