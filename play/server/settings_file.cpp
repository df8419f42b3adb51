#include "settings_file.h"

#include <mutex>

#include "replace_file.h"

namespace web {

bool saveSettingsFile(const std::string& path, const std::string& text, std::string& error) {
  // Two tabs saving at once: each save is whole, and the later one wins.
  static std::mutex saving;
  std::lock_guard<std::mutex> lock(saving);
  return files::replaceFile(path, text, error);
}

}  // namespace web
