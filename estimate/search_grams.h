// The short pieces of an estimate's texts that the search of one or two characters looks up in an
// index, where the index of trigrams finds nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace roof::estimate {

// `text` with its ASCII letters in lower case, as SQLite's lower() folds them: what the search
// holds the same in either case.
std::string folded(std::string_view text);

// Each character of every text and each pair of characters next to each other in one text, folded,
// once each, in no particular order: a search of one or two characters holds one of them exactly
// when a text holds it.
std::vector<std::string> grams_of(const std::vector<std::string_view>& texts);

}  // namespace roof::estimate
