# Mutants of the play page's HTTP layer (testbed/web/server: http_server,
# http_message, requests, request_guard, page_files, main): sourced by
# scripts/mutate.sh, which defines m and eq. Subsystem server: built alone,
# seen by the web. and replay. tests.

m web-guard-origin server testbed/web/server/request_guard.cpp \
  '(head.origin.substr(0, 7) != "http://" || !isOwnHost(head.origin.substr(7), portText))' \
  'head.origin.substr(0, 7) != "http://"' \
  'a change from another site'"'"'s page is taken'
m web-guard-delete server testbed/web/server/request_guard.cpp \
  'return method == "POST" || method == "PUT" || method == "DELETE";' 'return method == "POST" || method == "PUT";' \
  'a DELETE is taken without checking where it came from'
m web-guard-host-status server testbed/web/server/request_guard.cpp \
  '    return {403, "this server answers only at 127.0.0.1:"' '    return {400, "this server answers only at 127.0.0.1:"' \
  'a foreign Host header answers 400 instead of 403'
m web-guard-media-case server testbed/web/server/request_guard.cpp \
  "if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != type[k]) return false;" \
  'if (c != type[k]) return false;' \
  'Content-Type: Application/JSON is refused'
m web-http-reason server testbed/web/server/http_message.cpp \
  '{409, "Conflict"},' '{409, "Gone"},' \
  'a 409 answer carries the wrong reason phrase'
m web-http-pct-end server testbed/web/server/http_message.cpp \
  '    if (k + 2 >= raw.size()) return false;' '    if (k + 2 > raw.size()) return false;' \
  'a path ending in %4 reads one byte past its end'
eq web-http-pct-end 'the byte past the decoded path is always the space before the version or the ?, never a hex digit, so a path ending in %4 is still refused'
m web-http-version server testbed/web/server/http_message.cpp \
  '    return fail(status, error, 505, "this server speaks HTTP/1.1");' '    return fail(status, error, 400, "this server speaks HTTP/1.1");' \
  'HTTP/2.0 answers 400 instead of 505'
m web-http-body-limit server testbed/web/server/http_message.cpp \
  '  if (framing.length > kMaxBodyBytes) return fail' '  if (framing.length >= kMaxBodyBytes) return fail' \
  'a body of exactly the largest size is refused'
m web-http-two-lengths server testbed/web/server/http_message.cpp \
  '  if (lengths + codings > 1) return fail' '  if (lengths > 1) return fail' \
  'Content-Length with Transfer-Encoding is taken (request smuggling)'
m web-http-crlf server testbed/web/server/http_message.cpp \
  'head += name + ": " + value + "\r\n";' 'head += name + ": " + value + "\n";' \
  'answer headers end in LF, not CR LF'
m web-page-traversal server testbed/web/server/page_files.cpp \
  'if (inside.size() <= pageFolder.size() + 1 || inside.substr(0, pageFolder.size()) != pageFolder ||' \
  'if (inside.size() <= pageFolder.size() + 1 ||' \
  'a path that leaves the page folder is served'
m web-page-index server testbed/web/server/page_files.cpp \
  '(path.back() == '"'"'/'"'"' ? path + "index.html" : path)' 'path' \
  'the page'"'"'s own address answers 404'
m web-page-type server testbed/web/server/page_files.cpp \
  '{".js", "text/javascript; charset=utf-8"},' '{".js", "text/plain; charset=utf-8"},' \
  'the page'"'"'s scripts served as plain text: the browser runs none'
m web-req-step-limit server testbed/web/server/requests.cpp \
  'number.get<std::int64_t>() > limit) {' 'number.get<std::int64_t>() >= limit) {' \
  'a step of exactly the most frames is refused'
m web-req-step-zero server testbed/web/server/requests.cpp \
  'if (!number.is_number_integer() || number.get<std::int64_t>() < 1 ||' 'if (!number.is_number_integer() || number.get<std::int64_t>() < 0 ||' \
  'a step of 0 frames is taken'
m web-req-pause-missing server testbed/web/server/requests.cpp \
  $'  if (!object.contains("paused")) {\n    error = "\\"paused\\" must be true or false";\n    return false;\n  }\n' '' \
  'a pause without "paused" resumes the game'
m web-req-settings-limit server testbed/web/server/requests.cpp \
  '  if (body.size() > kMaxSettingsBytes) {' '  if (body.size() > 2 * kMaxSettingsBytes) {' \
  'a settings file of 100 KiB is saved'
m web-req-utf8-surrogate server testbed/web/server/requests.cpp \
  ' || (point >= 0xD800 && point <= 0xDFFF))' ')' \
  'a settings file with an encoded surrogate is taken as text'
m web-req-screen server testbed/web/server/requests.cpp \
  '{"1080p", 1920, 1080}' '{"1080p", 1920, 1200}' \
  'the 1080p screen is 1920 by 1200'
m web-req-marker-z server testbed/web/server/requests.cpp \
  'readCoordinate(object, "z", false, position.z, error);' 'readCoordinate(object, "z", true, position.z, error);' \
  'a marker without z is refused'
m web-main-port-limit server testbed/web/server/main.cpp \
  'value < 0 || value > 65535) return false;' 'value < 0 || value > 65536) return false;' \
  '--port 65536 is taken'
m web-main-bad-option server testbed/web/server/main.cpp \
  $'      usage();\n      return 2;' $'      usage();\n      continue;' \
  'an unknown option is warned about but the server starts'
m web-main-sample-ini server testbed/web/server/main.cpp \
  '  if (ownDir && !fs::exists(dir / "trovelyn.ini"))' '  if (ownDir || !fs::exists(dir / "trovelyn.ini"))' \
  'a game folder named with --dir gets the sample trovelyn.ini written into it'
m web-srv-head-body server testbed/web/server/http_server.cpp \
  '  if (!c.headOnly) c.out += response.body;' '  c.out += response.body;' \
  'a HEAD request is answered with the body too'
m web-srv-http10-close server testbed/web/server/http_server.cpp \
  '  c.close = c.request.http10 || c.request.header("connection") == "close";' '  c.close = c.request.header("connection") == "close";' \
  'an HTTP/1.0 request'"'"'s connection is kept open after the answer'
m web-srv-continue server testbed/web/server/http_server.cpp \
  'c.request.header("expect") == "100-continue"' 'c.request.header("expect") == "100-Continue"' \
  'a client that asks for 100 Continue waits for ever'
m web-srv-chunk-too-large server testbed/web/server/http_server.cpp \
  '    case Chunks::TooLarge: return refuse(c, 413, "the body is too large");' '    case Chunks::TooLarge: return refuse(c, 400, "the body is too large");' \
  'a chunked body too large answers 400 instead of 413'
m web-srv-channel server testbed/web/server/http_server.cpp \
  '      if (c.stage != Stage::Stream || (event.channel >= 0 && event.channel != c.channel)) continue;' \
  '      if (c.stage != Stage::Stream) continue;' \
  'each tab gets both kinds of changes, with and without the calls'
m web-srv-timeout-status server testbed/web/server/http_server.cpp \
  '    refuse(c, 408, "the request took too long to arrive");' '    refuse(c, 400, "the request took too long to arrive");' \
  'a request that trickles in answers 400 instead of 408'
m web-srv-pipelined server testbed/web/server/http_server.cpp \
  '  if (!c.in.empty()) takeHead(id, c, check);' '' \
  'a request sent right behind another on one connection waits for ever'
m web-srv-chunk-decimal server testbed/web/server/http_server.cpp \
  'std::snprintf(size, sizeof size, "%zx\r\n", text.size());' 'std::snprintf(size, sizeof size, "%zu\r\n", text.size());' \
  'event stream chunks sized in decimal: every tab'"'"'s stream breaks'
m web-srv-listen-any server testbed/web/server/http_server.cpp \
  'address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);' 'address.sin_addr.s_addr = htonl(INADDR_ANY);' \
  'the server listens on every network, not only on this machine'
m web-srv-backlog-whole server testbed/web/server/http_server.cpp \
  $'        ++streamChanges;\n        continue;' '        continue;' \
  'a tab that fell behind and missed frames is then sent changes to a state it lacks'
m web-srv-drain-reset server testbed/web/server/http_server.cpp \
  $'  ::shutdown(c.fd, SHUT_WR);\n  c.stage = Stage::Drain;\n  c.deadline = Clock::now() + kDrainTime;\n  return true;' '  return false;' \
  'a refused request is closed at once, its answer lost to a reset while the client still sends'
