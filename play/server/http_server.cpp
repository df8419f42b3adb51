#include "http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace http {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kIdleTime = std::chrono::seconds(5);   // a kept-alive connection with nothing sent
constexpr auto kHeadTime = std::chrono::seconds(5);   // from a request's first byte to its blank line
constexpr auto kBodyTime = std::chrono::seconds(20);  // from the head to the body's last byte
constexpr auto kWriteTime = std::chrono::seconds(10); // an answer with no byte taken for this long
constexpr auto kDrainTime = std::chrono::seconds(2);  // reading what is left before closing
constexpr auto kStopTime = std::chrono::milliseconds(1500);
constexpr int kWorkers = 6;
constexpr std::size_t kMaxConnections = 128;
constexpr std::size_t kMaxStreamBacklog = 256 * 1024;  // a tab this far behind misses frames

enum class Stage {
  Head,    // reading a head
  Body,    // reading its body
  Busy,    // a worker has the request
  Answer,  // writing the answer
  Stream,  // an event stream
  Drain,   // answered and shut for writing: reading until the client closes
};

struct Connection {
  int fd = -1;
  Stage stage = Stage::Head;
  std::string in, out;
  std::size_t sent = 0;  // of out
  Clock::time_point deadline;
  Request request;
  Framing framing;
  ChunkReader chunks;
  bool close = false;     // after this answer
  bool headOnly = false;  // a HEAD request: the answer's head alone
  int channel = 0;        // of an event stream
};

struct Finished {
  std::uint64_t id;
  Response response;
};
struct Job {
  std::uint64_t id;
  Request request;
};
struct Broadcast {
  std::string text;
  int channel;  // -1: every stream
};

// Shared between the polling thread and the rest, under mutex.
std::mutex mutex;
std::condition_variable jobsWaiting;
std::deque<Job> jobs;
std::deque<Finished> finished;
std::deque<Broadcast> broadcasts;
std::atomic<bool> stopping{false};
std::atomic<std::uint64_t> streamChanges{0};  // streams opened, or behind and skipped
int wakeRead = -1, wakeWrite = -1;

// The polling thread's own.
int listener = -1;
std::map<std::uint64_t, Connection> connections;
std::uint64_t nextId = 1;

void wake() {
  const char byte = 1;
  (void)!::write(wakeWrite, &byte, 1);  // full: the loop is awake already
}

void workerMain(const Handler* handle) {
  for (;;) {
    std::unique_lock<std::mutex> lock(mutex);
    jobsWaiting.wait(lock, [] { return !jobs.empty(); });
    Job job = std::move(jobs.front());
    jobs.pop_front();
    lock.unlock();
    Response response;
    try {
      (*handle)(job.request, response);
    } catch (...) {
      response = {};
      response.status = 500;
      response.set_content(errorBody("the server could not answer this request"), "application/json");
    }
    lock.lock();
    finished.push_back({job.id, std::move(response)});
    lock.unlock();
    wake();
  }
}

void appendChunk(std::string& out, const std::string& text) {
  char size[32];
  std::snprintf(size, sizeof size, "%zx\r\n", text.size());
  out += size + text + "\r\n";
}

void answer(Connection& c, Response response) {
  c.close = c.close || stopping;
  c.deadline = Clock::now() + kWriteTime;
  if (response.eventStream) {
    c.out += answerHead(response, false);
    if (!response.body.empty()) appendChunk(c.out, response.body);
    c.stage = Stage::Stream;
    c.channel = response.eventChannel;
    ++streamChanges;
    return;
  }
  c.out += answerHead(response, c.close);
  if (!c.headOnly) c.out += response.body;
  c.stage = Stage::Answer;
}

void refuse(Connection& c, int status, const std::string& message) {
  Response response;
  response.status = status;
  response.set_content(errorBody(message), "application/json");
  c.close = true;
  answer(c, std::move(response));
}

void dispatch(std::uint64_t id, Connection& c) {
  c.stage = Stage::Busy;
  c.close = c.request.http10 || c.request.header("connection") == "close";
  c.headOnly = c.request.method == "HEAD";
  if (c.headOnly) c.request.method = "GET";  // answered as GET, without the body
  std::lock_guard<std::mutex> lock(mutex);
  jobs.push_back({id, std::move(c.request)});
  c.request = {};
  jobsWaiting.notify_one();
}

void takeBody(std::uint64_t id, Connection& c) {
  if (!c.framing.chunked) {
    if (c.in.size() < c.framing.length) return;
    c.request.body = c.in.substr(0, c.framing.length);
    c.in.erase(0, c.framing.length);
    return dispatch(id, c);
  }
  switch (readChunks(c.chunks, c.in, c.request.body)) {
    case Chunks::More: return;
    case Chunks::Done: return dispatch(id, c);
    case Chunks::Bad: return refuse(c, 400, "the chunked body is malformed");
    case Chunks::TooLarge: return refuse(c, 413, "the body is too large");
  }
}

void takeHead(std::uint64_t id, Connection& c, const HeadCheck& check) {
  const std::size_t end = c.in.find("\r\n\r\n");
  if (end == std::string::npos) {
    if (c.in.size() > kMaxHeadBytes) refuse(c, 431, "the request's head is too large");
    return;
  }
  if (end > kMaxHeadBytes) return refuse(c, 431, "the request's head is too large");
  int status = 0;
  std::string error;
  if (!readHead(std::string_view(c.in).substr(0, end), c.request, status, error) ||
      !readFraming(c.request, c.framing, status, error))
    return refuse(c, status, error);
  c.in.erase(0, end + 4);
  Response refused;
  if (check(c.request, refused)) {
    c.close = true;
    return answer(c, std::move(refused));
  }
  c.chunks = {};
  c.stage = Stage::Body;
  c.deadline = Clock::now() + kBodyTime;
  const bool hasBody = c.framing.chunked || c.framing.length > 0;
  if (hasBody && c.request.header("expect") == "100-continue") c.out += "HTTP/1.1 100 Continue\r\n\r\n";
  takeBody(id, c);
}

void startNextRequest(std::uint64_t id, Connection& c, const HeadCheck& check) {
  c.stage = Stage::Head;
  c.request = {};
  c.headOnly = false;
  c.deadline = Clock::now() + (c.in.empty() ? kIdleTime : kHeadTime);
  if (!c.in.empty()) takeHead(id, c, check);
}

void closeConnection(std::map<std::uint64_t, Connection>::iterator at) {
  ::close(at->second.fd);
  connections.erase(at);
}

// Returns false when the connection is done with.
bool receive(std::uint64_t id, Connection& c, const HeadCheck& check) {
  static char buffer[64 * 1024];
  const ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
  if (got < 0) return errno == EAGAIN || errno == EINTR;
  if (got == 0) return false;  // closed by the client
  if (c.stage == Stage::Drain || c.stage == Stage::Stream || c.stage == Stage::Answer) return true;
  if (c.stage == Stage::Head && c.in.empty()) c.deadline = Clock::now() + kHeadTime;
  c.in.append(buffer, static_cast<std::size_t>(got));
  if (c.stage == Stage::Head)
    takeHead(id, c, check);
  else if (c.stage == Stage::Body)
    takeBody(id, c);
  return true;
}

// Returns false when the connection is done with.
bool send(std::uint64_t id, Connection& c, const HeadCheck& check) {
  const ssize_t put = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
  if (put < 0) return errno == EAGAIN || errno == EINTR;
  c.sent += static_cast<std::size_t>(put);
  const bool all = c.sent == c.out.size();
  if (all) c.out.clear(), c.sent = 0;
  if (c.stage == Stage::Stream) c.deadline = all ? Clock::time_point::max() : Clock::now() + kWriteTime;
  if (c.stage != Stage::Answer) return true;  // a stream, or a 100 Continue before the body
  c.deadline = Clock::now() + kWriteTime;
  if (!all) return true;
  if (!c.close) {
    startNextRequest(id, c, check);
    return true;
  }
  // Shut for writing, then read what the client still sends, so that closing
  // with unread bytes does not reset the connection before the answer is read.
  ::shutdown(c.fd, SHUT_WR);
  c.stage = Stage::Drain;
  c.deadline = Clock::now() + kDrainTime;
  return true;
}

// Past a deadline: a request under way is told so; anything else is closed (false).
bool timeOut(Connection& c) {
  if (c.stage == Stage::Body || (c.stage == Stage::Head && !c.in.empty())) {
    refuse(c, 408, "the request took too long to arrive");
    return true;
  }
  return false;
}

void takeFinished() {
  std::deque<Finished> answers;
  std::deque<Broadcast> events;
  {
    std::lock_guard<std::mutex> lock(mutex);
    answers.swap(finished);
    events.swap(broadcasts);
  }
  for (Finished& done : answers) {
    const auto at = connections.find(done.id);
    if (at == connections.end()) continue;
    answer(at->second, std::move(done.response));
  }
  for (const Broadcast& event : events)
    for (auto& [id, c] : connections) {
      if (c.stage != Stage::Stream || (event.channel >= 0 && event.channel != c.channel)) continue;
      if (c.out.size() - c.sent > kMaxStreamBacklog) {
        ++streamChanges;
        continue;
      }
      if (c.out.size() == c.sent) c.deadline = Clock::now() + kWriteTime;  // from the first byte waiting
      appendChunk(c.out, event.text);
    }
}

void acceptAll() {
  for (;;) {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    if (connections.size() >= kMaxConnections) {
      ::close(fd);
      continue;
    }
    Connection& c = connections[nextId++];
    c.fd = fd;
    c.deadline = Clock::now() + kIdleTime;
  }
}

// Once stopping: what still waits to be read is given up; answers under way go out.
bool giveUpOnReaders() {
  bool working = false;
  for (auto at = connections.begin(); at != connections.end();) {
    const Stage stage = at->second.stage;
    if (stage == Stage::Head || stage == Stage::Body) {
      closeConnection(at++);
      continue;
    }
    working = true;
    ++at;
  }
  return working;
}

short eventsFor(const Connection& c) {
  short events = c.out.size() > c.sent ? POLLOUT : 0;
  if (c.stage != Stage::Busy && c.stage != Stage::Answer) events |= POLLIN;
  return events;
}

}  // namespace

int bindServer(int port, std::string& error) {
  // The wake pipe first: other threads may broadcast from here on.
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return -1;
  }
  wakeRead = pipeEnds[0];
  wakeWrite = pipeEnds[1];
  listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  // SO_REUSEADDR only: the port can be bound again past a closed connection's
  // wait, but never shared with a second server (that would be SO_REUSEPORT).
  const int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 64) != 0) {
    error = errno == EADDRINUSE ? "port " + std::to_string(port) +
                                      " on 127.0.0.1 is in use by another program (another trovelyn-web?);"
                                      " --port 0 picks a free one"
                                : std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno);
    ::close(listener);
    listener = -1;
    return -1;
  }
  socklen_t size = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

void runServer(const Handler& handle, const HeadCheck& check) {
  static Handler handler;  // the workers outlive this call until the process ends or re-executes
  handler = handle;
  for (int k = 0; k < kWorkers; ++k) std::thread(workerMain, &handler).detach();

  Clock::time_point stopBy = Clock::time_point::max();
  std::vector<pollfd> polled;
  std::vector<std::uint64_t> ids;
  for (;;) {
    if (stopping && stopBy == Clock::time_point::max()) stopBy = Clock::now() + kStopTime;
    if (stopping && (!giveUpOnReaders() || Clock::now() >= stopBy)) break;
    polled.assign({{wakeRead, POLLIN, 0}, {listener, static_cast<short>(stopping ? 0 : POLLIN), 0}});
    ids.assign(2, 0);
    Clock::time_point next = Clock::now() + std::chrono::seconds(1);
    for (const auto& [id, c] : connections) {
      polled.push_back({c.fd, eventsFor(c), 0});
      ids.push_back(id);
      if (c.stage != Stage::Busy && c.deadline < next) next = c.deadline;
    }
    if (stopBy < next) next = stopBy;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
    ::poll(polled.data(), polled.size(), static_cast<int>(wait < 0 ? 0 : wait + 1));

    if (polled[0].revents) {
      char drained[256];
      while (::read(wakeRead, drained, sizeof drained) > 0) {
      }
    }
    takeFinished();
    if (polled[1].revents & POLLIN) acceptAll();
    const Clock::time_point now = Clock::now();
    for (std::size_t k = 2; k < polled.size(); ++k) {
      const auto at = connections.find(ids[k]);
      if (at == connections.end()) continue;
      Connection& c = at->second;
      bool keep = true;
      const short ready = polled[k].revents;
      if (keep && (ready & POLLOUT)) keep = send(ids[k], c, check);
      if (keep && (ready & (POLLIN | POLLHUP | POLLERR)) && (eventsFor(c) & POLLIN))
        keep = receive(ids[k], c, check);
      if (keep && c.stage != Stage::Busy && now >= c.deadline) keep = timeOut(c);
      if (!keep) closeConnection(at);
    }
  }
  for (auto& [id, c] : connections) ::close(c.fd);
  connections.clear();
  ::close(listener);
  listener = -1;
}

void stopServer() {
  stopping = true;
  wake();
}

bool streamsNeedWholeState(std::uint64_t& seen) {
  const std::uint64_t now = streamChanges;
  if (now == seen) return false;
  seen = now;
  return true;
}

void broadcastEvent(const std::string& text, int channel) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    broadcasts.push_back({text, channel});
  }
  wake();
}

}  // namespace http
