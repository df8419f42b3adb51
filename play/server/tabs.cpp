#include "tabs.h"

#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <nlohmann/json.hpp>
#include <set>

#include "api.h"
#include "socket_io.h"
#include "state_delta.h"

namespace web {
namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using nlohmann::json;

constexpr std::size_t kMaxMessageBytes = 2 * 1024 * 1024;  // a settings save is at most 64 KiB
constexpr std::size_t kMaxBacklogBytes =
    256 * 1024;  // a tab this far behind gets the whole state later
constexpr auto kIdleTime =
    std::chrono::seconds(20);  // pings unanswered for this long close the tab

std::int64_t wallMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

class Tab : public std::enable_shared_from_this<Tab> {
 public:
  Tab(boost::asio::ip::tcp::socket socket, bool withCalls, std::shared_ptr<void> slot)
      : ws_(std::move(socket)), slot_(std::move(slot)) {
    stream_.withCalls = withCalls;
  }

  void start(UpgradeRequest request);
  void frame(const json& state, std::int64_t now);
  void send(std::string text, bool isFrame);
  void restart() { stream_.started = false; }

 private:
  struct Outgoing {
    std::string text;
    bool frame;  // may be left out for a tab that fell behind
  };

  void read();
  void take(const std::string& text);
  void write();
  void close();

  WebSocketStream ws_;
  std::shared_ptr<void> slot_;
  beast::flat_buffer in_;
  std::deque<Outgoing> out_;
  std::size_t backlog_ = 0;
  bool writing_ = false, open_ = false;
  DeltaStream stream_;
  std::shared_ptr<bool> gone_ = std::make_shared<bool>(false);
};

std::set<std::shared_ptr<Tab>> tabs;
std::string latest;  // the latest state, for a tab that joins

void Tab::start(UpgradeRequest request) {
  acceptWebSocket(ws_, std::move(request), kMaxMessageBytes, kIdleTime,
                  [self = shared_from_this()] {
                    self->open_ = true;
                    tabs.insert(self);
                    if (!latest.empty()) self->frame(json::parse(latest, nullptr, false), wallMs());
                    self->read();
                  });
}

void Tab::frame(const json& state, std::int64_t now) {
  std::string text = nextMessage(stream_, state, now);
  if (!text.empty()) send(std::move(text), true);
}

void Tab::send(std::string text, bool isFrame) {
  if (!open_) return;
  if (isFrame && backlog_ > kMaxBacklogBytes) {
    // Fallen behind: its waiting frames go, and the next one it gets is whole.
    for (auto at = out_.begin() + (writing_ ? 1 : 0); at != out_.end();)
      if (at->frame) {
        backlog_ -= at->text.size();
        at = out_.erase(at);
      } else {
        ++at;
      }
    stream_.started = false;
    return;
  }
  backlog_ += text.size();
  out_.push_back({std::move(text), isFrame});
  write();
}

void Tab::write() {
  if (writing_ || out_.empty()) return;
  writing_ = true;
  writeMessage(ws_, out_.front().text,
               [self = shared_from_this()](const beast::error_code& failed) {
                 self->writing_ = false;
                 self->backlog_ -= self->out_.front().text.size();
                 self->out_.pop_front();
                 if (failed) return self->close();
                 // Caught up after frames were left out: the whole state now, not only
                 // with the next frame (a stepped or paused game may send none for long).
                 if (self->out_.empty() && !self->stream_.started && !latest.empty())
                   self->frame(json::parse(latest, nullptr, false), wallMs());
                 self->write();
               });
}

void Tab::read() {
  readEachMessage(
      ws_, in_, [self = shared_from_this()](const std::string& text) { self->take(text); },
      [self = shared_from_this()] { self->close(); });
}

// {"id": N, "method": "POST", "path": "/api/key", "body": {...}}: answered as
// over HTTP, with {"type": "reply", "id": N, "status": S, "body": ...}.
void Tab::take(const std::string& text) {
  const json request = json::parse(text, nullptr, false);
  const json id = request.is_object() ? request.value("id", json()) : json();
  // The API's answers are JSON already: put in as they are, not parsed again
  // (a session at hours of play is megabytes, and this thread runs the frames).
  const auto replyWith = [self = shared_from_this(), id](const Answer& answer) {
    const std::string body =
        answer.type == "application/json" && !answer.body.empty() ? answer.body : dump(answer.body);
    self->send(R"({"type":"reply","id":)" + id.dump() + R"(,"status":)" +
                   std::to_string(answer.status) + R"(,"body":)" + body + "}",
               false);
  };
  if (!id.is_number_integer() || !request.value("method", json()).is_string() ||
      !request.value("path", json()).is_string())
    return replyWith(
        errorAnswer(400, "a request is {\"id\": a number, \"method\", \"path\", \"body\"}"));
  ApiCall call;
  call.method = request["method"];
  call.path = request["path"];
  call.gone = gone_;
  if (call.path.rfind("/api/", 0) != 0 || call.path == "/api/ws" || call.path == "/api/watch")
    return replyWith(errorAnswer(404, "there is nothing at " + call.path + " for a tab"));
  const json& body = request.value("body", json());
  call.body = body.is_string() ? body.get<std::string>() : body.is_null() ? "" : dump(body);
  callApi(call, replyWith);
}

void Tab::close() {
  if (!open_) return;
  open_ = false;
  *gone_ = true;
  tabs.erase(shared_from_this());
}

// Every tab the same message, in the order the game's events came.
void tellTabs(const std::string& text) {
  for (const auto& tab : std::set<std::shared_ptr<Tab>>(tabs)) tab->send(text, false);
}

}  // namespace

void openTab(boost::asio::ip::tcp::socket socket, UpgradeRequest request, bool withCalls,
             std::shared_ptr<void> slot) {
  std::make_shared<Tab>(std::move(socket), withCalls, std::move(slot))->start(std::move(request));
}

void tellTabsFrame(const std::string& state) {
  latest = state;
  if (tabs.empty()) return;
  const json parsed = json::parse(state, nullptr, false);
  const std::int64_t now = wallMs();
  for (const auto& tab : std::set<std::shared_ptr<Tab>>(tabs)) tab->frame(parsed, now);
}

void tellTabsRestart(int game, const char* why, const std::string& message) {
  latest.clear();  // the old game's last state goes to no tab after this
  for (const auto& tab : tabs) tab->restart();
  tellTabs(dump(json{{"type", "restart"}, {"game", game}, {"why", why}, {"message", message}}));
}

void releaseTabs() { tabs.clear(); }

void tellTabsDown(const std::string& message) {
  latest.clear();
  tellTabs(dump(json{{"type", "down"}, {"message", message}}));
}

}  // namespace web
