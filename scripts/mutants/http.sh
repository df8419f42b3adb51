# Mutants of the play page's server on its HTTP side (play/server:
# connection, server, request_guard, page_files, main; play/protocol's
# request bodies): sourced by scripts/mutate.sh, which defines m and eq.
# Subsystem server: built alone, seen by the web. and replay. tests.

# connection: one HTTP connection, its limits and deadlines, the upgrade.
m web-conn-head-limit server play/server/connection.cpp \
  'constexpr std::size_t kMaxHeadBytes = 16 * 1024;' 'constexpr std::size_t kMaxHeadBytes = 64 * 1024;' \
  'a head of 20 KiB is taken'
m web-conn-body-limit server play/server/connection.cpp \
  'constexpr std::size_t kMaxBodyBytes = 1024 * 1024;' 'constexpr std::size_t kMaxBodyBytes = 2 * 1024 * 1024;' \
  'a body of 1.5 MiB is read and held'
m web-conn-idle-time server play/server/connection.cpp \
  'constexpr auto kIdleTime = std::chrono::seconds(5);' 'constexpr auto kIdleTime = std::chrono::seconds(60);' \
  'a kept-alive connection with nothing sent is held a minute, not 5 s'
m web-conn-head-time server play/server/connection.cpp \
  'constexpr auto kHeadTime = std::chrono::seconds(5);' 'constexpr auto kHeadTime = std::chrono::seconds(60);' \
  'a head that trickles in holds the connection a minute before its 408'
m web-conn-body-time server play/server/connection.cpp \
  'constexpr auto kBodyTime = std::chrono::seconds(20);' 'constexpr auto kBodyTime = std::chrono::seconds(200);' \
  'a body that trickles in holds the connection over three minutes before its 408'
m web-conn-write-time server play/server/connection.cpp \
  'constexpr auto kWriteTime = std::chrono::seconds(10);' 'constexpr auto kWriteTime = std::chrono::seconds(100);' \
  'an answer the client does not read holds the connection 100 s'
m web-conn-hex-f server play/server/connection.cpp \
  "if (c >= 'a' && c <= 'f') return c - 'a' + 10;" "if (c >= 'a' && c < 'f') return c - 'a' + 10;" \
  'a path with %2f in it is refused as a bad escape'
m web-conn-query-in-path server play/server/connection.cpp \
  $'  target = target.substr(0, target.find(\'?\'));\n' '' \
  'a path with a query is routed with its query: /api/ws?calls=1 is no WebSocket'
m web-conn-pct-end server play/server/connection.cpp \
  '    if (k + 2 >= target.size()) return false;' '    if (k + 2 > target.size()) return false;' \
  'a path ending in %4 reads one byte past its end'
eq web-conn-pct-end 'the byte past the path is always the ? of its query or the space before the version, never a hex digit, so a path ending in %4 is still refused'
m web-conn-pct-swap server play/server/connection.cpp \
  'path += static_cast<char>(high * 16 + low);' 'path += static_cast<char>(low * 16 + high);' \
  'an escaped byte in a path decodes with its digits swapped: /%41 names another file'
m web-conn-pct-skip server play/server/connection.cpp \
  '    k += 2;' '    k += 1;' \
  'the second digit of an escape is kept in the path: /%41b reads as /A1b'
m web-conn-calls-param server play/server/connection.cpp \
  'return params.find("&calls=1&") != std::string::npos;' 'return params.find("calls=1") != std::string::npos;' \
  'a WebSocket asked with nocalls=1 gets the native calls'
m web-conn-431 server play/server/connection.cpp \
  'if (failed == http::error::header_limit) return 431;' 'if (failed == http::error::header_limit) return 400;' \
  'a head too large answers 400 instead of 431'
m web-conn-413 server play/server/connection.cpp \
  'failed == http::error::buffer_overflow) return 413;' 'failed == http::error::buffer_overflow) return 400;' \
  'a body too large answers 400 instead of 413'
m web-conn-cl-te server play/server/connection.cpp \
  '  return 400;  // Content-Length with Transfer-Encoding' $'  if (failed == http::error::bad_transfer_encoding) return 501;\n  return 400;  // Content-Length with Transfer-Encoding' \
  'Content-Length before Transfer-Encoding answers 501, and after it 400'
m web-conn-te-unchecked server play/server/connection.cpp \
  'if (!coding.empty() && !beast::iequals(coding, "chunked"))' 'if (!coding.empty() && coding.empty())' \
  'a body in gzip is taken for none: its bytes are read as the next request'
m web-conn-te-status server play/server/connection.cpp \
  'return refuse(501, sentenceFor(501));' 'return refuse(400, sentenceFor(400));' \
  'a body in gzip answers 400 instead of 501'
m web-conn-te-case server play/server/connection.cpp \
  '!beast::iequals(coding, "chunked")' 'coding != "chunked"' \
  'Transfer-Encoding: Chunked is refused 501'
m web-conn-version-status server play/server/connection.cpp \
  'return refuse(505, sentenceFor(505));' 'return refuse(400, sentenceFor(400));' \
  'HTTP/2.0 answers 400 instead of 505'
m web-conn-http10-refused server play/server/connection.cpp \
  'if (head.version() != 10 && head.version() != 11)' 'if (head.version() != 11)' \
  'an HTTP/1.0 client is answered 505'
m web-conn-pipelined server play/server/connection.cpp \
  $'  if (buffer_.size() > 0) return readHead();\n' '' \
  'a request sent right behind another on one connection waits until the connection is closed'
m web-conn-header-limit server play/server/connection.cpp \
  $'  parser_->header_limit(kMaxHeadBytes);\n' '' \
  'a head of 12 KiB is refused: Beast'"'"'s own limit is 8 KiB'
m web-conn-head-timeout-silent server play/server/connection.cpp \
  '  expireAfter(kHeadTime, &Connection::timeOut);' '  expireAfter(kHeadTime, &Connection::closeNow);' \
  'a head that trickles in is cut off without its 408'
m web-conn-head-408 server play/server/connection.cpp \
  $'  if (failed) {\n    const int status = timedOut_ ? 408 : statusFor(failed);' $'  if (failed) {\n    const int status = statusFor(failed);' \
  'a head not complete in 5 s is closed without a word, not 408'
m web-conn-body-408 server play/server/connection.cpp \
  $'  if (!failed) return handle();\n  const int status = timedOut_ ? 408 : statusFor(failed);' $'  if (!failed) return handle();\n  const int status = statusFor(failed);' \
  'a body not complete in 20 s is closed without a word, not 408'
m web-conn-close-ignored server play/server/connection.cpp \
  '  keepAlive_ = head.keep_alive();' '  keepAlive_ = true;' \
  'Connection: close, and any HTTP/1.0 request, are kept open after the answer'
m web-conn-head-body server play/server/connection.cpp \
  '  if (!headOnly_) res.body() = std::move(reply.body);' '  res.body() = std::move(reply.body);' \
  'a HEAD request is answered with the body too'
m web-conn-head-length server play/server/connection.cpp \
  '  res.content_length(reply.body.size());' '  res.content_length(headOnly_ ? 0 : reply.body.size());' \
  'HEAD says Content-Length: 0, not the length the GET would send'
m web-conn-two-hosts server play/server/connection.cpp \
  'if (head.count(http::field::host) > 1)' 'if (head.count(http::field::host) > 2)' \
  'a request that names its Host twice is taken'
m web-conn-guard-ignored server play/server/connection.cpp \
  '  if (verdict.status != 0) return refuse(verdict.status, verdict.message);' '  if (verdict.status >= 500) return refuse(verdict.status, verdict.message);' \
  'a request the guard refuses is answered anyway: another site'"'"'s key reaches the game'
m web-conn-ws-origin server play/server/connection.cpp \
  '    if (!head[http::field::origin].empty() && !isOwnOrigin(head[http::field::origin], served.port, served.ipv6))' '    if (false)' \
  'another site'"'"'s page opens the game'"'"'s WebSocket and plays'
m web-conn-ws-no-origin server play/server/connection.cpp \
  'if (!head[http::field::origin].empty() && !isOwnOrigin(' 'if (!isOwnOrigin(' \
  'a WebSocket opened without an Origin (a test, a tool) is refused'
m web-conn-tab-slot server play/server/connection.cpp \
  'openTab(std::move(socket_), parser_->release(), calls, std::move(slot_));' 'openTab(std::move(socket_), parser_->release(), calls, nullptr);' \
  'open tabs do not count against the 128 connections'
m web-conn-continue-case server play/server/connection.cpp \
  'beast::iequals(expect, "100-continue")' 'expect == "100-continue"' \
  'a client that asks for 100-Continue in capitals is not told to go on'
m web-conn-continue server play/server/connection.cpp \
  'if (!parser_->is_done() && beast::iequals' 'if (parser_->is_done() && beast::iequals' \
  'a client that asks for 100 Continue before its body is never told to go on'
m web-conn-gone-fin server play/server/connection.cpp \
  'if (failed || self->socket_.available(ignored) == 0) *gone = true;' 'if (failed || self->socket_.available(ignored) == ~std::size_t{0}) *gone = true;' \
  'a client that closes its connection while its request waits is not noticed: the request is delivered late'
m web-conn-gone-unset server play/server/connection.cpp \
  $'    call.gone = gone_;\n    return callApi' '    return callApi' \
  'a client that has gone still has its waiting request delivered, late'
m web-conn-fonts-route server play/server/connection.cpp \
  'if (path_.rfind("/api/", 0) == 0 || path_.rfind("/fonts/", 0) == 0) {' 'if (path_.rfind("/api/", 0) == 0) {' \
  'the fonts answer 404: the page draws in the browser'"'"'s own'
m web-conn-ws-plain server play/server/connection.cpp \
  '    if (path_ == "/api/ws") return refuse(400,' '    if (false) return refuse(400,' \
  'GET /api/ws without an upgrade answers 405 "takes GET, not GET"'
m web-conn-page-get-only server play/server/connection.cpp \
  'if (head.method() != http::verb::get && head.method() != http::verb::head)' 'if (false)' \
  'a POST to a page file is answered with the file'
m web-conn-page-type server play/server/connection.cpp \
  $'  page.type = type;\n' '' \
  'the page'"'"'s files are served as JSON: the browser runs no script and shows no page'
m web-conn-security-headers server play/server/connection.cpp \
  $'  for (const auto& [name, value] : securityHeaders(served.port)) res.set(name, value);\n' '' \
  'no answer says Content-Security-Policy or X-Frame-Options: another site may show the page in a frame'
m web-conn-reply-headers server play/server/connection.cpp \
  $'  for (const auto& [name, value] : reply.headers) res.set(name, value);\n' '' \
  'answers lose their own headers: a 405 names no Allow, a session download no file name'
m web-conn-close-header server play/server/connection.cpp \
  '  res.keep_alive(keepAlive_);' '  res.keep_alive(true);' \
  'an answer before the connection closes does not say so'
m web-conn-drain-reset server play/server/connection.cpp \
  '    if (!self->keepAlive_) return self->drain();' '    if (!self->keepAlive_) return (void)&Connection::drain, self->closeNow();' \
  'a refused request is closed at once, its answer lost to a reset while the client still sends'
m web-conn-refuse-close server play/server/connection.cpp \
  $'  keepAlive_ = false;\n  answer(errorAnswer(status, message));' '  answer(errorAnswer(status, message));' \
  'after a refused request the connection stays open: its unread body is read as the next request'
m web-conn-drain-shut server play/server/connection.cpp \
  '  socket_.shutdown(tcp::socket::shutdown_send, ignored);' '  if (false) socket_.shutdown(tcp::socket::shutdown_send, ignored);' \
  'a refused client is kept waiting 2 s for the end of its answer'
m web-conn-limit-status server play/server/connection.cpp \
  'refuseAtOnce(503, message);' 'refuseAtOnce(500, message);' \
  'a connection past the limit is answered 500, as if the server had failed'

# server: the listeners, the connection limit, the start.
m web-srv-connection-limit server play/server/server.cpp \
  'constexpr std::size_t kMaxConnections = 128;' 'constexpr std::size_t kMaxConnections = 1024;' \
  'a client may hold 1024 connections open at once'
m web-srv-limit-edge server play/server/server.cpp \
  'if (openConnections >= kMaxConnections) {' 'if (openConnections > kMaxConnections) {' \
  'a 129th connection is taken'
m web-srv-count-down server play/server/server.cpp \
  'std::shared_ptr<void> slot(nullptr, [](void*) { --openConnections; });' 'std::shared_ptr<void> slot(nullptr, [](void*) {});' \
  'closed connections still count: after 128 the server refuses every one'
m web-srv-in-use-message server play/server/server.cpp \
  'error = failed == asio::error::address_in_use' 'error = failed == asio::error::access_denied' \
  'a second server on the port is not told that the port is in use'
m web-srv-listen-any server play/server/server.cpp \
  '{asio::ip::address_v4::loopback(), static_cast<unsigned short>(options.port)}' '{asio::ip::address_v4::any(), static_cast<unsigned short>(options.port)}' \
  'the server listens on every network, not only on this machine'
m web-srv-bind-exit server play/server/server.cpp \
  $'    std::fprintf(stderr, "trovelyn-web: %s\\n", error.c_str());\n    return 1;' $'    std::fprintf(stderr, "trovelyn-web: %s\\n", error.c_str());\n    return 0;' \
  'a server that cannot listen exits 0'
m web-srv-bind-reason server play/server/server.cpp \
  $'    std::fprintf(stderr, "trovelyn-web: %s\\n", error.c_str());\n    return 1;' '    return 1;' \
  'a server that cannot take its port exits without saying why'
m web-srv-bound-port server play/server/server.cpp \
  'at.port = v4.local_endpoint().port();' 'at.port = options.port;' \
  '--port 0 names port 0 instead of the one it got'
m web-srv-v6-port server play/server/server.cpp \
  '{asio::ip::address_v6::loopback(), static_cast<unsigned short>(at.port)}' '{asio::ip::address_v6::loopback(), static_cast<unsigned short>(options.port)}' \
  'with --port 0, [::1] listens on a port of its own: the address printed does not answer there'
m web-srv-v6-accept server play/server/server.cpp \
  $'    if (at.ipv6) acceptOn(v6);\n' '' \
  'a connection to [::1] is never answered'
m web-srv-game-exit server play/server/server.cpp \
  $'      status = 1;\n' '' \
  'a game that does not start ends the server with status 0'
m web-srv-flush server play/server/server.cpp \
  $'    std::fflush(stdout);\n' '' \
  'the line that names the address stays in the buffer when the output is a pipe: whoever waits for it waits on'
m web-srv-sigterm server play/server/server.cpp \
  'asio::signal_set signals(io, SIGINT, SIGTERM);' 'asio::signal_set signals(io, SIGINT);' \
  'SIGTERM kills the server at once: the game is left without its plugin unloaded'

# request_guard: which requests are answered at all, and the headers of every answer.
m web-guard-origin server play/server/request_guard.cpp \
  'return origin.substr(0, 7) == "http://" && isOwnHost(origin.substr(7), std::to_string(port), ipv6);' \
  'return (void)port, (void)ipv6, origin.substr(0, 7) == "http://";' \
  'a change from another site'"'"'s page is taken, and its WebSocket opened'
m web-guard-delete server play/server/request_guard.cpp \
  'return method == "POST" || method == "PUT" || method == "DELETE";' 'return method == "POST" || method == "PUT";' \
  'a DELETE is taken without checking where it came from'
m web-guard-host-status server play/server/request_guard.cpp \
  '    return {403, "this server answers only at 127.0.0.1:"' '    return {400, "this server answers only at 127.0.0.1:"' \
  'a foreign Host header answers 400 instead of 403'
m web-guard-media-case server play/server/request_guard.cpp \
  "if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != type[k]) return false;" \
  'if (c != type[k]) return false;' \
  'Content-Type: Application/JSON is refused'
m web-guard-host-colon server play/server/request_guard.cpp \
  "host[name.size()] == ':' && " '' \
  'a Host of localhost#8123 is taken as the own name'
m web-guard-del server play/server/request_guard.cpp \
  'static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;' 'static_cast<unsigned char>(c) < 0x20) return true;' \
  'a path with DEL in it is routed'
m web-guard-no-origin server play/server/request_guard.cpp \
  '  if (!head.origin.empty() && !isOwnOrigin(head.origin, port, ipv6))' '  if (!isOwnOrigin(head.origin, port, ipv6))' \
  'a change from curl, which sends no Origin, is refused'
m web-guard-ipv6-name server play/server/request_guard.cpp \
  "if ((ipv6 || name[0] != '[') &&" "if ((ipv6 && name[0] != '[') &&" \
  'the page at [::1] is refused 403'
m web-guard-control server play/server/request_guard.cpp \
  'if (hasControlByte(head.path))' 'if (false && hasControlByte(head.path))' \
  '/style.css%00.html is routed: a control byte reaches the file lookup'
m web-guard-put-type server play/server/request_guard.cpp \
  '    if (!isMediaType(head.contentType, "text/plain"))' '    if (false && !isMediaType(head.contentType, "text/plain"))' \
  'a settings save sent as a form is taken: any page could rewrite trovelyn.ini'
m web-guard-post-type server play/server/request_guard.cpp \
  '} else if (head.method == "POST" && !isMediaType(head.contentType, "application/json")) {' '} else if (false) {' \
  'a form posted to /api/key is taken: any page could press keys in the game'
m web-guard-media-params server play/server/request_guard.cpp \
  $'  contentType = contentType.substr(0, contentType.find(\';\'));\n' '' \
  'Content-Type: application/json; charset=utf-8 is refused'
m web-guard-frame-options server play/server/request_guard.cpp \
  $'          {"X-Frame-Options", "DENY"},\n' '' \
  'no answer says X-Frame-Options: an older browser lets another site frame the page'
m web-guard-csp-frames server play/server/request_guard.cpp \
  "form-action 'none'; frame-ancestors 'none'\"}," "form-action 'none'\"}," \
  'the policy lets any site show the page in a frame'
m web-guard-nosniff server play/server/request_guard.cpp \
  $'          {"X-Content-Type-Options", "nosniff"},\n' '' \
  'no answer says nosniff: a browser may run a JSON answer as a script'

# page_files: which file a path names.
m web-page-traversal server play/server/page_files.cpp \
  'if (inside.size() <= pageFolder.size() + 1 || inside.substr(0, pageFolder.size()) != pageFolder ||' \
  'if (inside.size() <= pageFolder.size() + 1 ||' \
  'a path that leaves the page folder is served'
m web-page-index server play/server/page_files.cpp \
  '(path.back() == '"'"'/'"'"' ? path + "index.html" : path)' 'path' \
  'the page'"'"'s own address answers 404'
m web-page-type server play/server/page_files.cpp \
  '{".js", "text/javascript; charset=utf-8"},' '{".js", "text/plain; charset=utf-8"},' \
  'the page'"'"'s scripts served as plain text: the browser runs none'
m web-page-default-type server play/server/page_files.cpp \
  'return "application/octet-stream";' 'return "text/html; charset=utf-8";' \
  'a page file of unknown type is served as HTML'
m web-page-regular server play/server/page_files.cpp \
  '!S_ISREG(found.st_mode)) return false;' 'S_ISDIR(found.st_mode)) return false;' \
  'a named pipe in the page folder is opened: the answer never comes'
m web-page-sibling server play/server/page_files.cpp \
  $' ||\n      inside[pageFolder.size()] != \'/\')' ')' \
  'a file beside the page folder whose name starts with the folder'"'"'s is served'

# requests: the bodies of the page's requests.
m web-req-step-limit server play/protocol/requests.cpp \
  'number.get<std::int64_t>() > limit) {' 'number.get<std::int64_t>() >= limit) {' \
  'a step of exactly the most frames is refused'
m web-req-step-zero server play/protocol/requests.cpp \
  'if (!number.is_number_integer() || number.get<std::int64_t>() < 1 ||' 'if (!number.is_number_integer() || number.get<std::int64_t>() < 0 ||' \
  'a step of 0 frames is taken'
m web-req-pause-missing server play/protocol/requests.cpp \
  $'  if (!object.contains("paused")) {\n    error = "\\"paused\\" must be true or false";\n    return false;\n  }\n' '' \
  'a pause without "paused" resumes the game'
m web-req-settings-limit server play/protocol/requests.cpp \
  '  if (body.size() > kMaxSettingsBytes) {' '  if (body.size() > 2 * kMaxSettingsBytes) {' \
  'a settings file of 100 KiB is saved'
m web-req-utf8-surrogate server play/protocol/requests.cpp \
  ' || (point >= 0xD800 && point <= 0xDFFF))' ')' \
  'a settings file with an encoded surrogate is taken as text'
m web-req-screen server play/protocol/requests.cpp \
  '{"1080p", 1920, 1080}' '{"1080p", 1920, 1200}' \
  'the 1080p screen is 1920 by 1200'
m web-req-marker-z server play/protocol/requests.cpp \
  'readCoordinate(object, "z", false, position.z, error);' 'readCoordinate(object, "z", true, position.z, error);' \
  'a marker without z is refused'
m web-req-bool-default server play/protocol/requests.cpp \
  $'  if (found == object.end()) {\n    value = false;' $'  if (found == object.end()) {\n    value = true;' \
  'a key without "repeat" is taken as a repeat'
m web-req-key-up server play/protocol/requests.cpp \
  'event.up = *type == "keyup";' 'event.up = *type == "keydown";' \
  'keydown and keyup swapped: a key pressed on the page is let go in the game'
m web-req-stamp-number server play/protocol/requests.cpp \
  'stamp != object.end() && stamp->is_number() && std::isfinite' 'stamp != object.end() && std::isfinite' \
  'a key with a "t" that is not a number answers 500'
m web-req-step-ms-limit server play/protocol/requests.cpp \
  ': readCount(object, "ms", kMaxStepMs, step.ms, error);' ': readCount(object, "ms", kMaxStepFrames, step.ms, error);' \
  'a step of 40 seconds by ms is refused'
m web-req-marker-y server play/protocol/requests.cpp \
  'readCoordinate(object, "y", true, position.y, error)' 'readCoordinate(object, "y", true, position.x, error)' \
  'the marker lands at x = y'
m web-req-coord-low server play/protocol/requests.cpp \
  '!(found->get<double>() >= -1e6)' '!(found->get<double>() > -1e6)' \
  'a marker at exactly -1000000 is refused'
m web-req-coord-high server play/protocol/requests.cpp \
  '!(found->get<double>() <= 1e6)' '!(found->get<double>() < 1e6)' \
  'a marker at exactly 1000000 is refused'
m web-req-vehicle-set server play/protocol/requests.cpp \
  '    change.setVehicle = true;' '' \
  'getting into the vehicle alone is refused, and with another change ignored'
m web-req-screen-height server play/protocol/requests.cpp \
  '        change.height = screen.height;' '        change.height = screen.width;' \
  'a screen chosen by name is square'
m web-req-ground-row server play/protocol/requests.cpp \
  '{"none", tb::GroundKind::None},' '{"none", tb::GroundKind::Flat},' \
  'ground "none" gives flat ground'
m web-req-utf8-lead server play/protocol/requests.cpp \
  '} else if ((lead & 0xF8) == 0xF0) {' '} else if ((lead & 0xF0) == 0xF0) {' \
  'a settings file with a five-byte sequence is taken as text'
m web-req-utf8-least server play/protocol/requests.cpp \
  'kLeast[] = {0, 0x80, 0x800, 0x10000};' 'kLeast[] = {0, 0x80, 0x80, 0x10000};' \
  'a settings file with an overlong three-byte sequence is taken as text'

# main: the command line.
m web-main-port-limit server play/server/main.cpp \
  'value < 0 || value > 65535) return false;' 'value < 0 || value > 65536) return false;' \
  '--port 65536 is taken'
m web-main-bad-option server play/server/main.cpp \
  $'      usage();\n      return 2;' $'      usage();\n      continue;' \
  'an unknown option is warned about but the server starts'
m web-main-sample-ini server play/server/main.cpp \
  '  if (ownDir && !fs::exists(dir / "trovelyn.ini"))' '  if (ownDir || !fs::exists(dir / "trovelyn.ini"))' \
  'a game folder named with --dir gets the sample trovelyn.ini written into it'
m web-main-port-empty server play/server/main.cpp \
  "if (*text == '\\0' || *end != '\\0' ||" "if (*end != '\\0' ||" \
  '--port "" is taken as port 0'
m web-main-port-junk server play/server/main.cpp \
  "if (*text == '\\0' || *end != '\\0' ||" "if (*text == '\\0' ||" \
  '--port 80x is taken as 80'
m web-main-has-value server play/server/main.cpp \
  'const bool hasValue = k + 1 < argc;' 'const bool hasValue = k < argc;' \
  '--page as the last word crashes the server instead of showing the usage'
m web-main-dir-exit server play/server/main.cpp \
  $'failed.message().c_str());\n    return 1;' $'failed.message().c_str());\n    return 2;' \
  'a game folder that cannot be made ends the server with the usage'"'"'s status 2'
m web-main-sigpipe server play/server/main.cpp \
  'signal(SIGPIPE, SIG_IGN);' 'signal(SIGPIPE, SIG_DFL);' \
  'a game that dies while a line is on its way to it takes the server down with it'
m web-main-sigxfsz server play/server/main.cpp \
  'signal(SIGXFSZ, SIG_IGN);' 'signal(SIGXFSZ, SIG_DFL);' \
  'a save past a file-size limit stops the server instead of answering 500'
