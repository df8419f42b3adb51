// The game world as far as the plugin sees it, and the natives that read and
// change it.
#include <cmath>
#include <cstring>

#include "internal.h"
#include "natives.h"

namespace tb {
namespace {

// Keeps a small world of one ped, one vehicle, ground, blips and screen text, and answers native
// calls from it. nativeCall finds a hash in the table from worldNatives and runs its handler,
// which takes arguments from the slots, reads or changes the shared state here and writes any
// answer to the result slots. Text natives build up a style and an entry that the next draw turns
// into a line; frameStarted and frameEnded bracket the frame and publish its lines to screen().
// Tests reach the same state through world() and the setters.
World theWorld;
// Shared by setMarker and addBlipAtPosition, so a map marker and a plugin blip made through them
// do not get the same handle.
std::int32_t nextBlipHandle = 1001;
// Index into mapBlips that firstBlip resets and nextBlip advances, so there is one walk at a time.
std::size_t blipWalkCursor = 0;

// ---- text layer: style set by the text natives, used by the next draw
struct TextStyle {
  std::int32_t font = 0;
  float scaleX = 1.0f, scale = 1.0f;
  std::int32_t r = 255, g = 255, b = 255, a = 255;
  std::int32_t centre = 0;
  std::int32_t shadow[5] = {0, 0, 0, 0, 0};
  std::int32_t edge[5] = {0, 0, 0, 0, 0};
};
TextStyle style;
bool entryOpen = false;
std::string entryText;
// Two pools of lines, this frame's and the last whole frame's, swapped at the
// end of each frame. Slots are reused and never freed, so that drawing
// allocates nothing once the pools have grown to a screenful.
std::vector<TextLine> drawing;
std::size_t drawn = 0;
std::vector<TextLine> shownPool;
std::size_t shownCount = 0;
std::vector<TextLine> shown;  // the last frame's lines as screen() hands them out

Entity* entityByHandle(std::int32_t handle) {
  if (handle == theWorld.ped.handle) return &theWorld.ped;
  if (handle == theWorld.vehicle.handle) return &theWorld.vehicle;
  reportError("unknown entity handle " + std::to_string(handle));
  return nullptr;
}

// Removed blips stay in the list but no longer match, so using a handle after removeBlip is
// reported as an error.
PluginBlip* pluginBlip(std::int32_t handle) {
  for (auto& blip : theWorld.pluginBlips)
    if (blip.handle == handle && !blip.removed) return &blip;
  reportError("no blip of the plugin's with handle " + std::to_string(handle));
  return nullptr;
}

// Returns null without an error, since blipExists may ask about a handle that is unknown.
const MapBlip* mapBlip(std::int32_t handle) {
  for (const auto& blip : theWorld.mapBlips)
    if (blip.handle == handle) return &blip;
  return nullptr;
}

// Height is ignored and both limits are inclusive. With radius 50, an entity 30 away in x and 40
// in y is exactly 50 away and counts; placed at tick 1000 with loadMs 30, it counts from tick
// 1030. Until an entity is placed, placedAt says nothing, hence the placed test.
bool nearPoint(const Entity& entity, float x, float y) {
  const float dx = entity.position.x - x, dy = entity.position.y - y;
  return entity.placed && std::sqrt(dx * dx + dy * dy) <= theWorld.ground.radius &&
         now() - entity.placedAt >= theWorld.ground.loadMs;
}

bool groundAnswers(float x, float y, float z) {
  const GroundModel& ground = theWorld.ground;
  switch (ground.kind) {
    case GroundKind::None:
      return false;
    case GroundKind::Flat:
      return true;
    case GroundKind::AtOrAbove:
      return z >= ground.height;
    case GroundKind::Collision:
      // Either entity can bring the ground in, so placing the vehicle alone is enough.
      return z >= ground.height &&
             (nearPoint(theWorld.ped, x, y) || nearPoint(theWorld.vehicle, x, y));
  }
  return false;
}

using detail::NativeArgs;
using detail::setResultFloat;
using detail::setResultInt;
using detail::setResultVector;

// ---- natives, by role
void screenResolution(const NativeArgs& a, std::uint64_t*) {
  *a.p<std::int32_t>(0) = theWorld.screenWidth;
  *a.p<std::int32_t>(1) = theWorld.screenHeight;
}
void textFont(const NativeArgs& a, std::uint64_t*) { style.font = a.i(0); }
void textScale(const NativeArgs& a, std::uint64_t*) {
  style.scaleX = a.f(0);
  style.scale = a.f(1);
}
void textColour(const NativeArgs& a, std::uint64_t*) {
  style.r = a.i(0);
  style.g = a.i(1);
  style.b = a.i(2);
  style.a = a.i(3);
}
void textCentre(const NativeArgs& a, std::uint64_t*) { style.centre = a.i(0); }
void textDropShadow(const NativeArgs& a, std::uint64_t*) {
  for (std::size_t k = 0; k < 5; ++k) style.shadow[k] = a.i(k);
}
void textEdge(const NativeArgs& a, std::uint64_t*) {
  for (std::size_t k = 0; k < 5; ++k) style.edge[k] = a.i(k);
}
void beginTextEntry(const NativeArgs& a, std::uint64_t*) {
  const char* type = a.p<const char>(0);
  if (!type || std::strcmp(type, "STRING") != 0)
    reportError("text entry of a type other than STRING");
  entryOpen = true;
  entryText.clear();
}
void addTextString(const NativeArgs& a, std::uint64_t*) {
  if (!entryOpen) reportError("text component added outside a text entry");
  const char* text = a.p<const char>(0);
  entryText += text ? text : "";
}
void drawTextEntry(const NativeArgs& a, std::uint64_t*) {
  if (!entryOpen) reportError("text drawn without a text entry");
  // Reuses a slot from an earlier frame when there is one. Every field is overwritten below, so
  // nothing of the old line shows through; a field added to TextLine must be set here too.
  if (drawn == drawing.size()) drawing.emplace_back();
  TextLine& line = drawing[drawn++];
  // assign keeps the slot's buffer, so text that fits its capacity costs no allocation.
  line.text.assign(entryText);
  line.x = a.f(0);
  line.y = a.f(1);
  line.scaleX = style.scaleX;
  line.scale = style.scale;
  line.font = style.font;
  line.r = style.r;
  line.g = style.g;
  line.b = style.b;
  line.a = style.a;
  line.centre = style.centre;
  std::memcpy(line.shadow, style.shadow, sizeof line.shadow);
  std::memcpy(line.edge, style.edge, sizeof line.edge);
  // The game forgets the style once a line is drawn.
  style = TextStyle{};
  entryOpen = false;
}

void playerPed(const NativeArgs&, std::uint64_t* r) { setResultInt(r, theWorld.ped.handle); }
void pedInAnyVehicle(const NativeArgs& a, std::uint64_t* r) {
  setResultInt(r, a.i(0) == theWorld.ped.handle && theWorld.inVehicle ? 1 : 0);
}
void vehiclePedIsUsing(const NativeArgs& a, std::uint64_t* r) {
  setResultInt(r,
               a.i(0) == theWorld.ped.handle && theWorld.inVehicle ? theWorld.vehicle.handle : 0);
}
// The last three arguments are not read. Each placement restarts placedAt, so under
// GroundKind::Collision moving an entity again makes its loadMs wait begin anew.
void setEntityPosition(const NativeArgs& a, std::uint64_t*) {
  Entity* entity = entityByHandle(a.i(0));
  if (!entity) return;
  entity->position = {a.f(1), a.f(2), a.f(3)};
  entity->placed = true;
  entity->placedAt = now();
  ++entity->placements;
  // The ped rides along in position only: its own placed, placedAt and placements stay as they
  // were, so this move does not start a wait for the ped in nearPoint.
  if (entity == &theWorld.vehicle && theWorld.inVehicle) theWorld.ped.position = entity->position;
}
void setEntityHeading(const NativeArgs& a, std::uint64_t*) {
  if (Entity* entity = entityByHandle(a.i(0))) entity->heading = a.f(1);
}
// For an unknown handle nothing is written, and the caller reads the zeros that nativeCall put in
// the result slots.
void entityPosition(const NativeArgs& a, std::uint64_t* r) {
  if (const Entity* entity = entityByHandle(a.i(0))) setResultVector(r, entity->position);
}
void entityHeading(const NativeArgs& a, std::uint64_t* r) {
  if (const Entity* entity = entityByHandle(a.i(0))) setResultFloat(r, entity->heading);
}
void groundHeight(const NativeArgs& a, std::uint64_t* r) {
  const bool found = groundAnswers(a.f(0), a.f(1), a.f(2));
  // The caller's float is left untouched when no ground answers, so the returned 0 or 1 tells
  // whether the value means anything.
  if (found) *a.p<float>(3) = theWorld.ground.height;
  setResultInt(r, found ? 1 : 0);
}

void addBlipAtPosition(const NativeArgs& a, std::uint64_t* r) {
  PluginBlip blip;
  blip.handle = nextBlipHandle++;
  blip.position = {a.f(0), a.f(1), a.f(2)};
  theWorld.pluginBlips.push_back(blip);
  setResultInt(r, blip.handle);
}
void blipNumber(const NativeArgs& a, std::uint64_t*) {
  if (PluginBlip* blip = pluginBlip(a.i(0))) blip->number = a.i(1);
}
void blipColour(const NativeArgs& a, std::uint64_t*) {
  if (PluginBlip* blip = pluginBlip(a.i(0))) blip->colour = a.i(1);
}
void blipShortRange(const NativeArgs& a, std::uint64_t*) {
  if (PluginBlip* blip = pluginBlip(a.i(0))) blip->shortRange = a.i(1) != 0;
}
// Takes a pointer to the handle, not the handle itself. The entry is only flagged, so tests can
// still inspect it in pluginBlips, and the caller's variable is not changed.
void removeBlip(const NativeArgs& a, std::uint64_t*) {
  if (PluginBlip* blip = pluginBlip(*a.p<std::int32_t>(0))) blip->removed = true;
}

void blipWalkId(const NativeArgs&, std::uint64_t* r) { setResultInt(r, theWorld.blipIteratorId); }
// Handle 0 marks the end of the walk, which an empty mapBlips reaches at once in firstBlip.
std::int32_t blipAtCursor() {
  return blipWalkCursor < theWorld.mapBlips.size() ? theWorld.mapBlips[blipWalkCursor].handle : 0;
}
void checkWalkId(const NativeArgs& a) {
  if (a.i(0) != theWorld.blipIteratorId) reportError("blip walk with a foreign iterator id");
}
void firstBlip(const NativeArgs& a, std::uint64_t* r) {
  checkWalkId(a);
  blipWalkCursor = 0;
  setResultInt(r, blipAtCursor());
}
void nextBlip(const NativeArgs& a, std::uint64_t* r) {
  checkWalkId(a);
  ++blipWalkCursor;
  setResultInt(r, blipAtCursor());
}
void blipExists(const NativeArgs& a, std::uint64_t* r) {
  // Handle 0 is ruled out first, so the end of a walk does not count as a blip.
  setResultInt(r, a.i(0) != 0 && mapBlip(a.i(0)) ? 1 : 0);
}
void blipType(const NativeArgs& a, std::uint64_t* r) {
  const MapBlip* blip = mapBlip(a.i(0));
  setResultInt(r, blip ? blip->type : 0);
}
void blipPosition(const NativeArgs& a, std::uint64_t* r) {
  if (const MapBlip* blip = mapBlip(a.i(0))) setResultVector(r, blip->position);
}

}  // namespace

const std::vector<detail::NativeInfo>& detail::worldNatives() {
  // Each row is hash, role name, kind letters and handler. The letters set the argument count
  // nativeCall enforces, so "ifffiii" means seven slots; they must cover every index the handler
  // reads. The table is built once, on the first call, so pointers into it stay valid.
  static const std::vector<NativeInfo> natives = {
      {0x888D57E407E63624, "getScreenResolution", "pp", screenResolution},
      {0x66E0276CC5F6B9DA, "setTextFont", "i", textFont},
      {0x07C837F9A01C34C9, "setTextScale", "ff", textScale},
      {0xBE6B23FFA53FB442, "setTextColour", "iiii", textColour},
      {0xC02F4DBFB51D988B, "setTextCentre", "i", textCentre},
      {0x465C84BC39F1C351, "setTextDropShadow", "iiiii", textDropShadow},
      {0x441603240D202FA6, "setTextEdge", "iiiii", textEdge},
      {0x25FBB336DF1804CB, "beginTextEntry", "s", beginTextEntry},
      {0x6C188BE134E074AA, "addTextString", "s", addTextString},
      {0xCD015E5BB0D96A57, "drawTextEntry", "ff", drawTextEntry},
      {0xD80958FC74E988A6, "playerPed", "", playerPed},
      {0x997ABD671D25CA0B, "isPedInAnyVehicle", "ii", pedInAnyVehicle},
      {0x6094AD011A2EA87D, "vehiclePedIsUsing", "i", vehiclePedIsUsing},
      {0x239A3351AC1DA385, "setEntityPosition", "ifffiii", setEntityPosition},
      {0x8E2530AA8ADA980E, "setEntityHeading", "if", setEntityHeading},
      {0x3FEF770D40960D5A, "getEntityPosition", "ii", entityPosition},
      {0xE83D4F9BA2A38914, "getEntityHeading", "i", entityHeading},
      {0xC906A7DAB05C8D2B, "getGroundHeight", "fffp", groundHeight},
      {0x5A039BB0BCA604B6, "addBlipAtPosition", "fff", addBlipAtPosition},
      {0xA3C0B359DCB848B6, "setBlipNumber", "ii", blipNumber},
      {0x03D7FB09E75D6B7E, "setBlipColour", "ii", blipColour},
      {0xBE8BE4FE60E27B72, "setBlipShortRange", "ii", blipShortRange},
      {0x86A652570E5F25DD, "removeBlip", "r", removeBlip},
      {0x186E5D252FA50E7D, "blipWalkId", "", blipWalkId},
      {0x1BEDE233E6CD2A1F, "firstBlip", "i", firstBlip},
      {0x14F96AA50D6FBEA7, "nextBlip", "i", nextBlip},
      {0xA6DB27D19ECBB7DA, "blipExists", "i", blipExists},
      {0xBE9B0959FFD0779B, "blipType", "i", blipType},
      {0xFA7C7F0AADF25D09, "blipPosition", "i", blipPosition},
  };
  return natives;
}

void detail::frameStarted() {
  constexpr std::size_t kScreenful = 64;  // lines, each room for a long row
  // Fills both pools, because frameEnded swaps them and each becomes the drawing pool in turn.
  // After the first frame the loop has nothing to add.
  for (auto* pool : {&drawing, &shownPool}) {
    while (pool->size() < kScreenful) {
      pool->emplace_back();
      pool->back().text.reserve(kScreenful);
    }
  }
  entryText.reserve(kScreenful);
  drawn = 0;
}

// A frame in which the script drew nothing shows nothing: the game draws
// script text only in the frame it was asked for.
// Runs on the host's side, once the script has yielded.
void detail::frameEnded() {
  shownPool.swap(drawing);
  shownCount = drawn;
  // Slots past shownCount are blank or left from earlier frames, so only the first shownCount are
  // copied: with 3 lines drawn into 64 slots, screen() has 3.
  shown.assign(shownPool.begin(), shownPool.begin() + static_cast<std::ptrdiff_t>(shownCount));
}

World& world() { return theWorld; }

void setMarker(Vec3 position) { theWorld.mapBlips.push_back({nextBlipHandle++, 4, position}); }

void setResolution(std::int32_t width, std::int32_t height) {
  theWorld.screenWidth = width;
  theWorld.screenHeight = height;
}

Vec3 playerPosition() {
  return theWorld.inVehicle ? theWorld.vehicle.position : theWorld.ped.position;
}

// The pointers lead into pluginBlips, so they hold only until another blip is added, which may
// move the vector's storage.
std::vector<const PluginBlip*> shownPluginBlips() {
  std::vector<const PluginBlip*> blips;
  for (const auto& blip : theWorld.pluginBlips)
    if (!blip.removed) blips.push_back(&blip);
  return blips;
}

// Refers to the list that frameEnded rewrites, so a caller comparing two frames must copy the
// first.
const std::vector<TextLine>& screen() { return shown; }

std::vector<std::string> screenTexts() {
  std::vector<std::string> texts;
  for (const auto& line : screen()) texts.push_back(line.text);
  return texts;
}

}  // namespace tb
