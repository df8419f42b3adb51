// The tests' HTTP/1.1 client for trovelyn-web, on Boost.Beast: one request
// at a time, each waited for at most the client's timeout, so a server that
// never answers fails a test instead of hanging it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct Answer {
  int status = 0;  // 0: none came (refused, reset, closed early, timed out)
  Fields headers;
  std::string body;
  std::string error;  // why none came

  explicit operator bool() const { return status != 0; }
};

// The value of a field, its name in any case; empty without one.
std::string fieldOf(const Fields& fields, const std::string& name);
std::string fieldOf(const Answer& answer, const std::string& name);

struct HttpConnection;

struct HttpClient {
  int port = 0;
  std::string address = "127.0.0.1";
  std::string host;  // the Host field; address:port when empty
  int timeoutSeconds = 10;
  // One connection for every request, opened again once the server has
  // closed it; otherwise each request has a connection of its own.
  bool keepAlive = true;
  std::shared_ptr<HttpConnection> connection;
};

HttpClient httpClient(int port, bool keepAlive = true);

// Fields named in headers replace the client's own (Host, Connection); one
// named twice is sent twice.
// The body's Content-Length is set whenever there is a body or the method
// is POST or PUT.
Answer request(HttpClient& client, const std::string& method, const std::string& target,
               const std::string& body = "", const Fields& headers = {});

}  // namespace testing_support
