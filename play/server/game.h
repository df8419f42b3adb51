// The server's side of the game: the trovelyn-game child, supervised on the
// server's one io_context. It runs the frames (60 a second against the wall
// clock, or only when stepped), hands the child each request's commands one
// line at a time with a deadline, records every input and frame as the
// session, and starts a new game with the world the old one last reported
// when it dies or stops answering.
#pragma once

#include <boost/asio/io_context.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "key_events.h"
#include "requests.h"

namespace web {

struct GameOptions {
  bool stepped = false;
  bool wine = false;  // the real trovelyn.asi under Wine, not the Linux build
  std::string game;   // the game program, when not the build's own
};

// What a request to the game came to: done, or refused with an HTTP status
// (409: not while running in real time; 503: no game now) and a sentence.
struct GameResult {
  int status = 200;
  std::string error;
  bool done() const { return status == 200; }
};
using GameDone = std::function<void(const GameResult&)>;

// Set when the client that asked has gone: its request is then dropped, not
// delivered late.
using ClientGone = std::shared_ptr<const bool>;

// What the game tells the server's tabs.
struct GameListener {
  std::function<void(const std::string& state)> frame;  // a new latest state
  std::function<void(int game, const char* why, const std::string& message)>
      restart;                                           // before game's first state
  std::function<void(const std::string& message)> down;  // no game any more
};

// Starts the game in the current directory (the game's folder); ready runs
// once its first state and catalogue are in (or with the reason it did not start).
void startGame(boost::asio::io_context& io, const GameOptions& options, GameListener listener,
               std::function<void(const std::string& error)> ready);
// Closes the game's input so it unloads the plugin and ends; done once it has.
void stopGame(std::function<void()> done);

// The key is given the tick that keeps the page's spacing (keyEventTick).
void sendKey(const KeyEvent& event, const KeyMessageParts& message, ClientGone gone,
             std::function<void(const GameResult&, std::uint32_t tick)> done);
void stepGame(const StepRequest& step, ClientGone gone, GameDone done);
void pauseGame(bool paused, GameDone done);
// A change of the world ({"do": "marker" | "unmark" | "world" | "clock", ...}).
void changeGame(const nlohmann::json& command, ClientGone gone, GameDone done);
// After trovelyn.ini was written: a new game with the world as it was.
void restartGame(GameDone done);

// Known without asking the game.
const std::string& latestState();      // empty while there is none
const std::string& gameUnavailable();  // why there is no game now; empty while there is one
const std::string& gameCatalogue();
const nlohmann::json& effectiveSettings();  // as the plugin read them when it started
std::string sessionText();

// Once the io_context has stopped, before it goes: what the game held on it.
void releaseGame();

}  // namespace web
