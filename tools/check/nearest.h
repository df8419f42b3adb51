// Suggestions for a misspelt name: the real names nearest to it.
#pragma once

#include <string>
#include <vector>

// Edit distance (insert, delete, replace one character), ASCII case folded;
// any distance past limit comes back as limit + 1.
std::size_t nameDistance(const std::string& a, const std::string& b, std::size_t limit);

// The candidates at the least distance from name, in their given order, when
// that distance is small for the name's length; none when nothing is close.
std::vector<std::string> nearestNames(const std::string& name,
                                      const std::vector<std::string>& candidates);

// "A", "A or B", "A, B or C".
std::string alternatives(const std::vector<std::string>& names);
// "A", "A and B", "A, B and C".
std::string together(const std::vector<std::string>& names);
