/*
 * Builds the JSON texts the game reports and reads one of them, the saved world, back in. The
 * builders only read: stateJson works from the view it is given, while settingsJson and
 * catalogueJson also look at the global categories. worldJson and restoreWorld are a pair, so a
 * field renamed in one has to be renamed in the other. Values meant for display mostly pass
 * through decimal, while a saved world keeps each float's full value.
 */
#include "state_json.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <nlohmann/json.hpp>

#include "catalogue/catalogue.h"
#include "input/key_names.h"
#include "input/settings.h"
#include "requests.h"

namespace web {
namespace {

using nlohmann::json;

// The first table entry with this code gives the name, so of two names for one code the earlier is
// shown.
json keyJson(std::uint32_t code) {
  for (std::size_t k = 0; k < kKeyNameCount; ++k)
    if (kKeyNames[k].code == code) return {{"name", kKeyNames[k].name}, {"code", code}};
  return {{"name", nullptr}, {"code", code}};  // 0: a name the plugin did not know
}

// Each frame's names for the bindings, in the order the plugin reads them
// (kBindingSettings: OPEN, ENTER, BACK, BACK2, UP, DOWN, WRITE_COORDS).
constexpr const char* kBindingStateNames[] = {"open", "select", "back", "back2",
                                              "up",   "down",   "log"};
// The two tables are paired by index, so a binding added to only one of them stops the build here.
static_assert(std::size(kBindingStateNames) == std::size(kBindingSettings));

// The shortest decimal that reads back as the same float, so 0.9f is sent as
// 0.9 and not as the double nearest to it, 0.8999999761581421.
double decimal(float value) {
  char text[32];
  // Tries 6, 7, then 8 significant digits and stops at the first text that reads back as value:
  // 16777216 fails with 6 and 7 and passes with 8. A float that needs nine digits falls through to
  // the plain conversion, and so does NaN, which equals nothing.
  for (int digits = 6; digits < 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) return std::strtod(text, nullptr);
  }
  return static_cast<double>(value);
}

json vec(const tb::Vec3& at) {
  return {{"x", decimal(at.x)}, {"y", decimal(at.y)}, {"z", decimal(at.z)}};
}

// px and py are the line's fractions of the screen turned into pixels: x 0.5 on a screen 1280 wide
// gives px 640.
json lineJson(const tb::TextLine& line, const tb::World& world) {
  return {{"text", line.text},
          {"x", decimal(line.x)},
          {"y", decimal(line.y)},
          {"px", static_cast<double>(line.x) * world.screenWidth},
          {"py", static_cast<double>(line.y) * world.screenHeight},
          {"scale", decimal(line.scale)},
          {"font", line.font},
          {"r", line.r},
          {"g", line.g},
          {"b", line.b},
          {"a", line.a},
          {"centre", line.centre},
          {"shadow", line.shadow},
          {"edge", line.edge}};
}

// Floats as doubles: every float reads back exactly.
json entityJson(const tb::Entity& entity) {
  return {{"x", entity.position.x},    {"y", entity.position.y},  {"z", entity.position.z},
          {"heading", entity.heading}, {"placed", entity.placed}, {"placedAt", entity.placedAt}};
}

// Leaves value alone when the field is missing or not a number; whole numbers are accepted too.
bool readNumber(const json& object, const char* field, float& value) {
  const auto found = object.find(field);
  if (found == object.end() || !found->is_number()) return false;
  value = found->get<float>();
  return true;
}

// The position and heading are required, while a missing placed or placedAt becomes false or 0. A
// failure part way leaves entity half filled, so restoreWorld passes in a copy.
bool readEntity(const json& object, tb::Entity& entity) {
  if (!object.is_object() || !readNumber(object, "x", entity.position.x) ||
      !readNumber(object, "y", entity.position.y) || !readNumber(object, "z", entity.position.z) ||
      !readNumber(object, "heading", entity.heading))
    return false;
  entity.placed = object.value("placed", false);
  entity.placedAt = object.value("placedAt", 0u);
  return true;
}

}  // namespace

std::string stateJson(const FrameView& view) {
  const tb::World& world = view.world;
  json lines = json::array();
  for (const auto& line : view.lines) lines.push_back(lineJson(line, world));

  // In a vehicle the reported position and heading are the vehicle's, not the ped's.
  const tb::Entity& player = world.inVehicle ? world.vehicle : world.ped;
  // Stays null when the map has no blip of type 4; with several, the last one wins.
  json marker = nullptr;
  for (const auto& blip : world.mapBlips)
    if (blip.type == 4) marker = vec(blip.position);

  json blips = json::array();
  for (const auto& blip : world.pluginBlips) {
    // Removed blips stay in the world's list with this flag set, so they have to be skipped here.
    if (blip.removed) continue;
    json shown = vec(blip.position);
    shown["number"] = blip.number;
    shown["colour"] = blip.colour;
    blips.push_back(shown);
  }

  json calls = json::array();
  // view.calls may still hold calls of other frames; only those made in view.frame are reported.
  for (const auto& call : view.calls)
    if (call.frame == view.frame)
      calls.push_back({{"name", call.name}, {"args", call.describeArgs()}});

  json bindings = json::object();
  for (std::size_t k = 0; k < std::size(kBindingSettings); ++k)
    bindings[kBindingStateNames[k]] = keyJson(view.settings.*kBindingSettings[k].field);

  const json state = {
      {"screen",
       {{"width", world.screenWidth},
        {"height", world.screenHeight},
        {"resolution", resolutionName(world.screenWidth, world.screenHeight)}}},
      {"lines", lines},
      {"player",
       {{"x", decimal(player.position.x)},
        {"y", decimal(player.position.y)},
        {"z", decimal(player.position.z)},
        {"heading", decimal(player.heading)},
        {"inVehicle", world.inVehicle}}},
      {"marker", marker},
      {"blips", blips},
      {"ground", groundName(world.ground.kind)},
      // The stream carries the log's length; its last line too, so that a
      // session records every line the plugin writes.
      {"logCount", view.log.size()},
      {"logLast", view.log.empty() ? json(nullptr) : json(view.log.back())},
      {"calls", calls},
      {"bindings", bindings},
      {"logEnabled", view.settings.logEnabled},
  };
  // The frame and the tick first: a reader can tell a frame that shows what
  // the one before showed by the rest of the text alone.
  const std::string shown = state.dump(-1, ' ', false, json::error_handler_t::replace);
  // nlohmann's objects sort their keys, so frame and tick are joined on as text: {"bindings":...
  // becomes {"frame":7,"tick":120,"bindings":... once substr(1) drops the old brace. The object
  // always has fields, so the comma is never left dangling. The replace handler in the dump above
  // swaps bytes that are not UTF-8 for U+FFFD, where the default would throw.
  return "{\"frame\":" + std::to_string(view.frame) + ",\"tick\":" + std::to_string(view.tick) +
         "," + shown.substr(1);
}

std::string settingsJson(const std::string& text, const Settings& settings) {
  json effective = json::object();
  for (const auto& binding : kBindingSettings)
    effective[binding.key] = keyJson(settings.*binding.field);
  effective["logEnabled"] = settings.logEnabled;
  json colours = json::object();
  // The colours come from the global categories, not from settings. Entry k of kColourSettings is
  // taken to belong to categories[k], so both tables need the same order.
  for (std::size_t k = 0; k < std::size(kColourSettings); ++k)
    colours[kColourSettings[k].key] = categories[k].blipColour;
  effective["colours"] = colours;
  const json answer = {{"text", text}, {"effective", effective}};
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

// pluginBlips are not saved, only the map's own. The ground goes out as its enum number, so both
// games have to number GroundKind alike.
std::string worldJson(const tb::World& world, std::uint32_t tick) {
  json blips = json::array();
  for (const auto& blip : world.mapBlips)
    blips.push_back({{"type", blip.type},
                     {"x", blip.position.x},
                     {"y", blip.position.y},
                     {"z", blip.position.z}});
  const json saved = {{"tick", tick},
                      {"ped", entityJson(world.ped)},
                      {"vehicle", entityJson(world.vehicle)},
                      {"inVehicle", world.inVehicle},
                      {"width", world.screenWidth},
                      {"height", world.screenHeight},
                      {"ground", static_cast<int>(world.ground.kind)},
                      {"mapBlips", blips}};
  return saved.dump();
}

bool restoreWorld(const std::string& text, std::uint32_t& tick) {
  // With exceptions off, broken text gives a discarded value, which the is_object test below
  // refuses.
  const json saved = json::parse(text, nullptr, false);
  // Work goes on in a copy: a false return below comes before tick or the testbed's world is
  // written, and whatever the text does not carry keeps its present value.
  tb::World next = tb::world();
  if (!saved.is_object() || !saved.value("tick", json()).is_number_unsigned() ||
      !readEntity(saved.value("ped", json()), next.ped) ||
      !readEntity(saved.value("vehicle", json()), next.vehicle) ||
      !saved.value("mapBlips", json()).is_array())
    return false;
  next.inVehicle = saved.value("inVehicle", false);
  next.screenWidth = saved.value("width", next.screenWidth);
  next.screenHeight = saved.value("height", next.screenHeight);
  next.ground.kind = static_cast<tb::GroundKind>(saved.value("ground", 1));
  next.mapBlips.clear();
  tick = saved["tick"].get<std::uint32_t>();
  // The world goes in before the markers are made, so the emptied blip list in next cannot
  // overwrite them.
  tb::world() = next;
  // The page makes only markers; each gets a fresh handle here.
  for (const json& blip : saved["mapBlips"])
    if (blip.value("type", 0) == 4)
      tb::setMarker({blip.value("x", 0.0f), blip.value("y", 0.0f), blip.value("z", 0.0f)});
  return true;
}

std::string catalogueJson() {
  json list = json::array();
  for (const auto& category : categories) {
    json items = json::array();
    // The records are a plain array with no end mark; count alone bounds it.
    for (std::int32_t k = 0; k < category.count; ++k) {
      const ItemRecord& item = category.records[k];
      items.push_back({{"name", item.name},
                       {"x", decimal(item.x)},
                       {"y", decimal(item.y)},
                       {"z", decimal(item.z)},
                       {"heading", decimal(item.heading)},
                       {"surveyed", item.surveyed}});
    }
    list.push_back({{"title", category.title}, {"items", items}});
  }
  return json{{"categories", list}}.dump();
}

}  // namespace web
