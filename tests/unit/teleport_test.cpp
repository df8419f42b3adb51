// Teleport: the entity chosen, the probe walk over its heights with a 50 ms
// wait before each ground query, and the final placement and heading.
#include "movement/teleport.h"

#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace {

// Runs teleportPlayer inside the testbed's script and compares the native calls it makes, as text,
// with a list built by hand. A test sets up the world, then run() stores its requests in the
// shared vector and lets the script work through them. teleportCalls() afterwards cuts the
// matching stretch out of the trace, counting ends against that same vector, so it is of use only
// after run(). The string helpers number(), placement() and groundQuery() must spell calls exactly
// as the trace describes them.
struct Request {
  float x, y, z;
  bool probe;
  float heading;
};

// runAsScript takes a plain function, so the requests live here.
std::vector<Request> requests;

void teleportAll() {
  for (const Request& request : requests) {
    NativeVector3 position{};
    position.x = request.x;
    position.y = request.y;
    position.z = request.z;
    // Returns only after its probe waits and closing scriptWait(0), so the next request starts
    // where this one ended, on the same script.
    teleportPlayer(position, request.probe, request.heading);
  }
}

class Teleport : public PluginTest {
 protected:
  // Runs the requests on the script, long enough for every probe to end.
  void run(std::vector<Request> list) {
    // Must be filled before the script starts, and stays filled afterwards because teleportCalls()
    // compares against its size.
    requests = std::move(list);
    tb::runAsScript(teleportAll);
    // The longest walk is 18 probes of 50 ms, 900 ms in total, so 2000 ms per request leaves room
    // for it to finish.
    tb::runFor(static_cast<std::uint32_t>(requests.size()) * 2000);
  }

  // The calls of the teleports, from the first ped lookup through the
  // scriptWait(0) that ends the last one.
  static std::vector<tb::Call> teleportCalls() {
    std::vector<tb::Call> calls;
    // Probe waits are scriptWait(50), so a scriptWait(0) marks the end of exactly one teleport.
    std::size_t ended = 0;
    for (const auto& call : tb::trace()) {
      // Skips only what comes before the first playerPed; once one call is kept, the following
      // ones are kept whatever their name, so an unexpected native shows up in the comparison.
      if (calls.empty() && call.name != "playerPed") continue;
      calls.push_back(call);
      // Stops at the last request's closing wait, so calls made in the remaining run time are left
      // out.
      if (call.name == "scriptWait" && call.u(0) == 0 && ++ended == requests.size()) break;
    }
    EXPECT_EQ(ended, requests.size()) << "a teleport did not end";
    return calls;
  }
  static std::vector<std::string> described(const std::vector<tb::Call>& calls) {
    std::vector<std::string> lines;
    for (const auto& call : calls) lines.push_back(call.describe());
    return lines;
  }
};

std::string number(float value) {
  char text[32];
  // %g gives six significant digits, so the coordinates in these tests are chosen to fit: 13.9402
  // and -1215.87 come out unchanged.
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// Entity 1 is the ped and 2 the vehicle in these tests. The trailing 0, 0, 1 are the same for
// probe placements and final ones.
std::string placement(int entity, float x, float y, float z) {
  return "setEntityPosition(" + std::to_string(entity) + ", " + number(x) + ", " + number(y) +
         ", " + number(z) + ", 0, 0, 1)";
}

// The & stands for the pointer through which the height comes back; the trace shows no address
// there.
std::string groundQuery(float x, float y, float z) {
  return "getGroundHeight(" + number(x) + ", " + number(y) + ", " + number(z) + ", &)";
}

TEST_F(Teleport, WithoutProbingPlacesOnceTurnsAndYields) {
  run({{-1215.87f, -3496.03f, 13.9402f, false, 95.717f}});
  EXPECT_EQ(described(teleportCalls()),
            (std::vector<std::string>{"playerPed()", "isPedInAnyVehicle(1, 0)",
                                      placement(1, -1215.87f, -3496.03f, 13.9402f),
                                      "setEntityHeading(1, 95.717)", "scriptWait(0)"}));
  const tb::Entity& ped = tb::world().ped;
  EXPECT_EQ(ped.placements, 1);
  EXPECT_FLOAT_EQ(ped.position.z, 13.9402f);
  EXPECT_FLOAT_EQ(ped.heading, 95.717f);
  EXPECT_EQ(tb::world().vehicle.placements, 0);
}

// The probe walk for one requested z under one ground model.
struct Walk {
  // Serves as the printed value and, with other characters replaced, as the test name, so it must
  // stay unique.
  const char* what;
  tb::GroundModel ground;
  float z;                   // requested
  std::vector<float> tried;  // heights placed at and queried, in order
  float finalZ;
};

// The 17 fixed heights tried after the requested one. The order matters: the first height that
// answers ends the walk. It must be defined above kWalks, whose entries copy it during start-up.
const std::vector<float> kEveryHeight = {100, 150, 50,  0,   200, 250, 300, 350, 400,
                                         450, 500, 550, 600, 650, 700, 750, 800};

// Repeats are kept on purpose: for z = 0 the list starts 0, 100, 150, 50, 0, so height 0 is
// expected twice.
std::vector<float> requestedThenAll(float z) {
  std::vector<float> heights{z};
  heights.insert(heights.end(), kEveryHeight.begin(), kEveryHeight.end());
  return heights;
}

// When ground is found, the final height is the ground plus 2, not the probe height: ground at 180
// first answers the probe at 200 and the entity ends at 182. When no height answers, the entity
// goes back to the requested z.
const Walk kWalks[] = {
    {"ground at the requested height", {tb::GroundKind::Flat, 12.5f}, 30.0f, {30}, 14.5f},
    {"no ground at any height", {tb::GroundKind::None}, 30.0f, requestedThenAll(30), 30.0f},
    {"a listed height requested is tried twice",
     {tb::GroundKind::None},
     0.0f,
     requestedThenAll(0),
     0.0f},
    {"the low heights before 200",
     {tb::GroundKind::AtOrAbove, 180.0f},
     10.0f,
     {10, 100, 150, 50, 0, 200},
     182.0f},
    {"ground below the requested height",
     {tb::GroundKind::AtOrAbove, -20.0f},
     -30.0f,
     {-30, 100},
     -18.0f},
    // Answers only once the entity has stood at the point for the whole wait.
    {"collision loaded after the wait",
     {tb::GroundKind::Collision, 180.0f, 5.0f, 50},
     10.0f,
     {10, 100, 150, 50, 0, 200},
     182.0f},
    {"collision at the first fixed height",
     {tb::GroundKind::Collision, 35.0f, 5.0f, 50},
     20.0f,
     {20, 100},
     37.0f},
};

void PrintTo(const Walk& walk, std::ostream* out) { *out << walk.what; }

class ProbeWalk : public Teleport, public ::testing::WithParamInterface<Walk> {};

TEST_P(ProbeWalk, PlacesWaitsAndAsksAtEachHeightUntilTheGroundAnswers) {
  const Walk& walk = GetParam();
  // Set before run(), because the ground is queried while the script is running.
  tb::world().ground = walk.ground;
  const float x = 2150.5f, y = -1720.25f;
  run({{x, y, walk.z, true, 33.0f}});

  std::vector<std::string> expected{"playerPed()", "isPedInAnyVehicle(1, 0)"};
  for (const float h : walk.tried) {
    // Each height tried costs three calls in a fixed order; asking before the wait would miss
    // ground whose collision is still loading.
    expected.push_back(placement(1, x, y, h));
    expected.push_back("scriptWait(50)");
    expected.push_back(groundQuery(x, y, h));
  }
  expected.push_back(placement(1, x, y, walk.finalZ));
  expected.push_back("setEntityHeading(1, 33)");
  expected.push_back("scriptWait(0)");
  const auto calls = teleportCalls();
  EXPECT_EQ(described(calls), expected);

  // Each query comes a full 50 ms after the placement it follows.
  for (std::size_t k = 0; k + 3 < calls.size(); ++k) {
    // Matches a placement with the query two calls later. The final placement is followed by the
    // heading and the closing wait, so it is passed over. Placements start at index 2 and come
    // every three calls, so k / 3 numbers the probes from 0.
    if (calls[k].name == "setEntityPosition" && calls[k + 2].name == "getGroundHeight") {
      EXPECT_GE(calls[k + 2].time - calls[k].time, 50u) << "probe " << k / 3;
    }
  }

  const tb::Entity& ped = tb::world().ped;
  EXPECT_FLOAT_EQ(ped.position.x, x);
  EXPECT_FLOAT_EQ(ped.position.y, y);
  EXPECT_FLOAT_EQ(ped.position.z, walk.finalZ);
  EXPECT_FLOAT_EQ(ped.heading, 33.0f);
  // One placement for each height tried, plus the final one.
  EXPECT_EQ(ped.placements, static_cast<int>(walk.tried.size()) + 1);
}

INSTANTIATE_TEST_SUITE_P(Grounds, ProbeWalk, ::testing::ValuesIn(kWalks), [](const auto& param) {
  // Test names allow only letters, digits and underscores, so "no ground at any height" becomes
  // no_ground_at_any_height.
  std::string name;
  for (const char* c = param.param.what; *c; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
});

TEST_F(Teleport, NoGroundHoldsTheScriptForEighteenProbeWaits) {
  tb::world().ground = {tb::GroundKind::None};
  run({{10.0f, 20.0f, 30.0f, true, 0.0f}});
  const auto calls = teleportCalls();
  int waits = 0;
  // Comparing the argument leaves out the closing scriptWait(0), which is not a probe.
  for (const auto& call : calls) waits += call.name == "scriptWait" && call.u(0) == 50 ? 1 : 0;
  // The requested height plus the 17 fixed ones.
  EXPECT_EQ(waits, 18);
  EXPECT_GE(calls.back().time - calls.front().time, 900u);
}

TEST_F(Teleport, InAVehicleTheVehicleIsPlacedAndTurnedAtEveryStep) {
  tb::world().inVehicle = true;
  // Heights 10 and 100 get no answer and 150 does, so the vehicle comes to rest at 122.
  tb::world().ground = {tb::GroundKind::AtOrAbove, 120.0f};
  // A value neither request uses, so a ped turned by mistake cannot pass.
  tb::world().ped.heading = 7.0f;
  run({{500.0f, 600.0f, 10.0f, true, 270.0f}, {-40.0f, 80.0f, 5.0f, false, 90.0f}});
  const auto calls = teleportCalls();
  EXPECT_EQ(described(calls), (std::vector<std::string>{"playerPed()",
                                                        "isPedInAnyVehicle(1, 0)",
                                                        "vehiclePedIsUsing(1)",
                                                        placement(2, 500, 600, 10),
                                                        "scriptWait(50)",
                                                        groundQuery(500, 600, 10),
                                                        placement(2, 500, 600, 100),
                                                        "scriptWait(50)",
                                                        groundQuery(500, 600, 100),
                                                        placement(2, 500, 600, 150),
                                                        "scriptWait(50)",
                                                        groundQuery(500, 600, 150),
                                                        placement(2, 500, 600, 122),
                                                        "setEntityHeading(2, 270)",
                                                        "scriptWait(0)",
                                                        "playerPed()",
                                                        "isPedInAnyVehicle(1, 0)",
                                                        "vehiclePedIsUsing(1)",
                                                        placement(2, -40, 80, 5),
                                                        "setEntityHeading(2, 90)",
                                                        "scriptWait(0)"}));
  // The ped rides along; it is never placed or turned on its own.
  EXPECT_EQ(tb::world().ped.placements, 0);
  EXPECT_FLOAT_EQ(tb::world().ped.heading, 7.0f);
  // Three probes and the final placement for the first request, and one placement for the second,
  // which does not probe.
  EXPECT_EQ(tb::world().vehicle.placements, 5);
  EXPECT_FLOAT_EQ(tb::world().vehicle.heading, 90.0f);
}

TEST_F(Teleport, EachTeleportProbesFromItsOwnRequestedHeight) {
  // The first request gets its answer at 300 straight away. The second must begin again at its own
  // 20, which fails, and then 100, so nothing of the first walk carries over; 40 plus 2 gives the
  // final 42.
  tb::world().ground = {tb::GroundKind::AtOrAbove, 40.0f};
  run({{1.0f, 2.0f, 300.0f, true, 0.0f}, {3.0f, 4.0f, 20.0f, true, 0.0f}});
  std::vector<float> queried;
  for (const auto& call : teleportCalls())
    if (call.name == "getGroundHeight") queried.push_back(call.f(2));
  EXPECT_EQ(queried, (std::vector<float>{300, 20, 100}));
  EXPECT_FLOAT_EQ(tb::world().ped.position.z, 42.0f);
}

}  // namespace
