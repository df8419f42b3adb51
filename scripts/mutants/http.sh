# Mutants of the play page's HTTP layer (play/server: http_server,
# http_message, requests, request_guard, page_files, main): sourced by
# scripts/mutate.sh, which defines m and eq. Subsystem server: built alone,
# seen by the web. and replay. tests.

m web-guard-origin server play/server/request_guard.cpp \
  '(head.origin.substr(0, 7) != "http://" || !isOwnHost(head.origin.substr(7), portText))' \
  'head.origin.substr(0, 7) != "http://"' \
  'a change from another site'"'"'s page is taken'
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
m web-http-reason server play/server/http_message.cpp \
  '{409, "Conflict"},' '{409, "Gone"},' \
  'a 409 answer carries the wrong reason phrase'
m web-http-pct-end server play/server/http_message.cpp \
  '    if (k + 2 >= raw.size()) return false;' '    if (k + 2 > raw.size()) return false;' \
  'a path ending in %4 reads one byte past its end'
eq web-http-pct-end 'the byte past the decoded path is always the space before the version or the ?, never a hex digit, so a path ending in %4 is still refused'
m web-http-version server play/server/http_message.cpp \
  '    return fail(status, error, 505, "this server speaks HTTP/1.1");' '    return fail(status, error, 400, "this server speaks HTTP/1.1");' \
  'HTTP/2.0 answers 400 instead of 505'
m web-http-body-limit server play/server/http_message.cpp \
  '  if (framing.length > kMaxBodyBytes) return fail' '  if (framing.length >= kMaxBodyBytes) return fail' \
  'a body of exactly the largest size is refused'
m web-http-two-lengths server play/server/http_message.cpp \
  '  if (lengths + codings > 1) return fail' '  if (lengths > 1) return fail' \
  'Content-Length with Transfer-Encoding is taken (request smuggling)'
m web-http-crlf server play/server/http_message.cpp \
  'head += name + ": " + value + "\r\n";' 'head += name + ": " + value + "\n";' \
  'answer headers end in LF, not CR LF'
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
m web-main-port-limit server play/server/main.cpp \
  'value < 0 || value > 65535) return false;' 'value < 0 || value > 65536) return false;' \
  '--port 65536 is taken'
m web-main-bad-option server play/server/main.cpp \
  $'      usage();\n      return 2;' $'      usage();\n      continue;' \
  'an unknown option is warned about but the server starts'
m web-main-sample-ini server play/server/main.cpp \
  '  if (ownDir && !fs::exists(dir / "trovelyn.ini"))' '  if (ownDir || !fs::exists(dir / "trovelyn.ini"))' \
  'a game folder named with --dir gets the sample trovelyn.ini written into it'
m web-srv-head-body server play/server/http_server.cpp \
  '  if (!c.headOnly) c.out += response.body;' '  c.out += response.body;' \
  'a HEAD request is answered with the body too'
m web-srv-http10-close server play/server/http_server.cpp \
  '  c.close = c.request.http10 || c.request.header("connection") == "close";' '  c.close = c.request.header("connection") == "close";' \
  'an HTTP/1.0 request'"'"'s connection is kept open after the answer'
m web-srv-continue server play/server/http_server.cpp \
  'c.request.header("expect") == "100-continue"' 'c.request.header("expect") == "100-Continue"' \
  'a client that asks for 100 Continue waits for ever'
m web-srv-chunk-too-large server play/server/http_server.cpp \
  '    case Chunks::TooLarge: return refuse(c, 413, "the body is too large");' '    case Chunks::TooLarge: return refuse(c, 400, "the body is too large");' \
  'a chunked body too large answers 400 instead of 413'
m web-srv-channel server play/server/http_server.cpp \
  '      if (c.stage != Stage::Stream || (event.channel >= 0 && event.channel != c.channel)) continue;' \
  '      if (c.stage != Stage::Stream) continue;' \
  'each tab gets both kinds of changes, with and without the calls'
m web-srv-timeout-status server play/server/http_server.cpp \
  '    refuse(c, 408, "the request took too long to arrive");' '    refuse(c, 400, "the request took too long to arrive");' \
  'a request that trickles in answers 400 instead of 408'
m web-srv-pipelined server play/server/http_server.cpp \
  '  if (!c.in.empty()) takeHead(id, c, check);' '  if (c.in.empty()) takeHead(id, c, check);' \
  'a request sent right behind another on one connection waits for ever'
m web-srv-chunk-decimal server play/server/http_server.cpp \
  'std::snprintf(size, sizeof size, "%zx\r\n", text.size());' 'std::snprintf(size, sizeof size, "%zu\r\n", text.size());' \
  'event stream chunks sized in decimal: every tab'"'"'s stream breaks'
m web-srv-listen-any server play/server/http_server.cpp \
  'address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);' 'address.sin_addr.s_addr = htonl(INADDR_ANY);' \
  'the server listens on every network, not only on this machine'
m web-srv-backlog-whole server play/server/http_server.cpp \
  $'        ++streamChanges;\n        continue;' '        continue;' \
  'a tab that fell behind and missed frames is then sent changes to a state it lacks'
m web-srv-drain-reset server play/server/http_server.cpp \
  $'  ::shutdown(c.fd, SHUT_WR);\n  c.stage = Stage::Drain;\n  c.deadline = Clock::now() + kDrainTime;\n  return true;' '  return false;' \
  'a refused request is closed at once, its answer lost to a reset while the client still sends'

# http_message: reading heads, framing and chunks, writing answers.
m web-http-pct-swap server play/server/http_message.cpp \
  'path += static_cast<char>(high * 16 + low);' 'path += static_cast<char>(low * 16 + high);' \
  'an escaped byte in a path decodes with its digits swapped: /a%2Fb names another file'
m web-http-hex-f server play/server/http_message.cpp \
  "if (c >= 'a' && c <= 'f') return c - 'a' + 10;" "if (c >= 'a' && c < 'f') return c - 'a' + 10;" \
  'a path with %2f and a chunk sized in lower-case f are refused'
m web-http-pct-skip server play/server/http_message.cpp \
  $'    path += static_cast<char>(high * 16 + low);\n    k += 2;' $'    path += static_cast<char>(high * 16 + low);\n    k += 1;' \
  'the second digit of an escape is kept in the path: /%41b reads as /A1b'
m web-http-method-case server play/server/http_message.cpp \
  "if (c < 'A' || c > 'Z') return fail(status, error, 400" "if (c < 'A' || c > 'z') return fail(status, error, 400" \
  'a lower-case method is taken'
m web-http-http10-refused server play/server/http_message.cpp \
  'if (version != "HTTP/1.1" && version != "HTTP/1.0")' 'if (version != "HTTP/1.1")' \
  'an HTTP/1.0 client is answered 505'
m web-http-query-in-path server play/server/http_message.cpp \
  'decodePath(std::string_view(request.target).substr(0, request.target.find('"'"'?'"'"')), request.path)' \
  'decodePath(request.target, request.path)' \
  'a path with a query is routed with its query: /api/events?calls=1 answers 404'
m web-http-name-space server play/server/http_message.cpp \
  "if (c == ' ' || c == '\\t' || isControl(c)) return fail" "if (isControl(c)) return fail" \
  'a header with a space before its colon is taken under another name'
m web-http-trim-end server play/server/http_message.cpp \
  "while (!text.empty() && (text.back() == ' ' || text.back() == '\\t')) text.remove_suffix(1);" \
  "while (!text.empty() && text.back() == '\\t') text.remove_suffix(1);" \
  'a Host header with a space after it is refused as a foreign name'
m web-http-value-tab server play/server/http_message.cpp \
  "if (isControl(c) && c != '\\t') return fail" "if (isControl(c)) return fail" \
  'a header value with a tab in it is refused'
m web-http-length-digits server play/server/http_message.cpp \
  'length.size() > 18) return fail' 'length.size() > 20) return fail' \
  'a Content-Length of 2^64 + 1 wraps to 1: the rest of the body is read as a request of its own'
m web-http-set-header-twice server play/server/http_message.cpp \
  $'      old = std::move(value);\n      return;' '      old = std::move(value);' \
  'a header set twice is sent twice'
m web-http-chunk-size-digits server play/server/http_message.cpp \
  'digits.size() > 8) result = Chunks::Bad;' 'digits.size() > 9) result = Chunks::Bad;' \
  'a chunk size of nine digits answers 413 instead of 400'
m web-http-chunk-total server play/server/http_message.cpp \
  'size > kMaxBodyBytes - body.size()) result = Chunks::TooLarge;' 'size > kMaxBodyBytes) result = Chunks::TooLarge;' \
  'a chunked body of many chunks is held past the limit'
m web-http-close-header server play/server/http_message.cpp \
  'if (close) head += "Connection: close\r\n";' 'if (close && response.status >= 400) head += "Connection: close\r\n";' \
  'only an error answer says the connection closes after it'
m web-http-error-field server play/server/http_message.cpp \
  'nlohmann::json{{"error", message}}' 'nlohmann::json{{"message", message}}' \
  'error answers carry no "error": the page shows no reason'

# http_server: connections, their stages and the event streams.
m web-srv-chunk-end server play/server/http_server.cpp \
  '  out += size + text + "\r\n";' '  out += size + text;' \
  'event stream chunks are not ended: every tab'"'"'s stream breaks'
m web-srv-stream-first server play/server/http_server.cpp \
  '    if (!response.body.empty()) appendChunk(c.out, response.body);' '    if (!response.body.empty()) c.out += response.body;' \
  'a stream'"'"'s first event is sent without its chunk size: the tab'"'"'s stream breaks at once'
m web-srv-stream-channel-set server play/server/http_server.cpp \
  '    c.channel = response.eventChannel;' '' \
  'a tab that asks for the calls gets the stream without them'
m web-srv-refuse-close server play/server/http_server.cpp \
  $'  response.set_content(errorBody(message), "application/json");\n  c.close = true;' \
  '  response.set_content(errorBody(message), "application/json");' \
  'after a malformed request the connection stays open: its unread bytes are read as the next request'
m web-srv-guard-close server play/server/http_server.cpp \
  $'  if (check(c.request, refused)) {\n    c.close = true;' '  if (check(c.request, refused)) {' \
  'after a refused request the connection stays open: its body is read as the next request'
m web-srv-head-as-get server play/server/http_server.cpp \
  '  if (c.headOnly) c.request.method = "GET";' '' \
  'a HEAD request for a page file answers 404'
m web-srv-body-erase server play/server/http_server.cpp \
  '    c.in.erase(0, c.framing.length);' '' \
  'the body of a request is read again as the next request on its connection'
m web-srv-body-wait server play/server/http_server.cpp \
  '    if (c.in.size() < c.framing.length) return;' '    if (c.in.size() <= c.framing.length) return;' \
  'a request whose body came whole waits until it times out'
m web-srv-body-whole server play/server/http_server.cpp \
  '    c.request.body = c.in.substr(0, c.framing.length);' '    c.request.body = c.in;' \
  'a request sent right behind another is taken into the first one'"'"'s body'
m web-srv-chunk-bad-status server play/server/http_server.cpp \
  '    case Chunks::Bad: return refuse(c, 400, "the chunked body is malformed");' \
  '    case Chunks::Bad: return refuse(c, 413, "the chunked body is malformed");' \
  'a malformed chunked body answers 413 instead of 400'
m web-srv-head-open-limit server play/server/http_server.cpp \
  '    if (c.in.size() > kMaxHeadBytes) refuse(c, 431, "the request'"'"'s head is too large");' \
  '    if (c.in.size() > 64 * kMaxHeadBytes) refuse(c, 431, "the request'"'"'s head is too large");' \
  'a head that never ends is held until it times out, a megabyte a client'
m web-srv-head-end-limit server play/server/http_server.cpp \
  '  if (end > kMaxHeadBytes) return refuse(c, 431,' '  if (end > 4 * kMaxHeadBytes) return refuse(c, 431,' \
  'a head of 20 KiB that comes at once is taken'
m web-srv-head-erase server play/server/http_server.cpp \
  '  c.in.erase(0, end + 4);' '  c.in.erase(0, end + 2);' \
  'every body starts with the head'"'"'s last CR LF'
m web-srv-continue-text server play/server/http_server.cpp \
  'c.out += "HTTP/1.1 100 Continue\r\n\r\n";' 'c.out += "HTTP/1.1 100 Continue\r\n";' \
  'a 100 Continue without its blank line: the client reads the answer as its headers'
m web-srv-head-reset server play/server/http_server.cpp \
  $'  c.request = {};\n  c.headOnly = false;' '  c.request = {};' \
  'a request refused right after a HEAD on its connection is answered without its body'
m web-srv-send-offset server play/server/http_server.cpp \
  '::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);' \
  '::send(c.fd, c.out.data(), c.out.size() - c.sent, MSG_NOSIGNAL);' \
  'a page file bigger than the socket takes at once arrives with its start repeated'
m web-srv-idle-quiet server play/server/http_server.cpp \
  '  if (c.stage == Stage::Body || (c.stage == Stage::Head && !c.in.empty())) {' \
  '  if (c.stage == Stage::Body || c.stage == Stage::Head) {' \
  'a kept-alive connection left idle is sent a 408 the client never asked for'
m web-srv-in-use-message server play/server/http_server.cpp \
  '    error = errno == EADDRINUSE ? "port "' '    error = errno == EACCES ? "port "' \
  'a second server on the port is not told that the port is in use'
m web-srv-bind-order server play/server/http_server.cpp \
  'address.sin_port = htons(static_cast<std::uint16_t>(port));' 'address.sin_port = static_cast<std::uint16_t>(port);' \
  '--port 8123 listens on another port'
m web-srv-bound-port server play/server/http_server.cpp \
  '  return ntohs(address.sin_port);' '  return port;' \
  '--port 0 names port 0 instead of the one it got'
m web-srv-answer-close server play/server/http_server.cpp \
  '  c.out += answerHead(response, c.close);' '  c.out += answerHead(response, false);' \
  'an answer before the connection closes does not say so'

# requests: the bodies of the page's requests.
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
m web-main-port-empty server play/server/main.cpp \
  "if (*text == '\\0' || *end != '\\0' ||" "if (*end != '\\0' ||" \
  '--port "" is taken as port 0'
m web-main-port-junk server play/server/main.cpp \
  "if (*text == '\\0' || *end != '\\0' ||" "if (*text == '\\0' ||" \
  '--port 80x is taken as 80'
m web-main-has-value server play/server/main.cpp \
  'const bool hasValue = k + 1 < argc;' 'const bool hasValue = k < argc;' \
  '--page as the last word crashes the server instead of showing the usage'
m web-main-game-exit server play/server/main.cpp \
  $'the game did not start: %s\\n", error.c_str());\n    return 1;' $'the game did not start: %s\\n", error.c_str());\n    return 0;' \
  'a game that does not start ends the server with status 0'
m web-main-dir-exit server play/server/main.cpp \
  $'failed.message().c_str());\n    return 1;' $'failed.message().c_str());\n    return 2;' \
  'a game folder that cannot be made ends the server with the usage'"'"'s status 2'
m web-main-served-exit server play/server/main.cpp \
  'return served ? 0 : 1;' 'return served ? 0 : 2;' \
  'a server that cannot listen ends with the usage'"'"'s status 2'

# page_files and request_guard.
m web-page-default-type server play/server/page_files.cpp \
  'return "application/octet-stream";' 'return "text/html; charset=utf-8";' \
  'a page file of unknown type is served as HTML'
m web-page-regular server play/server/page_files.cpp \
  '!S_ISREG(found.st_mode)) return false;' 'S_ISDIR(found.st_mode)) return false;' \
  'a named pipe in the page folder is opened: the answer never comes'
m web-page-sibling server play/server/page_files.cpp \
  $' ||\n      inside[pageFolder.size()] != \'/\')' ')' \
  'a file beside the page folder whose name starts with the folder'"'"'s is served'
m web-guard-host-colon server play/server/request_guard.cpp \
  "host[name.size()] == ':' && " '' \
  'a Host of localhost#8123 is taken as the own name'
m web-guard-del server play/server/request_guard.cpp \
  'static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;' 'static_cast<unsigned char>(c) < 0x20) return true;' \
  'a path with DEL in it is routed'
m web-guard-no-origin server play/server/request_guard.cpp \
  $'  if (!head.origin.empty() &&\n      (head.origin' $'  if ((head.origin' \
  'a change from curl, which sends no Origin, is refused'
