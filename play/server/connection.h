// One HTTP connection: Beast reads each request's head and body against
// limits and deadlines, the request guard and the routes answer it, and an
// upgrade to the page's WebSocket hands the connection to a tab.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <memory>
#include <string>

namespace web {

struct ServedAt {
  int port = 0;
  bool ipv6 = false;       // also listening on [::1]
  std::string pageFolder;  // the page's files, links resolved
};
void setServedAt(const ServedAt& at);

// slot is held for as long as the connection (or the tab it becomes) is open.
void serveConnection(boost::asio::ip::tcp::socket socket, std::shared_ptr<void> slot);
// A connection over the limit: told so (503) and closed.
void refuseConnection(boost::asio::ip::tcp::socket socket, const std::string& message);

}  // namespace web
