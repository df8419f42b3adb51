/*
 * Opens loopback connections, moves raw bytes over them and takes HTTP answers apart just far
 * enough for the tests. ask joins connecting, sending and reading until the close, and askUntil
 * repeats it until the status fits. A test may instead hold the descriptor from connectTo, which
 * it must then close itself, and pass the same pending string to each readAnswer on it. When ask
 * cannot connect it returns an empty string, which statusOf turns into 0.
 */
#include "raw_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace testing_support {

int connectTo(int port, int waitSeconds) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  const timeval wait{waitSeconds, 0};  // a server that never answers fails the test, not hangs it
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  return fd;
}

bool sendAll(int fd, const std::string& data) {
  for (std::size_t at = 0; at < data.size();) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a connection the
    // server has closed into an error, where SIGPIPE would end the test process.
    const ssize_t put = send(fd, data.data() + at, data.size() - at, MSG_NOSIGNAL);
    if (put <= 0) return false;
    at += static_cast<std::size_t>(put);
  }
  return true;
}

std::string readAll(int fd) {
  std::string answer;
  char buffer[4096];
  for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;)
    answer.append(buffer, static_cast<std::size_t>(got));
  return answer;
}

std::string readAnswer(int fd, std::string& pending, bool headOnly) {
  char buffer[4096];
  const auto more = [&] {
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got > 0) pending.append(buffer, static_cast<std::size_t>(got));
    return got > 0;
  };
  std::size_t end;
  // Looks in pending before receiving, since the last read may already have brought this answer.
  while ((end = pending.find("\r\n\r\n")) == std::string::npos)
    if (!more()) return {};
  std::size_t length = 0;
  const std::size_t field = pending.find("Content-Length: ");
  // A missing field is npos, which is past end, and a match in the body is past it too; both leave
  // length at 0. 16 is the length of the name with its colon and space.
  if (field < end) length = std::stoul(pending.substr(field + 16, end - field - 16));
  const std::size_t whole = end + 4 + (headOnly ? 0 : length);
  while (pending.size() < whole)
    if (!more()) return {};
  const std::string answer = pending.substr(0, whole);
  pending.erase(0, whole);
  return answer;
}

void resetConnection(int fd) {
  const linger now{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
  close(fd);
}

std::string ask(int port, const std::string& request, int waitSeconds) {
  const int fd = connectTo(port, waitSeconds);
  if (fd < 0) return {};
  const std::string answer = sendAll(fd, request) ? readAll(fd) : "";
  close(fd);
  return answer;
}

std::string askUntil(int port, const std::string& request, int status, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::string answer;
  // Asks at least once, even with seconds at 0. The deadline is checked between asks, so the last
  // one may run past it.
  do {
    answer = ask(port, request, 3);
  } while (statusOf(answer) != status && std::chrono::steady_clock::now() < deadline);
  return answer;
}

int statusOf(const std::string& answer) {
  return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(answer.c_str() + 9) : 0;
}

std::string bodyOf(const std::string& answer) {
  const std::size_t end = answer.find("\r\n\r\n");
  return end == std::string::npos ? "" : answer.substr(end + 4);
}

nlohmann::json objectOf(const std::string& answer) {
  // The false turns parse errors into a discarded value, which is not an object and so becomes the
  // empty one.
  nlohmann::json body = nlohmann::json::parse(bodyOf(answer), nullptr, false);
  return body.is_object() ? body : nlohmann::json::object();
}

}  // namespace testing_support
