// Both boolean engines against a polygon clipping library on seeded pairs of every family,
// for union, intersection, difference and exclusive or. Each family has a suite per engine,
// so that a run tells which families fail on which engine. A failing pair is printed as a
// row of keptPairs below (or, when long, by the name its generator makes it under).

#include "DifferentialCheck.h"

#include <gtest/gtest.h>

namespace {

using namespace differential;

// Pairs once found wrong, kept as they were printed.
std::vector<PolygonPair> keptPairs()
{
    // A row holds a name, the rings of the receiver, the rings of the argument and in some rows a
    // fourth value, true; rows without it leave that member at its default. Each side has one ring
    // here, and its first corner is not repeated at the end. Direction is mixed: the squares run
    // clockwise, the decagons counter-clockwise. The order of the sides matters to a difference,
    // which is why one spike and square stand in both orders. Keep every digit: many of these
    // contacts hang on thousandths of a unit, and a rounded coordinate can make a different case.
    return {
        {"identical squares",
         {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
         {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}}},
        {"square beside a square it shares a corner with",
         {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
         {{{10, 10}, {10, 20}, {20, 20}, {20, 10}}}},
        {"rectangle below one it shares its top edge with",
         {{{5, 1}, {5, 3}, {6, 3}, {6, 1}}},
         {{{5, 3}, {5, 4}, {6, 4}, {6, 3}}}},
        {"rectangle crossing a long edge a twentieth of a unit from its corner",
         {{{0, 0}, {0, 40}, {40, 40}, {40, 0}}},
         {{{39.95, 30}, {39.95, 45}, {45, 45}, {45, 30}}}},
        {"long, nearly level side beside the same side moved a hundredth along x, each corner "
         "a hundredth past the end of the other's side and within the tolerance of its line",
         {{{26.339883544420548, -95.505894540632482},
           {7.0212105122586914, -100.42536967432787},
           {-24.892692536860178, -97.729924499953867},
           {-64.074229924793428, -77.726325285143275},
           {-20, -40}}},
         {{{26.34988354442055, -95.505894540632482},
           {7.031210512258691, -100.42536967432787},
           {-24.882692536860176, -97.729924499953867},
           {-64.06422992479342, -77.726325285143275},
           {-19.99, -40}}},
         true},
        {"nearly level sides beside the same sides moved a hundredth along x, a corner of each "
         "within the tolerance of the other's side, the sides crossing a few tolerances on",
         {{{5.9155204152134981, -100.64761982702875},
           {-1.8399912967816574, -100.85328823363253},
           {-6.0476147039680548, -98.851720399188977},
           {-13.415702308707782, -99.727243230790847},
           {-20.446559808386692, -98.139227170178771},
           {-23.742408254438047, -97.594218440047243},
           {-23.742408254438047, -60},
           {5.9155204152134981, -60}}},
         {{{5.925520415213498, -100.64761982702875},
           {-1.8299912967816574, -100.85328823363253},
           {-6.037614703968055, -98.851720399188977},
           {-13.405702308707783, -99.727243230790847},
           {-20.43655980838669, -98.139227170178771},
           {-23.732408254438045, -97.594218440047243},
           {-23.732408254438045, -60},
           {5.925520415213498, -60}}},
         true},
        {"spike whose tip dips across an edge, its crossings closer than the tolerance",
         {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
         {{{5, 9.99}, {4.9566, 10.5}, {5, 11}, {5.0434, 10.5}}}},
        {"corner dipping across an edge by less than the tolerance, cut from the benchmark's "
         "wavy pair at n 80000",
         {{{20.395426714051933, -93.272007143395754},
           {20.338741438600486, -93.047793057267981},
           {0, 0}}},
         {{{20.367012933790441, -93.139755885429452},
           {20.359536106176403, -93.134938512658138},
           {40, 10}}},
         true},
        {"corner touching an edge where the two rings of a difference meet, from the wavy pair "
         "at n 120000",
         {{{-17.029803769121415, 93.551166422070921},
           {-17.010815231674641, 93.474632229776446},
           {-15.540480940575714, 93.730294768947132},
           {0, 0}}},
         {{{-17.427288308960549, 94.074887435627844},
           {-17.085511584883598, 93.583914558028653},
           {-16.375115733519714, 92.562324377619802},
           {40, 10}}},
         true},
        {"corner touching an edge where the two rings of an intersection meet, from the wavy "
         "pair at n 120000",
         {{{44.963740540945437, -84.568057517060964},
           {45.132559227838811, -84.896296274929924},
           {44.736451402811007, -85.105692756362458}}},
         {{{45.130411678526137, -84.945147124754257},
           {45.121376566326305, -84.8701366026729},
           {44.894659964217603, -85.110717554696706},
           {40, 10}}},
         true},
        {"thin tip of a corner crossing an edge, its two crossings closer than the grid step "
         "along the edge",
         {{{3.106377309818587, 98.110212309839085},
           {3.086858753689854, 97.011975231475517},
           {0, 0}}},
         {{{2.9326926358376966, 97.999012656835916},
           {3.2388003241654602, 98.102830828778579},
           {40, 10}}},
         true},
        {"thin tip crossing an edge, both crossings taken onto one point of the edge and the "
         "tip's corners a little more than the tolerance apart, from the wavy pair at n 200000",
         {{{53.903556463144994, -90.096252767909405},
           {53.906386893803131, -90.094559293280483},
           {54.010153522368306, -89.940606920858713},
           {0, 0}}},
         {{{53.843607537960821, -90.318465179731646},
           {53.839834659328687, -89.643780887654927},
           {53.927921413635474, -90.254872254908037}}},
         true},
        {"tips of two thin wedges crossing each other, two of the crossings three grid steps "
         "apart, from the wavy pair at n 40000",
         {{{62.876509507271159, -83.49754130823105},
           {61.428241752651054, -81.22858831729198},
           {0, 0}}},
         {{{62.801489956972461, -83.422084663534847},
           {62.727958558379726, -83.057351941787957},
           {40, 10}}}},
        {"corner a little more than the tolerance across a long edge, the edge after it "
         "crossing closer to the corner than a ten-thousandth of its length, from the wavy pair "
         "at n 80000",
         {{{-28.029892627867575, 100.38164815302061},
           {-28.564430844814222, 100.94792096578372},
           {0, 0}}},
         {{{-25.668961562674525, 91.915510443714865},
           {-24.464844299941134, 86.482639719008148},
           {40, 10}}}},
        {"corner of each within the tolerance of the other's edge, the two edges sharing the "
         "short piece between, from the wavy pair at n 160000",
         {{{18.742542431463747, 102.83001485725092},
           {18.759707311631853, 103.06183876831838},
           {0, 0}}},
         {{{18.789755230253789, 102.69800280098355},
           {18.743283075681237, 102.83403619111995},
           {40, 10}}},
         true},
        {"corner within the tolerance outside an edge whose end lies within it inside the "
         "corner's side, the sliver between them walked apart, from the wavy pair at n 200000",
         {{{40.288688384416488, -88.886838616423091},
           {40.526045218140744, -89.403036852495234},
           {40.613095041907215, -89.363526399702195}}},
         {{{39.811937533926262, -88.134539164810136},
           {40.52478284931847, -90.025171491791298},
           {40.52461672349861, -89.398297012769319}}},
         true},
        {"corner of a wedge poking through a needle a few tolerances wide, crossing its sides "
         "at about eleven degrees, from the wavy pair at n 120000",
         {{{1.2889363106168621, 104.74735257710402},
           {1.2806197553461194, 104.51628995223756},
           {0, 0}}},
         {{{1.1992869572970193, 97.952204781715935},
           {1.3619410901772255, 97.064528816841786},
           {40, 10}}},
         true},
        {"corner within the tolerance of both sides of the other's thin tip, from the wavy pair "
         "at n 250000",
         {{{56.217165474819176, -84.20134416769146},
           {55.876789264788002, -83.686978470441531},
           {55.583141948158875, -83.129503373778377},
           {0, 0}}},
         {{{55.885348049457434, -83.757399301769269},
           {55.875800904730255, -83.67246266954561},
           {55.959154076443106, -84.121198477356103},
           {40, 10}}},
         true},
        {"corner within the tolerance of both sides of the other's thin tip, the tip two "
         "corners a short piece apart",
         {{{56.217165474819176, -84.20134416769146},
           {55.876789264788002, -83.686978470441531},
           {55.583141948158875, -83.129503373778377},
           {0, 0}}},
         {{{55.885348049457434, -83.757399301769269},
           {55.874003669975231, -83.676148722095888},
           {55.875800904730255, -83.67246266954561},
           {55.959154076443106, -84.121198477356103},
           {40, 10}}},
         true},
        {"tip of a thin triangle across an edge by a little more than the tolerance, its two "
         "crossings a grid step apart, from the wavy pair at n 250000",
         {{{56.217165474819176, -84.20134416769146},
           {55.583141948158875, -83.129503373778377},
           {0, 0}}},
         {{{55.885348049457434, -83.757399301769269},
           {55.876789264788002, -83.686978470441531},
           {55.959154076443106, -84.121198477356103}}},
         true},
        {"corner dipping across an edge by a little less than the tolerance, the edges beside it "
         "crossing that edge a few tolerances away, from the wavy pair at n 160000",
         {{{-14.858803814261295, 99.523574560298684},
           {-14.770152535561134, 98.903198098324282},
           {0, 0}}},
         {{{-14.786131548107875, 99.002238362352145},
           {-14.66883044291157, 98.749208939005811},
           {40, 10}}},
         true},
        {"corner lying on the other's short edge, its next edge crossing the other's long edge "
         "a few tolerances on, within a thousandth of its length of the corner, from the wavy "
         "pair at n 80000",
         {{{22.760782570254815, -93.414537414934046},
           {22.869904985926926, -93.830354675401665},
           {0, 0}}},
         {{{22.794822602944862, -93.569036080820268},
           {22.802410851386995, -93.57367596413421},
           {40, 10}}},
         true},
        {"corner a quarter of the tolerance off a long edge, its next edge crossing that edge "
         "just beside it, from the wavy pair at n 40000",
         {{{61.871648334256903, -84.822327806991353},
           {56.698009821994702, -77.193458258246437},
           {0, 0}}},
         {{{60.464821358581375, -82.855226957312311},
           {61.412354182987642, -84.193560646770067},
           {61.595999165208212, -84.11191451515883}}},
         true},
        {"thin spike inside a square whose tip crosses its edge and comes back within the grid "
         "step, meeting nothing else",
         {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
         {{{5, 10.05}, {5.0404, 5}, {4.9596, 5}}},
         true},
        {"thin spike outside a square whose tip dips across its edge within the grid step",
         {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
         {{{5, 9.95}, {4.9596, 15}, {5.0404, 15}}},
         true},
        {"the same spike as the receiver, the square as the argument",
         {{{5, 9.95}, {4.9596, 15}, {5.0404, 15}}},
         {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
         true},
        {"corner on an edge where a difference turns off the cutter, beside a corner dipping "
         "across that edge, from the benchmark's wavy pair at n 80000",
         {{{31.820137521085435, -93.48975947917593},
           {32.011481316477827, -94.076163510463005},
           {32.205916073217345, -94.671954505469103},
           {32.400257439544248, -95.267776618864715},
           {32.591324003076345, -95.854273005380847},
           {0, 0}}},
         {{{32.214652862843373, -94.702682846247768},
           {32.206677036884379, -94.698746320894458},
           {32.204547641975822, -94.616356698199681},
           {40, 10}}},
         true},
        {"corner touching an edge that one ring of a union passes twice, from the wavy pair at "
         "n 120000",
         {{{-13.225433355637094, 100.3759132771398},
           {-13.044351760408793, 101.00176895476922},
           {-12.962604806541764, 100.41019335851293}}},
         {{{-13.179323017292738, 100.42848428285129},
           {-12.961647833884626, 100.56766863782164},
           {-12.994958333697895, 100.6355218248208},
           {40, 10}}},
         true},
        {"corner dipping across an edge by less than the tolerance where the contours meet "
         "nowhere else, from the wavy pair at n 120000",
         {{{-13.225433355637094, 100.3759132771398},
           {-13.044351760408793, 101.00176895476922},
           {-12.962604806541764, 100.41019335851293}}},
         {{{-12.994958333697895, 100.6355218248208},
           {-11.548670455772857, 100.91563791646378},
           {40, 10}}},
         true},
        {"corner touching an edge from inside an intersection, from the benchmark's wavy pair at "
         "n 80000",
         {{{63.830451997037684, -81.375276480563201},
           {64.089316973197626, -81.718510504767764},
           {64.310637759039807, -82.013974648669461},
           {0, 0}}},
         {{{64.277958537462069, -82.09010272112873},
           {64.231753990521142, -81.944136219095284},
           {64.20532582484104, -81.873138177910079},
           {64.19895918805625, -81.878262968634459},
           {64.21262275610836, -81.95946447078876},
           {40, 10}}},
         true},
        {"regular decagons half a radius apart, whose top and bottom edges overlap in part",
         {{{10.0, 0.0},
           {8.090169943749475, 5.877852522924732},
           {3.0901699437494745, 9.510565162951535},
           {-3.0901699437494736, 9.510565162951536},
           {-8.090169943749473, 5.877852522924733},
           {-10.0, 0.0},
           {-8.090169943749476, -5.87785252292473},
           {-3.0901699437494754, -9.510565162951535},
           {3.0901699437494723, -9.510565162951536},
           {8.090169943749473, -5.877852522924734}}},
         {{{15.0, 0.0},
           {13.090169943749475, 5.877852522924732},
           {8.090169943749475, 9.510565162951535},
           {1.9098300562505264, 9.510565162951536},
           {-3.0901699437494727, 5.877852522924733},
           {-5.0, 0.0},
           {-3.0901699437494763, -5.87785252292473},
           {1.9098300562505246, -9.510565162951535},
           {8.090169943749473, -9.510565162951536},
           {13.090169943749473, -5.877852522924734}}}},
        {"tip dipping across an edge by less than the tolerance at two corners, from the "
         "benchmark's wavy pair at n 140000",
         {{{0, 0},
           {9.971072402765923, 100.75124698386101},
           {9.9148219734735, 100.13701737761443},
           {9.857542220244113, 99.51295825858863}}},
         {{{40, 10},
           {9.831435685481281, 100.33196564414719},
           {9.88392524241377, 100.18827045535404},
           {9.911847724126986, 100.11811365961884},
           {9.914836562767057, 100.12262630923297},
           {9.892918458555982, 100.20176188711876},
           {9.846512853045219, 100.35429700515803}}},
         true},
        {"spike whose tip lies on a reflex corner, the difference's two parts meeting only "
         "there, on a coarse grid",
         {{{8, -2},  {7, -3},  {5, -4},  {2, -2},  {2, -3},  {1, -4},  {1, -7}, {0, -3},
           {-2, -6}, {-2, -3}, {-5, -5}, {-2, -1}, {-5, -1}, {-8, -1}, {-3, 0}, {-6, 2},
           {-4, 3},  {-2, 2},  {-4, 5},  {-3, 5},  {-2, 7},  {1, 7},   {2, 7},  {3, 7},
           {4, 5},   {5, 4},   {2, 1},   {4, 1},   {3, 0}}},
         {{{12, -2},
           {9, -3},
           {7, -4},
           {5, -6},
           {2, -5},
           {2, -1},
           {-2, -1},
           {3, 2},
           {0, 5},
           {5, 5},
           {6, 5},
           {7, 8},
           {11, 8},
           {10, 3},
           {13, 1}}}},
        {"corner on an inward corner, the other's piece before it in line with this one's",
         {{{-5, -3}, {-3, -1}, {-5, 2}, {-5, 5}, {5, 5}, {5, -3}}},
         {{{-1, 1}, {-3, -1}, {-6, -2}, {-5, 0}, {-2, 2}, {4, 2}, {4, 1}}}},
        {"corner on a corner whose piece in comes from beyond the other's line but within it, "
         "on a coarse grid",
         {{{4, -1},  {6, -5},  {6, -7}, {2, -3}, {1, -9}, {-2, -5}, {-3, -6},
           {-7, -6}, {-6, -4}, {-7, 0}, {-6, 2}, {-8, 4}, {-3, 3},  {-2, 3},
           {-3, 9},  {1, 3},   {2, 4},  {3, 3},  {7, 4},  {9, 2},   {5, 0}}},
         {{{13, 7},  {11, 6},  {12, 5}, {10, 5}, {10, 1},  {8, 4},  {7, 4},  {5, 1},
           {5, 4},   {3, 4},   {3, 5},  {-1, 4}, {0, 5},   {-1, 8}, {-2, 9}, {-3, 11},
           {1, 11},  {-1, 13}, {3, 12}, {4, 12}, {4, 17},  {6, 13}, {8, 17}, {7, 12},
           {11, 17}, {12, 15}, {9, 11}, {9, 10}, {12, 10}, {12, 9}}}},
        {"edge running back along the other's edge past the other's corner, on a coarse grid",
         {{{1, -4}, {-6, 7}, {4, -3}}},
         {{{6, 2},
           {3, 2},
           {2, 0},
           {0, 1},
           {-2, -1},
           {-2, 3},
           {-4, 5},
           {-9, 10},
           {-2, 7},
           {-1, 11},
           {3, 15},
           {3, 7},
           {5, 7},
           {5, 5}}}},
        {"square and the same square with a point more along its top side",
         {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
         {{{0, 0}, {0, 10}, {5, 10}, {10, 10}, {10, 0}}}},
        {"the same square with a point more along its top side in each, not the same point",
         {{{0, 0}, {0, 10}, {4, 10}, {10, 10}, {10, 0}}},
         {{{0, 0}, {0, 10}, {5, 10}, {10, 10}, {10, 0}}}},
        {"the same outline but for one corner moved a unit along a side, the side drawn in "
         "two pieces in each",
         {{{7, -4},
           {1, -5},
           {-1, -8},
           {-4, -6},
           {-4, -1},
           {-4, 2},
           {-2, 3},
           {-1, 3},
           {4, 8},
           {4, 2},
           {4, 0}}},
         {{{7, -4},
           {1, -5},
           {-1, -8},
           {-4, -6},
           {-4, -1},
           {-4, 2},
           {-2, 3},
           {-1, 3},
           {4, 8},
           {4, 3},
           {4, -1}}}},
        {"outlines along one line that part where one turns off at a corner short of the "
         "other's, then meet again along another",
         {{{9, -2}, {4, -2}, {4, -6}, {-2, 5}}},
         {{{11, -2}, {7, -2}, {6, -2}, {4, -4}, {4, -9}, {3, 6}}}},
        {"outlines that run together along a side and part at its end",
         {{{2, -2}, {2, -4}, {-5, 1}, {1, 6}, {1, 2}, {5, 2}}},
         {{{5, 1}, {2, -6}, {2, -3}, {1, 2}, {1, 4}}}},
        {"triangles sharing a corner, a side of one lying along part of the other's",
         {{{3, -3}, {3, -4}, {1, -4}}},
         {{{4, -2}, {3, -4}, {3, -2}}}},
    };
}

// Every fault is one failure; the first few are written out in full.
void expectNoFaults(const std::vector<std::string>& faults)
{
    // Ten faults give seven failures: six written out and one line that counts the other four. Six
    // or fewer give no counting line, and an empty vector leaves the test passed. Since each
    // engine and family calls this separately, a flood of faults from one cannot use up the six
    // places of another.
    constexpr std::size_t shown = 6;
    // ADD_FAILURE records a failure and carries on, so the loop reaches the later faults; a fatal
    // FAIL would return from the function at the first one. Each failure carries the source
    // position of this helper and not of the test, so the suite name is what tells engine and
    // family apart.
    for (std::size_t i = 0; i < faults.size() && i < shown; ++i)
        ADD_FAILURE() << faults[i];
    // The sizes are unsigned, so the subtraction below needs this guard: with two faults it would
    // wrap round to a huge number instead of giving -4. The wording "of the same family" holds
    // because each test passes the faults of a single family.
    if (faults.size() > shown)
        ADD_FAILURE() << faults.size() - shown << " more faults of the same family";
}

} // namespace

// Many tests here share the name AgreeWithTheClippingLibrary, so the suite name has to be unique:
// googletest builds a class name from the two together, and a repeated pair would not compile. The
// endings also let a filter such as *OnGB.* run the suites of one engine alone.
TEST(KeptPairsOnGB, AgreeWithTheClippingLibrary)
{
    // Control runs from the inside out: keptPairs builds its rows afresh, comparePolygons puts
    // them through the chosen engine and returns the faults as texts, and expectNoFaults turns
    // those into failures. The returned vector is a temporary that lives until the statement ends,
    // so the reference parameter stays valid throughout.
    expectNoFaults(comparePolygons(Engine::GB, keptPairs()));
}
// Nothing ties the ending of the suite name to the Engine value in the body, so the two must be
// changed together. With the wrong value the test would still compile and run, but would report
// one engine's faults under the other's name.
TEST(KeptPairsOnBO, AgreeWithTheClippingLibrary)
{
    // A row added to keptPairs reaches both engines through these two calls, with no new test
    // needed.
    expectNoFaults(comparePolygons(Engine::BO, keptPairs()));
}

// The tests stand outside the unnamed namespace and still find Engine, comparePolygons and the
// generators unqualified: a using directive inside an unnamed namespace carries over to the scope
// around it. Moving that directive into a function would break every test below.
TEST(ConvexPairsOnGB, AgreeWithTheClippingLibrary)
{
    // Areas of a convex pair are easy to check by hand. In the kept row with the crossing a
    // twentieth of a unit from the corner, the shapes cover 1600 and 75.75 and share a strip of
    // 0.05 by 10, which is 0.5. Union is then 1675.25, intersection 0.5, difference 1599.5 and
    // exclusive or 1674.75.
    expectNoFaults(comparePolygons(Engine::GB, convexPairs()));
}
// Two convex shapes intersect in at most one piece, and where they overlap their union has no
// hole. A difference has no such limit: a thin bar laid across a square leaves two parts.
TEST(ConvexPairsOnBO, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::BO, convexPairs()));
}

// With concave outlines any of the operations can give several rings, even from one ring on each
// side. The kept spike whose tip lies on a reflex corner is such a case: the two parts of its
// difference meet in that one point, so walking on into the wrong part there would join them.
TEST(ConcavePairsOnGB, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::GB, concavePairs()));
}
TEST(ConcavePairsOnBO, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::BO, concavePairs()));
}

// Several kept rows are small cuts from wavy pairs: a few corners with long decimals around the
// contact, in many of them closed by a plain far corner such as (0, 0) on the first side or (40,
// 10) on the second. The n in a row's name says which pair it was cut from.
TEST(WavyPairsOnGB, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::GB, wavyPairs()));
}
TEST(WavyPairsOnBO, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::BO, wavyPairs()));
}
// This family has a generator of its own beside wavyPairs, and the kept rows keep the two apart in
// their names, "the benchmark's wavy pair" against "the wavy pair". The same n under the other
// name need not lead to the same outlines.
TEST(BenchmarkWavyPairsOnGB, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::GB, benchmarkWavyPairs()));
}
TEST(BenchmarkWavyPairsOnBO, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::BO, benchmarkWavyPairs()));
}

// A side of a pair is a list of rings, which leaves room for holes, but no kept row uses more than
// one ring on a side. Passing the kept suites therefore says nothing about input with several
// rings.
TEST(HoledPairsOnGB, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::GB, holedPairs()));
}
TEST(HoledPairsOnBO, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::BO, holedPairs()));
}

// Small whole-number coordinates are exact in a double, so contacts on a coarse grid are exact and
// not merely close. In the kept row with a corner on an inward corner, both outlines have (-3,
// -1), and the pieces arriving there from (-5, -3) and (-1, 1) both lie on y = x + 2.
TEST(GridPairsOnGB, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::GB, gridPairs()));
}
TEST(GridPairsOnBO, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::BO, gridPairs()));
}
// The test name allows a reported failure as well as a right answer, yet the call has the same
// form as in the stricter suites. The allowance is not made here, so it has to come with the pairs
// or from comparePolygons; renaming the test changes nothing about what passes.
TEST(CoarseStarPairsOnGB, AnswerRightOrReportAFailure)
{
    expectNoFaults(comparePolygons(Engine::GB, coarseStarPairs()));
}
TEST(CoarseStarPairsOnBO, AnswerRightOrReportAFailure)
{
    expectNoFaults(comparePolygons(Engine::BO, coarseStarPairs()));
}

// Identical outlines have no proper crossing to start from, since every side runs along its twin.
// For the kept squares of side 10, union and intersection both cover 100, while difference and
// exclusive or are empty, so an empty result is a right answer there.
TEST(IdenticalPairsOnGB, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::GB, identicalPairs()));
}
// Equal regions need not have equal corner lists. The kept squares with an extra point at (4, 10)
// in one and (5, 10) in the other have five corners each and no longer match corner for corner,
// yet the four areas stay 100, 100, 0 and 0.
TEST(IdenticalPairsOnBO, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::BO, identicalPairs()));
}

// The kept squares that share only the corner (10, 10) show what a point contact should give:
// union 200, an empty intersection, difference 100 and exclusive or 200. The area is the same
// whether a union is drawn as two rings or as one ring that passes the corner twice.
TEST(PointTouchPairsOnGB, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::GB, pointTouchPairs()));
}
TEST(PointTouchPairsOnBO, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::BO, pointTouchPairs()));
}

// A shared edge encloses nothing, but it must vanish from a union. The kept rectangles meeting
// along y = 3 cover 2 and 1, so the union covers 3, the intersection is empty and the difference
// keeps the whole 2.
TEST(EdgeTouchPairsOnGB, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::GB, edgeTouchPairs()));
}
// Edges may also overlap only in part. The tops of the kept decagons lie at y 9.5106 and run from
// x -3.09 to 3.09 and from 1.91 to 8.09, sharing about 1.18. The heights at the two ends of a top
// differ in the last printed digit, so such edges cannot be matched by comparing coordinates for
// equality.
TEST(EdgeTouchPairsOnBO, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::BO, edgeTouchPairs()));
}

// A small move along x brings nearly level sides much closer than the move itself. In the first
// kept row moved by 0.01, the side from (26.34, -95.51) to (7.02, -100.43) rises about 0.25 per
// unit, so it and its copy lie only about 0.0025 apart, a quarter of the move.
TEST(NearCoincidentPairsOnGB, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::GB, nearCoincidentPairs()));
}
TEST(NearCoincidentPairsOnBO, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::BO, nearCoincidentPairs()));
}

// An outline and its moved copy cover the same area, so the difference is equally large in either
// order and the exclusive or is twice that. This gives a quick check by hand on a reported fault
// of such a pair.
TEST(ShiftedStarPairsOnGB, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::GB, shiftedStarPairs()));
}
TEST(ShiftedStarPairsOnBO, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::BO, shiftedStarPairs()));
}

// Here too the name accepts a reported failure, unlike the ShiftedStarPairs suites above. The two
// families have separate generators, so a pair moved from one to the other comes under a different
// promise.
TEST(CloselyShiftedStarPairsOnGB, AnswerRightOrReportAFailure)
{
    expectNoFaults(comparePolygons(Engine::GB, closelyShiftedStarPairs()));
}
TEST(CloselyShiftedStarPairsOnBO, AnswerRightOrReportAFailure)
{
    expectNoFaults(comparePolygons(Engine::BO, closelyShiftedStarPairs()));
}

// These circles go through comparePolygons like the kept rows, not through compareCurves, so the
// area to expect is that of the corners given and not of a true circle. The kept decagon of radius
// 10, for instance, covers about 293.9, where the circle round it covers 314.2.
TEST(CloseVertexCirclePairsOnGB, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::GB, closeVertexCirclePairs()));
}
TEST(CloseVertexCirclePairsOnBO, AgreeWithTheClippingLibrary)
{
    expectNoFaults(comparePolygons(Engine::BO, closeVertexCirclePairs()));
}

// The flatter the angle between two sides, the less certain the place where they cross. An offset
// of 0.001 in one line moves the crossing along the other by 0.001 / sin(angle): 0.001 at a right
// angle, but about 0.057 at one degree.
TEST(ShallowCrossingCirclePairsOnGB, AnswerRightOrReportAFailure)
{
    expectNoFaults(comparePolygons(Engine::GB, shallowCrossingCirclePairs()));
}
TEST(ShallowCrossingCirclePairsOnBO, AnswerRightOrReportAFailure)
{
    expectNoFaults(comparePolygons(Engine::BO, shallowCrossingCirclePairs()));
}

// Curved pairs take another path, compareCurves, and its faults come back in a form the same
// reporter accepts. keptPairs goes only to comparePolygons, so a curved pair found wrong is not
// covered by adding a row there.
TEST(CurveCirclePairsOnGB, AgreeWithTheClippingLibraryFlattened)
{
    // Flattening itself moves an outline a little. A chord spanning one degree of a circle of
    // radius 10 lies up to 10 * (1 - cos 0.5°), about 0.0004, inside the arc, so a difference of
    // that size between the answers need not come from the engine.
    expectNoFaults(compareCurves(Engine::GB, curveCirclePairs()));
}
TEST(CurveCirclePairsOnBO, AgreeWithTheClippingLibraryFlattened)
{
    expectNoFaults(compareCurves(Engine::BO, curveCirclePairs()));
}

// A new family follows the form of this pair: one suite per engine, each with a single generator
// call, and compareCurves or comparePolygons chosen to suit what the generator returns.
TEST(WavySplinePairsOnGB, AgreeWithTheClippingLibraryFlattened)
{
    expectNoFaults(compareCurves(Engine::GB, wavySplinePairs()));
}
TEST(WavySplinePairsOnBO, AgreeWithTheClippingLibraryFlattened)
{
    expectNoFaults(compareCurves(Engine::BO, wavySplinePairs()));
}
