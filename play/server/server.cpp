/*
 * Starts the server, runs it on one io_context and takes it down again. runServer binds the
 * loopback addresses, hands the port and page folder to the API, sets up the watches and starts
 * the game; accepting begins only in the game's start callback. From then on acceptOn keeps one
 * accept pending for each acceptor and passes sockets to serveConnection. A signal or a failed
 * start goes through the same stop, which ends the loop, and the modules are released after it.
 */
#include "server.h"

#include <limits.h>
#include <stdlib.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/signal_set.hpp>
#include <cstdio>
#include <memory>

#include "api.h"
#include "connection.h"
#include "game_process.h"
#include "tabs.h"
#include "watch.h"

namespace web {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

constexpr std::size_t kMaxConnections = 128;
// A plain counter without a lock: it relies on connections being opened and let go on the thread
// that runs io.
std::size_t openConnections = 0;

// Binds address:port for this server alone: SO_REUSEADDR lets the port be
// bound again past a closed connection's wait, never shared with another
// server (that would be SO_REUSEPORT).
bool bindTo(tcp::acceptor& acceptor, const tcp::endpoint& at, std::string& error) {
  boost::system::error_code failed;
  acceptor.open(at.protocol(), failed);
  // Each step runs only if those before it succeeded, so failed keeps the first error. This option
  // has to be set between open and bind.
  if (!failed && at.protocol() == tcp::v6()) acceptor.set_option(asio::ip::v6_only(true), failed);
  if (!failed) acceptor.set_option(tcp::acceptor::reuse_address(true), failed);
  if (!failed) acceptor.bind(at, failed);
  // From here the system queues connections, so a browser that comes before the first acceptOn
  // waits instead of being turned away.
  if (!failed) acceptor.listen(64, failed);
  if (!failed) return true;
  error =
      failed == asio::error::address_in_use
          ? "port " + std::to_string(at.port()) + " on " + at.address().to_string() +
                " is in use by another program (another trovelyn-web?); --port 0 picks a free one"
          : "cannot listen on " + at.address().to_string() + ": " + failed.message();
  boost::system::error_code ignored;
  acceptor.close(ignored);
  return false;
}

// The handler holds the acceptor by reference, so it must outlive the pending accept; runServer's
// locals do.
void acceptOn(tcp::acceptor& acceptor) {
  acceptor.async_accept([&acceptor](const boost::system::error_code& failed, tcp::socket socket) {
    // Closing the acceptor aborts the pending accept. A completion already queued at that moment
    // carries no such error, so is_open is asked as well; either way the chain ends here.
    if (failed == asio::error::operation_aborted || !acceptor.is_open()) return;
    if (!failed) {
      if (openConnections >= kMaxConnections) {
        refuseConnection(std::move(socket),
                         "the server has " + std::to_string(kMaxConnections) +
                             " connections open, its most; try again in a moment");
      } else {
        ++openConnections;
        // The pointer is null but its deleter still runs when the last copy goes, so the count
        // falls however the connection ends.
        std::shared_ptr<void> slot(nullptr, [](void*) { --openConnections; });
        serveConnection(std::move(socket), std::move(slot));
      }
    }
    acceptOn(acceptor);
  });
}

}  // namespace

int runServer(const ServerOptions& options) {
  asio::io_context io;
  tcp::acceptor v4(io), v6(io);
  std::string error;
  if (!bindTo(v4, {asio::ip::address_v4::loopback(), static_cast<unsigned short>(options.port)},
              error)) {
    std::fprintf(stderr, "trovelyn-web: %s\n", error.c_str());
    return 1;
  }
  ServedAt at;
  // With --port 0 the system has picked the number only now. If it is 40123, [::1] is then tried
  // on 40123 as well, so one port serves every name.
  at.port = v4.local_endpoint().port();
  // Where [::1] cannot be had, that name is not answered to either.
  at.ipv6 =
      bindTo(v6, {asio::ip::address_v6::loopback(), static_cast<unsigned short>(at.port)}, error);
  char resolved[PATH_MAX];
  if (::realpath(options.pageDir.c_str(), resolved) != nullptr)
    at.pageFolder = resolved;
  else
    std::fprintf(stderr, "trovelyn-web: the page's folder %s is missing\n",
                 options.pageDir.c_str());
  setServedAt(at);
  setUpApi({options.sourceIni}, io);
  setUpWatches(io, gameCommand(options.game.wine, options.game.game));

  int status = 0;
  const auto stop = [&] {
    boost::system::error_code ignored;
    v4.close(ignored);
    v6.close(ignored);
    // The loop must go on running while the game is being stopped; io stops only once stopGame
    // calls back.
    stopGame([&io] { io.stop(); });
  };
  asio::signal_set signals(io, SIGINT, SIGTERM);
  signals.async_wait([&](const boost::system::error_code& failed, int) {
    if (!failed) stop();
  });
  // The page is served once the game has its first state, so no request finds none.
  startGame(io, options.game, {tellTabsFrame, tellTabsRestart, tellTabsDown},
            [&](const std::string& failed) {
              if (!failed.empty()) {
                std::fprintf(stderr, "trovelyn-web: %s\n", failed.c_str());
                status = 1;
                // The cancelled wait completes with an error, so its handler does not call stop a
                // second time.
                signals.cancel();
                return stop();
              }
              acceptOn(v4);
              if (at.ipv6) acceptOn(v6);
              std::printf("Trovelyn is running at http://127.0.0.1:%d/\n(Ctrl-C stops it)\n",
                          at.port);
              std::fflush(stdout);
            });
  io.run();
  // io is still alive here, which matters because the API, the watches and the game were all given
  // it.
  releaseApi();
  releaseTabs();
  releaseWatches();
  releaseGame();
  return status;
}

}  // namespace web
