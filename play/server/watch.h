// Watching a recorded session: the page's file played again on a game of its
// own, frame by frame, compared with the recording as trovelyn-replay
// compares it. Each watch is a WebSocket (/api/watch) and, once the page has
// sent the session, a game process driven by a thread of its own, so the
// live game and its tabs go on as before.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "tabs.h"

namespace web {

// A session larger than this is refused (the socket closes with 1009):
// the tabs' own messages are held to the same.
inline constexpr std::size_t kMaxWatchedSessionBytes = 2 * 1024 * 1024;
// Each watch runs a game process; more at once are refused.
inline constexpr std::size_t kMaxWatches = 2;

// The game program the watches run (gameCommand), set once before serving.
void setUpWatches(boost::asio::io_context& io, const std::vector<std::string>& game);

// Takes over socket, whose request asks for the watch's WebSocket; slot is
// held for as long as it is open (it counts the server's connections).
void openWatch(boost::asio::ip::tcp::socket socket, UpgradeRequest request,
               std::shared_ptr<void> slot);

// Once the io_context has stopped: every watch's game is ended and its thread joined.
void releaseWatches();

}  // namespace web
