#include "routes.h"

#include <httplib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "game_client.h"
#include "key_events.h"
#include "requests.h"

namespace web {
namespace {

using nlohmann::json;

constexpr const char* kJson = "application/json";
constexpr const char* kSettingsFile = "trovelyn.ini";
constexpr std::size_t kMaxBodyBytes = 1024 * 1024;  // past this: 413; settings stop at 64 KiB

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
};

void fail(httplib::Response& res, int status, const std::string& message) {
  res.status = status;
  res.set_content(json{{"error", message}}.dump(), kJson);
}

// Before the game's first state a clear error, never an empty body.
void answerState(httplib::Response& res) {
  const std::string state = latestState();
  if (state.empty()) return fail(res, 503, "the game has not started yet");
  res.set_content(state, kJson);
}

// True when the game answered; else the answer is the error.
bool gameAnswered(GameAnswer answer, httplib::Response& res) {
  if (answer == GameAnswer::Done) return true;
  if (answer == GameAnswer::RealTime) fail(res, 409, "the game runs in real time: pause it before stepping");
  else fail(res, 503, "the game has stopped; restart trovelyn-web");
  return false;
}

std::string readFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

void answerError(const httplib::Request& req, httplib::Response& res) {
  if (!res.body.empty()) return;  // a handler's own message
  if (res.status == 404) {
    for (const ApiPath& api : kApiPaths)
      if (req.path == api.path) {
        res.set_header("Allow", api.methods);
        return fail(res, 405, req.path + " takes " + api.methods + ", not " + req.method);
      }
    return fail(res, 404, "there is nothing at " + req.path);
  }
  if (res.status == 413) return fail(res, 413, "the body is too large");
  fail(res, res.status, "the request could not be read");
}

void streamEvents(const httplib::Request&, httplib::Response& res) {
  res.set_header("Cache-Control", "no-cache");
  auto version = std::make_shared<std::uint64_t>(0);
  auto restarts = std::make_shared<std::uint64_t>(restartsSoFar());
  res.set_chunked_content_provider("text/event-stream", [version, restarts](std::size_t, httplib::DataSink& sink) {
    std::string state;
    std::string event;
    switch (waitForEvent(*version, *restarts, state, 5000)) {
      case GameEvent::Frame: event = "event: frame\ndata: " + state + "\n\n"; break;
      // The stream stays open: the new game's frames follow.
      case GameEvent::Restart: event = "event: restart\ndata: {}\n\n"; break;
      case GameEvent::Quiet: event = ": still here\n\n"; break;  // also finds a closed tab
    }
    return sink.write(event.data(), event.size());
  });
}

void postKey(const httplib::Request& req, httplib::Response& res) {
  KeyEvent event{};
  KeyMessageParts message{};
  std::string error;
  if (!readKeyEvent(req.body, event, error) || !keyMessageFor(event, message, error))
    return fail(res, 400, error);
  std::uint32_t tick = 0;
  if (!gameAnswered(sendKey(message, tick), res)) return;
  res.set_content(json{{"vk", message.vk},
                       {"up", message.up},
                       {"wasDown", message.wasDown},
                       {"alt", message.alt},
                       {"tick", tick}}
                      .dump(),
                  kJson);
}

void postStep(const httplib::Request& req, httplib::Response& res) {
  StepRequest step;
  std::string error;
  if (!readStep(req.body, step, error)) return fail(res, 400, error);
  if (gameAnswered(stepGame(step), res)) answerState(res);
}

void postPause(const httplib::Request& req, httplib::Response& res) {
  bool paused = false;
  std::string error;
  if (!readPause(req.body, paused, error)) return fail(res, 400, error);
  if (gameAnswered(pauseGame(paused), res)) answerState(res);
}

// A change of the world: the game's own command, which the session records.
void changeWorld(const json& change, httplib::Response& res) {
  if (gameAnswered(changeGame(change), res)) answerState(res);
}

void postMarker(const httplib::Request& req, httplib::Response& res) {
  tb::Vec3 position{};
  std::string error;
  if (!readMarker(req.body, position, error)) return fail(res, 400, error);
  changeWorld({{"do", "marker"}, {"x", position.x}, {"y", position.y}, {"z", position.z}}, res);
}

void deleteMarker(const httplib::Request&, httplib::Response& res) { changeWorld({{"do", "unmark"}}, res); }

void postWorld(const httplib::Request& req, httplib::Response& res) {
  WorldChange change;
  std::string error;
  if (!readWorld(req.body, change, error)) return fail(res, 400, error);
  json command = {{"do", "world"}};
  if (change.setVehicle) command["inVehicle"] = change.inVehicle;
  if (change.setScreen) command["resolution"] = resolutionName(change.width, change.height);
  if (change.setGround) command["ground"] = groundName(change.ground);
  changeWorld(command, res);
}

void postClock(const httplib::Request& req, httplib::Response& res) {
  std::uint32_t tick = 0;
  std::string error;
  if (!readClock(req.body, tick, error)) return fail(res, 400, error);
  changeWorld({{"do", "clock"}, {"tick", tick}}, res);
}

void getSettings(const httplib::Request&, httplib::Response& res) {
  json effective;
  if (!gameAnswered(effectiveSettings(effective), res)) return;
  const json answer = {{"text", readFile(kSettingsFile)}, {"effective", effective}};
  res.set_content(answer.dump(-1, ' ', false, json::error_handler_t::replace), kJson);
}

void getSession(const httplib::Request&, httplib::Response& res) {
  const std::string session = sessionText();
  if (session.empty()) return fail(res, 503, "the game has stopped");  // only while the server ends
  res.set_header("Content-Disposition", "attachment; filename=\"trovelyn-session.json\"");
  res.set_content(session, kJson);
}

void getLog(const httplib::Request&, httplib::Response& res) {
  const json state = json::parse(latestState(), nullptr, false);
  res.set_content(json{{"lines", state.value("log", json::array())}}.dump(), kJson);
}

void getFont(const httplib::Request& req, httplib::Response& res) {
  const std::string number = req.matches[1];
  if (number.size() != 1 || number[0] - '0' >= static_cast<int>(std::size(kFonts)))
    return fail(res, 404, "there is no font " + number);
  const Font& font = kFonts[number[0] - '0'];
  const std::string data = readFile(font.path);
  if (data.empty()) return fail(res, 404, std::string("the font file ") + font.path + " is missing");
  res.set_header("Cache-Control", "max-age=3600");
  res.set_content(data, font.type);
}

}  // namespace

bool serve(const ServerOptions& options, int& boundPort) {
  httplib::Server server;
  // Each open event stream holds a thread; leave room for several tabs.
  server.new_task_queue = [] { return new httplib::ThreadPool(32); };
  server.set_payload_max_length(kMaxBodyBytes);
  server.set_keep_alive_timeout(2);
  server.set_error_handler(answerError);
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    fail(res, 500, "the server could not answer this request");
  });
  if (!server.set_mount_point("/", options.pageDir))
    std::fprintf(stderr, "trovelyn-web: the page's folder %s is missing\n", options.pageDir.c_str());
  server.set_file_extension_and_mimetype_mapping("mjs", "text/javascript");

  const std::string catalogue = gameCatalogue();
  server.Get("/api/state", [](const httplib::Request&, httplib::Response& res) { answerState(res); });
  server.Get("/api/events", streamEvents);
  server.Get("/api/catalogue", [&catalogue](const httplib::Request&, httplib::Response& res) {
    res.set_content(catalogue, kJson);
  });
  server.Get("/api/log", getLog);
  server.Get("/api/settings", getSettings);
  server.Get("/api/session", getSession);
  server.Get(R"(/fonts/(\d+)\.ttf)", getFont);
  server.Post("/api/key", postKey);
  server.Post("/api/step", postStep);
  server.Post("/api/pause", postPause);
  server.Post("/api/marker", postMarker);
  server.Delete("/api/marker", deleteMarker);
  server.Post("/api/world", postWorld);
  server.Post("/api/clock", postClock);
  server.Put("/api/settings", [](const httplib::Request& req, httplib::Response& res) {
    std::string error;
    if (!checkSettingsText(req.body, error)) return fail(res, 400, error);
    std::ofstream file(kSettingsFile, std::ios::binary | std::ios::trunc);
    file << req.body;
    file.close();
    if (!file) return fail(res, 500, "trovelyn.ini could not be written");
    // The tabs are told, and the new game has the world as it was.
    if (gameAnswered(restartGame(), res)) res.set_content(json{{"restarting", true}}.dump(), kJson);
  });

  if (options.port == 0) {
    boundPort = server.bind_to_any_port("127.0.0.1");
  } else {
    boundPort = options.port;
    if (!server.bind_to_port("127.0.0.1", options.port)) boundPort = -1;
  }
  if (boundPort <= 0) {
    std::fprintf(stderr, "trovelyn-web: cannot listen on 127.0.0.1 port %d\n", options.port);
    return false;
  }
  std::printf("Trovelyn is running at http://127.0.0.1:%d/\n(Ctrl-C stops it)\n", boundPort);
  std::fflush(stdout);
  return server.listen_after_bind();
}

}  // namespace web
