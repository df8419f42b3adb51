/*
 * Answers each API request by reading its body, asking the game, the settings file or the log, and
 * handing an Answer to the caller's callback. callApi looks the method and path up in a table,
 * then tries the fonts, then settles for 404 or 405. Handlers that take a body check it first and
 * answer 400 before anything is changed; those that need the game reply later, from its callback.
 * The setup, the io_context pointer and the one-thread checker are shared by the handlers, so
 * setUpApi must come before the first call and releaseApi after the last.
 */
#include "api.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game.h"
#include "key_events.h"
#include "log_file.h"
#include "requests.h"
#include "settings_check.h"
#include "settings_file.h"
#include "whole_file.h"

namespace web {
namespace {

using nlohmann::json;
using Reply = std::function<void(Answer)>;

// A relative name, so it is looked up in the folder the process runs in.
constexpr const char* kSettingsFile = "trovelyn.ini";

ApiSetup setup;
// Borrowed, not owned: a finished settings check posts its answer here, so the context must
// outlive the checker.
boost::asio::io_context* io = nullptr;
// The settings checks, one at a time, off the thread that serves everyone
// else: a check of a large text takes a while.
std::unique_ptr<boost::asio::thread_pool> checker;

// Game font numbers and the free fonts that stand in for them.
struct Font {
  const char* path;
  const char* type;
};
// The index is the font number in the URL, so the order matters. getFont takes one digit, which
// leaves room for ten entries at most.
const Font kFonts[] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "font/ttf"},  // 0: the plain font
    {"/usr/share/fonts/opentype/lobster/lobster.otf", "font/otf"},    // 1: the title font
};

// By default the library throws on a string that is not UTF-8. Here bad bytes become U+FFFD, so
// file text, log lines or a path quoted in an error still give an answer.
std::string dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The latest state, or why there is none.
Answer stateAnswer() {
  // Why the game is unavailable goes before any state, so a state still held is not shown as the
  // current one.
  if (!gameUnavailable().empty()) return errorAnswer(503, gameUnavailable());
  if (latestState().empty()) return errorAnswer(503, "the game has not started yet");
  return jsonAnswer(latestState());
}

// A request to the game, answered with the state after it.
GameDone thenState(const Reply& reply) {
  // reply is copied because the result can arrive after the handler has returned. The state is
  // read only then, so it is the one after the request.
  return [reply](const GameResult& result) {
    reply(result.done() ? stateAnswer() : errorAnswer(result.status, result.error));
  };
}

// The body is read into an event and the event turned into a message; the first of the two to fail
// supplies the error. The answer is the message as sent and its tick, not the state.
void postKey(const ApiCall& call, const Reply& reply) {
  KeyEvent event{};
  KeyMessageParts message{};
  std::string error;
  if (!readKeyEvent(call.body, event, error) || !keyMessageFor(event, message, error))
    return reply(errorAnswer(400, error));
  sendKey(event, message, call.gone,
          [reply, message](const GameResult& result, std::uint32_t tick) {
            if (!result.done()) return reply(errorAnswer(result.status, result.error));
            reply(jsonAnswer(json{
                {"vk", message.vk},
                {"up", message.up},
                {"wasDown", message.wasDown},
                {"alt", message.alt},
                {"tick", tick}}.dump()));
          });
}

void postStep(const ApiCall& call, const Reply& reply) {
  StepRequest step;
  std::string error;
  if (!readStep(call.body, step, error)) return reply(errorAnswer(400, error));
  stepGame(step, call.gone, thenState(reply));
}

void postPause(const ApiCall& call, const Reply& reply) {
  bool paused = false;
  std::string error;
  if (!readPause(call.body, paused, error)) return reply(errorAnswer(400, error));
  // Unlike the other requests to the game made with thenState, this one does not pass call.gone
  // on, so it is not tied to the client staying.
  pauseGame(paused, thenState(reply));
}

void postMarker(const ApiCall& call, const Reply& reply) {
  tb::Vec3 position{};
  std::string error;
  if (!readMarker(call.body, position, error)) return reply(errorAnswer(400, error));
  changeGame({{"do", "marker"}, {"x", position.x}, {"y", position.y}, {"z", position.z}}, call.gone,
             thenState(reply));
}

void deleteMarker(const ApiCall& call, const Reply& reply) {
  changeGame({{"do", "unmark"}}, call.gone, thenState(reply));
}

void postWorld(const ApiCall& call, const Reply& reply) {
  WorldChange change;
  std::string error;
  if (!readWorld(call.body, change, error)) return reply(errorAnswer(400, error));
  // Only what the body set goes into the command: a body with just a ground gives "do" and
  // "ground", with no word of the vehicle or screen.
  json command = {{"do", "world"}};
  if (change.setVehicle) command["inVehicle"] = change.inVehicle;
  if (change.setScreen) command["resolution"] = resolutionName(change.width, change.height);
  if (change.setGround) command["ground"] = groundName(change.ground);
  changeGame(command, call.gone, thenState(reply));
}

void postClock(const ApiCall& call, const Reply& reply) {
  std::uint32_t tick = 0;
  std::string error;
  if (!readClock(call.body, tick, error)) return reply(errorAnswer(400, error));
  changeGame({{"do", "clock"}, {"tick", tick}}, call.gone, thenState(reply));
}

// The file and the settings the plugin read when it started; no need to ask the game.
void getSettings(const ApiCall&, const Reply& reply) {
  json answer = {{"text", files::wholeFile(kSettingsFile)}, {"effective", effectiveSettings()}};
  // A folder without its own file starts the editor from the shipped sample.
  if (!std::ifstream(kSettingsFile)) {
    // The test above opens the file rather than looking for empty text, so an empty settings file
    // of the folder's own is shown as empty and not replaced by the sample.
    answer["text"] = files::wholeFile(setup.sourceIni);
    answer["sample"] = true;
  }
  reply(jsonAnswer(dump(answer)));
}

void checkSettings(const ApiCall& call, const Reply& reply) {
  // With exceptions off, malformed JSON gives a discarded value, which is no object and so gets
  // the same 400 as a body of the wrong shape.
  json body = json::parse(call.body, nullptr, false);
  if (!body.is_object() || !body.contains("text") || !body["text"].is_string())
    return reply(errorAnswer(400, "the body must be {\"text\": the settings file's text}"));
  // Shared, so that copying the posted handler does not copy the text.
  auto text = std::make_shared<std::string>(body["text"].get<std::string>());
  // Frees the parsed copy of the text, which would otherwise last until the handler returns.
  body = nullptr;
  // Any text the body can hold is checked (a save stops at 64 KiB, and says so).
  if (text->find('\0') != std::string::npos || !isUtf8(*text))
    return reply(
        errorAnswer(400, "the settings file is not text (it has NUL bytes or is not UTF-8)"));
  // The checker's thread only works out the answer; reply is posted back to io, because it goes on
  // to use a connection served there. The answer sits behind a pointer so that the inner lambda,
  // whose captures are const, can still move it out.
  boost::asio::post(*checker, [text, reply] {
    auto answer = std::make_shared<Answer>(jsonAnswer(settingsCheckJson(*text)));
    boost::asio::post(*io, [answer, reply] { reply(std::move(*answer)); });
  });
}

// Checks, saves, then restarts, in that order: a failure in the first two leaves the running game
// alone. If the restart fails, the new file is already in place and the error speaks of the
// restart only.
void putSettings(const ApiCall& call, const Reply& reply) {
  std::string error;
  if (!checkSettingsText(call.body, error)) return reply(errorAnswer(400, error));
  if (!saveSettingsFile(kSettingsFile, call.body, error))
    return reply(errorAnswer(500, "trovelyn.ini was not changed: " + error));
  // The tabs are told, and the new game has the world as it was.
  restartGame([reply](const GameResult& result) {
    reply(result.done() ? jsonAnswer(R"({"restarting":true})")
                        : errorAnswer(result.status, result.error));
  });
}

void getSession(const ApiCall&, const Reply& reply) {
  Answer answer = jsonAnswer(sessionText());
  // Makes a browser save the session under this name instead of showing it.
  answer.headers.emplace_back("Content-Disposition",
                              "attachment; filename=\"trovelyn-session.json\"");
  reply(std::move(answer));
}

void getLog(const ApiCall&, const Reply& reply) {
  reply(jsonAnswer(dump(json{{"lines", readLogLines("coordinates.txt")}})));
}

void getState(const ApiCall&, const Reply& reply) { reply(stateAnswer()); }

void getCatalogue(const ApiCall&, const Reply& reply) { reply(jsonAnswer(gameCatalogue())); }

// /fonts/<n>.ttf
bool getFont(const ApiCall& call, const Reply& reply) {
  // Returns true once it has replied, even with a 404, and false when the path is not a font's, so
  // that callApi goes on looking and reply still runs once.
  const std::string prefix = "/fonts/", suffix = ".ttf";
  const std::string& path = call.path;
  // Asks for at least one character between the two: "/fonts/.ttf" has 11, exactly 7 + 4, and is
  // turned down, while "/fonts/1.ttf" has 12. This also keeps number[0] below valid.
  if (path.size() <= prefix.size() + suffix.size() || path.compare(0, prefix.size(), prefix) != 0 ||
      path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  const std::string number =
      path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
  if (number.find_first_not_of("0123456789") != std::string::npos) return false;
  const char digit = number[0];
  // "7" and "12" are both numbers without a font. The length is tested as well, or "12" would be
  // served as font 1.
  if (number.size() != 1 || static_cast<std::size_t>(digit - '0') >= std::size(kFonts)) {
    reply(errorAnswer(404, "there is no font " + number));
    return true;
  }
  const Font& font = kFonts[digit - '0'];
  Answer answer;
  answer.body = files::wholeFile(font.path);
  // An empty file counts as a missing one.
  if (answer.body.empty()) {
    reply(errorAnswer(404, std::string("the font file ") + font.path + " is missing"));
    return true;
  }
  answer.type = font.type;
  answer.headers.emplace_back("Cache-Control", "max-age=3600");
  reply(std::move(answer));
  return true;
}

struct Route {
  const char* method;
  const char* path;
  void (*handle)(const ApiCall&, const Reply&);
};
// HEAD has no rows because callApi looks it up as GET. Fonts have none either, as their paths vary
// and these are compared whole.
constexpr Route kRoutes[] = {
    {"GET", "/api/state", getState},       {"GET", "/api/catalogue", getCatalogue},
    {"GET", "/api/log", getLog},           {"GET", "/api/settings", getSettings},
    {"GET", "/api/session", getSession},   {"POST", "/api/key", postKey},
    {"POST", "/api/step", postStep},       {"POST", "/api/pause", postPause},
    {"POST", "/api/marker", postMarker},   {"DELETE", "/api/marker", deleteMarker},
    {"POST", "/api/world", postWorld},     {"POST", "/api/clock", postClock},
    {"PUT", "/api/settings", putSettings}, {"POST", "/api/settings/check", checkSettings},
};

// The methods a path takes, for 405 and its Allow header; empty for no API path.
std::string methodsOf(const std::string& path) {
  // Joined in table order: "/api/marker" gives "POST, DELETE".
  std::string methods;
  for (const Route& route : kRoutes)
    if (path == route.path) methods += (methods.empty() ? "" : ", ") + std::string(route.method);
  // The WebSocket paths have no route, but a call with another method should hear 405 and not 404.
  if (path == "/api/ws" || path == "/api/watch") methods = "GET";
  return methods;
}

}  // namespace

Answer errorAnswer(int status, const std::string& message) {
  Answer answer;
  answer.status = status;
  answer.body = dump(json{{"error", message}});
  return answer;
}

// The body must be JSON already; it is not checked here. Status 200 and the JSON type are Answer's
// defaults.
Answer jsonAnswer(std::string body) {
  Answer answer;
  answer.body = std::move(body);
  return answer;
}

void setUpApi(const ApiSetup& chosen, boost::asio::io_context& context) {
  setup = chosen;
  io = &context;
  // One thread is what makes the checks take turns.
  checker = std::make_unique<boost::asio::thread_pool>(1);
}

void releaseApi() {
  // Waits for the checks already queued; the answers they post to the stopped context do not run.
  checker->join();
  checker.reset();
}

void callApi(const ApiCall& call, std::function<void(Answer)> reply) {
  // Only the lookup uses GET; the 405 below still names the method that was asked for.
  const std::string method = call.method == "HEAD" ? "GET" : call.method;
  for (const Route& route : kRoutes)
    if (method == route.method && call.path == route.path) return route.handle(call, reply);
  if (method == "GET" && getFont(call, reply)) return;
  // A known path with the wrong method, such as POST to "/api/state", gets 405 and "Allow: GET"; a
  // path with no methods at all gets 404.
  const std::string methods = methodsOf(call.path);
  if (methods.empty()) return reply(errorAnswer(404, "there is nothing at " + call.path));
  Answer refused = errorAnswer(405, call.path + " takes " + methods + ", not " + call.method);
  refused.headers.emplace_back("Allow", methods);
  reply(std::move(refused));
}

}  // namespace web
