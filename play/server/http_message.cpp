/*
 * Turns the bytes of an HTTP/1.1 connection into a Request, and a Response into the bytes of its
 * head. The order matters: readHead fills the request's headers, readFraming reads them to tell
 * where the body ends, and a chunked body then goes through readChunks, called again as bytes
 * arrive. Nothing is kept here between calls; a half-read body lives in the caller's ChunkReader
 * and strings. readHead and readFraming refuse through fail, with a status and a sentence, while
 * readChunks returns a Chunks value for the caller to turn into an answer.
 */
#include "http_message.h"

#include <nlohmann/json.hpp>

namespace http {
namespace {

struct Reason {
  int status;
  const char* text;
};
constexpr Reason kReasons[] = {
    {100, "Continue"},          {200, "OK"},
    {400, "Bad Request"},       {403, "Forbidden"},
    {404, "Not Found"},         {405, "Method Not Allowed"},
    {408, "Request Timeout"},   {409, "Conflict"},
    {413, "Content Too Large"}, {415, "Unsupported Media Type"},
    {431, "Request Header Fields Too Large"},
    {500, "Internal Server Error"}, {501, "Not Implemented"},
    {503, "Service Unavailable"},   {505, "HTTP Version Not Supported"},
    {507, "Insufficient Storage"},
};

const char* reasonFor(int status) {
  for (const Reason& reason : kReasons)
    if (reason.status == status) return reason.text;
  return "Unknown";
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only text is folded, so lowerText must already be in lower case.
bool equalsLower(std::string_view text, std::string_view lowerText) {
  if (text.size() != lowerText.size()) return false;
  for (std::size_t k = 0; k < text.size(); ++k)
    if (lower(text[k]) != lowerText[k]) return false;
  return true;
}

// The cast matters where char is signed: bytes from 0x80 up, as in UTF-8, would be negative and
// count as control characters.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One pass, so "%2541" gives "%41" and is not decoded again; a + stays a +. On false, path holds
// what was decoded so far.
bool decodePath(std::string_view raw, std::string& path) {
  path.clear();
  for (std::size_t k = 0; k < raw.size(); ++k) {
    if (raw[k] != '%') {
      path += raw[k];
      continue;
    }
    if (k + 2 >= raw.size()) return false;
    const int high = hexDigit(raw[k + 1]), low = hexDigit(raw[k + 2]);
    if (high < 0 || low < 0) return false;
    path += static_cast<char>(high * 16 + low);
    k += 2;
  }
  return true;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool fail(int& status, std::string& error, int code, const char* message) {
  status = code;
  error = message;
  return false;
}

}  // namespace

std::string Request::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (key == name) return value;
  return {};
}

void Response::set_content(std::string content, const char* type) {
  body = std::move(content);
  set_header("Content-Type", type);
}

// Replaces a header of the same name, compared with case, so calling set_content twice still sends
// one Content-Type.
void Response::set_header(const char* name, std::string value) {
  for (auto& [key, old] : headers)
    if (key == name) {
      old = std::move(value);
      return;
    }
  headers.emplace_back(name, std::move(value));
}

bool readHead(std::string_view head, Request& request, int& status, std::string& error) {
  request = {};
  std::size_t end = head.find("\r\n");
  const std::string_view line = head.substr(0, end);
  // With no space at all, space1 + 1 wraps to 0 and the second search finds nothing either, so
  // both can be tested together below.
  const std::size_t space1 = line.find(' '), space2 = line.find(' ', space1 + 1);
  if (space1 == std::string_view::npos || space2 == std::string_view::npos ||
      line.find(' ', space2 + 1) != std::string_view::npos)
    return fail(status, error, 400, "the request line is not METHOD PATH HTTP/1.1");
  request.method = line.substr(0, space1);
  request.target = line.substr(space1 + 1, space2 - space1 - 1);
  const std::string_view version = line.substr(space2 + 1);
  for (const char c : request.method)
    if (c < 'A' || c > 'Z') return fail(status, error, 400, "the request's method is not a word");
  if (version != "HTTP/1.1" && version != "HTTP/1.0")
    return fail(status, error, 505, "this server speaks HTTP/1.1");
  request.http10 = version == "HTTP/1.0";
  if (request.target.empty() || request.target[0] != '/')
    return fail(status, error, 400, "the request's path must start with /");
  for (const char c : request.target)
    if (isControl(c)) return fail(status, error, 400, "the path has a control character in it");
  // The query is neither decoded nor checked: "/a%20b?x=%zz" gives the path "/a b".
  if (!decodePath(std::string_view(request.target).substr(0, request.target.find('?')), request.path))
    return fail(status, error, 400, "the path has a % that is not followed by two hex digits");

  // end is where the previous line stopped. The last header has no line break after it, so its
  // search gives npos and ends the loop; a head of one line never enters it.
  while (end != std::string_view::npos) {
    const std::size_t start = end + 2;
    end = head.find("\r\n", start);
    const std::string_view field = head.substr(start, end == std::string_view::npos ? end : end - start);
    const std::size_t colon = field.find(':');
    // A leading space or tab would continue the header before it; such folded lines are refused,
    // not joined.
    if (colon == 0 || colon == std::string_view::npos || field[0] == ' ' || field[0] == '\t')
      return fail(status, error, 400, "a header line is not NAME: VALUE");
    std::string name(field.substr(0, colon));
    for (char& c : name) {
      if (c == ' ' || c == '\t' || isControl(c)) return fail(status, error, 400, "a header's name has a space in it");
      c = lower(c);
    }
    const std::string_view value = trim(field.substr(colon + 1));
    for (const char c : value)
      if (isControl(c) && c != '\t') return fail(status, error, 400, "a header has a control character in it");
    // Repeated names are all kept, in order: header() returns the first, and readFraming needs to
    // see each one to count them.
    request.headers.emplace_back(std::move(name), value);
  }
  return true;
}

bool readFraming(const Request& request, Framing& framing, int& status, std::string& error) {
  framing = {};
  int lengths = 0, codings = 0;
  std::string_view length, coding;
  for (const auto& [name, value] : request.headers) {
    if (name == "content-length") ++lengths, length = value;
    if (name == "transfer-encoding") ++codings, coding = value;
  }
  // Even two equal lengths are refused. If the two ends disagreed on where the body stops, the
  // rest of it would be read as the next request.
  if (lengths + codings > 1) return fail(status, error, 400, "the body's length is given more than once");
  if (codings == 1) {
    if (!equalsLower(coding, "chunked")) return fail(status, error, 501, "only chunked bodies are taken");
    framing.chunked = true;
    return true;
  }
  if (lengths == 0) return true;
  // Eighteen digits stay below 10^18, which a 64-bit size_t holds, so the sum below cannot wrap
  // before it is compared with the limit.
  if (length.empty() || length.size() > 18) return fail(status, error, 400, "Content-Length is not a number");
  for (const char c : length) {
    if (c < '0' || c > '9') return fail(status, error, 400, "Content-Length is not a number");
    framing.length = framing.length * 10 + static_cast<std::size_t>(c - '0');
  }
  if (framing.length > kMaxBodyBytes) return fail(status, error, 413, "the body is too large");
  return true;
}

// For "5\r\nhello\r\n0\r\n\r\n" the stages go Size (left = 5), Data, DataEnd at the empty line,
// Size again, Trailer on the 0, then Done at the blank line. Input may stop anywhere: stage and
// left carry the place over to the next call.
Chunks readChunks(ChunkReader& reader, std::string& in, std::string& body) {
  constexpr std::size_t kMaxLine = 1024;  // a size with its extensions, or a trailer
  std::size_t at = 0;
  Chunks result = Chunks::More;
  while (result == Chunks::More) {
    if (reader.stage == ChunkReader::Data) {
      const std::size_t take = std::min(reader.left, in.size() - at);
      if (take == 0) break;
      body.append(in, at, take);
      at += take;
      reader.left -= take;
      if (reader.left == 0) reader.stage = ChunkReader::DataEnd;
      continue;
    }
    const std::size_t lineEnd = in.find("\r\n", at);
    if (lineEnd == std::string::npos) {
      // An unfinished line stays in the input for the next call, but not without limit, or a
      // client could send a size line that never ends.
      if (in.size() - at > kMaxLine) result = Chunks::Bad;
      break;
    }
    const std::string_view line(in.data() + at, lineEnd - at);
    at = lineEnd + 2;
    if (reader.stage == ChunkReader::DataEnd) {
      if (!line.empty()) result = Chunks::Bad;
      reader.stage = ChunkReader::Size;
    } else if (reader.stage == ChunkReader::Trailer) {
      // Trailer lines are dropped; only the blank line finishes the body.
      if (line.empty()) result = Chunks::Done;
    } else {
      const std::string_view digits = trim(line.substr(0, line.find(';')));
      std::size_t size = 0;
      // Eight hex digits fit in 32 bits. A longer size is still summed below, but the result is
      // already Bad and the sum goes unused.
      if (digits.empty() || digits.size() > 8) result = Chunks::Bad;
      for (const char c : digits) {
        if (hexDigit(c) < 0) result = Chunks::Bad;
        size = size * 16 + static_cast<std::size_t>(hexDigit(c) < 0 ? 0 : hexDigit(c));
      }
      // Checked before any of the chunk's data is taken. body never exceeds the limit, so the
      // subtraction cannot wrap, and testing for More keeps an earlier Bad from being replaced.
      if (result == Chunks::More && size > kMaxBodyBytes - body.size()) result = Chunks::TooLarge;
      reader.left = size;
      reader.stage = size == 0 ? ChunkReader::Trailer : ChunkReader::Data;
    }
  }
  // Bytes past the body's end stay in the input: they belong to the next request on the
  // connection.
  in.erase(0, at);
  // The loop has no case for Finished, so a new body needs a fresh ChunkReader.
  if (result == Chunks::Done) reader.stage = ChunkReader::Finished;
  return result;
}

// Content-Length counts the body even when the caller sends the head alone, as for HEAD. An event
// stream has no known length, hence the chunks.
std::string answerHead(const Response& response, bool close) {
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonFor(response.status) + "\r\n";
  for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
  if (response.eventStream)
    head += "Transfer-Encoding: chunked\r\n";
  else
    head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  if (close) head += "Connection: close\r\n";
  return head + "\r\n";
}

// dump escapes quotes and line breaks in the message, and throws if it is not valid UTF-8.
std::string errorBody(const std::string& message) { return nlohmann::json{{"error", message}}.dump(); }

}  // namespace http
