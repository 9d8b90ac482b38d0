// A printer of the Windows print spooler, drawn on through GDI: each report laid out as the A4
// pages of platform/report_page.h, in "MS Gothic", handed to the spooler as one job at the end.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The font of the page: fixed-pitch, on every Japanese Windows.
inline constexpr const wchar_t* kPageFont = L"MS Gothic";

// The printer that PRINTER names, or Windows' default printer when it is unset or empty, made
// ready for A4 pages. Returns its device context and its name (Shift JIS, for the failure
// reports), or nullptr with why not in `failure` (Shift JIS): there is no default printer, or the
// printer cannot be opened.
void* open_page_printer(std::string& name, std::string& failure);

// Lays out the report's printer bytes (Shift JIS) as pages, a sheet each, and hands them to the
// spooler as one job, or none when nothing visible was printed; a job that fails on the way is
// aborted. Lets the printer go. Returns "" or why the job did not print (Shift JIS).
std::string print_pages(void* printer, const std::string& name, std::string_view sjis);

}  // namespace platform
