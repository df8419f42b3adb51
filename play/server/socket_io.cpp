/*
 * Wraps Beast's asynchronous WebSocket calls in plain callbacks: a successful upgrade leads to
 * opened, after which a read loop and single writes can run side by side on one stream.
 */
#include "socket_io.h"

#include <boost/beast/core/buffers_to_string.hpp>

namespace web {

namespace beast = boost::beast;
namespace websocket = beast::websocket;

void acceptWebSocket(WebSocketStream& ws, UpgradeRequest request, std::size_t maxBytes,
                     std::chrono::seconds idle, std::function<void()> opened) {
  ws.set_option(websocket::stream_base::timeout{std::chrono::seconds(5), idle, true});
  ws.read_message_max(maxBytes);
  ws.async_accept(request, [opened = std::move(opened)](const beast::error_code& failed) {
    if (!failed) opened();
  });
}

void readEachMessage(WebSocketStream& ws, beast::flat_buffer& in,
                     std::function<void(const std::string&)> take, std::function<void()> failed) {
  ws.async_read(in, [&ws, &in, take = std::move(take), failed = std::move(failed)](
                        const beast::error_code& error, std::size_t) mutable {
    if (error) return failed();
    const std::string text = beast::buffers_to_string(in.data());
    // Beast appends each message to the buffer, so without this the next text would begin with
    // this one.
    in.consume(in.size());
    take(text);
    // The next read starts only after take returns, so messages are handled in order with one read
    // pending at a time.
    readEachMessage(ws, in, std::move(take), std::move(failed));
  });
}

void writeMessage(WebSocketStream& ws, const std::string& text, SocketDone done) {
  ws.text(true);
  ws.async_write(
      boost::asio::buffer(text),
      [done = std::move(done)](const beast::error_code& failed, std::size_t) { done(failed); });
}

}  // namespace web
