#include "nearest.h"

#include <algorithm>

namespace {

char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Three suggestions are the most a player reads.
constexpr std::size_t kMostSuggestions = 3;

}  // namespace

std::size_t nameDistance(const std::string& a, const std::string& b, std::size_t limit) {
  static std::vector<std::size_t> row;  // kept: a report may ask for a hundred thousand
  row.resize(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t replace = diagonal + (folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, replace});
      diagonal = above;
    }
    // No row ever falls below its least value: once past limit, it stays past.
    if (*std::min_element(row.begin(), row.end()) > limit) return limit + 1;
  }
  return std::min(row[b.size()], limit + 1);
}

std::vector<std::string> nearestNames(const std::string& name,
                                      const std::vector<std::string>& candidates) {
  // Two edits always count as close; longer names may be further off.
  const std::size_t allowed = std::max<std::size_t>(2, name.size() / 3);
  std::size_t best = allowed + 1;
  std::vector<std::string> nearest;
  for (const std::string& candidate : candidates) {
    // Each letter that one name has more than the other costs an edit.
    const std::size_t longer = std::max(name.size(), candidate.size());
    if (longer - std::min(name.size(), candidate.size()) > best) continue;
    const std::size_t distance = nameDistance(name, candidate, best);
    if (distance < best) {
      best = distance;
      nearest.clear();
    }
    if (distance == best && nearest.size() < kMostSuggestions) nearest.push_back(candidate);
  }
  return nearest;
}

namespace {

std::string joined(const std::vector<std::string>& names, const char* beforeLast) {
  std::string text;
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k > 0) text += k + 1 == names.size() ? beforeLast : ", ";
    text += names[k];
  }
  return text;
}

}  // namespace

std::string alternatives(const std::vector<std::string>& names) { return joined(names, " or "); }

std::string together(const std::vector<std::string>& names) { return joined(names, " and "); }
