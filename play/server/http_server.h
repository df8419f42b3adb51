// A small HTTP/1.1 server on 127.0.0.1. One thread polls every connection:
// it accepts, reads heads and bodies against deadlines and limits, writes
// answers and holds the event streams. A few workers run the handlers, so a
// slow client or an open stream never holds a thread that others need.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "http_message.h"

namespace http {

// Runs on a worker; may block (on the game thread, say).
using Handler = std::function<void(Request&, Response&)>;
// Runs on the polling thread with the head read and the body not yet: true
// refuses the request with the answer in response. Must be quick.
using HeadCheck = std::function<bool(const Request&, Response&)>;

// Binds 127.0.0.1:port for this process alone (0: a free port). The port
// bound, or -1 with the reason in error.
int bindServer(int port, std::string& error);

// Serves until stopServer; then gives answers under way a moment to go out.
void runServer(const Handler& handle, const HeadCheck& check);

// Both from any thread.
void stopServer();
// Sends text (whole events) to every open event stream of channel (-1: all).
// A stream too far behind misses it.
void broadcastEvent(const std::string& text, int channel);
// True once when a stream has opened, or missed an event, since seen (which
// it updates): the streams' next events must not build on earlier ones.
bool streamsNeedWholeState(std::uint64_t& seen);

}  // namespace http
