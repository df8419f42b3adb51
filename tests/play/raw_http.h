// Bytes to and from trovelyn-web on a plain socket, for the tests that send
// what no HTTP client would: malformed, slow, cut short or many at once.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace testing_support {

// A connection to 127.0.0.1:port whose reads give up after waitSeconds
// without a byte; -1 when it cannot connect.
int connectTo(int port, int waitSeconds = 10);
bool sendAll(int fd, const std::string& data);
// Until the server closes, or the connection's wait passes without a byte.
std::string readAll(int fd);
// One answer off a kept-alive connection: its head and as many bytes of
// body as its Content-Length says (none for a HEAD); what came behind it
// stays in pending. Empty when the answer does not come whole.
std::string readAnswer(int fd, std::string& pending, bool headOnly = false);
// Closes with a reset (SO_LINGER 0), as a client that vanishes does.
void resetConnection(int fd);

// One request on its own connection, answered and closed.
std::string ask(int port, const std::string& request, int waitSeconds = 10);
// The request asked again until its answer has status, for seconds at most
// (each ask waiting 3 s at most); the last answer.
std::string askUntil(int port, const std::string& request, int status, int seconds);

int statusOf(const std::string& answer);
std::string bodyOf(const std::string& answer);
// An answer's JSON object; an empty one when there is none, so a missing
// field fails a check instead of throwing.
nlohmann::json objectOf(const std::string& answer);

}  // namespace testing_support
