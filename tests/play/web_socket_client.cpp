/*
 * Lets a test use Boost.Beast's asynchronous WebSocket calls as if they were blocking.
 * openWebSocket connects and upgrades, and hands out a connection only when both succeed; sendText
 * and readMessage then share that connection's io_context. No thread here runs it between calls,
 * so a read left pending by a timeout moves on only during a later call.
 */
#include "web_socket_client.h"

#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>

#include "beast_sync.h"

namespace testing_support {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;

struct WebSocketConnection {
  // Must stay ahead of stream, which is built on it and has to be destroyed first.
  net::io_context context;
  websocket::stream<beast::tcp_stream> stream{context};
  beast::flat_buffer incoming;
  // A read outlives the call that started it when it times out: the next
  // call waits on the same read, so no message is lost or cut in two.
  bool reading = false, arrived = false, closed = false;
  beast::error_code failed;
};

WebSocket openWebSocket(int port, const std::string& target, const Fields& fields,
                        const std::function<void(int fd)>& beforeConnect) {
  constexpr int kSeconds = 10;
  WebSocket socket;
  auto connection = std::make_shared<WebSocketConnection>();
  beast::tcp_stream& lowest = beast::get_lowest_layer(connection->stream);
  if (beforeConnect) {
    // There is no descriptor to pass on until the socket is open, so it is opened ahead of the
    // connect, as IPv4 to match 127.0.0.1.
    lowest.socket().open(net::ip::tcp::v4());
    beforeConnect(lowest.socket().native_handle());
  }
  if (!connectStream(connection->context, lowest, "127.0.0.1", port, kSeconds, socket.error))
    return socket;
  connection->stream.set_option(
      websocket::stream_base::decorator([fields](websocket::request_type& request) {
        for (const auto& [name, value] : fields) request.set(name, value);
      }));
  websocket::response_type response;
  // A new response starts out as 200 OK, which would pass for an answer.
  response.result(0u);  // stays 0 when no answer is read
  lowest.expires_after(std::chrono::seconds(kSeconds));
  const beast::error_code failed = runOperation(connection->context, [&](auto done) {
    connection->stream.async_handshake(response, "127.0.0.1:" + std::to_string(port), target,
                                       std::move(done));
  });
  // Copied before the failure check: a refusal such as 403 fails the handshake, yet its status,
  // head and body must still reach the test.
  socket.status = static_cast<int>(response.result_int());
  for (const auto& field : response)
    socket.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  socket.body = response.body();
  if (failed) {
    socket.error = failed.message();
    return socket;
  }
  // From here on each read has its own limit.
  lowest.expires_never();
  connection->stream.text(true);
  socket.connection = connection;
  return socket;
}

bool sendText(WebSocket& socket, const std::string& text) {
  if (isClosed(socket)) return false;
  WebSocketConnection& connection = *socket.connection;
  const beast::error_code failed = runOperation(connection.context, [&](auto done) {
    connection.stream.async_write(net::buffer(text), std::move(done));
  });
  if (failed) connection.closed = true;
  return !failed;
}

bool readMessage(WebSocket& socket, std::string& message, int timeoutMs) {
  if (isClosed(socket)) return false;
  WebSocketConnection& connection = *socket.connection;
  if (!connection.reading && !connection.arrived) {
    connection.reading = true;
    connection.stream.async_read(connection.incoming,
                                 [&connection](beast::error_code failed, std::size_t) {
                                   connection.reading = false;
                                   connection.arrived = true;
                                   connection.failed = failed;
                                 });
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // A context that has run out of work stays stopped, and run_one_until would then return 0 at
  // once.
  connection.context.restart();
  while (!connection.arrived && connection.context.run_one_until(deadline) > 0) {
  }
  if (!connection.arrived) return false;
  connection.arrived = false;
  if (connection.failed) {
    connection.closed = true;
    return false;
  }
  message = beast::buffers_to_string(connection.incoming.data());
  // async_read appends to the buffer: without this, "ab" followed by "cd" would be read as "ab"
  // and then "abcd".
  connection.incoming.consume(connection.incoming.size());
  return true;
}

// A close by the server shows here only after a readMessage or sendText has failed on it.
bool isClosed(const WebSocket& socket) { return !socket.connection || socket.connection->closed; }

}  // namespace testing_support
