#include "tests/workbook_formulas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace roof_test {
namespace {

// Why a formula has no value; `where` is the cell whose formula failed, filled in on the way out.
struct FormulaError {
  std::string what, where;
};

[[noreturn]] void fail(std::string what) {
  throw FormulaError{std::move(what), ""};
}

// What a cell holds once worked out.
struct CellValue {
  enum Kind { kEmpty, kNumber, kText } kind = kEmpty;
  double number = 0;
  std::string text;
};

enum class Rounding { kNearest, kUp, kDown };  // half away from 0, away from 0, toward 0

// `x` rounded to `places` decimals (negative: to tens, hundreds, ...) as spreadsheets round it.
// They round the decimal a value shows, its first 15 significant digits, not the binary double
// behind it: ROUND(2.675,2) is 2.68 though the double is 2.67499999999999982236431605997495353221,
// and ROUNDUP(0.1*3/0.1,0) is 3 though the double is 3.0000000000000004. So `x` is written out to
// 15 significant digits ("%.14e") and those digits are rounded as a person would round them.
double round_decimal(double x, double places, Rounding how) {
  if (!std::isfinite(x) || !std::isfinite(places)) fail("a number too large");
  char text[40];
  std::snprintf(text, sizeof text, "%.14e", x);  // [-]d.dddddddddddddde[+-]xx
  std::string_view shown(text);
  bool negative = shown.front() == '-';
  if (negative) shown.remove_prefix(1);
  std::string digits = std::string(1, shown[0]).append(shown.substr(2, 14));
  int decimals = static_cast<int>(std::trunc(places));
  int kept = std::atoi(shown.data() + 17) + 1 + decimals;  // the significant digits kept
  if (x == 0 || kept >= 15) return std::strtod(text, nullptr);
  std::string dropped = digits.substr(std::max(kept, 0));
  bool up = how == Rounding::kNearest ? kept >= 0 && dropped.front() >= '5'
            : how == Rounding::kUp    ? dropped.find_first_not_of('0') != std::string::npos
                                      : false;
  long long whole = kept > 0 ? std::stoll(digits.substr(0, kept)) : 0;
  std::string rounded = std::to_string(whole + (up ? 1 : 0)) + "e" + std::to_string(-decimals);
  double magnitude = std::strtod(rounded.c_str(), nullptr);
  return negative ? -magnitude : magnitude;
}

double fifteen_digits(double x) {
  return round_decimal(x, 400, Rounding::kNearest);
}

// The smallest multiple of `significance` not below `x`, of the 15 digits shown of both.
double ceiling(double x, double significance) {
  if (significance == 0) return 0;
  if (x < 0 || significance < 0) fail("CEILING of a negative number or significance");
  double multiples = round_decimal(x / significance, 0, Rounding::kUp);
  return fifteen_digits(multiples * significance);
}

// A rectangle of cells of a sheet: rows from 1, columns from 0 (A).
struct Range {
  std::string sheet;
  int top, left, bottom, right;
  int rows() const { return bottom - top + 1; }
  int columns() const { return right - left + 1; }
  std::string reference(int row, int column) const {
    return column_name(left + column) + std::to_string(top + row);
  }
};

// An operand of an operator or a function: a number, or the cells a reference names.
struct Operand {
  double number = 0;
  std::optional<Range> cells;
};

// "$D$5", "d5" as its row from 1 and its column from 0, or nothing when it is no cell's name.
std::optional<std::pair<int, int>> cell_of(std::string_view name) {
  std::size_t at = name.starts_with('$') ? 1 : 0;
  int column = 0, letters = 0;
  for (; at < name.size() && std::isalpha(static_cast<unsigned char>(name[at])); ++at, ++letters)
    column = column * 26 + (std::toupper(static_cast<unsigned char>(name[at])) - 'A' + 1);
  if (at < name.size() && name[at] == '$') ++at;
  int row = 0, figures = 0;
  for (; at < name.size() && std::isdigit(static_cast<unsigned char>(name[at])); ++at, ++figures)
    row = row * 10 + (name[at] - '0');
  if (at != name.size() || letters < 1 || letters > 3 || figures < 1 || figures > 7 ||
      column > 16384 || row < 1 || row > 1048576)
    return std::nullopt;
  return std::pair{row, column - 1};
}

// Works out cells, each once, and refuses a cell whose formula needs its own value.
class Evaluator {
 public:
  explicit Evaluator(const Workbook& book) : book_(book) {}
  CellValue cell(const std::string& sheet, const std::string& reference);

 private:
  CellValue stored(const Cell& cell);
  const Workbook& book_;
  std::map<std::pair<std::string, std::string>, CellValue> known_;
  std::set<std::pair<std::string, std::string>> open_;
};

// One formula read by recursive descent: sums of products of signed operands, an operand a
// number, a parenthesised formula, a function's call, a cell or a range, on another sheet too.
class Parser {
 public:
  Parser(Evaluator& cells, std::string_view formula, std::string sheet)
      : cells_(cells), text_(formula), sheet_(std::move(sheet)) {}

  CellValue whole() {
    Operand value = sum();
    skip_spaces();
    if (at_ < text_.size()) unexpected();
    if (!value.cells) return {CellValue::kNumber, value.number, ""};
    CellValue one = cells_.cell(value.cells->sheet, single(*value.cells));
    if (one.kind == CellValue::kEmpty) return {CellValue::kNumber, 0, ""};
    return one;
  }

 private:
  Operand sum() {
    Operand left = product();
    while (skip_spaces(), at_ < text_.size() && (peek() == '+' || peek() == '-')) {
      char op = text_[at_++];
      double right = number_of(product());
      left = Operand{checked(op == '+' ? number_of(left) + right : number_of(left) - right), {}};
    }
    return left;
  }

  Operand product() {
    Operand left = signed_operand();
    while (skip_spaces(), at_ < text_.size() && (peek() == '*' || peek() == '/')) {
      char op = text_[at_++];
      double right = number_of(signed_operand());
      if (op == '/' && right == 0) fail("division by 0");
      left = Operand{checked(op == '*' ? number_of(left) * right : number_of(left) / right), {}};
    }
    return left;
  }

  Operand signed_operand() {
    skip_spaces();
    if (eat('-')) return Operand{-number_of(signed_operand()), {}};
    if (eat('+')) return signed_operand();
    return operand();
  }

  Operand operand() {
    skip_spaces();
    if (at_ == text_.size()) fail("the formula " + std::string(text_) + " ends early");
    char c = peek();
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return number();
    if (eat('(')) {
      Operand inside = sum();
      expect(')');
      return inside;
    }
    if (eat('\'')) {
      std::string sheet = quoted_sheet_name();
      expect('!');
      return cells_from(sheet, word());
    }
    std::string name = word();
    if (name.empty()) unexpected();
    if (eat('!')) return cells_from(name, word());
    skip_spaces();
    if (eat('(')) return call(name);
    return cells_from(sheet_, name);
  }

  Operand number() {
    std::size_t start = at_;
    auto digits = [&] {
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(peek()))) ++at_;
    };
    digits();
    if (eat('.')) digits();
    if (at_ < text_.size() && (peek() == 'E' || peek() == 'e')) {
      ++at_;
      if (!eat('+')) eat('-');
      digits();
    }
    std::string literal(text_.substr(start, at_ - start));
    char* end = nullptr;
    double value = std::strtod(literal.c_str(), &end);
    if (*end != '\0') fail("no number: " + literal);
    return Operand{checked(value), {}};
  }

  // 'name' with '' for a quote, its opening quote read.
  std::string quoted_sheet_name() {
    std::string name;
    while (at_ < text_.size()) {
      char c = text_[at_++];
      if (c != '\'') {
        name.push_back(c);
      } else if (eat('\'')) {
        name.push_back('\'');
      } else {
        return name;
      }
    }
    fail("the sheet's name in " + std::string(text_) + " has no closing quote");
  }

  // The cell `first` of `sheet`, or the range from it when a colon follows.
  Operand cells_from(const std::string& sheet, const std::string& first) {
    auto from = cell_of(first);
    if (!from) fail("no cell's name: " + first);
    auto to = from;
    if (eat(':')) {
      std::string last = word();
      to = cell_of(last);
      if (!to) fail("no cell's name: " + last);
    }
    return Operand{
        0, Range{sheet, std::min(from->first, to->first), std::min(from->second, to->second),
                 std::max(from->first, to->first), std::max(from->second, to->second)}};
  }

  Operand call(std::string name) {
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::vector<Operand> arguments;
    skip_spaces();
    if (!eat(')')) {
      do arguments.push_back(sum());
      while (eat(','));
      expect(')');
    }
    return Operand{checked(apply(name, arguments)), {}};
  }

  double apply(const std::string& name, const std::vector<Operand>& arguments) {
    if (name == "SUM" || name == "MAX" || name == "MIN") return gather(name, arguments);
    if (name == "SUMIFS") return sum_ifs(arguments);
    if (name == "ROUND" || name == "ROUNDUP" || name == "ROUNDDOWN" || name == "CEILING") {
      if (arguments.size() != 2) fail(name + " takes 2 arguments");
      double x = number_of(arguments[0]), y = number_of(arguments[1]);
      if (name == "CEILING") return ceiling(x, y);
      return round_decimal(x, y,
                           name == "ROUND"     ? Rounding::kNearest
                           : name == "ROUNDUP" ? Rounding::kUp
                                               : Rounding::kDown);
    }
    fail("unknown function " + name);
  }

  // SUM, MAX or MIN of the numbers among the arguments' cells (texts and empty cells left out,
  // as spreadsheets leave them) and of the other arguments.
  double gather(const std::string& name, const std::vector<Operand>& arguments) {
    std::vector<double> numbers;
    for (const Operand& argument : arguments) {
      if (!argument.cells) {
        numbers.push_back(argument.number);
        continue;
      }
      const Range& range = *argument.cells;
      for (int row = 0; row < range.rows(); ++row)
        for (int column = 0; column < range.columns(); ++column)
          if (CellValue v = cells_.cell(range.sheet, range.reference(row, column));
              v.kind == CellValue::kNumber)
            numbers.push_back(v.number);
    }
    if (numbers.empty()) return 0;
    if (name == "MAX") return *std::max_element(numbers.begin(), numbers.end());
    if (name == "MIN") return *std::min_element(numbers.begin(), numbers.end());
    double total = 0;
    for (double n : numbers) total += n;
    return total;
  }

  // SUMIFS(sum range, criteria range, criterion, ...): the numbers of the sum range whose cells at
  // the same place in every criteria range equal their criterion.
  double sum_ifs(const std::vector<Operand>& arguments) {
    if (arguments.size() < 3 || arguments.size() % 2 == 0)
      fail("SUMIFS takes a sum range and pairs of a criteria range and a criterion");
    const Range& sum_range = range_of(arguments[0]);
    std::vector<std::pair<Range, CellValue>> criteria;
    for (std::size_t i = 1; i < arguments.size(); i += 2) {
      const Range& range = range_of(arguments[i]);
      if (range.rows() != sum_range.rows() || range.columns() != sum_range.columns())
        fail("SUMIFS's ranges differ in size");
      criteria.emplace_back(range, criterion_of(arguments[i + 1]));
    }
    double total = 0;
    for (int row = 0; row < sum_range.rows(); ++row)
      for (int column = 0; column < sum_range.columns(); ++column) {
        bool all = true;
        for (const auto& [range, criterion] : criteria)
          all = all && matches(cells_.cell(range.sheet, range.reference(row, column)), criterion);
        CellValue v = cells_.cell(sum_range.sheet, sum_range.reference(row, column));
        if (all && v.kind == CellValue::kNumber) total += v.number;
      }
    return total;
  }

  const Range& range_of(const Operand& argument) {
    if (!argument.cells) fail("SUMIFS takes ranges, not numbers, for its sum and criteria");
    return *argument.cells;
  }

  // A criterion of equality: a number, or a cell's number or plain text. Comparisons (">5") and
  // wildcards ("a*") are not worked out here, so they are refused rather than compared wrongly.
  CellValue criterion_of(const Operand& argument) {
    if (!argument.cells) return {CellValue::kNumber, argument.number, ""};
    CellValue v = cells_.cell(argument.cells->sheet, single(*argument.cells));
    if (v.kind == CellValue::kEmpty) fail("SUMIFS's criterion is an empty cell");
    if (v.kind == CellValue::kText &&
        (v.text.find_first_of("*?~") != std::string::npos || v.text.find_first_of("<>=") == 0))
      fail("SUMIFS's criterion " + v.text + " compares or matches a pattern");
    return v;
  }

  static bool matches(const CellValue& v, const CellValue& criterion) {
    if (v.kind != criterion.kind) return false;
    if (v.kind == CellValue::kNumber)
      return fifteen_digits(v.number) == fifteen_digits(criterion.number);
    return std::equal(v.text.begin(), v.text.end(), criterion.text.begin(), criterion.text.end(),
                      [](char a, char b) {
                        return std::tolower(static_cast<unsigned char>(a)) ==
                               std::tolower(static_cast<unsigned char>(b));
                      });
  }

  // An operand in arithmetic: a number, or the one cell it names, 0 when empty.
  double number_of(const Operand& operand) {
    if (!operand.cells) return operand.number;
    std::string reference = single(*operand.cells);
    CellValue v = cells_.cell(operand.cells->sheet, reference);
    if (v.kind == CellValue::kText)
      fail(operand.cells->sheet + "!" + reference + " holds the text " + v.text + ", not a number");
    return v.number;
  }

  static std::string single(const Range& range) {
    if (range.rows() != 1 || range.columns() != 1) fail("a range where a number belongs");
    return range.reference(0, 0);
  }

  static double checked(double x) {
    if (!std::isfinite(x)) fail("a number too large");
    return x;
  }

  // The characters of a name: a function's, a sheet's or a cell's.
  std::string word() {
    std::size_t start = at_;
    while (at_ < text_.size()) {
      auto c = static_cast<unsigned char>(peek());
      if (!std::isalnum(c) && c != '_' && c != '.' && c != '$' && c < 0x80) break;
      ++at_;
    }
    return std::string(text_.substr(start, at_ - start));
  }

  char peek() const { return text_[at_]; }
  void skip_spaces() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }
  bool eat(char c) {
    if (at_ == text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  void expect(char c) {
    skip_spaces();
    if (!eat(c)) unexpected();
  }
  [[noreturn]] void unexpected() {
    if (at_ == text_.size()) fail("the formula " + std::string(text_) + " ends early");
    fail("unexpected " + std::string(1, peek()) + " at character " + std::to_string(at_ + 1) +
         " of " + std::string(text_));
  }

  Evaluator& cells_;
  std::string_view text_;
  std::string sheet_;  // of the cell whose formula this is
  std::size_t at_ = 0;
};

CellValue Evaluator::cell(const std::string& sheet, const std::string& reference) {
  std::pair key{sheet, reference};
  if (auto found = known_.find(key); found != known_.end()) return found->second;
  auto cells = book_.sheets.find(sheet);
  if (cells == book_.sheets.end()) fail("no sheet named " + sheet);
  auto found = cells->second.find(reference);
  if (found == cells->second.end()) return {};
  if (found->second.formula.empty()) return known_[key] = stored(found->second);
  if (!open_.insert(key).second) fail("a cycle through " + sheet + "!" + reference);
  try {
    CellValue value = Parser(*this, found->second.formula, sheet).whole();
    open_.erase(key);
    return known_[key] = value;
  } catch (FormulaError& error) {
    if (error.where.empty()) error.where = sheet + "!" + reference;
    throw;
  }
}

// A cell without a formula: its text, its number or nothing.
CellValue Evaluator::stored(const Cell& cell) {
  if (!cell.text.empty()) return {CellValue::kText, 0, cell.text};
  if (cell.value.empty()) return {};
  char* end = nullptr;
  double number = std::strtod(cell.value.c_str(), &end);
  if (*end != '\0') fail("the value " + cell.value + " is no number");
  return {CellValue::kNumber, number, ""};
}

}  // namespace

Workbook read_workbook(const std::string& book) {
  Workbook workbook;
  workbook.names = sheet_names(part_of(book, "xl/workbook.xml"));
  std::string strings = part_of(book, "xl/sharedStrings.xml");
  for (std::size_t i = 0; i < workbook.names.size(); ++i)
    workbook.sheets[workbook.names[i]] =
        cells_of(part_of(book, "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml"), strings);
  return workbook;
}

Evaluation evaluate(const Workbook& book, const std::string& sheet, const std::string& reference) {
  auto place = cell_of(reference);
  if (!place) return {0, reference + " is no cell's name"};
  std::string cell = column_name(place->second) + std::to_string(place->first);
  try {
    CellValue value = Evaluator(book).cell(sheet, cell);
    if (value.kind == CellValue::kText)
      return {0, sheet + "!" + cell + " is the text " + value.text};
    return {value.number, ""};
  } catch (const FormulaError& error) {
    return {0, error.where.empty() ? error.what : error.where + ": " + error.what};
  }
}

}  // namespace roof_test
