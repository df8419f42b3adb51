// Synchronous calls for the tests' clients, each one asynchronous Beast
// operation run to its end on the connection's own context: Beast's stream
// timeouts bound only asynchronous operations.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <chrono>
#include <string>

namespace testing_support {

template <class Start>
boost::beast::error_code runOperation(boost::asio::io_context& context, Start&& start) {
  boost::beast::error_code result;
  bool done = false;
  start([&result, &done](boost::beast::error_code failed, auto&&...) {
    result = failed;
    done = true;
  });
  // Until this one is done: a WebSocket's read may be waiting beside it.
  context.restart();
  while (!done && context.run_one() > 0) {
  }
  return result;
}

// Connects stream to address:port within seconds; false with the reason in error.
inline bool connectStream(boost::asio::io_context& context, boost::beast::tcp_stream& stream,
                          const std::string& address, int port, int seconds, std::string& error) {
  boost::beast::error_code failed;
  const boost::asio::ip::address to = boost::asio::ip::make_address(address, failed);
  if (failed) {
    error = "not an address: " + address;
    return false;
  }
  const boost::asio::ip::tcp::endpoint endpoint(to, static_cast<unsigned short>(port));
  stream.expires_after(std::chrono::seconds(seconds));
  failed =
      runOperation(context, [&](auto done) { stream.async_connect(endpoint, std::move(done)); });
  if (failed)
    error = "cannot connect to " + address + ":" + std::to_string(port) + ": " + failed.message();
  return !failed;
}

}  // namespace testing_support
