// What every test of the plugin starts from: a fresh working folder (where
// trovelyn.ini and coordinates.txt live), the testbed's own checks at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/testbed.h"

namespace vk {
constexpr std::uint32_t kBack = 0x08;
constexpr std::uint32_t kF5 = 0x74;
constexpr std::uint32_t kF6 = 0x75;
constexpr std::uint32_t kF7 = 0x76;
constexpr std::uint32_t kF8 = 0x77;
constexpr std::uint32_t kNumpad0 = 0x60;
constexpr std::uint32_t kNumpad2 = 0x62;
constexpr std::uint32_t kNumpad5 = 0x65;
constexpr std::uint32_t kNumpad8 = 0x68;
}  // namespace vk

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the plugin and runs the first frame, in which the script starts
  // and reads the settings.
  void start();
  void writeFile(const std::string& name, const std::string& content);
  std::string readFile(const std::string& name);
  bool fileExists(const std::string& name);

  std::filesystem::path folder;
  std::filesystem::path previousFolder;
};
