#include "game.h"

#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>

#include "game_process.h"
#include "log_file.h"
#include "real_time.h"
#include "session.h"
#include "whole_file.h"

namespace web {
namespace {

namespace asio = boost::asio;
using nlohmann::json;
using Clock = std::chrono::steady_clock;
using Descriptor = asio::posix::stream_descriptor;

constexpr auto kAnswerTime = std::chrono::seconds(2);  // for every line the game is asked for
constexpr auto kStartTime =
    std::chrono::seconds(30);  // Wine's first start in a new prefix takes seconds
constexpr auto kEndTime =
    std::chrono::milliseconds(1500);  // to unload the plugin before it is killed
constexpr auto kDeathWindow = std::chrono::minutes(1);
constexpr std::size_t kDeathsToGiveUp = 3;
constexpr std::size_t kMaxLineBytes = 16 * 1024 * 1024;
constexpr auto kFrame = std::chrono::microseconds(1000000 / 60);
constexpr int kMaxLateFrames = 2;

// One line to the game and what becomes of its answer. The line is made when
// it is its turn, so a key or a frame gets the tick of that moment; a line
// made empty then is not sent (a frame that a pause came before).
struct Command {
  std::function<std::string()> line;  // null: nothing to send (the game's first line)
  ClientGone gone;                    // null: wanted whatever happens
  std::function<void(bool answered, const std::string& answer)> done;
};

struct Child {
  pid_t pid = -1;
  std::unique_ptr<Descriptor> commands, answers, exited;
  asio::streambuf received{kMaxLineBytes};
  bool retiring = false;  // ended on purpose: a save's restart, or the server stopping
};

enum class Phase { Starting, Running, Down, Stopping };

asio::io_context* io = nullptr;
GameOptions options;
std::vector<std::string> command;
std::string dir;
GameListener listener;
std::function<void(const std::string&)> whenReady;
std::function<void()> whenStopped;

std::shared_ptr<Child> child;
Phase phase = Phase::Starting;
int gameNumber = 0;
std::deque<Command> queue;
std::shared_ptr<Command> inFlight;     // the command whose line is with the game
std::vector<GameDone> restartReplies;  // saves waiting for the new game
std::unique_ptr<asio::steady_timer> answerTimer, beat;
std::deque<Clock::time_point> deaths;

game::RealTime realTime;    // paused or running, and how far its frames have counted
bool frameWaiting = false;  // a real-time frame is queued or with the game
KeySpacing keySpacing;
std::uint64_t steppedFrames = 0;
std::string lastState;  // the game's latest state line, as it sent it
std::string published;  // ... with what only the server knows put in front
std::uint32_t lastTick = 0;
std::string lastWorld;  // the game's world after its latest state, for a new game
Clock::time_point nextDeadline;
std::string unavailable;
std::string catalogue;
json effective = json::object();
Session session;

void publish() {
  if (lastState.size() < 2) return;
  published = std::string("{\"host\":\"") + (options.wine ? "wine" : "linux") +
              "\",\"paused\":" + (realTime.paused ? "true" : "false") +
              ",\"stepped\":" + (options.stepped ? "true" : "false") +
              ",\"game\":" + std::to_string(gameNumber) + "," + lastState.substr(1);
  if (listener.frame) listener.frame(published);
}

// A state line from the game becomes the latest; observable is its part past the frame and tick.
bool takeState(const std::string& line, std::string& observable, std::uint64_t& frame) {
  if (!splitState(line, frame, lastTick, observable)) return false;
  lastState = line;
  publish();
  return true;
}

GameResult gone(const std::string& why) {
  return {503, why.empty() ? "the game has stopped" : why};
}

void sendNext();
void childEnded(const std::shared_ptr<Child>& ended, std::string reason);

void failAll(const std::string& why) {
  std::deque<Command> failed;
  failed.swap(queue);
  if (inFlight) failed.push_front(std::move(*inFlight));
  inFlight.reset();
  for (Command& waiting : failed) waiting.done(false, why);
}

void answerRestarts(const GameResult& result) {
  std::vector<GameDone> replies;
  replies.swap(restartReplies);
  for (const GameDone& reply : replies) reply(result);
}

void enqueue(Command next, bool first = false) {
  if (phase == Phase::Down || phase == Phase::Stopping) return next.done(false, unavailable);
  if (first)
    queue.push_front(std::move(next));
  else
    queue.push_back(std::move(next));
  sendNext();
}

// The game's world after each state it reports, so a game that dies is
// followed by one where it was.
void noteWorld() {
  enqueue({[] { return std::string(R"({"do":"save"})"); }, nullptr,
           [](bool answered, const std::string& answer) {
             if (answered) lastWorld = answer;
           }},
          true);
}

void expectAnswer(const std::shared_ptr<Child>& from, Clock::duration limit) {
  answerTimer->expires_after(limit);
  answerTimer->async_wait([from, limit](const boost::system::error_code& cancelled) {
    if (cancelled || from != child) return;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
    childEnded(from, "it did not answer for " + std::to_string(seconds) + " s");
  });
  asio::async_read_until(*from->answers, from->received, '\n',
                         [from](const boost::system::error_code& failed, std::size_t length) {
                           if (from != child) return;
                           if (failed) return childEnded(from, "");
                           answerTimer->cancel();
                           const auto begin = asio::buffers_begin(from->received.data());
                           std::string line(begin, begin + static_cast<std::ptrdiff_t>(length - 1));
                           from->received.consume(length);
                           if (!line.empty() && line.back() == '\r') line.pop_back();
                           // Its command was already told the server is stopping.
                           if (!inFlight) return;
                           const std::shared_ptr<Command> answered = std::move(inFlight);
                           inFlight.reset();
                           answered->done(true, line);
                           sendNext();
                         });
}

// One line at a time: the game answers each with exactly one line. A game
// being ended for a restart gets nothing more; its queue waits for the next.
void sendNext() {
  while (!inFlight && child && !child->retiring && !queue.empty()) {
    Command next = std::move(queue.front());
    queue.pop_front();
    if (next.gone && *next.gone) continue;  // its client left before its turn
    inFlight = std::make_shared<Command>(std::move(next));
    const std::shared_ptr<Child> to = child;
    if (!inFlight->line) return expectAnswer(to, kStartTime);
    auto text = std::make_shared<std::string>(inFlight->line());
    if (text->empty()) {
      const std::shared_ptr<Command> dropped = std::move(inFlight);
      inFlight.reset();
      dropped->done(false, "not now");
      continue;
    }
    *text += '\n';
    asio::async_write(*to->commands, asio::buffer(*text),
                      [to, text](const boost::system::error_code& failed, std::size_t) {
                        if (failed && to == child) childEnded(to, "");
                      });
    expectAnswer(to, kAnswerTime);
  }
}

std::string exitReason(int status) {
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  return "status " + std::to_string(status);
}

void launch(const char* why);

// Ends a game on purpose (a save's restart, the server stopping): its input
// closed so it unloads the plugin, killed if it lingers.
void retire(const std::shared_ptr<Child>& ending) {
  ending->retiring = true;
  ending->commands->close();
  auto timer = std::make_shared<asio::steady_timer>(*io, kEndTime);
  timer->async_wait([ending, timer](const boost::system::error_code&) { childEnded(ending, ""); });
  if (!ending->exited)  // no pidfd: the end of its output says it has gone
    ending->answers->async_wait(Descriptor::wait_read, [ending](const boost::system::error_code&) {
      childEnded(ending, "");
    });
}

// Once the child has ended, whatever ended it: reaped, and, unless it was
// ended on purpose, followed by a new game where the old one was. cause says
// why the server ended it; empty when it ended by itself.
void childEnded(const std::shared_ptr<Child>& ended, std::string cause) {
  if (ended != child) return;
  child.reset();
  answerTimer->cancel();
  // Its pipes close now, not when the last handler that holds it has run.
  boost::system::error_code ignored;
  for (auto* end : {ended->commands.get(), ended->answers.get(), ended->exited.get()})
    if (end) end->close(ignored);
  int status = 0;
  if (::waitpid(ended->pid, &status, WNOHANG) != ended->pid) {
    ::kill(ended->pid, SIGKILL);
    ::waitpid(ended->pid, &status, 0);
  }
  const std::string reason = cause.empty() ? exitReason(status) : cause;
  if (phase == Phase::Stopping) {
    failAll(unavailable);
    if (whenStopped) whenStopped();
    return;
  }
  if (ended->retiring) return launch("save");
  const std::string restarting = "the game stopped (" + reason + ") and is being started again";
  if (gameNumber == 1 && catalogue.empty()) {  // it never got going
    phase = Phase::Down;
    unavailable =
        "the game did not start: " + (lastState.empty() && cause.empty()
                                          ? command.back() + " ended before its first frame"
                                          : reason);
    failAll(unavailable);
    if (whenReady) whenReady(unavailable);
    return;
  }
  const Clock::time_point now = Clock::now();
  deaths.push_back(now);
  while (!deaths.empty() && now - deaths.front() > kDeathWindow) deaths.pop_front();
  if (deaths.size() >= kDeathsToGiveUp) {
    phase = Phase::Down;
    unavailable =
        "the game stopped " + std::to_string(deaths.size()) +
        " times within a minute (the last: " + reason +
        "), so it is not started again; save the settings or restart trovelyn-web to try again";
    std::fprintf(stderr, "trovelyn-web: %s\n", unavailable.c_str());
    failAll(unavailable);
    answerRestarts(gone(unavailable));
    if (listener.down)
      listener.down(
          "The game stopped three times within a minute, so it was not started again. "
          "Save the settings to try once more, or restart trovelyn-web.");
    return;
  }
  failAll(restarting);
  std::fprintf(stderr, "trovelyn-web: the game stopped (%s); started again where it was\n",
               reason.c_str());
  launch(reason.c_str());
}

// The end of a game by its pidfd. Its readiness is checked before it is
// believed: a new pidfd that takes the number of one just closed may be
// handed the old one's readiness (a game killed right after its predecessor
// was), and a healthy game must not be taken for dead and killed.
void watchExit(const std::shared_ptr<Child>& watched) {
  watched->exited->async_wait(
      Descriptor::wait_read, [watched](const boost::system::error_code& failed) {
        if (failed) return;
        siginfo_t ended{};
        if (::waitid(P_PID, static_cast<id_t>(watched->pid), &ended, WEXITED | WNOHANG | WNOWAIT) ==
                0 &&
            ended.si_pid == 0)
          return watchExit(watched);
        childEnded(watched, "");
      });
}

// Starts a game process; a new game after the first is handed lastWorld.
void launch(const char* why) {
  auto next = std::make_shared<Child>();
  SpawnedGame spawned;
  std::string error;
  const bool save = std::strcmp(why, "save") == 0;
  const bool restart = gameNumber > 0;
  if (!spawnGame(command, dir, spawned, error)) {
    phase = Phase::Down;
    unavailable = "the game did not start: " + error;
    std::fprintf(stderr, "trovelyn-web: %s\n", unavailable.c_str());
    failAll(unavailable);
    answerRestarts(gone(unavailable));
    if (!restart && whenReady) whenReady(unavailable);
    if (restart && listener.down)
      listener.down("The game could not be started again (" + error +
                    "). Restart trovelyn-web to play on.");
    return;
  }
  next->pid = spawned.pid;
  next->commands = std::make_unique<Descriptor>(*io, spawned.commands);
  next->answers = std::make_unique<Descriptor>(*io, spawned.answers);
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, spawned.pid, 0));
  if (pidfd >= 0) {
    next->exited = std::make_unique<Descriptor>(*io, pidfd);
    watchExit(next);
  }
  child = next;
  phase = Phase::Starting;
  ++gameNumber;
  frameWaiting = false;
  if (restart) {
    // In the player's words; why it stopped is for stderr and the session.
    const std::string message =
        save ? "The plugin was restarted to read the new settings."
             : "The game stopped unexpectedly and was started again where you were.";
    recordRestart(session, files::wholeFile("trovelyn.ini"), save ? "save" : "stopped",
                  save || lastWorld.empty() ? json() : json::parse(lastWorld, nullptr, false));
    if (listener.restart) listener.restart(gameNumber, save ? "save" : "stopped", message);
  }
  // The commands a new game gets before any other: its first line, the world, what it knows.
  std::deque<Command> start;
  start.push_back({nullptr, nullptr, [restart](bool answered, const std::string& first) {
                     if (!answered) return;
                     lastState = first;
                     std::uint64_t frame = 0;
                     std::string observable;
                     if (!restart) takeState(first, observable, frame);
                   }});
  if (restart && !lastWorld.empty())
    start.push_back({[] { return R"({"do":"restore","world":)" + lastWorld + "}"; }, nullptr,
                     [](bool, const std::string&) {}});
  if (catalogue.empty())
    start.push_back({[] { return std::string(R"({"do":"catalogue"})"); }, nullptr,
                     [](bool answered, const std::string& answer) {
                       if (answered) catalogue = answer;
                     }});
  start.push_back({[] { return std::string(R"({"do":"settings"})"); }, nullptr,
                   [](bool answered, const std::string& answer) {
                     if (answered)
                       effective =
                           json::parse(answer, nullptr, false).value("effective", json::object());
                   }});
  start.push_back({[] { return std::string(R"({"do":"state"})"); }, nullptr,
                   [restart](bool answered, const std::string& state) {
                     if (!answered) return;
                     // A save is answered before the new game's frames reach the tabs.
                     answerRestarts({});
                     phase = Phase::Running;
                     unavailable.clear();
                     game::startRealTime(realTime, Clock::now());
                     nextDeadline = realTime.counted + kFrame;
                     std::uint64_t frame = 0;
                     std::string observable;
                     takeState(state, observable, frame);
                     noteWorld();
                     if (!restart && whenReady) whenReady("");
                   }});
  for (auto at = start.rbegin(); at != start.rend(); ++at) queue.push_front(std::move(*at));
  sendNext();
}

void refreshSettings() {
  enqueue({[] { return std::string(R"({"do":"settings"})"); }, nullptr,
           [](bool answered, const std::string& answer) {
             if (answered)
               effective = json::parse(answer, nullptr, false).value("effective", json::object());
           }},
          true);
}

// One frame, of the ms that msNow says when its turn comes; recorded, then
// the world it left is noted.
void runFrame(std::function<std::uint32_t()> msNow, ClientGone client,
              std::function<void(bool, const std::string&)> done) {
  auto ms = std::make_shared<std::uint32_t>(0);
  enqueue({[msNow, ms] {
             *ms = msNow();
             return *ms == 0 ? std::string() : json{{"do", "frame"}, {"ms", *ms}}.dump();
           },
           std::move(client),
           [ms, done](bool answered, const std::string& state) {
             std::string observable;
             std::uint64_t frame = 0;
             const bool ok = answered && takeState(state, observable, frame);
             if (ok) {
               recordFrame(session, *ms, observable);
               noteWorld();
               if (frame == 1)
                 refreshSettings();  // the plugin reads its settings on its first frame
             }
             done(ok, ok ? std::string() : answered ? "the game sent no state" : state);
           }});
}

void onBeat(const boost::system::error_code& cancelled) {
  if (cancelled || phase == Phase::Stopping) return;
  if (phase == Phase::Running && !realTime.paused && !frameWaiting) {
    frameWaiting = true;
    runFrame([] { return game::takeFrameMs(realTime, Clock::now()); }, nullptr,
             [](bool, const std::string&) { frameWaiting = false; });
  }
  // A frame or two late (a busy machine) keeps the beat; further behind, no catching up.
  nextDeadline += kFrame;
  if (nextDeadline + kMaxLateFrames * kFrame < Clock::now()) nextDeadline = Clock::now() + kFrame;
  beat->expires_at(nextDeadline);
  beat->async_wait(onBeat);
}

// A key in real time does not wait for the beat: the frame that delivers it
// runs as soon as the key is with the game, and the beat goes on from there.
void frameForKey() {
  if (options.stepped || realTime.paused || phase != Phase::Running || frameWaiting || !beat)
    return;
  nextDeadline = Clock::now();
  onBeat({});
}

// The tick a key arriving now is given: the moment between two frames at which it came.
std::uint32_t tickForKeyArrivingNow() {
  if (options.stepped || realTime.paused) return lastTick;
  return lastTick + game::msNotCounted(realTime, Clock::now());
}

}  // namespace

void startGame(asio::io_context& context, const GameOptions& chosen, GameListener told,
               std::function<void(const std::string&)> ready) {
  io = &context;
  options = chosen;
  listener = std::move(told);
  whenReady = std::move(ready);
  command = gameCommand(options.wine, options.game);
  dir = std::filesystem::current_path().string();
  answerTimer = std::make_unique<asio::steady_timer>(context);
  beginSession(session, options.wine ? "wine" : "linux", files::wholeFile("trovelyn.ini"),
               readLogLines("coordinates.txt"));
  launch("start");
  if (!options.stepped) {
    beat = std::make_unique<asio::steady_timer>(context);
    nextDeadline = Clock::now() + kFrame;
    beat->expires_at(nextDeadline);
    beat->async_wait(onBeat);
  }
}

void stopGame(std::function<void()> done) {
  if (beat) beat->cancel();
  phase = Phase::Stopping;
  unavailable = "the server is stopping";
  failAll(unavailable);
  answerRestarts(gone(unavailable));
  if (!child) return done();
  whenStopped = std::move(done);
  retire(child);
}

void sendKey(const KeyEvent& event, const KeyMessageParts& message, ClientGone client,
             std::function<void(const GameResult&, std::uint32_t)> done) {
  auto key = std::make_shared<json>();
  auto tick = std::make_shared<std::uint32_t>(0);
  enqueue({[event, message, key, tick] {
             const KeyClock clock = options.stepped   ? KeyClock::Stepped
                                    : realTime.paused ? KeyClock::Paused
                                                      : KeyClock::Running;
             *tick = keyEventTick(keySpacing, event, clock, lastTick, tickForKeyArrivingNow());
             *key = {{"do", "key"},
                     {"tick", *tick},
                     {"vk", message.vk},
                     {"up", message.up},
                     {"wasDown", message.wasDown},
                     {"alt", message.alt}};
             return key->dump();
           },
           std::move(client),
           [key, tick, done](bool answered, const std::string& why) {
             if (!answered) return done(gone(why), 0);
             recordInput(session, *key);
             frameForKey();
             done({}, *tick);
           }});
}

namespace {

// The frames of a step, one after another; others' requests may come between two.
void stepOn(std::shared_ptr<StepRequest> left, std::uint32_t start, ClientGone client,
            GameDone done) {
  if (left->frames == 0 && lastTick - start >= left->ms) return done({});
  runFrame(
      [] {
        const auto at = [](std::uint64_t k) { return static_cast<std::uint32_t>(k * 1000 / 60); };
        ++steppedFrames;
        return at(steppedFrames) - at(steppedFrames - 1);
      },
      client,
      [left, start, client, done](bool ok, const std::string& why) {
        if (!ok) return done(gone(why));
        if (left->frames > 0 && --left->frames == 0) return done({});
        stepOn(left, start, client, done);
      });
}

}  // namespace

void stepGame(const StepRequest& step, ClientGone client, GameDone done) {
  if (!options.stepped && !realTime.paused)
    return done({409, "the game runs in real time: pause it before stepping"});
  if (phase == Phase::Down) return done(gone(unavailable));
  stepOn(std::make_shared<StepRequest>(step), lastTick, std::move(client), std::move(done));
}

// Between two frames, so the state it answers with is the one the pause holds.
void pauseGame(bool pause, GameDone done) {
  enqueue({[pause] {
             const bool resuming = realTime.paused && !pause;
             game::pauseRealTime(realTime, pause, Clock::now());
             if (resuming) nextDeadline = realTime.counted + kFrame;
             return std::string(R"({"do":"state"})");
           },
           nullptr,
           [done](bool answered, const std::string& state) {
             if (!answered) return done(gone(state));
             std::string observable;
             std::uint64_t frame = 0;
             takeState(state, observable, frame);
             done({});
           }});
}

void changeGame(const json& change, ClientGone client, GameDone done) {
  const std::string line = change.dump();
  enqueue({[line] { return line; }, std::move(client),
           [change, done](bool answered, const std::string& state) {
             if (!answered) return done(gone(state));
             recordInput(session, change);
             std::string observable;
             std::uint64_t frame = 0;
             takeState(state, observable, frame);
             noteWorld();
             done({});
           }});
}

void restartGame(GameDone done) {
  if (phase == Phase::Down) {
    deaths.clear();
    restartReplies.push_back(std::move(done));
    return launch("save");
  }
  // Behind whatever is queued, a restart under way included: each save gets a
  // game that has read the file as that save left it.
  auto reply = std::make_shared<GameDone>(std::move(done));
  enqueue({[] { return std::string(R"({"do":"save"})"); }, nullptr,
           [reply](bool answered, const std::string& world) {
             if (!answered) return (*reply)(gone(world));
             lastWorld = world;
             restartReplies.push_back(std::move(*reply));
             if (child) retire(child);
           }});
}

const std::string& latestState() { return published; }
const std::string& gameUnavailable() { return unavailable; }
const std::string& gameCatalogue() { return catalogue; }
const json& effectiveSettings() { return effective; }
std::string sessionText() { return sessionJson(session); }

void releaseGame() {
  queue.clear();
  inFlight.reset();
  restartReplies.clear();
  child.reset();
  answerTimer.reset();
  beat.reset();
}

}  // namespace web
