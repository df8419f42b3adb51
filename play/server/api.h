// The page's API: every path under /api/ and the fonts, answered the same
// whether the request came over HTTP or up a tab's WebSocket.
#pragma once

#include <boost/asio/io_context.hpp>
#include <functional>
#include <memory>
#include <string>

#include "answer.h"

namespace web {

struct ApiCall {
  std::string method;  // GET, HEAD (answered as GET), POST, PUT, DELETE
  std::string path;    // percent-decoded, without the query
  std::string body;
  std::shared_ptr<const bool> gone;  // set once the client has gone
};

// What the API needs to know of the server, set once before serving.
struct ApiSetup {
  std::string sourceIni;  // the shipped trovelyn.ini, for a folder without one
};
// Settings checks run on a thread of their own and are answered on io.
void setUpApi(const ApiSetup& setup, boost::asio::io_context& io);

// reply runs exactly once, at once or later (on the server's io_context).
void callApi(const ApiCall& call, std::function<void(Answer)> reply);

// Once the io_context has stopped: the checks under way end unanswered.
void releaseApi();

}  // namespace web
