// The office's own settings (the issuer, 発行者), set once and printed on every quote: its name,
// address and numbers, the person in charge, its registration as an issuer of qualified invoices,
// how its dates are written, and its seal (社印).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace roof::estimate {

// How a quote writes its dates: 西暦 (2027年1月20日) or 和暦 (令和9年1月20日).
enum class DateStyle { western, japanese };

// The style's name as stored and sent: "western" or "japanese".
const char* date_style_name(DateStyle style);
// The style named `name`; none for another name.
std::optional<DateStyle> date_style_named(std::string_view name);

struct Office {
  std::string company;  // 会社名
  std::string address;  // 住所
  std::string tel, fax;
  std::string person;        // 担当者
  std::string registration;  // 適格請求書発行事業者登録番号: "" or T and 13 digits
  DateStyle date_style = DateStyle::western;
  std::string seal;  // the seal's PNG bytes; "" for none
};

// The bounds of the settings' texts, in characters: as the estimate's name, and its address as a
// quote's terms.
inline constexpr std::size_t kMaxOfficeTextCharacters = 200;
inline constexpr std::size_t kMaxAddressCharacters = 400;

// Why `text` is no registration number, or "" when it is one (or is "", none): "T" and 13 ASCII
// digits, the first of them the check digit of the corporate number (法人番号) that the other 12
// are. A full-width digit or a lower-case t is refused, never taken as another.
std::string registration_fault(std::string_view text);

// The largest seal taken: a seal is a small picture, and the answer of a quote carries it.
inline constexpr std::size_t kMaxSealBytes = 512 * 1024;

// Why `bytes` is not a seal to keep: its status, the API's code and the English reason; status 0
// when it is one.
struct SealFault {
  int status = 0;
  const char* code = "";
  std::string reason;
};

// A PNG of at most kMaxSealBytes: its signature, then its IHDR chunk, first, with a width and a
// height above 0.
SealFault seal_fault(std::string_view bytes);

}  // namespace roof::estimate
