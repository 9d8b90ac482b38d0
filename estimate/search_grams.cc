/*
 * Cuts texts into the pieces the short search looks up: each text is folded, the byte offsets of
 * its characters are listed, and single characters and pairs are cut between those offsets.
 */
#include "estimate/search_grams.h"

#include <algorithm>

namespace roof::estimate {

std::string folded(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::vector<std::string> grams_of(const std::vector<std::string_view>& texts) {
  std::vector<std::string> grams;
  for (std::string_view text : texts) {
    std::string lower = folded(text);
    // Where each character starts: a byte that does not continue one, as characters_of counts.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < lower.size(); ++i)
      if ((lower[i] & 0xC0) != 0x80) starts.push_back(i);
    // The end closes the last character: "邸" gives 0 and 3, one piece and no pair; an empty text
    // gives 0 alone, so nothing.
    starts.push_back(lower.size());
    for (std::size_t c = 0; c + 1 < starts.size(); ++c) {
      grams.push_back(lower.substr(starts[c], starts[c + 1] - starts[c]));
      if (c + 2 < starts.size())
        grams.push_back(lower.substr(starts[c], starts[c + 2] - starts[c]));
    }
  }
  // std::unique drops only equal neighbours, so the sort must come first; estimate_grams takes a
  // gram once per change.
  std::sort(grams.begin(), grams.end());
  grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
  return grams;
}

}  // namespace roof::estimate
