/*
 * Sends one HTTP request over Boost.Beast and reads its whole answer, reporting a failed connect
 * or read as text in the Answer with status 0. The connection is held by the client between calls:
 * request() reuses it if it is still idle and open, else replaces it, and drops it once it cannot
 * carry another request. Connecting, sending and reading each run to their end before the next
 * begins.
 */
#include "http_client.h"

#include <poll.h>
#include <strings.h>

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdint>
#include <limits>

#include "beast_sync.h"

namespace testing_support {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

// The stream is built on the context, so the context must stay declared first: it is then
// destroyed last. The buffer lives as long as the connection because a read may take in bytes past
// the end of one answer.
struct HttpConnection {
  net::io_context context;
  beast::tcp_stream stream{context};
  beast::flat_buffer buffer;
};

namespace {

std::string hostOf(const HttpClient& client) {
  if (!client.host.empty()) return client.host;
  // Only an IPv6 address has a colon, and it needs brackets to keep its colons apart from the
  // port's: ::1 with port 80 gives [::1]:80.
  const bool v6 = client.address.find(':') != std::string::npos;
  return (v6 ? "[" + client.address + "]" : client.address) + ":" + std::to_string(client.port);
}

bool openConnection(const HttpClient& client, HttpConnection& connection, std::string& error) {
  return connectStream(connection.context, connection.stream, client.address, client.port,
                       client.timeoutSeconds, error);
}

// A kept connection the server has closed since (or that holds bytes
// nobody asked for) is readable while idle: it is not used again.
bool idleAndOpen(HttpConnection& connection) {
  // Bytes left in the buffer would be read as the start of the next request's answer.
  if (!connection.stream.socket().is_open() || connection.buffer.size() != 0) return false;
  pollfd ready{connection.stream.socket().native_handle(), POLLIN, 0};
  // With a timeout of 0 the poll returns at once. Only 0, nothing to read, passes; an error (-1)
  // counts as unusable too.
  return poll(&ready, 1, 0) == 0;
}

http::request<http::string_body> requestOf(const HttpClient& client, const std::string& method,
                                           const std::string& target, const std::string& body,
                                           const Fields& headers) {
  http::request<http::string_body> message;
  message.method_string(method);
  message.target(target);
  message.version(11);
  message.set(http::field::host, hostOf(client));
  if (!client.keepAlive) message.set(http::field::connection, "close");
  // A field named twice is sent twice (a test's duplicate Host).
  for (const auto& [name, value] : headers) message.erase(name);
  // Inserted only after every erase: in a single loop, the second of two fields with one name
  // would erase the first.
  for (const auto& [name, value] : headers) message.insert(name, value);
  message.body() = body;
  // Set after the caller's fields, so the body's real size replaces a Content-Length given among
  // them. An empty POST says 0.
  if (!body.empty() || method == "POST" || method == "PUT") message.content_length(body.size());
  return message;
}

template <class Body>
void takeHead(const http::response<Body>& message, Answer& answer) {
  answer.status = static_cast<int>(message.result_int());
  for (const auto& field : message)
    answer.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
}

}  // namespace

// The first match wins, and a field sent with an empty value looks the same as a missing one.
std::string fieldOf(const Fields& fields, const std::string& name) {
  for (const auto& [field, value] : fields)
    if (strcasecmp(field.c_str(), name.c_str()) == 0) return value;
  return {};
}

std::string fieldOf(const Answer& answer, const std::string& name) {
  return fieldOf(answer.headers, name);
}

HttpClient httpClient(int port, bool keepAlive) {
  HttpClient client;
  client.port = port;
  client.keepAlive = keepAlive;
  return client;
}

Answer request(HttpClient& client, const std::string& method, const std::string& target,
               const std::string& body, const Fields& headers) {
  Answer answer;
  if (!client.keepAlive || !client.connection || !idleAndOpen(*client.connection)) {
    client.connection = std::make_shared<HttpConnection>();
    if (!openConnection(client, *client.connection, answer.error)) {
      client.connection.reset();
      return answer;
    }
  }
  HttpConnection& connection = *client.connection;
  const auto timeout = std::chrono::seconds(client.timeoutSeconds);
  const auto message = requestOf(client, method, target, body, headers);
  connection.stream.expires_after(timeout);
  const beast::error_code unsent = runOperation(connection.context, [&](auto done) {
    http::async_write(connection.stream, message, std::move(done));
  });
  // A server that refuses a request may answer before it has read it all:
  // its answer is read even when the rest could not be sent.
  http::response_parser<http::string_body> parser;
  // Beast's own default limit would make a large answer fail as unread.
  parser.body_limit(std::numeric_limits<std::uint64_t>::max());
  // The answer to a HEAD may state a Content-Length with no body behind it; without this the read
  // would wait for those bytes until it timed out.
  parser.skip(method == "HEAD");
  connection.stream.expires_after(timeout);
  const beast::error_code unread = runOperation(connection.context, [&](auto done) {
    http::async_read(connection.stream, connection.buffer, parser, std::move(done));
  });
  // A failed send matters only when no answer came either, and is then named as the earlier cause.
  if (unread) {
    answer.error = (unsent ? "cannot send: " + unsent.message() : "no answer: " + unread.message());
    client.connection.reset();
    return answer;
  }
  takeHead(parser.get(), answer);
  answer.body = std::move(parser.get().body());
  if (!client.keepAlive || !parser.get().keep_alive()) client.connection.reset();
  return answer;
}

}  // namespace testing_support
