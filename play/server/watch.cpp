#include "watch.h"

#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "replay_run.h"
#include "session_check.h"
#include "socket_io.h"

namespace web {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr auto kIdleTime = std::chrono::seconds(20);  // pings unanswered this long close it
// Frames sent that the page has not yet taken: past this the run waits, so a
// hidden tab holds up its own watch and no memory.
constexpr std::size_t kMaxUnsent = 32;
// A game still running this long after its watch closed is killed.
constexpr auto kEndTime = std::chrono::seconds(2);
constexpr int kSpeeds[] = {1, 2, 4, 8};

std::string dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string message(const char* type, const std::string& text) {
  return dump(json{{"type", type}, {"message", text}});
}

// What the socket's side and the run's thread share, under mutex.
struct Control {
  std::mutex mutex;
  std::condition_variable wake;
  int speed = 0;  // frames at 1, 2, 4 or 8 times their recorded pace; 0: paused
  int steps = 0;  // frames asked for one at a time while paused
  bool stop = false;
  std::size_t unsent = 0;
  pid_t game = -1;  // the run's game while it may be waiting on it
  bool finished = false;
};

struct Running {
  std::shared_ptr<Control> control;
  std::thread thread;
};

asio::io_context* io = nullptr;
std::vector<std::string> gameProgram;
std::vector<Running> runs;  // the server's thread alone

std::size_t runsUnderWay() {
  // The runs that have ended are joined at once: their threads are done.
  std::size_t underWay = 0;
  for (auto at = runs.begin(); at != runs.end();) {
    bool finished = false;
    {
      std::lock_guard<std::mutex> lock(at->control->mutex);
      finished = at->control->finished;
    }
    if (finished) {
      at->thread.join();
      at = runs.erase(at);
    } else {
      ++underWay;
      ++at;
    }
  }
  return underWay;
}

class Watch : public std::enable_shared_from_this<Watch> {
 public:
  Watch(asio::ip::tcp::socket socket, std::shared_ptr<void> slot)
      : ws_(std::move(socket)), slot_(std::move(slot)) {}

  void start(UpgradeRequest request);
  // From the run's thread, by way of the io_context. last: close once it is sent.
  void send(std::string text, bool frame, bool last = false);

 private:
  struct Outgoing {
    std::string text;
    bool frame;
    bool last;
  };

  void take(const std::string& text);
  void begin(std::string session);
  void writeFront();
  void close();

  WebSocketStream ws_;
  std::shared_ptr<void> slot_;
  beast::flat_buffer in_;
  std::deque<Outgoing> out_;
  bool open_ = false, closing_ = false;
  std::shared_ptr<Control> control_;  // once the session has come
};

// The run's side: sends to its watch on the server's thread.
struct Sender {
  std::weak_ptr<Watch> watch;
  std::shared_ptr<Control> control;

  void operator()(std::string text, bool frame = false, bool last = false) const {
    if (frame) {
      std::lock_guard<std::mutex> lock(control->mutex);
      ++control->unsent;
    }
    asio::post(*io, [watch = watch, text = std::move(text), frame, last]() mutable {
      if (const auto open = watch.lock()) open->send(std::move(text), frame, last);
    });
  }
};

// What the page is told of one replayed frame: its number, what it shows
// when that changed, and what differs from the recording.
std::string frameMessage(const ReplayStep& step, std::uint64_t frame) {
  json out = {{"type", "frame"},
              {"n", frame},
              {"differs", step.check.fields},
              {"difference", step.check.difference}};
  if (step.changed) out["state"] = json::parse(step.answer, nullptr, false);
  return dump(out);
}

// Waits until a frame is due: playing and its time come, or a step asked
// for, and the page has taken enough of those sent; false once stopped.
bool waitForFrame(Control& control, Clock::time_point& due) {
  std::unique_lock<std::mutex> lock(control.mutex);
  for (;;) {
    if (control.stop) return false;
    const bool room = control.unsent < kMaxUnsent;
    if (room && control.steps > 0) {
      --control.steps;
      due = Clock::now();
      return true;
    }
    if (room && control.speed > 0 && Clock::now() >= due) return true;
    if (room && control.speed > 0)
      control.wake.wait_until(lock, due);
    else
      control.wake.wait(lock);
  }
}

void runFrames(ReplayRun& run, const json& session, const Sender& send) {
  Control& control = *send.control;
  Clock::time_point due = Clock::now();
  while (waitForFrame(control, due)) {
    const ReplayStep step = replayNextFrame(run, session);
    switch (step.event) {
      case ReplayEvent::Frame: {
        send(frameMessage(step, run.frame), true);
        int speed = 1;
        {
          std::lock_guard<std::mutex> lock(control.mutex);
          speed = std::max(control.speed, 1);
        }
        // The next frame after this one's recorded ms, at the chosen pace; a
        // game slower than that is not caught up with.
        const auto ms = session["steps"][run.nextStep - 1].get<std::uint64_t>();
        due = std::max(due + std::chrono::microseconds(ms * 1000 / speed),
                       Clock::now() - std::chrono::milliseconds(50));
        break;
      }
      case ReplayEvent::End:
        return send(dump(json{{"type", "end"}, {"frames", run.frame}}));
      case ReplayEvent::Refused:
        return send(dump(json{{"type", "end"}, {"frames", run.frame}, {"refused", step.message}}));
      case ReplayEvent::Failed:
        return send(message("failed", step.message));
    }
  }
}

// The watch's thread: the session read and checked, then run on a game of
// its own in a temporary folder, as the page asks.
void runWatch(std::string text, Sender send) {
  Control& control = *send.control;
  bool tooDeep = false;
  json session = parseSession(text, tooDeep);
  text.clear();
  const std::string problem = sessionProblem(session, tooDeep);
  ReplayRun run;
  std::string pattern = (std::filesystem::temp_directory_path() / "trovelyn-watch-XXXXXX").string();
  std::string first, error;
  if (!problem.empty()) {
    send(message("refused", "This file cannot be watched: " + problem + "."), false, true);
  } else if (!mkdtemp(pattern.data())) {
    send(message("failed", "There is no temporary folder for the watch's game."), false, true);
  } else {
    run.dir = pattern;
    run.command = gameProgram;
    if (startReplay(run, session, first, error)) {
      {
        std::lock_guard<std::mutex> lock(control.mutex);
        control.game = run.game.pid;
      }
      send(dump(json{{"type", "ready"},
                     {"frames", sessionFrames(session)},
                     {"host", session.value("host", json())},
                     {"state", json::parse(first, nullptr, false)}}));
      runFrames(run, session, send);
    } else {
      send(message("failed", "The watch's game did not start: " + error), false, true);
    }
  }
  {
    std::lock_guard<std::mutex> lock(control.mutex);
    control.game = -1;  // reaped below: no longer the socket's to kill
  }
  stopGameProcess(run.game);
  std::error_code ignored;
  if (!run.dir.empty()) std::filesystem::remove_all(run.dir, ignored);
  std::lock_guard<std::mutex> lock(control.mutex);
  control.finished = true;
  control.wake.notify_all();
}

void Watch::start(UpgradeRequest request) {
  acceptWebSocket(ws_, std::move(request), kMaxWatchedSessionBytes, kIdleTime,
                  [self = shared_from_this()] {
                    self->open_ = true;
                    readEachMessage(
                        self->ws_, self->in_, [self](const std::string& text) { self->take(text); },
                        [self] { self->close(); });
                  });
}

// The first message is the session's text; each after it
// {"do": "play", "speed": 1, 2, 4 or 8}, {"do": "pause"} or {"do": "step"}.
void Watch::take(const std::string& text) {
  if (closing_) return;
  if (!control_) return begin(text);
  const json asked = json::parse(text, nullptr, false);
  const json what = asked.is_object() ? asked.value("do", json()) : json();
  const json speed = asked.is_object() ? asked.value("speed", json()) : json();
  std::lock_guard<std::mutex> lock(control_->mutex);
  if (what == "play" && speed.is_number_integer() &&
      std::find(std::begin(kSpeeds), std::end(kSpeeds), speed.get<int>()) != std::end(kSpeeds)) {
    control_->speed = speed.get<int>();
    control_->steps = 0;
  } else if (what == "pause") {
    control_->speed = 0;
    control_->steps = 0;
  } else if (what == "step" && control_->speed == 0) {
    ++control_->steps;
  } else if (what == "step") {
    return send(message("error", "A frame is stepped while the watch is paused."), false);
  } else {
    return send(message("error",
                        "The watch takes {\"do\": \"play\", \"speed\": 1, 2, 4 or 8}, "
                        "{\"do\": \"pause\"} or {\"do\": \"step\"}."),
                false);
  }
  control_->wake.notify_all();
}

void Watch::begin(std::string session) {
  control_ = std::make_shared<Control>();
  if (runsUnderWay() >= kMaxWatches) {
    control_->finished = true;
    return send(message("refused", std::to_string(kMaxWatches) +
                                       " sessions are being watched already, the most at once. "
                                       "Close one of them and try again."),
                false, true);
  }
  runs.push_back(
      {control_, std::thread(runWatch, std::move(session), Sender{weak_from_this(), control_})});
}

// The front message is the one being written; the rest wait behind it.
void Watch::send(std::string text, bool frame, bool last) {
  if (!open_ || closing_) return;
  out_.push_back({std::move(text), frame, last});
  if (out_.size() == 1) writeFront();
}

void Watch::writeFront() {
  writeMessage(ws_, out_.front().text,
               [self = shared_from_this()](const beast::error_code& failed) {
                 const Outgoing sent = std::move(self->out_.front());
                 self->out_.pop_front();
                 if (sent.frame && self->control_) {
                   std::lock_guard<std::mutex> lock(self->control_->mutex);
                   --self->control_->unsent;
                   self->control_->wake.notify_all();
                 }
                 if (failed) return self->close();
                 if (sent.last) {
                   // A refusal is the watch's last word: closed once it is out.
                   self->closing_ = true;
                   return self->ws_.async_close(websocket::close_code::normal,
                                                [self](const beast::error_code&) {});
                 }
                 if (!self->out_.empty()) self->writeFront();
               });
}

// The page left (its tab closed, or it ended the watch): the run stops and
// ends its game; one that does not end in time is killed.
void Watch::close() {
  if (!open_) return;
  open_ = false;
  if (!control_) return;
  {
    std::lock_guard<std::mutex> lock(control_->mutex);
    control_->stop = true;
    control_->wake.notify_all();
  }
  auto timer = std::make_shared<asio::steady_timer>(*io, kEndTime);
  timer->async_wait([timer, control = control_](const beast::error_code&) {
    std::lock_guard<std::mutex> lock(control->mutex);
    if (!control->finished && control->game > 0) ::kill(control->game, SIGKILL);
  });
}

}  // namespace

void setUpWatches(asio::io_context& context, const std::vector<std::string>& game) {
  io = &context;
  gameProgram = game;
}

void openWatch(asio::ip::tcp::socket socket, UpgradeRequest request, std::shared_ptr<void> slot) {
  std::make_shared<Watch>(std::move(socket), std::move(slot))->start(std::move(request));
}

void releaseWatches() {
  for (Running& running : runs) {
    std::lock_guard<std::mutex> lock(running.control->mutex);
    running.control->stop = true;
    running.control->wake.notify_all();
  }
  // A run waiting on a game that does not answer would keep the server from
  // stopping: such a game is killed once the runs have had their time.
  const auto deadline = std::chrono::steady_clock::now() + kEndTime;
  for (Running& running : runs) {
    Control& control = *running.control;
    std::unique_lock<std::mutex> lock(control.mutex);
    control.wake.wait_until(lock, deadline, [&control] { return control.finished; });
    if (!control.finished && control.game > 0) ::kill(control.game, SIGKILL);
  }
  for (Running& running : runs) running.thread.join();
  runs.clear();
}

}  // namespace web
