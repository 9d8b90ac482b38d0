// The hand-off of a finished PDF to the system's print spooler.
#pragma once

#include <string>
#include <string_view>

namespace pdf_filter {

// Runs `lp -s` (the default queue, or the one that LPDEST or PRINTER names), gives it the PDF on
// its standard input and waits for it. Returns "" or why the spooler did not take the job.
std::string hand_to_spooler(std::string_view pdf);

}  // namespace pdf_filter
