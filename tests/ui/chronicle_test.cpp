// 戦記 in the window: the events of the war listed, a click or Enter going
// to an event with its provinces marked, the keys to the next and the
// previous one, the change strip marking them, a history replaced while its
// events were being found, and front lines on the view.

#include "chronicle/chronicle_text.h"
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
    bool marked = false;
    for (int y = 0; y < shown.height() && !marked; ++y)
        for (int x = 0; x < shown.width() && !marked; ++x)
            marked = (shown.pixel(x, y) | 0xFF000000u) == 0xFFFFD000u;
    EXPECT_TRUE(marked);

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

// A long war of random owners opened, and a short one opened while the long
// one's events are still being found: the long one's are never listed.
TEST_F(ChronicleTest, AHistoryReplacedWhileItsEventsAreFoundListsTheNewOnesOnly)
{
    const std::string random = save(20000, 1, 0, savegen::WarKind::Random), plain = save(40, 7);
    std::vector<int> listed;
    QObject::connect(chronicle(), &ChroniclePanel::eventsListed,
                     [&] { listed.push_back(chronicle()->model()->rowCount()); });
    for (const std::string& path : {random, plain}) {
        dialogs.fileAnswers.push_back(QString::fromStdString(path));
        action("openAction")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window.readingSave(); }, 60000));
    }
    ASSERT_TRUE(savesRead());
    const std::vector<WarEvent> found = events();
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(chronicle()->events(), found);
    for (const int rows : listed)
        EXPECT_TRUE(rows == 0 || rows == int(found.size())) << rows << " events listed";
    std::vector<std::int32_t> starts;
    for (const WarEvent& event : found)
        starts.push_back(event.from);
    EXPECT_EQ(window.findChild<ChangeStrip*>()->eventRecords(), starts);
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
