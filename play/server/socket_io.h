// The WebSockets' reading and writing, the same for a tab and a watch: the
// upgrade accepted with the server's deadlines, each message read in turn,
// one text message written at a time.
#pragma once

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "tabs.h"

namespace web {

using WebSocketStream = boost::beast::websocket::stream<boost::beast::tcp_stream>;
using SocketDone = std::function<void(const boost::beast::error_code& failed)>;

// Accepts request's upgrade: 5 s for the handshake, pings unanswered for
// idle close it, messages over maxBytes fail the read (close code 1009).
void acceptWebSocket(WebSocketStream& ws, UpgradeRequest request, std::size_t maxBytes,
                     std::chrono::seconds idle, std::function<void()> opened);

// Reads one message after another into in, each to take, until a read fails
// (the peer went, or closed): then failed. What the callbacks capture keeps
// ws and in alive.
void readEachMessage(WebSocketStream& ws, boost::beast::flat_buffer& in,
                     std::function<void(const std::string& text)> take,
                     std::function<void()> failed);

// Writes text as one text message; done once it is out (or failed). text
// stays as it is until then.
void writeMessage(WebSocketStream& ws, const std::string& text, SocketDone done);

}  // namespace web
