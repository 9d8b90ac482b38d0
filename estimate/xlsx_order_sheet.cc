#include "estimate/xlsx_order_sheet.h"

#include <algorithm>

#include "calc/micrometres.h"
#include "estimate/export_heads.h"
#include "estimate/takeoff_figures.h"

namespace roof::estimate {
namespace {

constexpr int kFirstRunRow = 2;  // from 0: row 3 as a spreadsheet counts

// The runs' columns, from A.
enum RunColumn {
  kNo,
  kLabel,
  kPart,
  kWidest,
  kWidth,
  kCount,
  kFlow,
  kEaves,
  kRidge,
  kStep,
  kLength,
  kRoofs,
  kRoofsCount,
  kMaterial
};
constexpr const char* kRunHeads[] = {
    "No",       "名称",         "部分",         "最大幅(mm)",     "働き幅(mm)",
    "枚数",     "流れ長さ(mm)", "軒先の出(mm)", "棟側の差込(mm)", "刻み(mm)",
    "板長(mm)", "棟数",         "計枚数",       "材料(m2)"};

// The trims' columns: each roof's metres as its takeoff prints them, then rounded up × its count.
constexpr int kFirstTrimColumn = 3, kFirstTrimTotalColumn = 6;

// A cell of this sheet as the estimate's sheet names it.
std::string named_here(int row, int column) {
  return std::string("'") + kOrderSheetName + "'!" + cell_name(row, column);
}

// A run's place on the sheet, by the whole micrometres of its width and length, which the order
// list groups it by.
struct RunLine {
  long long width_um, length_um;
  int row;
};

class OrderSheet {
 public:
  OrderSheet(lxw_worksheet* sheet, lxw_format* bold, TextWriter& texts)
      : sheet_(sheet), bold_(bold), texts_(texts) {}

  void write_runs(const Estimate& estimate, const Figures& figures,
                  const std::vector<std::string>& count_cells, OrderSheetCells& cells);
  void write_order(const Figures& figures);
  void write_trims(const Estimate& estimate, const Figures& figures,
                   const std::vector<std::string>& count_cells, OrderSheetCells& cells);

 private:
  void write_roof(const EstimateRow& row, std::size_t index, const Takeoff& takeoff,
                  const TakeoffSettings& settings, const std::string& count_cell);
  std::string quantity_formula(int first, std::size_t runs, Pricing pricing) const;

  void head(int column, const std::string& text) {
    worksheet_write_string(sheet_, row_, static_cast<lxw_col_t>(column), text.c_str(), bold_);
  }
  void number(int column, double value) {
    worksheet_write_number(sheet_, row_, static_cast<lxw_col_t>(column), value, nullptr);
  }
  void formula(int column, const std::string& text, double value) {
    worksheet_write_formula_num(sheet_, row_, static_cast<lxw_col_t>(column), ("=" + text).c_str(),
                                nullptr, value);
  }
  // The cell of the roof's first run when this is a later one, or the value itself: a roof's
  // settings are one cell each, whatever its runs.
  void setting(int column, int first, double value) {
    if (row_ == first)
      number(column, value);
    else
      formula(column, cell_name(first, column), value);
  }

  lxw_worksheet* sheet_;
  lxw_format* bold_;
  TextWriter& texts_;
  int row_ = 0;
  std::vector<RunLine> runs_;
  int runs_end_ = kFirstRunRow;  // the blank row after the runs, which their ranges take in
};

void OrderSheet::write_runs(const Estimate& estimate, const Figures& figures,
                            const std::vector<std::string>& count_cells, OrderSheetCells& cells) {
  head(0, "屋根ごとの板");
  row_ = kFirstRunRow - 1;
  for (int column = kNo; column <= kMaterial; ++column) head(column, kRunHeads[column]);
  row_ = kFirstRunRow;
  for (std::size_t i = 0; i < estimate.rows.size(); ++i) {
    const std::optional<Takeoff>& takeoff = figures.rows[i].takeoff;
    int first = row_;
    if (takeoff)
      write_roof(estimate.rows[i], i, *takeoff, settings_of(estimate.rows[i], estimate),
                 count_cells[i]);
    std::size_t runs = takeoff ? takeoff->runs.size() : 0;
    cells.panels.push_back(quantity_formula(first, runs, Pricing::per_panel));
    cells.metres.push_back(quantity_formula(first, runs, Pricing::per_metre));
  }
  runs_end_ = row_;
}

void OrderSheet::write_roof(const EstimateRow& row, std::size_t index, const Takeoff& takeoff,
                            const TakeoffSettings& settings, const std::string& count_cell) {
  const std::string field = "rows[" + std::to_string(index) + "]";
  int first = row_;
  for (const TakeoffRun& run : takeoff.runs) {
    std::string r = std::to_string(row_ + 1);
    number(kNo, static_cast<double>(index + 1));
    texts_.write(sheet_, row_, kLabel, row.label, field + ".label");
    texts_.write(sheet_, row_, kPart, run.name, field + "'s run " + run.name);
    number(kWidest, run.widest_mm);
    // Each setting to the micrometre, as the takeoff counts with it.
    setting(kWidth, first, takeoff.work_width_mm);
    formula(kCount, "ROUNDUP(ROUND(D" + r + "*1000,0)/ROUND(E" + r + "*1000,0),0)",
            static_cast<double>(run.count));
    number(kFlow, run.flow_mm);
    setting(kEaves, first, micrometres(settings.allowance_eaves_mm) / 1000.0);
    setting(kRidge, first, micrometres(settings.allowance_ridge_mm) / 1000.0);
    setting(kStep, first, micrometres(settings.length_step_mm) / 1000.0);
    formula(
        kLength,
        "CEILING(ROUND((G" + r + "+H" + r + "+I" + r + ")*1000,0),ROUND(J" + r + "*1000,0))/1000",
        run.length_mm);
    if (row_ == first)
      formula(kRoofs, count_cell, static_cast<double>(row.count));
    else
      formula(kRoofs, cell_name(first, kRoofs), static_cast<double>(row.count));
    formula(kRoofsCount, "F" + r + "*L" + r, static_cast<double>(run.count * row.count));
    formula(kMaterial, "F" + r + "*E" + r + "*K" + r + "/1000000", run.material_m2);
    runs_.push_back({micrometres(takeoff.work_width_mm), micrometres(run.length_mm), row_});
    ++row_;
  }
}

// One roof's panels, the counts of its runs added, or their metres, each count × its length
// rounded up to the mm; "" for a roof with no runs.
std::string OrderSheet::quantity_formula(int first, std::size_t runs, Pricing pricing) const {
  if (runs == 0) return "";
  int last = first + static_cast<int>(runs) - 1;
  if (pricing == Pricing::per_panel)
    return "SUM(" + named_here(first, kCount) + ":" + cell_name(last, kCount) + ")";
  std::string millimetres;
  for (int row = first; row <= last; ++row)
    millimetres.append(row > first ? "+" : "")
        .append(named_here(row, kCount) + "*" + named_here(row, kLength));
  return "ROUNDUP(ROUND(" + millimetres + ",3)/1000,3)";
}

void OrderSheet::write_order(const Figures& figures) {
  row_ = runs_end_ + 1;
  head(0, kOrderSheetName);
  ++row_;
  for (int column = 0; column < static_cast<int>(kOrderHeads.size()); ++column)
    head(column, kOrderHeads[column]);
  const std::string end = std::to_string(runs_end_ + 1), start = std::to_string(kFirstRunRow + 1);
  auto runs = [&](char column) { return std::string(1, column) + start + ":" + column + end; };
  for (const OrderLine& line : figures.order) {
    ++row_;
    std::string r = std::to_string(row_ + 1);
    // The group's width and length are its first run's, so that they follow a change there.
    long long width = micrometres(line.work_width_mm), length = micrometres(line.length_mm);
    auto run = std::find_if(runs_.begin(), runs_.end(), [&](const RunLine& run) {
      return run.width_um == width && run.length_um == length;
    });
    if (run == runs_.end()) {  // every group is of some run: kept as a number all the same
      number(0, line.work_width_mm);
      number(1, line.length_mm);
    } else {
      formula(0, cell_name(run->row, kWidth), line.work_width_mm);
      formula(1, cell_name(run->row, kLength), line.length_mm);
    }
    formula(2,
            "SUMIFS(" + runs('M') + "," + runs('E') + ",A" + r + "," + runs('K') + ",B" + r + ")",
            static_cast<double>(line.count));
    formula(3, "ROUNDUP(ROUND(C" + r + "*B" + r + ",3)/1000,3)", line.millimetres / 1000.0);
  }
  row_ += 2;
}

void OrderSheet::write_trims(const Estimate& estimate, const Figures& figures,
                             const std::vector<std::string>& count_cells, OrderSheetCells& cells) {
  head(0, "役物");
  ++row_;
  const char* roof_heads[] = {"No", "名称", "棟数"};
  for (int column = 0; column < 3; ++column) head(column, roof_heads[column]);
  for (int k = 0; k < 3; ++k) {
    std::string name = trim_name(static_cast<Trim::Kind>(k));
    head(kFirstTrimColumn + k, name + "(m)");
    head(kFirstTrimTotalColumn + k, name + "計(m)");
  }
  int first = row_ + 1;
  for (std::size_t i = 0; i < estimate.rows.size(); ++i) {
    if (!figures.rows[i].takeoff) continue;
    const Takeoff& takeoff = *figures.rows[i].takeoff;
    const EstimateRow& row = estimate.rows[i];
    ++row_;
    std::string r = std::to_string(row_ + 1);
    number(0, static_cast<double>(i + 1));
    texts_.write(sheet_, row_, 1, row.label, "rows[" + std::to_string(i) + "].label");
    formula(2, count_cells[i], static_cast<double>(row.count));
    for (int k = 0; k < 3; ++k) {
      auto kind = static_cast<Trim::Kind>(k);
      number(kFirstTrimColumn + k, trim_micrometres(takeoff, kind) / 1e6);
      formula(kFirstTrimTotalColumn + k,
              "ROUNDUP(" + cell_name(row_, kFirstTrimColumn + k) + ",3)*C" + r,
              static_cast<double>(trim_millimetres(takeoff, kind) * row.count) / 1000.0);
    }
  }
  row_ += 2;  // a blank row, which the sums take in: never an empty range
  head(1, "計");
  for (int k = 0; k < 3; ++k) {
    int column = kFirstTrimTotalColumn + k;
    formula(column,
            "ROUND(SUM(" + cell_name(first, column) + ":" + cell_name(row_ - 1, column) + "),3)",
            figures.trims[k].millimetres / 1000.0);
    cells.trims[k] = named_here(row_, column);
  }
}

}  // namespace

OrderSheetCells write_order_sheet(lxw_worksheet* sheet, const Estimate& estimate,
                                  const Figures& figures,
                                  const std::vector<std::string>& count_cells, lxw_format* bold,
                                  TextWriter& texts) {
  OrderSheet order(sheet, bold, texts);
  OrderSheetCells cells;
  order.write_runs(estimate, figures, count_cells, cells);
  order.write_order(figures);
  order.write_trims(estimate, figures, count_cells, cells);
  worksheet_set_column(sheet, 0, kMaterial, 13, nullptr);
  return cells;
}

}  // namespace roof::estimate
