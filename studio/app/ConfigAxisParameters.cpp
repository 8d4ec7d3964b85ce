#include "ConfigAxisParameters.h"

#include <QString>

#include "ConfigPage.h"
#include "ParamTable.h"

namespace {

const params::ParamDef* AxisDef(std::string_view key) {
  for (const params::ParamDef& def : params::Template(params::GroupKind::Axis))
    if (key == def.key) return &def;
  return nullptr;
}

}  // namespace

std::string ConfigAxisParameters::Value(int axis, std::string_view key) const {
  const params::Param* p = page_.Params().Find(params::GroupKind::Axis, axis, key);
  return p ? p->value : std::string();
}

// Through the page, so that the grid follows when it shows this axis. The
// dialog has asked Accepts for every value first, so none is refused here.
void ConfigAxisParameters::SetValue(int axis, std::string_view key, const std::string& text) {
  const std::string name(key);
  page_.SetParamValue(params::GroupKind::Axis, axis, name.c_str(), QString::fromStdString(text), false);
}

bool ConfigAxisParameters::Accepts(std::string_view key, const std::string& text) const {
  const params::ParamDef* def = AxisDef(key);
  return def && text.size() <= params::kMaxValueLength && params::IsValueValid(*def, text);
}

std::vector<std::string> ConfigAxisParameters::Options(std::string_view key) const {
  std::vector<std::string> options;
  if (const params::ParamDef* def = AxisDef(key))
    for (const char* option : def->options) options.emplace_back(option);
  return options;
}
