/*
 * Checks the page that buildWarPage makes from a saved history. It must be one file whose
 * content-security policy admits only its own script and style, by hash. Its data block must hold
 * the chosen records, the held-since records and the chart series. Player names must not end the
 * data block, and its script, style and policy must match the browser page the build makes. The
 * page must stay under 800 KB, and bad ranges or zooms must be refused with a message. The pages
 * are read back through testing::between and testing::pageData.
 */
#include "export/war_page.h"
#include "history/calendar.h"
#include "map/province_tables.h"
#include "support/temp_dir.h"
#include "support/war_page_probe.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

namespace senki {
namespace {

using Owners = std::array<std::uint8_t, kProvinceCount>;

// The stored owners read back: the first record whole, then a count of
// changes and (province, owner) pairs for each later record.
std::vector<Owners> decodeOwners(const QByteArray& bytes, int records)
{
    // The result starts with one record: the first record is stored raw as kProvinceCount owner
    // bytes.
    std::vector<Owners> decoded(1);
    std::copy_n(bytes.constData(), kProvinceCount, decoded[0].begin());
    // Reading goes on just past the first record's bytes.
    qsizetype at = kProvinceCount;
    // The loop stops at the asked count or at the end of the bytes, whichever comes first; a short
    // buffer gives fewer records, which the caller's size check catches.
    for (int r = 1; r < records && at < bytes.size(); ++r) {
        // Each record starts as a copy of the one before, so only the listed changes differ; e.g.
        // a count byte 2 followed by 5,1,9,4 sets province 5 to owner 1 and province 9 to owner 4.
        Owners owners = decoded.back();
        const int changes = std::uint8_t(bytes[at++]);
        // The `at + 1 < bytes.size()` test needs both bytes of a pair to be there; at() throws
        // out_of_range for a province byte at or past kProvinceCount.
        for (int i = 0; i < changes && at + 1 < bytes.size(); ++i, at += 2)
            owners.at(std::uint8_t(bytes[at])) = std::uint8_t(bytes[at + 1]);
        decoded.push_back(owners);
    }
    // Once all records are decoded, `at` must land exactly on the end; leftover bytes mean the
    // encoding holds more than the records.
    EXPECT_EQ(at, bytes.size()) << "every stored byte belongs to a record";
    return decoded;
}

class WarPageTest : public ::testing::Test {
protected:
    // A failed build is flagged in the test and gives an empty array, so the checks that follow
    // fail rather than read a missing value.
    QByteArray page(const HistoryStore& history, const WarPageOptions& options = {})
    {
        Result<QByteArray> built = buildWarPage(history, options);
        EXPECT_TRUE(built) << built.error().message;
        return built ? *built : QByteArray();
    }

    testing::TempDir dir;
};

TEST_F(WarPageTest, OneSelfContainedFileUnderAStrictPolicy)
{
    WarPageOptions options;
    // An apostrophe, angle brackets, an ampersand and double quotes, so the escaping can be
    // checked at the end.
    options.title = "Bob's <war> & \"peace\"";
    const QByteArray html = page(testing::savedHistory(dir.file("war.sav"), 6), options);
    ASSERT_TRUE(html.startsWith("<!DOCTYPE html>"));

    const QByteArray policy = testing::between(html, "http-equiv=\"Content-Security-Policy\" content=\"", "\"");
    const QByteArray script = testing::between(html, "<script type=\"module\">", "</script>");
    const QByteArray style = testing::between(html, "<style>", "</style>");
    ASSERT_FALSE(script.isEmpty());
    ASSERT_FALSE(style.isEmpty());
    // The policy's source expression for an inline block: its SHA-256 in base64 between 'sha256-
    // and a quote, so only that exact text is admitted.
    auto allowed = [](const QByteArray& source) {
        return "'sha256-" + QCryptographicHash::hash(source, QCryptographicHash::Sha256).toBase64() + "'";
    };
    EXPECT_TRUE(policy.startsWith("default-src 'none';")) << policy.toStdString();
    // The script compiles the core's WebAssembly from its own bytes.
    EXPECT_TRUE(policy.contains("script-src " + allowed(script) + " 'wasm-unsafe-eval';")) << policy.toStdString();
    EXPECT_TRUE(policy.contains("style-src " + allowed(style) + ";")) << policy.toStdString();
    // The exports' worker is started from the script's own text, and from nothing else.
    EXPECT_TRUE(policy.contains("worker-src blob:;")) << policy.toStdString();
    // The leading quote keeps 'wasm-unsafe-eval' from matching, while any keyword such as
    // 'unsafe-inline' or 'unsafe-eval' fails.
    EXPECT_FALSE(policy.contains("'unsafe-")) << policy.toStdString();
    // The script holds the page's template to write it again: the markup is
    // what stands around it.
    const QByteArray markup = QByteArray(html).replace(script, "");
    EXPECT_EQ(markup.count("<script"), 2) << "the data block and the one inline script";
    EXPECT_EQ(markup.count("<style"), 1);

    // Nothing to fetch: every address is inline data or a fragment, the style
    // names none, no other URL stands in the markup, and the script has no
    // way to fetch or to make code from text (the addresses it names are in
    // its messages, never fetched).
    static const QRegularExpression address(R"re(\b(?:src|href)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re");
    int addresses = 0;
    for (const auto& match : address.globalMatch(QString::fromUtf8(markup))) {
        // Exactly one of the three groups captures (double-quoted, single-quoted or bare), so
        // joining them gives the value.
        const QString value = match.captured(1) + match.captured(2) + match.captured(3);
        EXPECT_TRUE(value.startsWith("data:") || value.startsWith("#")) << value.toStdString();
        ++addresses;
    }
    // At least one address must be found, so a pattern that matched nothing cannot pass the loop
    // above by default.
    EXPECT_GT(addresses, 0);
    EXPECT_FALSE(style.contains("url(") || style.contains("@import"));
    for (const char* banned : {"http:", "https:"})
        EXPECT_FALSE(markup.contains(banned)) << banned;
    for (const char* banned : {"eval(", "new Function", "fetch(", "XMLHttpRequest", "WebSocket", "EventSource",
                               "sendBeacon", "importScripts"})
        EXPECT_FALSE(script.contains(banned)) << banned;

    // The title is escaped in the attribute and in the text alike: <, >, & and " become entities,
    // while the apostrophe stays, since the attribute is double-quoted.
    EXPECT_TRUE(html.contains("<h1 id=\"title\" title=\"Bob's &lt;war&gt; &amp; &quot;peace&quot;\">Bob's &lt;war&gt; "
                              "&amp; &quot;peace&quot;</h1>"));
    // With no first record set, the document's title is record 0's caption.
    EXPECT_TRUE(html.contains(("<title>" + recordCaption(0) + "</title>").c_str()));
}

TEST_F(WarPageTest, DataHoldsTheChosenRecordsOfTheHistory)
{
    // 300 records run past record 255, where the store's chart table stops, so the chart check
    // below compares each record's own series values.
    const HistoryStore history = testing::savedHistory(dir.file("war.sav"), 300, 7);
    const struct {
        std::int32_t first;
        std::optional<std::int32_t> last;
        int zoom;
    } cases[] = {{0, std::nullopt, 1}, {20, 40, 2}, {250, 299, 3}, {280, 280, 1}};
    // The cases cover the whole history, a middle span, a span ending at the last record 299 at
    // zoom 3, and a single record.
    for (const auto& c : cases) {
        SCOPED_TRACE("records " + std::to_string(c.first) + " to " + std::to_string(c.last.value_or(-1)));
        WarPageOptions options;
        options.firstRecord = c.first;
        options.lastRecord = c.last;
        options.zoom = c.zoom;
        const QJsonObject data = testing::pageData(page(history, options));
        // An unset last record stands for the history's last index, 299 here.
        const int last = c.last.value_or(history.lastIndex());
        EXPECT_EQ(data["first"].toInt(), c.first);
        EXPECT_EQ(data["last"].toInt(), last);
        EXPECT_EQ(data["zoom"].toInt(), c.zoom);

        const auto owners =
            decodeOwners(QByteArray::fromBase64(data["owners"].toString().toLatin1()), last - c.first + 1);
        ASSERT_EQ(int(owners.size()), last - c.first + 1);
        for (int r = c.first; r <= last; ++r)
            ASSERT_EQ(owners[std::size_t(r - c.first)], history.readRecord(r).ownerCodes) << "record " << r;

        const QJsonArray since = data["heldSince"].toArray();
        ASSERT_EQ(since.size(), kProvinceCount);
        for (int p = 0; p < kProvinceCount; ++p) {
            // The expected held-since record walks back from the first exported record while the
            // record before has the same owner; e.g. if the owner at record 20 also held the
            // province at 18 and 19 but not at 17, the value is 18.
            int from = c.first;
            while (from > 0 && history.readRecord(from - 1).ownerCodes[p] == owners[0][p])
                --from;
            EXPECT_EQ(since[p].toInt(), from) << "province " << p;
        }

        const QJsonArray chart = data["chart"].toArray();
        ASSERT_EQ(chart.size(), kSeriesCount);
        // Every record's values, as the viewer's chart reaches the last record too.
        const int charted = last - c.first + 1;
        for (int s = 0; s < kSeriesCount; ++s) {
            const QJsonArray values = chart[s].toArray();
            ASSERT_EQ(values.size(), charted) << "series " << s;
            for (int i = 0; i < charted; ++i)
                EXPECT_EQ(values[i].toInt(), history.readRecord(c.first + i).seriesValues[std::size_t(s)])
                    << "series " << s << ", " << i;
        }
    }
}

// One front end: the war page is the browser page that the build makes,
// with the war filled into its template.
// The player's names travel in the data; a name that holds "</script>" or
// "<!--" ends nothing: the page keeps its two scripts and reads the name back.
TEST_F(WarPageTest, TheNamesTravelInTheDataWhateverTheyHold)
{
    const HistoryStore history = testing::savedHistory(dir.file("war.sav"), 20, 7);
    WarPageOptions options;
    // Owner 3's name holds a closing script tag and a comment opening, either of which, written
    // raw into the data script, would end it or swallow the rest.
    options.names.owners[3] = {"</script><!--x", 0x3a6ea5};
    options.names.values = {"工業力"};
    const QByteArray html = page(history, options);
    // A third closing tag would mean the name had ended the data block.
    EXPECT_EQ(html.count("</script>"), 2) << "the data's script and the page's";
    const QJsonObject names = testing::pageData(html)["names"].toObject();
    EXPECT_EQ(names["owners"]["3"]["name"].toString(), QStringLiteral("</script><!--x"));
    // The colour 0x3a6ea5 comes back as a lower-case #rrggbb string.
    EXPECT_EQ(names["owners"]["3"]["colour"].toString(), QStringLiteral("#3a6ea5"));
    EXPECT_EQ(names["values"][0].toString(), QStringLiteral("工業力"));
}

TEST_F(WarPageTest, IsTheBrowserPageWithTheWarInIt)
{
    // SENKI_WEB_DIR holds the built browser page; the war page must share its script, style and
    // policy byte for byte.
    QFile built(QStringLiteral(SENKI_WEB_DIR "/senki.html"));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly)) << SENKI_WEB_DIR;
    const QByteArray browserPage = built.readAll();
    WarPageOptions options;
    options.title = "war";
    const QByteArray html = page(testing::savedHistory(dir.file("war.sav"), 6), options);
    for (const auto& [open, close] : std::vector<std::pair<QByteArray, QByteArray>>{
             {"<script type=\"module\">", "</script>"},
             {"<style>", "</style>"},
             {"http-equiv=\"Content-Security-Policy\" content=\"", "\""},
         }) {
        const QByteArray part = testing::between(html, open, close);
        EXPECT_FALSE(part.isEmpty()) << open.toStdString();
        EXPECT_EQ(part, testing::between(browserPage, open, close)) << open.toStdString();
    }
    // The browser page's own data block is empty, so everything about the war comes from the
    // filled template.
    EXPECT_TRUE(testing::between(browserPage, "id=\"war-data\">", "</script>").isEmpty());
    EXPECT_FALSE(testing::pageData(html).isEmpty());
}

// The page carries its exports, the core and the base map besides the war.
TEST_F(WarPageTest, AThousandRecordWarStaysWithin800KB)
{
    const QByteArray html = page(testing::savedHistory(dir.file("war.sav"), 1000));
    EXPECT_LE(html.size(), 800 * 1024);
    // With default options, the range runs to the last of the 1000 records.
    EXPECT_EQ(testing::pageData(html)["last"].toInt(), 999);
}

TEST_F(WarPageTest, RefusesWhatTheHistoryDoesNotHold)
{
    const HistoryStore history = testing::savedHistory(dir.file("war.sav"), 6);
    const struct {
        std::int32_t first;
        std::optional<std::int32_t> last;
        int zoom;
        const char* message;
    } cases[] = {
        {-1, std::nullopt, 1, "records -1 to 5 are not in the history, which holds records 0 to 5"},
        {6, std::nullopt, 1, "records 6 to 5 are not in the history"},
        {0, 6, 1, "records 0 to 6 are not in the history"},
        {4, 2, 1, "records 4 to 2 are not in the history"},
        {0, std::nullopt, 0, "the zoom must be 1 to 3, not 0"},
        {0, std::nullopt, 4, "the zoom must be 1 to 3, not 4"},
    };
    for (const auto& c : cases) {
        WarPageOptions options;
        options.firstRecord = c.first;
        options.lastRecord = c.last;
        options.zoom = c.zoom;
        const Result<QByteArray> refused = buildWarPage(history, options);
        ASSERT_FALSE(refused) << c.message;
        // The messages are matched as substrings, so the first case also checks the held range
        // given after the comma.
        EXPECT_NE(refused.error().message.find(c.message), std::string::npos) << refused.error().message;
    }
    // An empty store with default options is refused with this exact message.
    const Result<QByteArray> empty = buildWarPage(HistoryStore(), {});
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().message, "there is no history to export");
}

}  // namespace
}  // namespace senki
