// One catalogue record as a line of text, exact to the bit:
// title|name|x|y|z|heading|surveyed, each float as its eight hex digits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "catalogue/catalogue.h"

inline std::string floatBits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(bits));
  return text;
}

inline std::string recordLine(const char* title, const char* name, float x, float y, float z,
                              float heading, bool surveyed) {
  return std::string(title) + "|" + name + "|" + floatBits(x) + "|" + floatBits(y) + "|" +
         floatBits(z) + "|" + floatBits(heading) + "|" + (surveyed ? "1" : "0");
}

inline std::string recordLine(const ItemCategory& category, const ItemRecord& record) {
  return recordLine(category.title, record.name, record.x, record.y, record.z, record.heading,
                    record.surveyed);
}
