#include "platform/gdi_printer.h"

#include <windows.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/encoding.h"
#include "platform/report_page.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

// The document's name in the spooler's queue.
constexpr const wchar_t* kJobName = L"屋根面積の計算";

std::string sjis_of(std::wstring_view wide) {
  return typed_to_sjis(wide_to_utf8(wide), SIZE_MAX).sjis;
}

std::string windows_error(DWORD error) {
  return "Windows error " + std::to_string(error);
}

// The name of the printer to print on: PRINTER's, or the default printer's; empty when Windows
// has none.
std::wstring printer_name() {
  const char* named = getenv("PRINTER");
  if (named != nullptr && named[0] != '\0') return utf8_to_wide(named);
  DWORD size = 0;
  GetDefaultPrinterW(nullptr, &size);
  if (size == 0) return L"";
  std::wstring name(size, L'\0');
  if (!GetDefaultPrinterW(name.data(), &size)) return L"";
  name.resize(wcslen(name.c_str()));
  return name;
}

// The printer's settings with A4 paper, portrait; empty when the printer cannot be opened, with
// the error in `error`.
std::vector<char> a4_settings(std::wstring& name, DWORD& error) {
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) {
    error = GetLastError();
    return {};
  }
  std::vector<char> settings;
  LONG size = DocumentPropertiesW(nullptr, printer, name.data(), nullptr, nullptr, 0);
  if (size > 0) {
    settings.resize(static_cast<std::size_t>(size));
    auto* mode = reinterpret_cast<DEVMODEW*>(settings.data());
    if (DocumentPropertiesW(nullptr, printer, name.data(), mode, nullptr, DM_OUT_BUFFER) == IDOK) {
      mode->dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
      mode->dmPaperSize = DMPAPER_A4;
      mode->dmOrientation = DMORIENT_PORTRAIT;
      if (DocumentPropertiesW(nullptr, printer, name.data(), mode, mode,
                              DM_IN_BUFFER | DM_OUT_BUFFER) != IDOK)
        settings.clear();
    } else {
      settings.clear();
    }
  }
  if (settings.empty()) error = GetLastError();
  ClosePrinter(printer);
  return settings;
}

// Points of the page to the printer's units, whose origin is the corner of its printable area.
struct Device {
  HDC dc;
  double dots_x, dots_y;  // per point
  int offset_x, offset_y;

  int x(double points) const { return static_cast<int>(std::lround(points * dots_x)) - offset_x; }
  int y(double points) const { return static_cast<int>(std::lround(points * dots_y)) - offset_y; }
};

Device device_of(HDC dc) {
  return {dc, GetDeviceCaps(dc, LOGPIXELSX) / 72.0, GetDeviceCaps(dc, LOGPIXELSY) / 72.0,
          GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY)};
}

HFONT page_font(const Device& device) {
  int height = static_cast<int>(std::lround(kFontSize * device.dots_y));
  return CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                     OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                     kPageFont);
}

// Draws the word with each character at its own column: the advance from one character to the
// next is its columns on the grid, whatever the font's own advance.
bool draw_word(const Device& device, const Word& word) {
  std::wstring text;
  std::vector<INT> advances;
  int column = word.column;
  std::string_view rest = word.text;
  for (int width : word.widths) {
    if (rest.empty()) break;
    // A word's text is well-formed UTF-8 (stream_characters makes it so).
    std::size_t n = std::max<std::size_t>(utf8_sequence_length(rest), 1);
    std::wstring character = utf8_to_wide(rest.substr(0, n));
    rest.remove_prefix(n);
    int advance = device.x(column_x(column + width)) - device.x(column_x(column));
    for (std::size_t i = 0; i < character.size(); ++i) advances.push_back(i == 0 ? advance : 0);
    text += character;
    column += width;
  }
  return ExtTextOutW(device.dc, device.x(column_x(word.column)), device.y(line_baseline(word.line)),
                     0, nullptr, text.data(), static_cast<UINT>(text.size()), advances.data());
}

bool draw_sheet(const Device& device, const Sheet& sheet) {
  for (const Word& word : sheet.words) {
    if (!draw_word(device, word)) return false;
  }
  return true;
}

// Prints every sheet as a page of one job; "" or the step that failed.
std::string print_job(HDC dc, const std::vector<Sheet>& sheets) {
  DOCINFOW job = {};
  job.cbSize = sizeof job;
  job.lpszDocName = kJobName;
  if (StartDocW(dc, &job) <= 0) return "StartDoc, " + windows_error(GetLastError());
  Device device = device_of(dc);
  HFONT font = page_font(device);
  std::string failed;
  for (const Sheet& sheet : sheets) {
    if (StartPage(dc) <= 0) {
      failed = "StartPage, " + windows_error(GetLastError());
      break;
    }
    // A page starts with the printer's own settings: the font and alignment are set on each.
    SelectObject(dc, font);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    if (!draw_sheet(device, sheet)) {
      failed = "ExtTextOut, " + windows_error(GetLastError());
      break;
    }
    if (EndPage(dc) <= 0) {
      failed = "EndPage, " + windows_error(GetLastError());
      break;
    }
  }
  if (failed.empty() && EndDoc(dc) <= 0) failed = "EndDoc, " + windows_error(GetLastError());
  if (!failed.empty()) AbortDoc(dc);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  return failed;
}

bool anything_visible(const std::vector<Sheet>& sheets) {
  for (const Sheet& sheet : sheets) {
    if (!sheet.words.empty()) return true;
  }
  return false;
}

}  // namespace

void* open_page_printer(std::string& name, std::string& failure) {
  std::wstring wide = printer_name();
  if (wide.empty()) {
    failure = "no default printer is set in Windows (or name one with PRINTER)";
    return nullptr;
  }
  name = sjis_of(wide);
  DWORD error = 0;
  std::vector<char> settings = a4_settings(wide, error);
  if (settings.empty()) {
    failure = "the printer \"" + name + "\" cannot be opened (" + windows_error(error) + ")";
    return nullptr;
  }
  HDC dc = CreateDCW(L"WINSPOOL", wide.c_str(), nullptr,
                     reinterpret_cast<const DEVMODEW*>(settings.data()));
  if (dc == nullptr) {
    failure = "the printer \"" + name + "\" cannot be opened (CreateDC, " +
              windows_error(GetLastError()) + ")";
    return nullptr;
  }
  return dc;
}

std::string print_pages(void* printer, const std::string& name, std::string_view sjis) {
  auto dc = static_cast<HDC>(printer);
  std::vector<Sheet> sheets = report_sheets(sjis);
  std::string failed = anything_visible(sheets) ? print_job(dc, sheets) : "";
  DeleteDC(dc);
  if (failed.empty()) return "";
  return "the printer \"" + name + "\" did not take the job (" + failed + ")";
}

}  // namespace platform
