#include "tools/savegen/campaign_war.h"

#include "tools/savegen/war_powers.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace senki::savegen {

namespace {

struct Campaign {
    std::uint8_t attacker;
    std::uint8_t defender;
    int end;       // the first record after it
    int interval;  // records between two takings
    int next;      // the record of the next taking
};

// Campaigns begin before this share of the span and end before the next;
// the rest is a stalemate.
constexpr double kLastStart = 0.85;
constexpr double kStalemate = 0.9;
constexpr int kMostAtOnce = 2;

int landOf(const Owners& owners, std::uint8_t owner)
{
    int count = 0;
    for (int p = kFirstPaintedProvince; p <= kLastPaintedProvince; ++p)
        count += owners[p] == owner;
    return count;
}

bool borders(const Owners& owners, std::uint8_t attacker, int province)
{
    for (int q = kFirstPaintedProvince; q <= kLastPaintedProvince; ++q)
        if (owners[q] == attacker && adjacent(province, q))
            return true;
    return false;
}

// The provinces of `defender` next to `attacker`'s land.
std::vector<int> frontOf(const Owners& owners, std::uint8_t attacker, std::uint8_t defender)
{
    std::vector<int> front;
    for (int p = kFirstPaintedProvince; p <= kLastPaintedProvince; ++p)
        if (owners[p] == defender && borders(owners, attacker, p))
            front.push_back(p);
    return front;
}

// A campaign of a power with land against one of its neighbours, or none
// when the power drawn has none.
std::optional<Campaign> drawCampaign(const Owners& owners, int record, Random& random)
{
    std::vector<std::uint8_t> attackers;
    for (const Power& power : warPowers())
        if (landOf(owners, power.owner) > 0)
            attackers.push_back(power.owner);
    const std::uint8_t attacker = attackers[std::size_t(random.below(int(attackers.size())))];
    std::vector<std::uint8_t> neighbours;
    for (int p = kFirstPaintedProvince; p <= kLastPaintedProvince; ++p)
        if (owners[p] != attacker && std::find(neighbours.begin(), neighbours.end(), owners[p]) == neighbours.end() &&
            borders(owners, attacker, p))
            neighbours.push_back(owners[p]);
    if (neighbours.empty())
        return std::nullopt;
    const std::uint8_t defender = neighbours[std::size_t(random.below(int(neighbours.size())))];
    // Half the campaigns fast (a taking each record or two), half slow (one in three to six).
    const int interval = random.below(2) ? 1 + random.below(2) : 3 + random.below(4);
    const int length = interval * (3 + random.below(10));
    return Campaign{attacker, defender, record + length, interval, record};
}

// One province of the defender's front to the attacker, or back to its first
// owner when that is the attacker; false when the front has gone.
bool take(Owners& owners, const Owners& prewar, const Campaign& campaign, Random& random)
{
    const std::vector<int> front = frontOf(owners, campaign.attacker, campaign.defender);
    if (front.empty())
        return false;
    const int province = front[std::size_t(random.below(int(front.size())))];
    owners[province] = prewar[province] == campaign.attacker ? prewar[province] : campaign.attacker;
    return true;
}

}  // namespace

std::vector<HistoryRecord> campaignWar(int records, std::uint64_t seed)
{
    Random random(seed);
    Owners owners = prewarOwners(random);
    const Owners prewar = owners;
    std::vector<Campaign> campaigns;
    std::optional<Campaign> counterOffensive;
    int nextStart = 1 + random.below(6);
    const int lastStart = int(kLastStart * records);
    const int stalemate = int(kStalemate * records);

    std::vector<HistoryRecord> history;
    history.reserve(std::size_t(std::max(records, 0)));
    for (int t = 0; t < records; ++t) {
        if (t > 0 && t >= nextStart && t < lastStart && int(campaigns.size()) < kMostAtOnce) {
            std::optional<Campaign> campaign = std::exchange(counterOffensive, std::nullopt);
            if (!campaign || frontOf(owners, campaign->attacker, campaign->defender).empty())
                campaign = drawCampaign(owners, t, random);
            if (campaign) {
                const int length = campaign->end - campaign->next;
                campaign->next = t;
                campaign->end = std::min(t + length, stalemate);
                campaigns.push_back(*campaign);
            }
            // Most campaigns follow soon, some overlapping; now and then the war rests a year or more.
            nextStart = random.unit() < 0.25 ? t + 24 + random.below(30) : t + 2 + random.below(20);
        }
        for (Campaign& campaign : campaigns)
            if (t == campaign.next) {
                campaign.next += campaign.interval;
                if (!take(owners, prewar, campaign, random))
                    campaign.end = t;
            }
        for (auto it = campaigns.begin(); it != campaigns.end();)
            if (t + 1 >= it->end) {
                // The loser strikes back as often as not, so fronts move to and fro.
                if (!counterOffensive && random.below(2))
                    counterOffensive =
                        Campaign{it->defender, it->attacker, 4 + random.below(12), 1 + random.below(3), 0};
                it = campaigns.erase(it);
            } else {
                ++it;
            }

        const double progress = records > 1 ? double(t) / (records - 1) : 0.0;
        const auto powers = warPowers();
        HistoryRecord record;
        record.leadingByte = std::uint8_t(random.next());
        record.ownerCodes = owners;
        record.seriesValues[0] = landOf(owners, powers[0].owner) * 120 + random.below(200);
        record.seriesValues[1] = landOf(owners, powers[2].owner) * 90 + int(1500 * progress) + random.below(200);
        record.seriesValues[2] = 2000 + int(1200 * std::sin(progress * 6.0)) + random.below(150);
        history.push_back(record);
    }
    return history;
}

}  // namespace senki::savegen
