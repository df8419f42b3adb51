// The page's tabs: one WebSocket each, on which keys and controls come up
// (as API requests with an id) and frames, restarts and the answers go down,
// in the order they happened.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <memory>
#include <string>

namespace web {

using UpgradeRequest = boost::beast::http::request<boost::beast::http::string_body>;

// Takes over socket, whose request asks for the WebSocket; slot is held for
// as long as the tab is open (it counts the server's connections).
void openTab(boost::asio::ip::tcp::socket socket, UpgradeRequest request, bool withCalls,
             std::shared_ptr<void> slot);

// To every open tab.
void tellTabsFrame(const std::string& state);
void tellTabsRestart(int game, const char* why, const std::string& message);
void tellTabsDown(const std::string& message);

// Once the io_context has stopped, before it goes.
void releaseTabs();

}  // namespace web
