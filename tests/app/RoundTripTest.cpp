#include "RoundTripRoads.h"

#include "ui/panels/KRVChangeFontNameController.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Whatever a user made comes back as made: drawings made from seeds are taken along every road
// that must give a drawing back unchanged, and compared with the drawing before: its shapes in
// both stored forms and as scripts read them, its sheets' places on the layout, its resources
// and its values, within what the guide says the road's forms keep; the SXF forms, which
// cannot hold all of a drawing, are compared with the guide's list of what they keep. A failure
// names the seed, the road, the shape and the value that differs; TRALM_ROUND_TRIP_SEED=N runs
// that seed alone, and TRALM_ROUND_TRIP_DRAWINGS=N takes the first N seeds (more than the
// suite's share), and TRALM_ROUND_TRIP_ROAD=text takes only the roads whose names hold it.

namespace {

using roundtrip::Difference;

constexpr int roundTripDrawingsInTheSuite = TRALM_ROUND_TRIP_SUITE_DRAWINGS;

struct Road {
    const char* name;
    std::function<Difference(std::uint32_t)> run;
};

const std::vector<Road>& roads()
{
    using namespace roundtrip;
    static const std::vector<Road> all{
        {"saved and opened in the property-list form",
         [](std::uint32_t seed) { return throughNativeForm(seed, false); }},
        {"saved and opened in the keyed form",
         [](std::uint32_t seed) { return throughNativeForm(seed, true); }},
        {"copied and pasted into a new drawing", throughClipboard},
        {"grouped and ungrouped", throughGroup},
        {"turned, scaled, mirrored and moved, undone and redone", throughUndo},
        {"saved as SFC and as Part 21 and printed, leaving the drawing as it was",
         throughExports},
        {"a group of closed and open members in a boolean, undone and redone", throughBoolean},
        {"a part and a group holding one mirrored and mirrored back", throughMirrors},
        {"a group with dimensions turned by quarter turns and back", throughQuarterTurns},
    };
    return all;
}

// The seeds to run: TRALM_ROUND_TRIP_SEED alone, else the first TRALM_ROUND_TRIP_DRAWINGS (the
// suite's share without it).
std::vector<std::uint32_t> roundTripSeeds()
{
    if (const char* one = std::getenv("TRALM_ROUND_TRIP_SEED"))
        return {std::uint32_t(std::strtoul(one, nullptr, 10))};
    const char* count = std::getenv("TRALM_ROUND_TRIP_DRAWINGS");
    const long drawings = count ? std::strtol(count, nullptr, 10) : roundTripDrawingsInTheSuite;
    std::vector<std::uint32_t> seeds;
    for (long seed = 1; seed <= drawings; ++seed)
        seeds.push_back(std::uint32_t(seed));
    return seeds;
}

// Each road for each seed; a failure for each road on which drawings differ, naming the first
// and how many.
void takeEveryRoad(const std::vector<Road>& roads)
{
    struct Failures {
        std::string first;
        int count = 0;
    };
    std::map<std::string, Failures> failed;
    const std::vector<std::uint32_t> seeds = roundTripSeeds();
    const char* onlyRoad = std::getenv("TRALM_ROUND_TRIP_ROAD");
    for (const std::uint32_t seed : seeds) {
        for (const Road& road : roads) {
            if (onlyRoad && std::string(road.name).find(onlyRoad) == std::string::npos)
                continue;
            const Difference difference = road.run(seed);
            if (!difference)
                continue;
            Failures& failures = failed[road.name];
            if (failures.count++ == 0)
                failures.first = "seed " + std::to_string(seed) + ", " + road.name + ": " +
                                 *difference + " (TRALM_ROUND_TRIP_SEED=" + std::to_string(seed) +
                                 " replays it)";
        }
    }
    for (const auto& [road, failures] : failed)
        ADD_FAILURE() << failures.first << "; " << failures.count << " of " << seeds.size()
                      << " drawings differ on this road";
}

} // namespace

TEST(RoundTrip, EveryRoadGivesBackTheDrawingItWasGiven)
{
    takeEveryRoad(roads());
}

// The fault: the SXF forms changed fonts, the title block and shape kinds without a word. They
// keep what the guide lists as kept, and the save's answer names what the guide lists as lost.
TEST(RoundTrip, TheSxfFormsKeepWhatTheGuideListsAndNameWhatTheyLose)
{
    const KRVChangeFontNameController::ModalRunnerScope fonts{
        [](KRVChangeFontNameController& palette) { palette.okButton().click(); }};
    takeEveryRoad({{"saved as SFC and opened",
                    [](std::uint32_t seed) { return roundtrip::throughSxf(seed, false); }},
                   {"saved as Part 21 and opened",
                    [](std::uint32_t seed) { return roundtrip::throughSxf(seed, true); }}});
}
