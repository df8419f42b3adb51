// An answer to a request, whether it came over HTTP or a tab's WebSocket.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace web {

struct Answer {
  int status = 200;
  std::string body;
  std::string type = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;  // besides the type and the length
};

// {"error": message}, which the page shows as it is.
Answer errorAnswer(int status, const std::string& message);
Answer jsonAnswer(std::string body);

}  // namespace web
