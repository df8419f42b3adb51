// The testbed: a stand-in for the script-hook library and the game, so the
// plugin runs in tests as it would in the game. Virtual time, scripted keys,
// a small world, and every call the plugin makes recorded as data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tb {

// ---- Clock: virtual milliseconds on an unsigned 32-bit tick.
std::uint32_t now();
void setTime(std::uint32_t tick);     // e.g. just below the wrap
void setFrameStep(std::uint32_t ms);  // length of one frame, 10 ms unless set
std::uint64_t frameNumber();          // frames run so far

// ---- The plugin: load runs the DLL's process attach, unload its detach.
void loadPlugin();
void unloadPlugin();
bool scriptRegistered();
bool keyboardHandlerRegistered();
// For unit tests of code that must run on the script (it yields): runs body
// as the script from the next frame on, then yields every frame.
void runAsScript(void (*body)());
void endScript();  // tears down a script that runAsScript started

// ---- Frames. Each frame delivers the keyboard messages due by its end, then
// advances the clock by one step and runs the script if its wait is over.
void runFrames(int count);
void runFor(std::uint32_t ms);  // frames until the clock has moved ms on

// ---- Keyboard.
struct KeyMessage {
  std::uint32_t time;  // tick at which the handler receives it
  std::uint32_t code;  // virtual-key code
  bool up;             // key-up (else key-down)
  bool wasDown;        // previous-state flag
  bool alt;            // Alt flag
};
void scheduleKey(const KeyMessage& message);
void keyDown(std::uint32_t code, std::uint32_t afterMs = 0);  // delivered afterMs from now
void keyUp(std::uint32_t code, std::uint32_t afterMs = 0);
void tap(std::uint32_t code, std::uint32_t afterMs = 0, std::uint32_t downMs = 30);
void sendKeyNow(std::uint32_t code, bool up);  // straight to the handler
using KeyboardHandlerFn = void (*)(std::uint32_t, std::uint16_t, std::uint8_t, std::int32_t,
                                   std::int32_t, std::int32_t, std::int32_t);
KeyboardHandlerFn keyboardHandler();  // the handler the plugin registered, or null

// ---- World.
struct Vec3 {
  float x, y, z;
};
struct Entity {
  std::int32_t handle;
  Vec3 position;
  float heading;
  bool placed;             // set by the plugin at least once
  std::uint32_t placedAt;  // tick of the last placement
  int placements;          // placements so far
};
enum class GroundKind {
  None,       // no ground at any query
  Flat,       // every query answers with the ground height
  AtOrAbove,  // answers only for query heights at or above the ground
  Collision,  // like AtOrAbove, but only once an entity has stood near the point long enough
};
struct GroundModel {
  GroundKind kind = GroundKind::Flat;
  float height = 0.0f;
  float radius = 50.0f;       // Collision: how near (in x and y) the entity must stand
  std::uint32_t loadMs = 30;  // Collision: how long it must stand there
};
struct MapBlip {
  std::int32_t handle;
  std::int32_t type;  // 4 is the player's map marker
  Vec3 position;
};
struct PluginBlip {
  std::int32_t handle;
  Vec3 position;
  std::int32_t number = -1;
  std::int32_t colour = -1;
  bool shortRange = false;
  bool removed = false;
};
struct World {
  std::int32_t screenWidth = 1280;
  std::int32_t screenHeight = 720;
  Entity ped{1, {0.0f, 0.0f, 0.0f}, 0.0f, false, 0, 0};
  Entity vehicle{2, {0.0f, 0.0f, 0.0f}, 0.0f, false, 0, 0};
  bool inVehicle = false;
  GroundModel ground;
  std::vector<MapBlip> mapBlips;        // walked in this order
  std::vector<PluginBlip> pluginBlips;  // every blip the plugin made, removed ones too
  std::int32_t blipIteratorId = 8;
};
World& world();
void setMarker(Vec3 position);  // adds a type-4 map blip
void setResolution(std::int32_t width, std::int32_t height);
Vec3 playerPosition();  // where the player is (the vehicle's place when in one)
std::vector<const PluginBlip*> shownPluginBlips();

// ---- Screen: the lines drawn in the last frame that ran the script.
struct TextLine {
  std::string text;
  float x, y;  // normalised screen position
  float scaleX, scale;
  std::int32_t font;
  std::int32_t r, g, b, a;
  std::int32_t centre;
  std::int32_t shadow[5];
  std::int32_t edge[5];
};
const std::vector<TextLine>& screen();
std::vector<std::string> screenTexts();

// ---- Trace: every host function and native call, in order.
struct Call {
  std::uint64_t frame;
  std::uint32_t time;
  std::string name;                     // role name, or the host function's name
  std::uint64_t hash;                   // 0 for host functions
  std::vector<std::uint64_t> args;      // raw 64-bit slots, as pushed
  std::vector<std::string> strings;     // strings behind pointer arguments, read at the call
  std::int32_t i(std::size_t k) const;  // argument k as a 32-bit int
  std::uint32_t u(std::size_t k) const;
  float f(std::size_t k) const;                   // argument k as a float
  std::string s(std::size_t k) const;             // the string behind argument k
  std::vector<std::string> describeArgs() const;  // each argument as describe shows it
  std::string describe() const;                   // "name(arg, arg, ...)"
};
const std::vector<Call>& trace();
void clearTrace();
// Off: calls are checked but not recorded, so the testbed itself allocates
// nothing while frames run (for measuring the plugin's own allocations).
void setTracing(bool on);
std::vector<Call> callsNamed(const std::string& name);
std::vector<std::string> describeTrace();  // every call, described

// ---- Problems the plugin caused (unknown native, wrong argument count, ...).
const std::vector<std::string>& errors();
void reportError(const std::string& message);
void clearErrors();  // for tests of the testbed itself

}  // namespace tb
