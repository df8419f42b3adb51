// What the play page's server spends on each request before routing: reading
// a browser's head (Beast's parser, as the server reads it) and the guard on
// its Host, Origin and Content-Type.
#include <benchmark/benchmark.h>

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <string>

#include "request_guard.h"

namespace {

constexpr const char* kBrowserHead =
    "POST /api/key HTTP/1.1\r\nHost: 127.0.0.1:8060\r\nConnection: keep-alive\r\nContent-Length: "
    "62\r\n"
    "Content-Type: application/json\r\nAccept: */*\r\nOrigin: http://127.0.0.1:8060\r\n"
    "Referer: http://127.0.0.1:8060/\r\nAccept-Encoding: gzip, deflate, br\r\nAccept-Language: "
    "en-GB,en\r\n"
    "User-Agent: Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/156.0 Safari/537.36\r\n\r\n";

void BM_GuardOnTheOwnPagesPost(benchmark::State& state) {
  const web::RequestHead head{"POST", "/api/key", "127.0.0.1:8060", "http://127.0.0.1:8060",
                              "application/json"};
  for (auto _ : state) benchmark::DoNotOptimize(web::checkRequest(head, 8060));
}
BENCHMARK(BM_GuardOnTheOwnPagesPost);

void BM_ReadABrowsersHead(benchmark::State& state) {
  const std::string head = kBrowserHead;
  for (auto _ : state) {
    boost::beast::http::request_parser<boost::beast::http::string_body> parser;
    parser.eager(false);
    boost::beast::error_code failed;
    benchmark::DoNotOptimize(parser.put(boost::asio::buffer(head), failed));
  }
}
BENCHMARK(BM_ReadABrowsersHead);

}  // namespace
