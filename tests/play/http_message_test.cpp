// Reading requests off the wire: what is taken, what is refused with which
// status, and chunked bodies decoded as they come without holding past the limit.
#include "http_message.h"

#include <gtest/gtest.h>

namespace {

// One request head and what readHead must make of it: accepted when status is 0, else refused with
// that status.
struct HeadCase {
  const char* name;
  const char* head;
  int status;  // 0: read
};

// The heads are written without the blank line that ends them on the wire; CR LF stands only
// between lines. A version that is well formed but not supported gives 505, while a line missing
// its version gives 400.
const HeadCase kHeads[] = {
    {"plain get", "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1:1", 0},
    {"HTTP/1.0 without headers", "GET / HTTP/1.0", 0},
    {"two spaces", "GET  / HTTP/1.1", 400},
    {"no version", "GET /", 400},
    {"HTTP/2", "GET / HTTP/2.0", 505},
    {"lower-case method", "get / HTTP/1.1", 400},
    {"absolute target", "GET http://evil.example/ HTTP/1.1", 400},
    {"raw control byte in the target", "GET /a\x01 HTTP/1.1", 400},
    {"bad percent escape", "GET /a%zz HTTP/1.1", 400},
    {"cut-off percent escape", "GET /a%4 HTTP/1.1", 400},
    {"folded header", "GET / HTTP/1.1\r\nHost: a\r\n b", 400},
    {"header without colon", "GET / HTTP/1.1\r\nHost", 400},
    {"space before colon", "GET / HTTP/1.1\r\nHost : a", 400},
    {"control byte in a value", "GET / HTTP/1.1\r\nHost: a\x01", 400},
    {"tab inside a value", "GET / HTTP/1.1\r\nUser-Agent: a\tb", 0},
};

TEST(HttpHead, RequestLinesAndHeaders) {
  for (const HeadCase& c : kHeads) {
    http::Request request;
    int status = 0;
    std::string error;
    const bool read = http::readHead(c.head, request, status, error);
    EXPECT_EQ(read, c.status == 0) << c.name;
    // The status is compared only after a refusal; what readHead leaves there on success is not
    // checked.
    if (!read) {
      EXPECT_EQ(status, c.status) << c.name << ": " << error;
    }
  }
}

TEST(HttpHead, PathDecodedQueryDroppedNamesInLowerCase) {
  http::Request request;
  int status = 0;
  std::string error;
  ASSERT_TRUE(http::readHead("GET /style.css%00.html?x=%41 HTTP/1.1\r\nHOST:  localhost:80 \r\nX-A: 1",
                             request, status, error))
      << error;
  // The length is given because the path holds a NUL byte: 10 characters, the NUL and 5 more make
  // 16. Without it the expected string would end at /style.css, and a path cut short there would
  // pass.
  EXPECT_EQ(request.path, std::string("/style.css\0.html", 16));
  // The spaces on both sides of the value are trimmed.
  EXPECT_EQ(request.header("host"), "localhost:80");
  EXPECT_EQ(request.header("x-a"), "1");
  // A header that was not sent reads as an empty string, not as an error.
  EXPECT_EQ(request.header("origin"), "");
}

// Escapes decode to their bytes, with either case of hex digit.
TEST(HttpHead, EscapesDecodeToTheirBytes) {
  // An escaped slash becomes a real one in the path, so /a%2Fb and /a/b give the same path. The
  // last case mixes both cases of digit within one name.
  const std::pair<const char*, const char*> cases[] = {
      {"/a%2Fb", "/a/b"},
      {"/%41b%2f", "/Ab/"},
      {"/caf%c3%A9", "/caf\xc3\xa9"},
  };
  for (const auto& [target, path] : cases) {
    http::Request request;
    int status = 0;
    std::string error;
    ASSERT_TRUE(http::readHead(std::string("GET ") + target + " HTTP/1.1", request, status, error)) << target << ": " << error;
    EXPECT_EQ(request.path, path) << target;
    // The target keeps the escapes as they were sent; only the path is decoded.
    EXPECT_EQ(request.target, target);
  }
}

// The expected framing of a request body. The chunked and length fields are compared only when
// status is 0, so in a refused case their values mean nothing.
struct FramingCase {
  const char* name;
  const char* headers;
  int status;  // 0: read
  bool chunked;
  std::size_t length;
};

// The limit itself, 1048576 bytes, is accepted and one byte more is 413. A number too big for 64
// bits is 400 instead: 18446744073709551617 is 2^64 + 1 and would pass as a length of 1 if it
// wrapped. Two lengths are refused even when they agree, as is a length beside chunked.
const FramingCase kFramings[] = {
    {"no body", "", 0, false, 0},
    {"a length", "\r\nContent-Length: 12", 0, false, 12},
    {"the limit", "\r\nContent-Length: 1048576", 0, false, 1048576},
    {"past the limit", "\r\nContent-Length: 1048577", 413, false, 0},
    {"a huge length", "\r\nContent-Length: 99999999999999999999999", 400, false, 0},
    {"a length that wraps to 1", "\r\nContent-Length: 18446744073709551617", 400, false, 0},
    {"not a number", "\r\nContent-Length: 12x", 400, false, 0},
    {"negative", "\r\nContent-Length: -1", 400, false, 0},
    {"two lengths", "\r\nContent-Length: 1\r\nContent-Length: 1", 400, false, 0},
    {"chunked", "\r\nTransfer-Encoding: Chunked", 0, true, 0},
    {"chunked and a length", "\r\nTransfer-Encoding: chunked\r\nContent-Length: 3", 400, false, 0},
    {"another coding", "\r\nTransfer-Encoding: gzip, chunked", 501, false, 0},
};

TEST(HttpFraming, LengthsAndCodings) {
  for (const FramingCase& c : kFramings) {
    http::Request request;
    int status = 0;
    std::string error;
    // Each headers string brings its own leading CR LF, so an empty one leaves just the request
    // line. The head must be read here, which makes any refusal below readFraming's own.
    ASSERT_TRUE(http::readHead(std::string("POST /api/key HTTP/1.1") + c.headers, request, status, error)) << c.name;
    http::Framing framing;
    const bool read = http::readFraming(request, framing, status, error);
    EXPECT_EQ(read, c.status == 0) << c.name;
    if (!read) {
      EXPECT_EQ(status, c.status) << c.name << ": " << error;
    } else {
      EXPECT_EQ(framing.chunked, c.chunked) << c.name;
      EXPECT_EQ(framing.length, c.length) << c.name;
    }
  }
}

TEST(HttpChunks, DecodedWhetherTheBytesComeAtOnceOrOneByOne) {
  // Sizes are in hex: E is 14, for a chunk whose data holds CR LF pairs itself, so the data must
  // be counted and not searched for a line end. The extension and the trailer must not reach the
  // body.
  const std::string wire = "4;ext=1\r\nWiki\r\n5\r\npedia\r\nE\r\n in\r\n\r\nchunks.\r\n0\r\nTrailer: x\r\n\r\nGET";
  // The first pass gives the whole wire in one call, the second a byte per call, so that every
  // token is split somewhere.
  for (const std::size_t piece : {wire.size(), std::size_t{1}}) {
    http::ChunkReader reader;
    std::string in, body;
    http::Chunks result = http::Chunks::More;
    for (std::size_t at = 0; at < wire.size() && result == http::Chunks::More; at += piece) {
      in += wire.substr(at, piece);
      // The same reader, in and body go into each call: the reader keeps its place between calls,
      // consumed bytes leave in, and decoded ones are added to body.
      result = http::readChunks(reader, in, body);
    }
    EXPECT_EQ(result, http::Chunks::Done) << piece;
    EXPECT_EQ(body, "Wikipedia in\r\n\r\nchunks.") << piece;
    // Byte by byte, the loop ends at the line feed that completes the trailer, before GET is ever
    // added; given at once, GET is already in the buffer and must be left there.
    EXPECT_EQ(in, piece == 1 ? "" : "GET") << "the next request's bytes stay";
  }
}

TEST(HttpChunks, MalformedChunksAreRefused) {
  // In turn: a size that is not hex, data not followed by CR LF, an empty size line, a size of
  // nine digits, and a negative size after a good chunk. The nine digits count as malformed, not
  // as too large.
  for (const char* wire : {"x\r\n", "4\r\nWikiX\r\n", "\r\n", "123456789\r\n", "4\r\nWiki\r\n-1\r\n"}) {
    http::ChunkReader reader;
    std::string in = wire, body;
    EXPECT_EQ(http::readChunks(reader, in, body), http::Chunks::Bad) << wire;
  }
  http::ChunkReader reader;
  std::string in(2000, '1'), body;  // a size line that never ends
  // The answer must be Bad and not More, or a client could make the buffer grow by sending digits
  // without end.
  EXPECT_EQ(http::readChunks(reader, in, body), http::Chunks::Bad);
}

TEST(HttpChunks, PastTheLimitRefusedBeforeTheBytesAreHeld) {
  // 64 KiB chunks: the decoder holds the body so far and what it has not yet
  // read, never the chunk that would go past the limit.
  const std::string chunk = "10000\r\n" + std::string(0x10000, 'a') + "\r\n";
  http::ChunkReader reader;
  std::string in, body;
  http::Chunks result = http::Chunks::More;
  int chunks = 0;
  // The cap of 100 ends the loop if the reader never refuses; the count below then fails the test.
  while (result == http::Chunks::More && chunks < 100) {
    in += chunk;
    result = http::readChunks(reader, in, body);
    ++chunks;
    // Sixteen chunks of 65536 bytes make 1048576, so a body equal to the limit has to pass.
    EXPECT_LE(body.size(), http::kMaxBodyBytes);
    // Less than one whole chunk may remain after any call, the refusing one included, so leftovers
    // cannot pile up from call to call.
    EXPECT_LT(in.size(), chunk.size());
  }
  EXPECT_EQ(result, http::Chunks::TooLarge);
  EXPECT_EQ(chunks, 17);  // 16 of them fill the limit exactly

  http::ChunkReader one;
  // Seven hex digits, 268435455 bytes: a size that can be read but is far past the limit, with
  // none of its data sent.
  std::string huge = "FFFFFFF\r\n", none;
  EXPECT_EQ(http::readChunks(one, huge, none), http::Chunks::TooLarge) << "refused by the size line alone";
}

// What a client reads first: the status with its own reason, each line ended
// by CR LF, and the body framed by its length or, for a stream, by chunks.
TEST(HttpAnswer, HeadNamesTheStatusAndFramesTheBody) {
  // The answer's settings and the exact head expected. Whole heads are compared, so the order of
  // the fields is fixed as well.
  struct AnswerCase {
    int status;
    bool stream, close;
    const char* head;
  };
  // The length of 2 is that of the body {} set below. The stream case has the same content but
  // must announce chunks and no length.
  const AnswerCase cases[] = {
      {200, false, false, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n"},
      {409, false, true,
       "HTTP/1.1 409 Conflict\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n"},
      {503, false, false, "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n"},
      {200, true, false, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.head);
    http::Response response;
    response.status = c.status;
    response.eventStream = c.stream;
    response.set_content("{}", "application/json");
    // Whether the connection closes is passed in beside the response, which does not hold it.
    EXPECT_EQ(http::answerHead(response, c.close), c.head);
  }

  // A header set again is replaced, not sent twice.
  http::Response response;
  response.set_header("Allow", "GET");
  response.set_header("Allow", "GET, POST");
  // Nothing but Allow was set, so this also pins the defaults: status 200, a Content-Length of 0
  // and no Content-Type.
  EXPECT_EQ(http::answerHead(response, false), "HTTP/1.1 200 OK\r\nAllow: GET, POST\r\nContent-Length: 0\r\n\r\n");
}

}  // namespace
