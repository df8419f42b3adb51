/*
 * Judges a request by its head alone and gives either an empty verdict or a status with a message.
 * checkRequest runs its tests in order and the first that fails decides: host, control bytes,
 * then, only for methods that change something, origin and content type. Host and origin share one
 * comparison, isOwnHost, so both accept the same names and port. Nothing is kept between calls.
 */
#include "request_guard.h"

namespace web {
namespace {

// The names the server is reached by; it listens on 127.0.0.1 only.
constexpr std::string_view kOwnNames[] = {"127.0.0.1", "localhost", "[::1]"};

// The whole of host must be name, colon and port: "localhost:8080" is 9 + 1 + 4 = 14 characters. A
// missing host or one without a port fails on length, and that test also keeps the index and
// substr below in range. Without ipv6 the bracketed name is passed over.
bool isOwnHost(std::string_view host, std::string_view port, bool ipv6) {
  for (std::string_view name : kOwnNames)
    if ((ipv6 || name[0] != '[') && host.size() == name.size() + 1 + port.size() &&
        host.substr(0, name.size()) == name && host[name.size()] == ':' &&
        host.substr(name.size() + 1) == port)
      return true;
  return false;
}

bool changesSomething(std::string_view method) {
  return method == "POST" || method == "PUT" || method == "DELETE";
}

// "application/json; charset=utf-8" -> "application/json"; names are compared
// without regard to case.
bool isMediaType(std::string_view contentType, std::string_view type) {
  // Without a ';' find gives npos and substr keeps the whole text. "application/JSON ;
  // charset=utf-8" becomes "application/JSON " here, and the loop below drops the space.
  contentType = contentType.substr(0, contentType.find(';'));
  while (!contentType.empty() && (contentType.back() == ' ' || contentType.back() == '\t'))
    contentType.remove_suffix(1);
  if (contentType.size() != type.size()) return false;
  for (std::size_t k = 0; k < type.size(); ++k) {
    const char c = contentType[k];
    // Only contentType is lowered, so callers must pass type in lower case.
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != type[k]) return false;
  }
  return true;
}

bool hasControlByte(std::string_view path) {
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and count as
  // control bytes.
  for (const char c : path)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  return false;
}

}  // namespace

bool isOwnOrigin(std::string_view origin, int port, bool ipv6) {
  // The prefix test must come first, as substr(7) throws on a shorter origin. An origin of "null"
  // or one with https fails it.
  return origin.substr(0, 7) == "http://" &&
         isOwnHost(origin.substr(7), std::to_string(port), ipv6);
}

std::vector<std::pair<std::string, std::string>> securityHeaders(int port) {
  const std::string at = std::to_string(port);
  // 'self' covers the page's own WebSocket wherever it was opened from; the
  // two names are spelt out for browsers that read 'self' as http only.
  // (A literal [::1] is no source a browser takes.)
  const std::string sockets = "ws://127.0.0.1:" + at + " ws://localhost:" + at;
  return {{"Content-Security-Policy",
           "default-src 'none'; script-src 'self'; style-src 'self'; font-src 'self'; img-src "
           "'self' data:; "
           "connect-src 'self' " +
               sockets + "; base-uri 'none'; form-action 'none'; frame-ancestors 'none'"},
          {"X-Frame-Options", "DENY"},
          {"X-Content-Type-Options", "nosniff"},
          {"Referrer-Policy", "no-referrer"}};
}

Verdict checkRequest(const RequestHead& head, int port, bool ipv6) {
  const std::string portText = std::to_string(port);
  if (!isOwnHost(head.host, portText, ipv6))
    return {403, "this server answers only at 127.0.0.1:" + portText +
                     (ipv6 ? ", localhost:" + portText + " or [::1]:" : " or localhost:") +
                     portText};
  if (hasControlByte(head.path)) return {400, "the path has a control character in it"};
  // Reading ends here, so the origin and content type of a GET are not looked at.
  if (!changesSomething(head.method)) return {};
  // A missing origin passes, since clients other than browsers send none.
  if (!head.origin.empty() && !isOwnOrigin(head.origin, port, ipv6))
    return {403, "changes are taken only from the page this server serves"};
  if (head.method == "PUT" && head.path == "/api/settings") {
    if (!isMediaType(head.contentType, "text/plain"))
      return {415, "the settings file is sent as text/plain"};
  } else if (head.method == "POST" && !isMediaType(head.contentType, "application/json")) {
    // DELETE, and PUT to other paths, need no content type.
    return {415, "the body must be sent as application/json"};
  }
  return {};
}

}  // namespace web
