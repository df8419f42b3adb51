#include "routes.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "game_thread.h"
#include "input/settings.h"
#include "key_events.h"
#include "requests.h"
#include "settings_check.h"
#include "state_delta.h"
#include "state_json.h"

namespace web {
namespace {

using nlohmann::json;

constexpr const char* kJson = "application/json";
// Relative on purpose: main has already made the game's folder the current directory.
constexpr const char* kSettingsFile = "trovelyn.ini";
constexpr std::size_t kMaxBodyBytes = 1024 * 1024;  // past this: 413; settings stop at 64 KiB

// Game font numbers and the free fonts that stand in for them.
struct Font {
  const char* path;
  // Sent as the Content-Type. The address ends in .ttf for both fonts, so the real format has to
  // come from here.
  const char* type;
};
// The index is the number in /fonts/N.ttf, so the order matters and a new font goes at the end.
const Font kFonts[] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "font/ttf"},  // 0: the plain font
    {"/usr/share/fonts/opentype/lobster/lobster.otf", "font/otf"},    // 1: the title font
};

// The API's paths and the methods each takes, for 404 versus 405.
struct ApiPath {
  const char* path;
  // Written as the Allow header wants it, because answerError sends it unchanged.
  const char* methods;
};
// Keep this in step with the routes registered in serve: a path left out here answers 404 instead
// of 405 when the method is wrong.
constexpr ApiPath kApiPaths[] = {
    {"/api/state", "GET"},         {"/api/events", "GET"},       {"/api/catalogue", "GET"},
    {"/api/key", "POST"},          {"/api/step", "POST"},        {"/api/pause", "POST"},
    {"/api/marker", "POST, DELETE"}, {"/api/world", "POST"},     {"/api/clock", "POST"},
    {"/api/settings", "GET, PUT"}, {"/api/log", "GET"},         {"/api/settings/check", "POST"},
};

void fail(httplib::Response& res, int status, const std::string& message) {
  res.status = status;
  res.set_content(json{{"error", message}}.dump(), kJson);
}

// Sends the last published state, so a handler that changes something outside a frame must call
// publishState first.
void answerState(httplib::Response& res) { res.set_content(latestState(), kJson); }

// A file that cannot be opened reads as an empty string, the same as an empty file. getFont takes
// that as missing, while getSettings opens the file again to tell the two apart.
std::string readFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// httplib calls this for error statuses, including those the handlers set through fail, hence the
// check for a body. It reports a known path with no handler for the method as 404, so DELETE
// /api/key arrives here as 404 and leaves as 405 with "Allow: POST".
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

// A steady clock, so setting the system time cannot upset the keep-alive interval. Its values mean
// something only as differences.
std::int64_t wallMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Each tab gets the whole state once, then only what changed (see state_delta.h).
void streamEvents(const httplib::Request& req, httplib::Response& res) {
  res.set_header("Cache-Control", "no-cache");
  // The provider runs again and again after this handler has returned, so what it remembers
  // between calls is held by shared pointers.
  auto stream = std::make_shared<DeltaStream>();
  stream->withCalls = req.get_param_value("calls") == "1";
  auto version = std::make_shared<std::uint64_t>(0);
  // Returning true without writing makes httplib call the provider again; returning false ends the
  // stream, which is how a failed write to a closed tab frees its thread.
  res.set_chunked_content_provider("text/event-stream", [stream, version](std::size_t, httplib::DataSink& sink) {
    std::string state;
    const bool newer = waitForState(*version, state, static_cast<int>(kHeartbeatMs));
    // Checked before the state, since an announced restart also ends waitForState with false and
    // would otherwise look like a timeout.
    if (restartAnnounced()) {
      const std::string event = "event: restart\ndata: {}\n\n";
      sink.write(event.data(), event.size());
      sink.done();
      return true;
    }
    const std::int64_t now = wallMs();
    // After a timeout the latest state goes in again with the new time, so nextEvent gets its turn
    // even when no frame has run.
    const std::string event = nextEvent(*stream, newer ? state : latestState(), now);
    if (!event.empty()) return sink.write(event.data(), event.size());
    // With nothing written for 4999 ms the loop just goes on; at 5000 ms a comment line goes out,
    // which an event-stream reader ignores.
    if (now - stream->sentMs < 5000) return true;
    stream->sentMs = now;
    const std::string keepAlive = ": still here\n\n";  // also finds a closed tab
    return sink.write(keepAlive.data(), keepAlive.size());
  });
}

void postKey(const httplib::Request& req, httplib::Response& res) {
  KeyEvent event{};
  KeyMessageParts message{};
  std::string error;
  if (!readKeyEvent(req.body, event, error) || !keyMessageFor(event, message, error))
    return fail(res, 400, error);
  std::uint32_t tick = 0;
  // Capturing locals by reference works because runOnGame waits for the work. The clock mode, the
  // current time and the key's tick are all read in one go between two frames, so they belong
  // together.
  runOnGame([&] {
    static KeySpacing spacing;  // the game thread's alone
    // Stepped wins over paused when both hold.
    const KeyClock clock = gameStepped() ? KeyClock::Stepped : gamePaused() ? KeyClock::Paused : KeyClock::Running;
    tick = keyEventTick(spacing, event, clock, tb::now(), keyTick());
    tb::scheduleKey({tick, message.vk, message.up, message.wasDown, message.alt});
  });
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
  bool ran = false;
  runOnGame([&] {
    // Tested on the game thread, together with the step, so a pause request from another tab
    // cannot come between the two.
    if (!gameStepped() && !gamePaused()) return;
    stepGame(step);
    ran = true;
  });
  if (!ran) return fail(res, 409, "the game runs in real time: pause it before stepping");
  answerState(res);
}

void postPause(const httplib::Request& req, httplib::Response& res) {
  bool paused = false;
  std::string error;
  if (!readPause(req.body, paused, error)) return fail(res, 400, error);
  runOnGame([paused] { pauseGame(paused); });
  answerState(res);
}

// Must run on the game thread, as it edits the world's blip list. erase returns the element after
// the removed one, so neighbouring type 4 blips are all caught.
void removeMarker() {
  auto& blips = tb::world().mapBlips;
  for (auto blip = blips.begin(); blip != blips.end();)
    blip = blip->type == 4 ? blips.erase(blip) : blip + 1;
}

void postMarker(const httplib::Request& req, httplib::Response& res) {
  tb::Vec3 position{};
  std::string error;
  if (!readMarker(req.body, position, error)) return fail(res, 400, error);
  runOnGame([position] {
    // Old type 4 blips go first; the other way round, a blip of that type just set would be
    // removed again.
    removeMarker();
    tb::setMarker(position);
    publishState();
  });
  answerState(res);
}

void deleteMarker(const httplib::Request&, httplib::Response& res) {
  runOnGame([] {
    removeMarker();
    publishState();
  });
  answerState(res);
}

void postWorld(const httplib::Request& req, httplib::Response& res) {
  WorldChange change;
  std::string error;
  if (!readWorld(req.body, change, error)) return fail(res, 400, error);
  runOnGame([&change] {
    tb::World& world = tb::world();
    // Asking for the state already in effect moves nothing. For a player on foot with inVehicle
    // true, from is the ped and to is the vehicle, so the vehicle is brought to the player. Both
    // references must be chosen before the flag changes.
    if (change.setVehicle && change.inVehicle != world.inVehicle) {
      // The player gets in or out where they stand.
      tb::Entity& from = world.inVehicle ? world.vehicle : world.ped;
      tb::Entity& to = world.inVehicle ? world.ped : world.vehicle;
      to.position = from.position;
      to.heading = from.heading;
      world.inVehicle = change.inVehicle;
    }
    if (change.setScreen) tb::setResolution(change.width, change.height);
    if (change.setGround) world.ground.kind = change.ground;
    publishState();
  });
  answerState(res);
}

void postClock(const httplib::Request& req, httplib::Response& res) {
  std::uint32_t tick = 0;
  std::string error;
  if (!readClock(req.body, tick, error)) return fail(res, 400, error);
  runOnGame([tick] {
    tb::setTime(tick);
    publishState();
  });
  answerState(res);
}

void getSettings(const httplib::Request&, httplib::Response& res) {
  const std::string text = readFile(kSettingsFile);
  std::string answer;
  // The plugin's settings object is read between frames, while the file's text was read beforehand
  // on the request's own thread.
  runOnGame([&] { answer = settingsJson(text, settings); });
  // A folder without its own file starts the editor from the shipped sample.
  if (!std::ifstream(kSettingsFile)) {
    json withSample = json::parse(answer);
    withSample["text"] = readFile(TROVELYN_SOURCE_INI);
    withSample["sample"] = true;
    answer = withSample.dump();
  }
  res.set_content(answer, kJson);
}

void checkSettings(const httplib::Request& req, httplib::Response& res) {
  // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
  // falls into the 400 below.
  const json body = json::parse(req.body, nullptr, false);
  if (!body.is_object() || !body.contains("text") || !body["text"].is_string())
    return fail(res, 400, "the body must be {\"text\": the settings file's text}");
  const std::string text = body["text"];
  std::string error;
  if (!checkSettingsText(text, error)) return fail(res, 400, error);
  std::string answer;
  runOnGame([&] { answer = settingsCheckJson(text); });
  res.set_content(answer, kJson);
}

void getLog(const httplib::Request&, httplib::Response& res) {
  // The log is cut out of the published state, so this needs no work on the game thread; a state
  // without a log gives an empty list.
  const json state = json::parse(latestState(), nullptr, false);
  res.set_content(json{{"lines", state.value("log", json::array())}}.dump(), kJson);
}

void getFont(const httplib::Request& req, httplib::Response& res) {
  const std::string number = req.matches[1];
  // The route lets through digits alone, so one character means 0 to 9. "1" is the title font; "2"
  // fails the range test and "10" the length test.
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
  // Seconds an idle connection may keep its worker thread, which counts because event streams draw
  // on the same pool.
  server.set_keep_alive_timeout(2);
  server.set_error_handler(answerError);
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    fail(res, 500, "the server could not answer this request");
  });
  if (!server.set_mount_point("/", options.pageDir))
    std::fprintf(stderr, "trovelyn-web: the page's folder %s is missing\n", options.pageDir.c_str());
  // Browsers refuse to run a module script that is not served with a JavaScript type.
  server.set_file_extension_and_mimetype_mapping("mjs", "text/javascript");

  // Built once, before any request. The handlers may refer to this and the other locals because
  // listen_after_bind blocks until the server has stopped.
  const std::string catalogue = catalogueJson();
  server.Get("/api/state", [](const httplib::Request&, httplib::Response& res) { answerState(res); });
  server.Get("/api/events", streamEvents);
  server.Get("/api/catalogue", [&catalogue](const httplib::Request&, httplib::Response& res) {
    res.set_content(catalogue, kJson);
  });
  server.Get("/api/log", getLog);
  server.Get("/api/settings", getSettings);
  server.Post("/api/settings/check", checkSettings);
  server.Get(R"(/fonts/(\d+)\.ttf)", getFont);
  server.Post("/api/key", postKey);
  server.Post("/api/step", postStep);
  server.Post("/api/pause", postPause);
  server.Post("/api/marker", postMarker);
  server.Delete("/api/marker", deleteMarker);
  server.Post("/api/world", postWorld);
  server.Post("/api/clock", postClock);
  bool restart = false;
  server.Put("/api/settings", [&server, &restart](const httplib::Request& req, httplib::Response& res) {
    std::string error;
    // Checked before the file is opened, because opening truncates it: a refused text leaves the
    // old settings in place.
    if (!checkSettingsText(req.body, error)) return fail(res, 400, error);
    std::ofstream file(kSettingsFile, std::ios::binary | std::ios::trunc);
    file << req.body;
    // Closing flushes the buffer, so a write that fails only then, on a full disk for example,
    // still shows in the test below.
    file.close();
    if (!file) return fail(res, 500, "trovelyn.ini could not be written");
    res.set_content(json{{"restarting", true}}.dump(), kJson);
    // The answer is still sent: the server stops only once every request is done.
    restart = true;
    // Announced before the stop, so waiting event streams wake up and can send their restart
    // event.
    announceRestart();
    server.stop();
  });

  // Port 0 lets the system choose. The number found goes back through boundPort, and main passes
  // it as --port when restarting.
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
  // The next call blocks, and output to a pipe would otherwise sit in the buffer.
  std::fflush(stdout);
  server.listen_after_bind();
  return restart;
}

}  // namespace web
