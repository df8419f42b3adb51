// Built with a catalogue made from scratch data: prints every record, one
// line each, for the round trip test to read back.
#include <cstdio>

#include "catalogue/catalogue.h"
#include "support/record_line.h"

int main() {
  for (const ItemCategory& category : categories)
    for (std::int32_t i = 0; i < category.count; ++i)
      std::printf("%s\n", recordLine(category, category.records[i]).c_str());
  return 0;
}
