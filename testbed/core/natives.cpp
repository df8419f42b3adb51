// Native dispatch and the trace.
#include "natives.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "internal.h"

namespace tb {
namespace {

// Takes a native call in the three steps the plugin makes it in, checks it against the table from
// worldNatives, records it and runs the matching handler. nativeInit opens a call, nativePush64
// adds one 64-bit slot at a time and nativeCall closes it, so the steps share one set of open-call
// state and must come in that order. Host functions enter the same trace through recordHostCall,
// with hash 0. Mistakes are collected as error texts and do not stop the run.
std::vector<Call> calls;
bool tracing = true;
std::vector<std::string> problems;

bool callOpen = false;
std::uint64_t openHash = 0;
std::vector<std::uint64_t> openArgs;
// nativeCall returns a pointer to these and zeroes them when it next starts, so a caller must read
// its result before making another call.
std::uint64_t resultSlots[4];

// The call being made, with the strings behind its pointer arguments as
// they are at the moment of the call.
Call traced(const detail::NativeInfo& info) {
  Call call{frameNumber(), now(), info.name, openHash, openArgs, {}};
  call.strings.resize(openArgs.size());
  for (std::size_t k = 0; k < openArgs.size(); ++k) {
    const auto address = static_cast<std::uintptr_t>(openArgs[k]);
    // nativeCall has checked that there is one kind letter per slot, so indexing argKinds by k
    // stays inside the string.
    if (info.argKinds[k] == 's') {
      const char* text = reinterpret_cast<const char*>(address);
      call.strings[k] = text ? text : "";
    } else if (info.argKinds[k] == 'r') {
      const auto* value = reinterpret_cast<const std::int32_t*>(address);
      call.strings[k] = value ? std::to_string(*value) : "null";
    }
  }
  return call;
}

const detail::NativeInfo* findNative(std::uint64_t hash) {
  for (const auto& info : detail::worldNatives())
    if (info.hash == hash) return &info;
  return nullptr;
}

// Only the low 32 bits carry the float, and they are copied, not converted: slot 0x3F800000 gives
// 1.0.
float floatFromSlot(std::uint64_t slot) {
  const auto bits = static_cast<std::uint32_t>(slot & 0xFFFFFFFFu);
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::string hex(std::uint64_t hash) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016" PRIX64, hash);
  return text;
}

}  // namespace

float detail::NativeArgs::f(std::size_t k) const { return floatFromSlot(slots[k]); }

// Throws std::out_of_range on a missing argument, as the accessors below do, whereas NativeArgs
// indexes its slots unchecked.
std::int32_t Call::i(std::size_t k) const {
  return static_cast<std::int32_t>(args.at(k) & 0xFFFFFFFFu);
}
std::uint32_t Call::u(std::size_t k) const {
  return static_cast<std::uint32_t>(args.at(k) & 0xFFFFFFFFu);
}
float Call::f(std::size_t k) const { return floatFromSlot(args.at(k)); }
std::string Call::s(std::size_t k) const { return strings.at(k); }

std::vector<std::string> Call::describeArgs() const {
  const detail::NativeInfo* info = hash ? findNative(hash) : nullptr;
  std::vector<std::string> texts;
  for (std::size_t k = 0; k < args.size(); ++k) {
    // Host functions and unknown natives have no kind letters, so their slots print as unsigned
    // decimals.
    const char kind = info && k < std::strlen(info->argKinds) ? info->argKinds[k] : 'u';
    char piece[64];
    switch (kind) {
      case 'i':
        std::snprintf(piece, sizeof piece, "%" PRId32, i(k));
        break;
      case 'f':
        std::snprintf(piece, sizeof piece, "%g", static_cast<double>(f(k)));
        break;
      case 's':
        // Pushed directly, skipping the shared push_back below, because the text may be longer
        // than piece can hold.
        texts.push_back("\"" + strings[k] + "\"");
        continue;
      case 'p':
        std::snprintf(piece, sizeof piece, "&");
        break;
      case 'r':
        texts.push_back("&" + strings[k]);
        continue;
      default:
        std::snprintf(piece, sizeof piece, "%" PRIu64, args[k]);
        break;
    }
    texts.push_back(piece);
  }
  return texts;
}

std::string Call::describe() const {
  std::string text = name + "(";
  const std::vector<std::string> texts = describeArgs();
  for (std::size_t k = 0; k < texts.size(); ++k) text += (k ? ", " : "") + texts[k];
  return text + ")";
}

const std::vector<Call>& trace() { return calls; }
void clearTrace() { calls.clear(); }
void setTracing(bool on) { tracing = on; }

std::vector<Call> callsNamed(const std::string& name) {
  std::vector<Call> found;
  for (const auto& call : calls)
    if (call.name == name) found.push_back(call);
  return found;
}

std::vector<std::string> describeTrace() {
  std::vector<std::string> lines;
  for (const auto& call : calls) lines.push_back(call.describe());
  return lines;
}

const std::vector<std::string>& errors() { return problems; }

void clearErrors() { problems.clear(); }

void reportError(const std::string& message) {
  problems.push_back(message);
  std::fprintf(stderr, "testbed: %s\n", message.c_str());
}

namespace detail {

// argCount, not the values, decides what is recorded, so scriptWait(0) still shows its argument.
void recordHostCall(const char* name, std::uint64_t a, std::uint64_t b, int argCount) {
  if (!tracing) return;
  Call call{frameNumber(), now(), name, 0, {}, {}};
  if (argCount > 0) call.args.push_back(a);
  if (argCount > 1) call.args.push_back(b);
  call.strings.resize(call.args.size());
  calls.push_back(std::move(call));
}

void setResultInt(std::uint64_t* result, std::int32_t value) {
  // Going through uint32_t keeps the upper half zero: -1 is stored as 0x00000000FFFFFFFF, not
  // sign-extended.
  result[0] = static_cast<std::uint32_t>(value);
}

void setResultFloat(std::uint64_t* result, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  result[0] = bits;
}

void setResultVector(std::uint64_t* result, Vec3 value) {
  setResultFloat(result + 0, value.x);
  setResultFloat(result + 1, value.y);
  setResultFloat(result + 2, value.z);
}

}  // namespace detail

namespace host {

void nativeInit(std::uint64_t hash) {
  if (callOpen) reportError("nativeInit(" + hex(hash) + ") while " + hex(openHash) + " was open");
  callOpen = true;
  openHash = hash;
  openArgs.clear();
}

void nativePush64(std::uint64_t value) {
  if (!callOpen) reportError("nativePush64 outside a native call");
  openArgs.push_back(value);
}

std::uint64_t* nativeCall() {
  std::memset(resultSlots, 0, sizeof resultSlots);
  if (!callOpen) {
    reportError("nativeCall without nativeInit");
    return resultSlots;
  }
  // Closed before the lookups, so a call that fails them does not make the next nativeInit report
  // an open call.
  callOpen = false;
  const detail::NativeInfo* info = findNative(openHash);
  if (!info) {
    reportError("unknown native " + hex(openHash));
    calls.push_back({frameNumber(), now(), "unknown " + hex(openHash), openHash, openArgs, {}});
    calls.back().strings.resize(openArgs.size());
    return resultSlots;
  }
  const std::size_t expected = std::strlen(info->argKinds);
  // On a wrong count the handler is not run, since it could index slots that were never pushed;
  // the caller gets zeros.
  if (openArgs.size() != expected) {
    reportError(std::string(info->name) + " called with " + std::to_string(openArgs.size()) +
                " arguments instead of " + std::to_string(expected));
    if (tracing) calls.push_back({frameNumber(), now(), info->name, openHash, openArgs, {}});
    return resultSlots;
  }
  for (std::size_t k = 0; k < expected; ++k) {
    const char kind = info->argKinds[k];
    // Pointers may need all 64 bits, but ints and floats must arrive zero-extended. An int -1
    // pushed as 0xFFFFFFFFFFFFFFFF is reported; as 0x00000000FFFFFFFF it passes. Either way the
    // handler still runs.
    if (kind != 'p' && kind != 'r' && kind != 's' && (openArgs[k] >> 32) != 0)
      reportError(std::string(info->name) + ": argument " + std::to_string(k) +
                  " has bits set above the low 32");
  }
  // Traced before the handler runs, so pointed-to values are recorded as the plugin passed them.
  if (tracing) calls.push_back(traced(*info));
  info->handler(detail::NativeArgs{openArgs}, resultSlots);
  return resultSlots;
}

}  // namespace host
}  // namespace tb
