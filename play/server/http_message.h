// HTTP/1.1 requests and answers as plain values, and the readers that turn
// bytes from a connection into them. The limits live here so that nothing a
// client sends is held past them.
#pragma once

#include <cstddef>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace http {

constexpr std::size_t kMaxHeadBytes = 16 * 1024;
constexpr std::size_t kMaxBodyBytes = 1024 * 1024;  // past this: 413; settings stop at 64 KiB

struct Request {
  std::string method, target, path;  // path: the target's path, percent-decoded
  bool http10 = false;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;
  std::smatch matches;  // of path, by the route that took it

  // The first value of a header (name in lower case), or "" when none was sent.
  std::string header(std::string_view name) const;
};

struct Response {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool eventStream = false;  // body is the stream's first event; the server keeps it open
  int eventChannel = 0;      // which broadcasts the stream gets

  void set_content(std::string content, const char* type);
  void set_header(const char* name, std::string value);
};

// head: the bytes before the blank line. False with an answer's status (400,
// 505) and a sentence when it is not a request this server takes.
bool readHead(std::string_view head, Request& request, int& status, std::string& error);

// How the body is framed: a length (0 for none) or chunks.
struct Framing {
  bool chunked = false;
  std::size_t length = 0;
};
bool readFraming(const Request& request, Framing& framing, int& status, std::string& error);

// Chunks are decoded as they arrive: decoded bytes are moved from in to body
// and what is consumed is erased, so at most kMaxBodyBytes are ever held.
struct ChunkReader {
  enum Stage { Size, Data, DataEnd, Trailer, Finished } stage = Size;
  std::size_t left = 0;
};
enum class Chunks { More, Done, Bad, TooLarge };
Chunks readChunks(ChunkReader& reader, std::string& in, std::string& body);

// The status line and headers of an answer (with Content-Length, or chunked
// for an event stream).
std::string answerHead(const Response& response, bool close);
std::string errorBody(const std::string& message);  // {"error": message}

}  // namespace http
