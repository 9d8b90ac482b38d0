/*
 * Turns a run-time failure into a RowFault exception, then takes the parts of a row's error from
 * its text. catch_failures_per_row must run before the computations whose failures are to arrive
 * this way.
 */
#include "calc/row_fault.h"

#include "frame/record_format.h"

namespace roof {
namespace {

void throw_row_fault(const FailureReport& report) {
  // The text is copied, so the fault does not depend on the report once the stack unwinds.
  throw RowFault{report.statement, std::string(report.text)};
}

// The report after its location: "M6104: MATH\r\n- floating-point error: overflow\r\n".
std::string_view after_location(std::string_view text) {
  constexpr std::string_view kAfter = "run-time error ";
  std::size_t at = text.find(kAfter);
  // Without the marker the whole text is kept.
  if (at != std::string_view::npos) text.remove_prefix(at + kAfter.size());
  return text;
}

}  // namespace

void catch_failures_per_row() {
  set_failure_hook(throw_row_fault);
}

std::string fault_reason(const RowFault& fault) {
  std::string_view text = after_location(fault.text);
  std::string reason;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      // A CR LF pair becomes one blank, and the one left at the end is dropped: "M6104: MATH -
      // floating-point error: overflow (statement 12)".
      if (!reason.empty() && reason.back() != ' ') reason.push_back(' ');
    } else {
      reason.push_back(c);
    }
  }
  if (!reason.empty() && reason.back() == ' ') reason.pop_back();
  return reason + " (statement " + std::to_string(fault.statement) + ")";
}

std::string fault_code(const RowFault& fault) {
  std::string_view text = after_location(fault.text);
  return std::string(text.substr(0, text.find(':')));
}

std::string fault_function(const RowFault& fault) {
  // "M6201: MATH\r\n- asin: DOMAIN error"; an arithmetic fault's is "- floating-point error: ...".
  std::string_view text = after_location(fault.text);
  // Other codes also have a "- " part, but no function name in it.
  if (!text.starts_with("M62")) return {};
  std::size_t start = text.find("- ");
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start + 2);
  return std::string(text.substr(0, text.find(':')));
}

}  // namespace roof
