// Reading a session file before it is run again: the whole file parsed, and
// checked that every step is one the game would take as recorded and every
// frame record names a frame the steps run, so that a bad file is refused
// with one sentence before any game starts. trovelyn-replay and the page's
// watch both read sessions through here.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace web {

// Deeper than any session (about six levels): copying, comparing and
// writing JSON go one call deeper for each level, so a file nested a
// hundred thousand deep would overflow the stack.
inline constexpr int kMaxSessionDepth = 512;

// The file as JSON (discarded when it is none); tooDeep when it nests deeper
// than kMaxSessionDepth, whose deeper parts are not kept.
nlohmann::json parseSession(const std::string& text, bool& tooDeep);

// Why session cannot be run again ("not a session: step 2: ..."), or empty.
std::string sessionProblem(const nlohmann::json& session, bool tooDeep);

// The frames the steps of a checked session run.
std::uint64_t sessionFrames(const nlohmann::json& session);

}  // namespace web
