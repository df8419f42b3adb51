/*
 * Looks up a label for each entry of the key name table, checking that none is empty or shared
 * between codes, then compares chosen codes with their exact labels, including two that have none.
 */
#include "key_labels.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "input/key_names.h"

// The checker shows every binding by its label, so a named key without one
// would print as nothing.
TEST(KeyLabels, EveryNamedKeyHasALabelAndDistinctCodesHaveDistinctLabels) {
  std::set<std::uint32_t> codes;
  std::set<std::string> labels;
  for (std::size_t k = 0; k < kKeyNameCount; ++k) {
    const std::string label = keyLabel(kKeyNames[k].code);
    EXPECT_FALSE(label.empty()) << kKeyNames[k].name;
    // Several names may stand for one code and so rightly share its label; only a code's first
    // appearance is tested against the labels already seen.
    if (codes.insert(kKeyNames[k].code).second) {
      EXPECT_TRUE(labels.insert(label).second) << kKeyNames[k].name << " repeats " << label;
    }
  }
}

TEST(KeyLabels, LabelsFollowTheKeyboard) {
  const struct {
    std::uint32_t code;
    const char* label;
  } cases[] = {
      {0x30, "0"},          {0x39, "9"},        {0x41, "A"},
      {0x5A, "Z"},          {0x60, "Numpad 0"}, {0x69, "Numpad 9"},
      {0x70, "F1"},         {0x7F, "F16"},      {0x08, "Backspace"},
      {0xA0, "Left Shift"}, {0x00, ""},         {0x80, ""},
      {0x25, "Left arrow"}, {0x26, "Up arrow"}, {0x27, "Right arrow"},
      {0x28, "Down arrow"},
  };
  for (const auto& c : cases) EXPECT_EQ(keyLabel(c.code), c.label) << c.code;
}
