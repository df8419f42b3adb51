/*
 * Serves an HTTP connection as a chain of asynchronous steps: wait for a byte, read and check the
 * head, read the body, answer, then wait again or drain and close. Every pending step holds a
 * shared pointer to its Connection, which therefore lives until no step is left. One timer covers
 * the stages in turn, each setting it with its own limit and stopping it when done. A WebSocket
 * upgrade leaves the chain by moving the socket and the slot to their new owner. setServedAt has
 * to run before the first connection, since the request checks and the page files depend on it.
 */
#include "connection.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <chrono>
#include <optional>

#include "api.h"
#include "page_files.h"
#include "request_guard.h"
#include "requests.h"
#include "tabs.h"
#include "watch.h"
#include "whole_file.h"

namespace web {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Past this a head is refused with 431.
constexpr std::size_t kMaxHeadBytes = 16 * 1024;
constexpr std::size_t kMaxBodyBytes = 1024 * 1024;   // past this: 413; settings stop at 64 KiB
constexpr auto kIdleTime = std::chrono::seconds(5);  // a kept-alive connection with nothing sent
constexpr auto kHeadTime =
    std::chrono::seconds(5);  // from a request's first byte to its blank line
constexpr auto kBodyTime = std::chrono::seconds(20);   // from the head to the body's last byte
constexpr auto kWriteTime = std::chrono::seconds(10);  // an answer that is not taken in this long
constexpr auto kDrainTime = std::chrono::seconds(2);   // reading what is left before closing

// Shared by all connections: the port and address family for the origin checks, and the folder of
// the page's files.
ServedAt served;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The target's path, percent-decoded; false for a bad escape.
bool decodePath(beast::string_view target, std::string& path) {
  // The query is cut off before decoding, so an escaped "%3F" becomes a question mark within the
  // path and does not start a query.
  target = target.substr(0, target.find('?'));
  path.clear();
  for (std::size_t k = 0; k < target.size(); ++k) {
    if (target[k] != '%') {
      path += target[k];
      continue;
    }
    // Both digits must be there: in "/a%2" the % is at 2 and 2 + 2 reaches the length 4, so it is
    // refused. "/a%20" has length 5 and gives 2 * 16 + 0 = 32, a space.
    if (k + 2 >= target.size()) return false;
    const int high = hexDigit(target[k + 1]), low = hexDigit(target[k + 2]);
    if (high < 0 || low < 0) return false;
    path += static_cast<char>(high * 16 + low);
    // Skips the two digits; the loop's own step skips the %.
    k += 2;
  }
  return true;
}

bool wantsCalls(beast::string_view target) {
  const std::size_t query = target.find('?');
  if (query == beast::string_view::npos) return false;
  // The added & at both ends let one search match a whole parameter anywhere: "x=1&calls=1"
  // matches, "calls=10" does not.
  const std::string params = "&" + std::string(target.substr(query + 1)) + "&";
  return params.find("&calls=1&") != std::string::npos;
}

// What a failed read of a head or body comes to: a status to answer with, or
// 0 to close without a word (the client went, or sent nothing).
int statusFor(const beast::error_code& failed) {
  if (failed == http::error::header_limit) return 431;
  if (failed == http::error::body_limit || failed == http::error::buffer_overflow) return 413;
  // An aborted read counts as the client leaving, so callers must look at timedOut_ first: a
  // timeout aborts the read too.
  if (failed == http::error::end_of_stream || failed == asio::error::eof ||
      failed == asio::error::connection_reset || failed == asio::error::operation_aborted)
    return 0;
  if (failed == http::error::bad_version) return 505;
  return 400;  // Content-Length with Transfer-Encoding among them: which one frames the body?
}

const char* sentenceFor(int status) {
  switch (status) {
    case 408:
      return "the request took too long to arrive";
    case 413:
      return "the body is too large";
    case 431:
      return "the request's head is too large";
    case 501:
      return "only chunked bodies are taken";
    case 505:
      return "this server speaks HTTP/1.1";
    default:
      return "the request is malformed";
  }
}

// Must be owned by a shared_ptr before any step starts, because the steps call shared_from_this.
// Its slot is an opaque token, let go when the Connection is destroyed unless a WebSocket has
// taken it over.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, std::shared_ptr<void> slot)
      : socket_(std::move(socket)), timer_(socket_.get_executor()), slot_(std::move(slot)) {}

  void waitForRequest();
  void refuseAtOnce(int status, const std::string& message);

 private:
  void readHead();
  void onHead(const beast::error_code& failed);
  void readBody();
  void onBody(const beast::error_code& failed);
  void handle();
  void serveFile(const std::string& path);
  void answer(Answer reply);
  void refuse(int status, const std::string& message);
  void drain();
  void drainMore();
  void watchForLeaving();
  // Runs onExpiry once limit has passed, unless the timer is set again or stopped first.
  void expireAfter(std::chrono::steady_clock::duration limit, void (Connection::*onExpiry)());
  // Cancels the pending read but leaves the socket open, so that the read's handler can still send
  // a 408. The flag tells that handler why its read was aborted.
  void timeOut() {
    timedOut_ = true;
    beast::error_code ignored;
    socket_.cancel(ignored);
  }
  // Closing also ends the operations still pending, whose handlers then let go of the Connection.
  void closeNow() {
    beast::error_code ignored;
    socket_.close(ignored);
  }

  // Must stay declared before timer_, which takes its executor from this socket during
  // construction.
  tcp::socket socket_;
  asio::steady_timer timer_;
  std::shared_ptr<void> slot_;
  // Kept between requests, since one read may bring in the start of the next request. The limit
  // leaves room for a full head and 64 KiB more.
  beast::flat_buffer buffer_{kMaxHeadBytes + 64 * 1024};
  // Made anew for each request, because a parser reads only one message.
  std::optional<http::request_parser<http::string_body>> parser_;
  // A member because the asynchronous write only refers to it; it must last until the write is
  // done.
  std::shared_ptr<http::response<http::string_body>> response_;
  std::string path_;
  bool timedOut_ = false, keepAlive_ = true, headOnly_ = false;
  std::shared_ptr<bool> gone_;
  char scratch_[4096];
};

void Connection::expireAfter(std::chrono::steady_clock::duration limit,
                             void (Connection::*onExpiry)()) {
  // Cleared for each stage, so an earlier timeout is not taken for this one's. Setting the timer
  // cancels the wait before it, whose handler then gets an error and does nothing.
  timedOut_ = false;
  timer_.expires_after(limit);
  timer_.async_wait([self = shared_from_this(), onExpiry](const beast::error_code& cancelled) {
    if (!cancelled) ((*self).*onExpiry)();
  });
}

// A kept-alive connection waits for the first byte of its next request.
void Connection::waitForRequest() {
  // Bytes left over from the last read already begin the next request. Waiting on the socket could
  // stall here, as the client may have nothing more to send.
  if (buffer_.size() > 0) return readHead();
  // An idle connection is closed without a 408, since nothing was asked.
  expireAfter(kIdleTime, &Connection::closeNow);
  socket_.async_wait(tcp::socket::wait_read,
                     [self = shared_from_this()](const beast::error_code& failed) {
                       self->timer_.cancel();
                       if (failed) return;
                       // A client that has closed also makes the socket readable; reading the head
                       // then finds the end of the stream and closes quietly.
                       self->readHead();
                     });
}

void Connection::readHead() {
  parser_.emplace();
  parser_->header_limit(kMaxHeadBytes);
  parser_->body_limit(kMaxBodyBytes);
  expireAfter(kHeadTime, &Connection::timeOut);
  http::async_read_header(socket_, buffer_, *parser_,
                          [self = shared_from_this()](const beast::error_code& failed,
                                                      std::size_t) { self->onHead(failed); });
}

// Everything that can be judged from the head is judged here, before the body is read. The order
// matters: the path is decoded before checkRequest sees it, so the check and the later lookup work
// on the same path.
void Connection::onHead(const beast::error_code& failed) {
  timer_.cancel();
  if (failed) {
    const int status = timedOut_ ? 408 : statusFor(failed);
    return status == 0 ? closeNow() : refuse(status, sentenceFor(status));
  }
  const auto& head = parser_->get();
  // 10 and 11 stand for HTTP/1.0 and HTTP/1.1.
  if (head.version() != 10 && head.version() != 11) return refuse(505, sentenceFor(505));
  // Beast frames a body of any other coding as none: its bytes would be read as the next request.
  const auto coding = head[http::field::transfer_encoding];
  if (!coding.empty() && !beast::iequals(coding, "chunked")) return refuse(501, sentenceFor(501));
  keepAlive_ = head.keep_alive();
  // Set before the refusals below, so that one given to a HEAD request also goes without a body.
  headOnly_ = head.method() == http::verb::head;
  // The check further down is handed a single Host, so a request with several is refused before
  // one of them is picked.
  if (head.count(http::field::host) > 1)
    return refuse(400, "the request names its Host more than once");
  if (!decodePath(head.target(), path_))
    return refuse(400, "the path has a % that is not followed by two hex digits");
  // Looks at the target as sent, which turns down "*" and full URLs.
  if (head.target().empty() || head.target()[0] != '/')
    return refuse(400, "the request's path must start with /");
  const Verdict verdict = checkRequest(
      {std::string(head.method_string()), path_, std::string(head[http::field::host]),
       std::string(head[http::field::origin]), std::string(head[http::field::content_type])},
      served.port, served.ipv6);
  if (verdict.status != 0) return refuse(verdict.status, verdict.message);
  if ((path_ == "/api/ws" || path_ == "/api/watch") && beast::websocket::is_upgrade(head)) {
    // Only the page itself opens a WebSocket: another site's page could otherwise play the game.
    if (!head[http::field::origin].empty() &&
        !isOwnOrigin(head[http::field::origin], served.port, served.ipv6))
      return refuse(403, "the game's WebSockets are only for the page this server serves");
    if (!parser_->is_done()) return refuse(400, "a WebSocket's request has no body");
    // The Connection has no step pending after this, so it ends when the handler returns; the
    // socket and the slot live on with the watch.
    if (path_ == "/api/watch")
      return openWatch(std::move(socket_), parser_->release(), std::move(slot_));
    // Read before release moves the message out, since head refers to it.
    const bool calls = wantsCalls(head.target());
    return openTab(std::move(socket_), parser_->release(), calls, std::move(slot_));
  }
  const auto expect = head[http::field::expect];
  // Such a client holds its body back until told to go on, so the interim answer has to be written
  // before the body is read. If the parser is done there is nothing to wait for.
  if (!parser_->is_done() && beast::iequals(expect, "100-continue")) {
    // Shared with the handler below, which keeps it alive until the write has ended.
    auto proceed = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
    expireAfter(kWriteTime, &Connection::closeNow);
    return http::async_write(
        socket_, *proceed,
        [self = shared_from_this(), proceed](const beast::error_code& wrote, std::size_t) {
          self->timer_.cancel();
          if (!wrote) self->readBody();
        });
  }
  readBody();
}

void Connection::readBody() {
  // A request without a body is complete after its head and goes straight on.
  if (parser_->is_done()) return handle();
  expireAfter(kBodyTime, &Connection::timeOut);
  http::async_read(socket_, buffer_, *parser_,
                   [self = shared_from_this()](const beast::error_code& failed, std::size_t) {
                     self->onBody(failed);
                   });
}

void Connection::onBody(const beast::error_code& failed) {
  timer_.cancel();
  if (!failed) return handle();
  const int status = timedOut_ ? 408 : statusFor(failed);
  if (status == 0) return closeNow();
  // The head was accepted by now, so a 400 speaks of the body and not of the whole request.
  refuse(status, status == 400 ? "the chunked body is malformed" : sentenceFor(status));
}

// While a request waits on the game, a client that closes or resets its
// connection is noticed once, so its request is dropped rather than delivered late.
void Connection::watchForLeaving() {
  // A new flag for each request: a call still holding an earlier one must not see this request's
  // client leave.
  gone_ = std::make_shared<bool>(false);
  socket_.async_wait(tcp::socket::wait_read,
                     [self = shared_from_this(), gone = gone_](const beast::error_code& failed) {
                       // answer cancels this wait once the reply is ready, which says nothing
                       // about the client.
                       if (failed == asio::error::operation_aborted) return;
                       beast::error_code ignored;
                       // Readable with no bytes available means the client has closed its side.
                       // Bytes there are more data, such as a next request, and leave the flag
                       // alone.
                       if (failed || self->socket_.available(ignored) == 0) *gone = true;
                     });
}

void Connection::handle() {
  const auto& head = parser_->get();
  const std::string method(head.method_string());
  if (path_.rfind("/api/", 0) == 0 || path_.rfind("/fonts/", 0) == 0) {
    if (path_ == "/api/ws" || path_ == "/api/watch")
      return refuse(400, path_ + " is a WebSocket: ask for an upgrade");
    ApiCall call{method, path_, std::move(parser_->get().body()), nullptr};
    watchForLeaving();
    // Only after watchForLeaving, which makes this request's flag.
    call.gone = gone_;
    // The reply may come much later; the captured pointer keeps the connection alive until then.
    return callApi(call,
                   [self = shared_from_this()](Answer reply) { self->answer(std::move(reply)); });
  }
  if (head.method() != http::verb::get && head.method() != http::verb::head)
    return answer(errorAnswer(404, "there is nothing at " + path_));
  serveFile(path_);
}

void Connection::serveFile(const std::string& path) {
  std::string file;
  const char* type = nullptr;
  // A name that is no text names no file of the page's (and must not reach the answer as it is).
  if (!isUtf8(path) || !findPageFile(served.pageFolder, path, file, type))
    return answer(errorAnswer(
        404, isUtf8(path) ? "there is nothing at " + path : "there is nothing at that path"));
  Answer page;
  page.body = files::wholeFile(file);
  page.type = type;
  answer(std::move(page));
}

void Connection::answer(Answer reply) {
  // The connection may have been closed while the game was working; the answer is then dropped.
  if (!socket_.is_open()) return;
  beast::error_code ignored;
  socket_.cancel(ignored);  // the watch for a leaving client
  response_ = std::make_shared<http::response<http::string_body>>(
      static_cast<http::status>(reply.status), 11);
  auto& res = *response_;
  res.set(http::field::content_type, reply.type);
  for (const auto& [name, value] : securityHeaders(served.port)) res.set(name, value);
  // Set after the security headers and replacing by name, so an answer's own header wins over one
  // of the same name.
  for (const auto& [name, value] : reply.headers) res.set(name, value);
  res.keep_alive(keepAlive_);
  // Taken before the body is moved, and also for HEAD, which reports the length a GET would have
  // had.
  res.content_length(reply.body.size());
  if (!headOnly_) res.body() = std::move(reply.body);
  expireAfter(kWriteTime, &Connection::closeNow);
  http::async_write(socket_, res,
                    [self = shared_from_this()](const beast::error_code& failed, std::size_t) {
                      self->timer_.cancel();
                      if (failed) return self->closeNow();
                      // The two ways on: shut down in order, or go round again for the next
                      // request on the same socket.
                      if (!self->keepAlive_) return self->drain();
                      self->response_.reset();
                      self->waitForRequest();
                    });
}

void Connection::refuse(int status, const std::string& message) {
  // After a refusal part of the request may still be unread and would be taken for the next one,
  // so the connection is not kept.
  keepAlive_ = false;
  answer(errorAnswer(status, message));
}

// Answers before anything has been read; the drain after it takes in what the client was sending.
void Connection::refuseAtOnce(int status, const std::string& message) {
  headOnly_ = false;
  refuse(status, message);
}

// Shut for writing, then read what the client still sends, so that closing
// with unread bytes does not reset the connection before the answer is read.
void Connection::drain() {
  beast::error_code ignored;
  socket_.shutdown(tcp::socket::shutdown_send, ignored);
  // Set once for the whole drain and not for each read, so a client that keeps sending is still
  // cut off after two seconds.
  expireAfter(kDrainTime, &Connection::closeNow);
  drainMore();
}

void Connection::drainMore() {
  // Each read overwrites the last; the bytes are thrown away.
  socket_.async_read_some(
      asio::buffer(scratch_),
      [self = shared_from_this()](const beast::error_code& failed, std::size_t) {
        // The client closing its side arrives as an error too, and is the usual end of the drain.
        if (!failed) return self->drainMore();
        self->timer_.cancel();
        self->closeNow();
      });
}

}  // namespace

void serveConnection(tcp::socket socket, std::shared_ptr<void> slot) {
  // The temporary pointer goes at the end of this line; the handler of the first step keeps the
  // Connection alive from there.
  std::make_shared<Connection>(std::move(socket), std::move(slot))->waitForRequest();
}

void refuseConnection(tcp::socket socket, const std::string& message) {
  // Without a slot, since the connection is only told why it is refused and then closed.
  std::make_shared<Connection>(std::move(socket), nullptr)->refuseAtOnce(503, message);
}

void setServedAt(const ServedAt& at) { served = at; }

}  // namespace web
