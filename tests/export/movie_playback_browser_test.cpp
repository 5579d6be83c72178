// The shared movies in Debian's Chromium, headless: MP4 and WebM play in a
// <video> element and the GIF shows in an <img>, at the movie's size.

#include "export/movie_export.h"
#include "history/history_store.h"
#include "map/base_map.h"
#include "map/pixel_image.h"
#include "map/territory_painter.h"
#include "support/headless_browser.h"
#include "support/save_files.h"
#include "support/temp_dir.h"
#include "tools/savegen/synthetic_save.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <regex>

namespace senki {
namespace {

// Reports in its title what each element made of its movie, once all have said.
constexpr const char* kPage = R"(<!doctype html><title>waiting</title>
<video id="mp4" src="war.mp4" muted></video><video id="webm" src="war.webm" muted></video><img id="gif">
<script>
const said = {};
const tell = (id, what) => { said[id] = what; if (Object.keys(said).length === 3) document.title = JSON.stringify(said, Object.keys(said).sort()); };
for (const id of ['mp4', 'webm']) {
  const video = document.getElementById(id);
  video.onloadeddata = () => tell(id, video.videoWidth + 'x' + video.videoHeight + ' ' + video.duration + 's');
  video.onerror = () => tell(id, 'error ' + video.error.code);
}
const gif = document.getElementById('gif');
gif.onload = () => tell('gif', gif.naturalWidth + 'x' + gif.naturalHeight);
gif.onerror = () => tell('gif', 'error');
gif.src = 'war.gif';
</script>)";

// Exports the same five-record span as MP4, WebM and GIF into one directory, then opens a page
// beside them in headless Chromium and reads back what each element decoded.
TEST(MoviePlaybackBrowserTest, EachFormatPlaysInChromium)
{
    testing::TempDir dir;
    HistoryStore history;
    // The synthetic war has six records, so record 5, the request's last, is its final one.
    history.replace(testing::historyAreaOf(savegen::syntheticWar(6, 3)));
    const TerritoryPainter painter(pixelsOf(loadBaseMap().value()));
    for (const char* name : {"war.mp4", "war.webm", "war.gif"}) {
        MovieRequest request;
        request.output = dir.file(name);
        // The format follows the file's extension; value() relies on all three names mapping to a
        // known format.
        request.format = movieFormatOf(request.output).value();
        request.last = 5;
        const Result<MovieSummary> made = exportMovie(history, painter, request);
        ASSERT_TRUE(made) << made.error().message;
    }
    // The page sits next to the movies so that its relative src attributes find them; strlen
    // leaves the terminating NUL out of the file.
    testing::writeBytes(dir.file("play.html"), std::vector<std::uint8_t>(kPage, kPage + std::strlen(kPage)));

    const auto run =
        testing::browse(SENKI_CHROMIUM, dir.file("profile"),
                        QUrl::fromLocalFile(QString::fromStdString(dir.file("play.html"))).toString().toStdString(),
                        "--allow-file-access-from-files --dump-dom");
    std::smatch title;
    // If no title appears in stdout, the browser's stderr is printed to explain the failure.
    ASSERT_TRUE(std::regex_search(run.out, title, std::regex("<title>(.*)</title>"))) << run.err;
    // The page sorts the keys, so this string does not depend on which element answered first. The
    // MP4 reports one more row than the WebM and the GIF, 376 against 375.
    EXPECT_EQ(title[1].str(), R"({"gif":"560x375","mp4":"560x376 3s","webm":"560x375 3s"})");
}

}  // namespace
}  // namespace senki
