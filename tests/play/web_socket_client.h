// A tab's WebSocket to trovelyn-web for the tests, on Boost.Beast: text
// messages sent and read one at a time, each read waited for at most as long
// as asked.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "http_client.h"

namespace testing_support {

struct WebSocketConnection;

struct WebSocket {
  int status = 0;     // 101 once upgraded; otherwise the server's answer (0: none)
  Fields headers;     // the answer's head
  std::string body;   // a refusal's body
  std::string error;  // why it is not open
  std::shared_ptr<WebSocketConnection> connection;
};

// Opens ws://127.0.0.1:port + target. Fields named in fields (Host, Origin)
// replace the client's own; beforeConnect may set options on the socket.
WebSocket openWebSocket(int port, const std::string& target = "/api/ws", const Fields& fields = {},
                        const std::function<void(int fd)>& beforeConnect = {});

bool sendText(WebSocket& socket, const std::string& text);

// The next message; false when none came within timeoutMs (the read goes
// on, and the next call gets what it reads) or the socket is closed.
bool readMessage(WebSocket& socket, std::string& message, int timeoutMs);

// True once the server has closed the socket, or it failed.
bool isClosed(const WebSocket& socket);

}  // namespace testing_support
