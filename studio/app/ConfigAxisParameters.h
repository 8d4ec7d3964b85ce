#pragma once
// The axis configuration dialog's view of the configuration page's parameter
// table: the dialog reads and writes an axis's parameters here, and what it
// writes shows in the page's grid at once.

#include "AxisParameters.h"

class ConfigPage;

class ConfigAxisParameters : public AxisParameters {
 public:
  explicit ConfigAxisParameters(ConfigPage& page) : page_(page) {}

  // The axis the dialog is opened for, 0..3.
  void Select(int axis) { axis_ = axis; }

  int SelectedAxis() const override { return axis_; }
  std::string Value(int axis, std::string_view key) const override;
  void SetValue(int axis, std::string_view key, const std::string& text) override;
  bool Accepts(std::string_view key, const std::string& text) const override;
  std::vector<std::string> Options(std::string_view key) const override;

 private:
  ConfigPage& page_;
  int axis_ = -1;
};
