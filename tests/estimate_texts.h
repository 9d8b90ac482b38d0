// Estimates made of long or unusual texts, for the tests of what a workbook's cell holds: the
// export's own (estimate/xlsx_export_test.cc) and ROOFWEB's of a store that holds them.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "estimate/estimate.h"

namespace roof_test {

// `text` written `times` times over.
inline std::string repeated(const std::string& text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// An estimate of these texts, with a row of `label` when there is one.
inline roof::estimate::Estimate estimate_of_texts(std::string name, std::string client,
                                                  std::string notes, std::string label = "") {
  roof::estimate::Estimate estimate;
  estimate.name = std::move(name);
  estimate.client = std::move(client);
  estimate.notes = std::move(notes);
  if (!label.empty()) estimate.rows = {{"CONEFULL", {"3000", "1200", "90"}, label, 1, 1}};
  return estimate;
}

}  // namespace roof_test
