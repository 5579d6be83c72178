// 戦記 in the window: the events of the war listed, a click or Enter going
// to an event with its provinces marked, the keys to the next and the
// previous one, the change strip marking them, a history replaced while its
// events were being found, and front lines on the view.

#include "chronicle/chronicle_text.h"
#include "history/history_loader.h"
#include "map/facts.h"
#include "ui/chronicle_panel.h"
#include "ui/timeline_slider.h"
#include "window_fixture.h"

#include <QTest>

namespace senki {
namespace {

class ChronicleTest : public testing::WindowFixture {
protected:
    ChroniclePanel* chronicle() const { return window.findChild<ChroniclePanel*>(); }
    QModelIndex row(int i) const { return chronicle()->model()->index(i, 0); }
    std::vector<WarEvent> events() const { return findWarEvents(window.history()); }
};

TEST_F(ChronicleTest, TheEventsAreListedAndEachLeadsToItsRecord)
{
    open(save(40, 7));
    const std::vector<WarEvent> found = events();
    ASSERT_GE(found.size(), 2u);
    ASSERT_EQ(chronicle()->model()->rowCount(), int(found.size()));
    EXPECT_EQ(row(0).data().toString(), warEventText(found[0], OwnerLook()));
    std::vector<std::int32_t> starts;
    for (const WarEvent& event : found)
        starts.push_back(event.from);
    EXPECT_EQ(window.findChild<ChangeStrip*>()->eventRecords(), starts);

    // A click on the second event: its record, its provinces marked.
    const QRect at = chronicle()->visualRect(row(1));
    QTest::mouseClick(chronicle()->viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_EQ(slider()->value(), found[1].from);
    const QImage shown = view()->picture();
    EXPECT_NE(shown, window.maps().workMap()) << "the event's provinces are marked on the view";
    bool light = false, dark = false;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            light = light || (shown.pixel(x, y) & 0xFFFFFFu) == kEventRingLightColour;
            dark = dark || (shown.pixel(x, y) & 0xFFFFFFu) == kEventRingDarkColour;
        }
    EXPECT_TRUE(light && dark) << "a ring in two tones";

    // Enter on the first; then the keys, from the record shown.
    chronicle()->setCurrentIndex(row(0));
    QTest::keyClick(chronicle(), Qt::Key_Return);
    EXPECT_EQ(slider()->value(), found[0].from);
    slider()->setValue(0);
    action("nextEventAction")->trigger();
    EXPECT_EQ(slider()->value(), found[0].from);
    const auto later =
        std::find_if(found.begin(), found.end(), [&](const WarEvent& event) { return event.from > found[0].from; });
    ASSERT_NE(later, found.end());
    action("nextEventAction")->trigger();
    EXPECT_EQ(slider()->value(), later->from);
    action("previousEventAction")->trigger();
    EXPECT_EQ(slider()->value(), found[0].from);
    slider()->setValue(window.history().lastIndex());
    action("nextEventAction")->trigger();
    EXPECT_EQ(slider()->value(), window.history().lastIndex()) << "nothing after the last event";
}

// A long war of random owners given to the chronicle, and a short one given
// while the long one's events are still being found: the long one's are
// never listed, and the short one's are once.
TEST_F(ChronicleTest, AHistoryReplacedWhileItsEventsAreFoundListsTheNewOnesOnly)
{
    const auto historyOf = [](const std::string& path) {
        HistoryStore history;
        history.replace(readSaveFile(path)->historyArea);
        return history;
    };
    const HistoryStore random = historyOf(save(20000, 1, 0, savegen::WarKind::Random)), plain = historyOf(save(40, 7));
    const OwnerLook look;
    ChroniclePanel panel(look);
    std::vector<int> listed;
    QObject::connect(&panel, &ChroniclePanel::eventsListed, [&] { listed.push_back(panel.model()->rowCount()); });
    panel.findEvents(random);
    panel.findEvents(plain);
    EXPECT_TRUE(panel.finding());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.finding(); }, 60000));
    const std::vector<WarEvent> found = findWarEvents(plain);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(panel.events(), found);
    EXPECT_EQ(listed, (std::vector<int>{0, 0, int(found.size())}));
    panel.findEvents(plain);
    EXPECT_FALSE(panel.finding()) << "the same history keeps its list";
}

TEST_F(ChronicleTest, FrontLinesAreDrawnOnTheViewOnly)
{
    open(save(40, 7));
    action("frontLinesAction")->trigger();
    const QImage shown = view()->picture();
    int front = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            front += (shown.pixel(x, y) & 0xFFFFFFu) == kFrontLineColour;
    EXPECT_GT(front, 0);
    EXPECT_NE(shown, window.maps().workMap()) << "the snapshot keeps the plain map";
    action("frontLinesAction")->trigger();
    EXPECT_EQ(view()->picture(), window.maps().workMap());
}

}  // namespace
}  // namespace senki
