// One body through every reader of the play page's requests: key messages
// (and the message each key event makes), step, pause, marker, world, clock
// and a settings file's text.
#include "requests.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "key_events.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  std::string error;
  web::KeyEvent event{};
  if (web::readKeyEvent(body, event, error)) {
    web::KeyMessageParts message{};
    (void)web::keyMessageFor(event, message, error);
  }
  (void)web::virtualKeyFromCode(body);
  web::StepRequest step;
  (void)web::readStep(body, step, error);
  bool paused = false;
  (void)web::readPause(body, paused, error);
  tb::Vec3 position{};
  (void)web::readMarker(body, position, error);
  web::WorldChange change;
  if (web::readWorld(body, change, error)) {
    (void)web::resolutionName(change.width, change.height);
    (void)web::groundName(change.ground);
  }
  std::uint32_t tick = 0;
  (void)web::readClock(body, tick, error);
  (void)web::checkSettingsText(body, error);
  return 0;
}
