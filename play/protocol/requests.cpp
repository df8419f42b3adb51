/*
 * Checks what comes in from outside and turns it into typed values. The JSON readers begin with
 * readObject and fetch fields through small helpers that test the type first, since nlohmann's get
 * throws on a wrong one. The first failure ends the reading with false and a reason in error, and
 * the results are meant for use only after true. kScreens and kGrounds serve both directions:
 * readWorld goes from name to value, resolutionName and groundName from value to name.
 */
#include "requests.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace web {
namespace {

using nlohmann::json;

struct Screen {
  const char* name;
  std::int32_t width, height;
};
// tiny: the smallest screen with room for one row of an item list.
constexpr Screen kScreens[] = {{"720p", 1280, 720}, {"1080p", 1920, 1080}, {"tiny", 320, 240}};

struct Ground {
  const char* name;
  tb::GroundKind kind;
};
constexpr Ground kGrounds[] = {{"flat", tb::GroundKind::Flat},
                               {"collision", tb::GroundKind::Collision},
                               {"none", tb::GroundKind::None},
                               {"at-or-above", tb::GroundKind::AtOrAbove}};

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;
constexpr std::uint32_t kMaxStepFrames = 60 * 600;  // ten minutes of game
constexpr std::uint32_t kMaxStepMs = 600 * 1000;

// Exceptions are off, so broken text, an empty body included, comes back as a discarded value; a
// valid [1] gets the other message.
bool readObject(const std::string& body, json& object, std::string& error) {
  object = json::parse(body, nullptr, false);
  if (object.is_object()) return true;
  error = object.is_discarded() ? "the body is not valid JSON" : "the body must be a JSON object";
  return false;
}

// A missing field counts as false, so a caller that needs the field has to check for it first, as
// readPause does. A null is present and not a boolean, so it is an error.
bool readBool(const json& object, const char* field, bool& value, std::string& error) {
  const auto found = object.find(field);
  if (found == object.end()) {
    value = false;
    return true;
  }
  if (!found->is_boolean()) {
    error = std::string("\"") + field + "\" must be true or false";
    return false;
  }
  value = found->get<bool>();
  return true;
}

bool readCount(const json& object, const char* field, std::uint32_t limit, std::uint32_t& value,
               std::string& error) {
  // at() throws when the field is missing, so readStep calls this only for a field it has found.
  const json& number = object.at(field);
  // The type test has to come before get. An unsigned number too big for int64, such as
  // 18446744073709551615, turns negative in the conversion and is refused as less than 1.
  if (!number.is_number_integer() || number.get<std::int64_t>() < 1 ||
      number.get<std::int64_t>() > limit) {
    error =
        std::string("\"") + field + "\" must be a whole number from 1 to " + std::to_string(limit);
    return false;
  }
  value = static_cast<std::uint32_t>(number.get<std::int64_t>());
  return true;
}

// A whole number from least to most (a JSON integer, not 16.5 or true).
bool wholeIn(const json& number, std::uint64_t least, std::uint64_t most) {
  std::uint64_t value = 0;
  // The parser stores whole numbers without a minus sign as unsigned. One with a minus sign is
  // signed, so -0 passes through the second branch and -5 is refused.
  if (number.is_number_unsigned()) {
    value = number.get<std::uint64_t>();
  } else if (number.is_number_integer() && number.get<std::int64_t>() >= 0) {
    value = static_cast<std::uint64_t>(number.get<std::int64_t>());
  } else {
    return false;
  }
  return value >= least && value <= most;
}

// A command without a tick happens now; tick is left alone on failure.
bool readTick(const json& object, std::uint32_t now, std::uint32_t& tick, std::string& error) {
  const auto found = object.find("tick");
  if (found == object.end()) {
    tick = now;
    return true;
  }
  if (!wholeIn(*found, 0, UINT32_MAX)) {
    error = "\"tick\" must be a whole number from 0 to 4294967295";
    return false;
  }
  tick = found->get<std::uint32_t>();
  return true;
}

bool readCoordinate(const json& object, const char* field, bool required, float& value,
                    std::string& error) {
  const auto found = object.find(field);
  if (found == object.end() && !required) {
    value = 0.0f;
    return true;
  }
  // The range is tested on the double, before narrowing to float. Written as negated comparisons,
  // the test would also refuse NaN, for which every comparison is false.
  if (found == object.end() || !found->is_number() || !(found->get<double>() >= -1e6) ||
      !(found->get<double>() <= 1e6)) {
    error = std::string("\"") + field + "\" must be a number between -1000000 and 1000000";
    return false;
  }
  value = found->get<float>();
  return true;
}

}  // namespace

// Decodes each character to its code point, since the byte patterns alone do not rule out
// forbidden values. Empty text passes.
bool isUtf8(const std::string& text) {
  std::size_t k = 0;
  while (k < text.size()) {
    const auto lead = static_cast<unsigned char>(text[k]);
    std::size_t extra = 0;
    std::uint32_t point = 0;
    if (lead < 0x80) {
      ++k;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      // extra is the number of bytes that follow and point starts with the lead byte's own bits.
      // For C3 A9, point is 3, then 3 * 64 + 0x29 = 0xE9.
      extra = 1, point = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, point = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, point = lead & 0x07u;
    } else {
      return false;
    }
    // k + extra is the index of the character's last byte, so it has to lie inside the text before
    // the loop reads that far.
    if (k + extra >= text.size()) return false;  // cut short
    for (std::size_t m = 1; m <= extra; ++m) {
      const auto next = static_cast<unsigned char>(text[k + m]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and points past the last one are not UTF-8.
    static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // kLeast holds the smallest point that needs each length: C0 80 decodes to 0, below 0x80, so
    // it is refused as overlong.
    if (point < kLeast[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
      return false;
    k += extra + 1;
  }
  return true;
}

bool readKeyEvent(const std::string& body, KeyEvent& event, std::string& error) {
  json object;
  if (!readObject(body, object, error)) return false;
  const auto type = object.find("type");
  if (type == object.end() || !type->is_string() || (*type != "keydown" && *type != "keyup")) {
    error = "\"type\" must be \"keydown\" or \"keyup\"";
    return false;
  }
  const auto code = object.find("code");
  if (code == object.end() || !code->is_string()) {
    error = "\"code\" must be the KeyboardEvent's code, a string";
    return false;
  }
  event.up = *type == "keyup";
  // Any string passes here; whether it names a known key is decided later, by keyMessageFor.
  event.code = code->get<std::string>();
  const auto stamp = object.find("t");
  // A missing or unusable t is no error: the event counts as unstamped and keyEventTick falls back
  // to its arrival tick.
  event.stamped =
      stamp != object.end() && stamp->is_number() && std::isfinite(stamp->get<double>());
  event.pageMs = event.stamped ? stamp->get<double>() : 0;
  return readBool(object, "repeat", event.repeat, error) &&
         readBool(object, "altKey", event.alt, error);
}

bool readStep(const std::string& body, StepRequest& step, std::string& error) {
  json object;
  if (!readObject(body, object, error)) return false;
  const bool frames = object.contains("frames"), ms = object.contains("ms");
  // Equal means both were given or neither.
  if (frames == ms) {
    error = "give either \"frames\" or \"ms\"";
    return false;
  }
  // Clears the field that was not given. readCount refuses 0, so after success exactly one of
  // frames and ms is not zero, which tells the caller which was asked for.
  step = {};
  return frames ? readCount(object, "frames", kMaxStepFrames, step.frames, error)
                : readCount(object, "ms", kMaxStepMs, step.ms, error);
}

bool readPause(const std::string& body, bool& paused, std::string& error) {
  json object;
  if (!readObject(body, object, error)) return false;
  // Without this check readBool would take {} as false, a request to resume.
  if (!object.contains("paused")) {
    error = "\"paused\" must be true or false";
    return false;
  }
  return readBool(object, "paused", paused, error);
}

bool readMarker(const std::string& body, tb::Vec3& position, std::string& error) {
  json object;
  if (!readObject(body, object, error)) return false;
  return readCoordinate(object, "x", true, position.x, error) &&
         readCoordinate(object, "y", true, position.y, error) &&
         readCoordinate(object, "z", false, position.z, error);
}

bool readWorld(const std::string& body, WorldChange& change, std::string& error) {
  json object;
  if (!readObject(body, object, error)) return false;
  // The set flags have to start false: they mark what to change, and the two name lookups below
  // also use them to tell whether a name matched.
  change = {};
  if (object.contains("inVehicle")) {
    // The flag is separate from the value, so that "inVehicle": false still counts as a change.
    change.setVehicle = true;
    if (!readBool(object, "inVehicle", change.inVehicle, error)) return false;
  }
  if (object.contains("resolution")) {
    const json& name = object["resolution"];
    for (const Screen& screen : kScreens)
      if (name.is_string() && name == screen.name) {
        change.setScreen = true;
        change.width = screen.width;
        change.height = screen.height;
      }
    if (!change.setScreen) {
      error = "\"resolution\" must be \"720p\", \"1080p\" or \"tiny\"";
      return false;
    }
  }
  if (object.contains("ground")) {
    const json& name = object["ground"];
    for (const Ground& ground : kGrounds)
      if (name.is_string() && name == ground.name) {
        change.setGround = true;
        change.ground = ground.kind;
      }
    if (!change.setGround) {
      error = "\"ground\" must be \"flat\", \"collision\" or \"none\"";
      return false;
    }
  }
  // A body with none of the three fields, {} for instance, is refused rather than accepted as a
  // change of nothing.
  if (!change.setVehicle && !change.setScreen && !change.setGround) {
    error = "give \"inVehicle\", \"resolution\" or \"ground\"";
    return false;
  }
  return true;
}

bool readClock(const std::string& body, std::uint32_t& tick, std::string& error) {
  json object;
  if (!readObject(body, object, error)) return false;
  // A missing preset reads as null, which is not equal to the text, so it is refused as well.
  if (object.value("preset", json()) != "before-wrap") {
    error = "\"preset\" must be \"before-wrap\"";
    return false;
  }
  // Gives 4294957296, so the tick passes 2^32 and starts again from 0 after 10000 more.
  tick = static_cast<std::uint32_t>((1ull << 32) - 10000);
  return true;
}

bool readKeyCommand(const std::string& body, std::uint32_t now, tb::KeyMessage& key,
                    std::string& error) {
  json object;
  if (!readObject(body, object, error)) return false;
  // Fields are gathered in a local, so key keeps its old value unless the whole command is valid.
  tb::KeyMessage read{};
  if (!readTick(object, now, read.time, error)) return false;
  const auto vk = object.find("vk");
  // 0 is left out because virtualKeyFromCode uses it for no key.
  if (vk == object.end() || !wholeIn(*vk, 1, 255)) {
    error = "\"vk\" must be a virtual-key code, a whole number from 1 to 255";
    return false;
  }
  read.code = vk->get<std::uint32_t>();
  if (!readBool(object, "up", read.up, error) ||
      !readBool(object, "wasDown", read.wasDown, error) ||
      !readBool(object, "alt", read.alt, error))
    return false;
  key = read;
  return true;
}

bool readClockCommand(const std::string& body, std::uint32_t now, std::uint32_t& tick,
                      std::string& error) {
  json object;
  return readObject(body, object, error) && readTick(object, now, tick, error);
}

bool checkSettingsText(const std::string& body, std::string& error) {
  // The size comes first, so an oversized body is never scanned; exactly 65536 bytes still pass.
  if (body.size() > kMaxSettingsBytes) {
    error = "the settings file is over 64 KiB";
    return false;
  }
  // NUL is valid UTF-8, so isUtf8 would let it through and it needs its own search.
  if (body.find('\0') != std::string::npos || !isUtf8(body)) {
    error = "the settings file is not text (it has NUL bytes or is not UTF-8)";
    return false;
  }
  return true;
}

// Both sides have to match a table entry; a size outside the table, 800 by 600 for instance, is
// "other", which readWorld does not accept as a name.
const char* resolutionName(std::int32_t width, std::int32_t height) {
  for (const Screen& screen : kScreens)
    if (screen.width == width && screen.height == height) return screen.name;
  return "other";
}

const char* groundName(tb::GroundKind kind) {
  for (const Ground& ground : kGrounds)
    if (ground.kind == kind) return ground.name;
  return "other";
}

}  // namespace web
