#include "routes.h"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "game_client.h"
#include "http_server.h"
#include "key_events.h"
#include "log_file.h"
#include "page_files.h"
#include "request_guard.h"
#include "requests.h"
#include "settings_check.h"
#include "settings_file.h"
#include "state_delta.h"

namespace web {
namespace {

using nlohmann::json;

constexpr const char* kJson = "application/json";
constexpr const char* kSettingsFile = "trovelyn.ini";

// Set once before serving.
int servedPort = 0;
std::string pageFolder;  // links resolved
std::string catalogue;

// Game font numbers and the free fonts that stand in for them.
struct Font {
  const char* path;
  const char* type;
};
const Font kFonts[] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "font/ttf"},  // 0: the plain font
    {"/usr/share/fonts/opentype/lobster/lobster.otf", "font/otf"},    // 1: the title font
};

// The API's paths and the methods each takes, for 404 versus 405.
struct ApiPath {
  const char* path;
  const char* methods;
};
constexpr ApiPath kApiPaths[] = {
    {"/api/state", "GET"},         {"/api/events", "GET"},       {"/api/catalogue", "GET"},
    {"/api/key", "POST"},          {"/api/step", "POST"},        {"/api/pause", "POST"},
    {"/api/marker", "POST, DELETE"}, {"/api/world", "POST"},     {"/api/clock", "POST"},
    {"/api/settings", "GET, PUT"}, {"/api/log", "GET"},     {"/api/session", "GET"},
    {"/api/settings/check", "POST"},
};

void fail(http::Response& res, int status, const std::string& message) {
  res.status = status;
  res.set_content(json{{"error", message}}.dump(), kJson);
}

// Before the game's first state a clear error, never an empty body.
void answerState(http::Response& res) {
  const std::string state = latestState();
  if (state.empty()) return fail(res, 503, "the game has not started yet");
  res.set_content(state, kJson);
}

// True when the game answered; else the answer is the error.
bool gameAnswered(GameAnswer answer, http::Response& res) {
  if (answer == GameAnswer::Done) return true;
  if (answer == GameAnswer::RealTime) fail(res, 409, "the game runs in real time: pause it before stepping");
  else fail(res, 503, "the game has stopped; restart trovelyn-web");
  return false;
}

std::string readFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// No route took it: a page file, or 404 and 405 with the methods a path takes.
void unrouted(const http::Request& req, http::Response& res) {
  for (const ApiPath& api : kApiPaths)
    if (req.path == api.path) {
      res.set_header("Allow", api.methods);
      return fail(res, 405, req.path + " takes " + api.methods + ", not " + req.method);
    }
  std::string file;
  const char* type = nullptr;
  if (req.method == "GET" && req.path.rfind("/api/", 0) != 0 && findPageFile(pageFolder, req.path, file, type))
    return res.set_content(readFile(file.c_str()), type);
  fail(res, 404, "there is nothing at " + req.path);
}

std::int64_t wallMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Event streams come in two kinds: with the native calls (for a tab whose
// developer section is open) and without.
bool wantsCalls(const http::Request& req) {
  const std::size_t query = req.target.find('?');
  if (query == std::string::npos) return false;
  const std::string params = "&" + req.target.substr(query + 1) + "&";
  return params.find("&calls=1&") != std::string::npos;
}

// A tab gets the whole state first, then only what changed (see
// state_delta.h); pumpEvents sends the changes.
void streamEvents(const http::Request& req, http::Response& res) {
  DeltaStream first;
  first.withCalls = wantsCalls(req);
  res.set_header("Cache-Control", "no-cache");
  res.set_content(nextEvent(first, latestState(), wallMs()), "text/event-stream");
  res.eventStream = true;
  res.eventChannel = first.withCalls ? 1 : 0;
}

// One sequence of changes for each kind of stream. A tab that joins, or one
// that fell behind and missed some, is brought up to date by a whole state
// sent to its kind, since changes build on what the tab has.
void pumpEvents() {
  std::uint64_t version = 0;
  std::uint64_t restarts = restartsSoFar();
  std::uint64_t joined = 0;
  DeltaStream streams[2];
  streams[1].withCalls = true;
  std::int64_t lastSent = wallMs();
  for (;;) {
    std::string state;
    const GameEvent event = waitForEvent(version, restarts, state, static_cast<int>(kHeartbeatMs));
    const std::int64_t now = wallMs();
    if (event == GameEvent::Restart) {
      // The streams stay open: the new game's frames follow, the first of them whole.
      http::broadcastEvent("event: restart\ndata: {}\n\n", -1);
      for (DeltaStream& stream : streams) stream.started = false;
      lastSent = now;
      continue;
    }
    if (http::streamsNeedWholeState(joined))
      for (DeltaStream& stream : streams) stream.started = false;
    const std::string latest = event == GameEvent::Frame ? state : latestState();
    for (int kind = 0; kind < 2; ++kind) {
      const std::string text = nextEvent(streams[kind], latest, now);
      if (text.empty()) continue;
      http::broadcastEvent(text, kind);
      lastSent = now;
    }
    if (now - lastSent >= 5000) {
      http::broadcastEvent(": still here\n\n", -1);  // also finds a closed tab
      lastSent = now;
    }
  }
}

void postKey(const http::Request& req, http::Response& res) {
  KeyEvent event{};
  KeyMessageParts message{};
  std::string error;
  if (!readKeyEvent(req.body, event, error) || !keyMessageFor(event, message, error))
    return fail(res, 400, error);
  std::uint32_t tick = 0;
  if (!gameAnswered(sendKey(event, message, tick), res)) return;
  res.set_content(json{{"vk", message.vk},
                       {"up", message.up},
                       {"wasDown", message.wasDown},
                       {"alt", message.alt},
                       {"tick", tick}}
                      .dump(),
                  kJson);
}

void postStep(const http::Request& req, http::Response& res) {
  StepRequest step;
  std::string error;
  if (!readStep(req.body, step, error)) return fail(res, 400, error);
  if (gameAnswered(stepGame(step), res)) answerState(res);
}

void postPause(const http::Request& req, http::Response& res) {
  bool paused = false;
  std::string error;
  if (!readPause(req.body, paused, error)) return fail(res, 400, error);
  if (gameAnswered(pauseGame(paused), res)) answerState(res);
}

// A change of the world: the game's own command, which the session records.
void changeWorld(const json& change, http::Response& res) {
  if (gameAnswered(changeGame(change), res)) answerState(res);
}

void postMarker(const http::Request& req, http::Response& res) {
  tb::Vec3 position{};
  std::string error;
  if (!readMarker(req.body, position, error)) return fail(res, 400, error);
  changeWorld({{"do", "marker"}, {"x", position.x}, {"y", position.y}, {"z", position.z}}, res);
}

void deleteMarker(const http::Request&, http::Response& res) { changeWorld({{"do", "unmark"}}, res); }

void postWorld(const http::Request& req, http::Response& res) {
  WorldChange change;
  std::string error;
  if (!readWorld(req.body, change, error)) return fail(res, 400, error);
  json command = {{"do", "world"}};
  if (change.setVehicle) command["inVehicle"] = change.inVehicle;
  if (change.setScreen) command["resolution"] = resolutionName(change.width, change.height);
  if (change.setGround) command["ground"] = groundName(change.ground);
  changeWorld(command, res);
}

void postClock(const http::Request& req, http::Response& res) {
  std::uint32_t tick = 0;
  std::string error;
  if (!readClock(req.body, tick, error)) return fail(res, 400, error);
  changeWorld({{"do", "clock"}, {"tick", tick}}, res);
}

void getSettings(const http::Request&, http::Response& res) {
  json effective;
  if (!gameAnswered(effectiveSettings(effective), res)) return;
  json answer = {{"text", readFile(kSettingsFile)}, {"effective", effective}};
  // A folder without its own file starts the editor from the shipped sample.
  if (!std::ifstream(kSettingsFile)) {
    answer["text"] = readFile(TROVELYN_SOURCE_INI);
    answer["sample"] = true;
  }
  res.set_content(answer.dump(-1, ' ', false, json::error_handler_t::replace), kJson);
}

void checkSettings(const http::Request& req, http::Response& res) {
  const json body = json::parse(req.body, nullptr, false);
  if (!body.is_object() || !body.contains("text") || !body["text"].is_string())
    return fail(res, 400, "the body must be {\"text\": the settings file's text}");
  const std::string text = body["text"];
  std::string error;
  if (!checkSettingsText(text, error)) return fail(res, 400, error);
  // The checker reads through the plugin's settings code and its globals:
  // one check at a time.
  static std::mutex checking;
  std::lock_guard<std::mutex> lock(checking);
  res.set_content(settingsCheckJson(text), kJson);
}

void getSession(const http::Request&, http::Response& res) {
  const std::string session = sessionText();
  if (session.empty()) return fail(res, 503, "the game has stopped");  // only while the server ends
  res.set_header("Content-Disposition", "attachment; filename=\"trovelyn-session.json\"");
  res.set_content(session, kJson);
}


void getLog(const http::Request&, http::Response& res) {
  res.set_content(json{{"lines", readLogLines("coordinates.txt")}}.dump(), kJson);
}

void getFont(const http::Request& req, http::Response& res) {
  const std::string number = req.matches[1];
  if (number.size() != 1 || number[0] - '0' >= static_cast<int>(std::size(kFonts)))
    return fail(res, 404, "there is no font " + number);
  const Font& font = kFonts[number[0] - '0'];
  const std::string data = readFile(font.path);
  if (data.empty()) return fail(res, 404, std::string("the font file ") + font.path + " is missing");
  res.set_header("Cache-Control", "max-age=3600");
  res.set_content(data, font.type);
}

void getState(const http::Request&, http::Response& res) { answerState(res); }

void getCatalogue(const http::Request&, http::Response& res) { res.set_content(catalogue, kJson); }

void putSettings(const http::Request& req, http::Response& res) {
  std::string error;
  if (!checkSettingsText(req.body, error)) return fail(res, 400, error);
  if (!saveSettingsFile(kSettingsFile, req.body, error))
    return fail(res, 500, "trovelyn.ini was not changed: " + error);
  // The tabs are told, and the new game has the world as it was.
  if (gameAnswered(restartGame(), res)) res.set_content(json{{"restarting", true}}.dump(), kJson);
}

struct Route {
  const char* method;
  const char* path;
  const std::regex* pattern;  // instead of path, with the parts in req.matches
  void (*handle)(const http::Request&, http::Response&);
};
const std::regex kFontPath(R"(/fonts/(\d+)\.ttf)");
const Route kRoutes[] = {
    {"GET", "/api/state", nullptr, getState},
    {"GET", "/api/events", nullptr, streamEvents},
    {"GET", "/api/catalogue", nullptr, getCatalogue},
    {"GET", "/api/log", nullptr, getLog},
    {"GET", "/api/settings", nullptr, getSettings},
    {"GET", "/api/session", nullptr, getSession},
    {"GET", nullptr, &kFontPath, getFont},
    {"POST", "/api/key", nullptr, postKey},
    {"POST", "/api/step", nullptr, postStep},
    {"POST", "/api/pause", nullptr, postPause},
    {"POST", "/api/marker", nullptr, postMarker},
    {"DELETE", "/api/marker", nullptr, deleteMarker},
    {"POST", "/api/world", nullptr, postWorld},
    {"POST", "/api/clock", nullptr, postClock},
    {"PUT", "/api/settings", nullptr, putSettings},
    {"POST", "/api/settings/check", nullptr, checkSettings},
};

void route(http::Request& req, http::Response& res) {
  for (const Route& candidate : kRoutes) {
    if (req.method != candidate.method) continue;
    if (candidate.pattern ? std::regex_match(req.path, req.matches, *candidate.pattern) : req.path == candidate.path)
      return candidate.handle(req, res);
  }
  unrouted(req, res);
}

// Before routing, on the head alone: see request_guard.h.
bool refuseHead(const http::Request& req, http::Response& res) {
  const std::string host = req.header("host"), origin = req.header("origin"),
                    type = req.header("content-type");
  const Verdict verdict = checkRequest({req.method, req.path, host, origin, type}, servedPort);
  if (verdict.status == 0) return false;
  fail(res, verdict.status, verdict.message);
  return true;
}

}  // namespace

bool serve(const ServerOptions& options, int& boundPort) {
  std::string error;
  boundPort = http::bindServer(options.port, error);
  if (boundPort < 0) {
    std::fprintf(stderr, "trovelyn-web: %s\n", error.c_str());
    return false;
  }
  char resolved[PATH_MAX];
  if (::realpath(options.pageDir.c_str(), resolved) != nullptr)
    pageFolder = resolved;
  else
    std::fprintf(stderr, "trovelyn-web: the page's folder %s is missing\n", options.pageDir.c_str());
  servedPort = boundPort;
  catalogue = gameCatalogue();
  std::printf("Trovelyn is running at http://127.0.0.1:%d/\n(Ctrl-C stops it)\n", boundPort);
  std::fflush(stdout);
  std::thread(pumpEvents).detach();
  http::runServer(route, refuseHead);
  return true;
}

}  // namespace web
