#include "calc/takeoff.h"

#include <string_view>
#include <utility>

#include "calc/micrometres.h"
#include "calc/shape.h"

namespace roof {
namespace {

long long round_up(long long value, long long step) {
  return (value + step - 1) / step * step;
}

// The printed work width of the row: the fixed column W that every shape prints.
std::optional<long long> own_work_width(const Shape& shape, const Real* columns) {
  for (std::size_t i = 0; i < shape.columns.size(); ++i) {
    const Column& c = shape.columns[i];
    if (c.kind == Column::Kind::fixed && std::string_view(c.symbol) == "W")
      return printed_thousandths(columns[i], c.width);
  }
  return std::nullopt;
}

}  // namespace

std::optional<PanelRule> panel_rule(const TakeoffSettings& settings, long long own_width_um) {
  // Above the bound, or not a number at all: no length in micrometres to count with.
  for (double mm : {settings.work_width_mm.value_or(0), settings.allowance_eaves_mm,
                    settings.allowance_ridge_mm, settings.length_step_mm})
    if (!(mm <= kMostTakeoffSettingMm)) return std::nullopt;
  long long width = settings.work_width_mm ? micrometres(*settings.work_width_mm) : own_width_um;
  long long eaves = micrometres(settings.allowance_eaves_mm);
  long long ridge = micrometres(settings.allowance_ridge_mm);
  long long step = micrometres(settings.length_step_mm);
  if (width <= 0 || step <= 0 || eaves < 0 || ridge < 0) return std::nullopt;
  return PanelRule{width, eaves + ridge, step};
}

TakeoffRun panel_run(std::string name, long long widest_um, long long flow_um, double area_m2,
                     const PanelRule& rule) {
  long long count = (widest_um + rule.work_width_um - 1) / rule.work_width_um;
  long long length_um = round_up(flow_um + rule.allowance_um, rule.step_um);
  // count × width × length in µm², 1e12 of them a m²: exact in extended precision up to 2^64, and
  // no overflow beyond, where an arc over many turns of a sector may take it.
  long double material_um2 = static_cast<long double>(count) * rule.work_width_um * length_um;
  double material_m2 = static_cast<double>(material_um2 * 1e-12L);
  return {std::move(name),
          count,
          length_um / 1000.0,
          material_m2,
          (material_m2 / area_m2 - 1) * 100,
          widest_um / 1000.0,
          flow_um / 1000.0};
}

std::optional<Takeoff> takeoff_of_row(const Shape& shape, const Real* columns,
                                      const TakeoffSettings& settings) {
  std::optional<long long> own_width = own_work_width(shape, columns);
  if (!own_width) return std::nullopt;
  std::optional<PanelRule> rule = panel_rule(settings, *own_width);
  if (!rule) return std::nullopt;
  std::optional<Takeoff> takeoff = shape.takeoff(columns, *rule);
  if (takeoff) takeoff->work_width_mm = rule->work_width_um / 1000.0;
  return takeoff;
}

}  // namespace roof
