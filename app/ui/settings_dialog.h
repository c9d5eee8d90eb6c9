// The Settings dialog: grid, nudge, flatness, guideline, the Open font
// dialog's options, the zoom and origin sliders and the multiple-master
// axis sliders. It edits a copy of the values; the window stores them.
#pragma once

#include <QDialog>
#include <array>

#include "app/settings_dialog_rules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace vorn::ui {

class SettingsDialog : public QDialog {
  Q_OBJECT

 public:
  // heightToWidth: the drawing area's height-to-width ratio, for the Y
  // zoom slider.
  SettingsDialog(const settings_dialog::Values& values, double heightToWidth, QWidget* parent = nullptr);

  // What the controls hold now (OK stores it).
  settings_dialog::Values Result() const;

  QLineEdit* GridField() const { return grid_; }
  QLineEdit* NudgeField() const { return nudge_; }
  QLineEdit* FlatnessField() const { return flatness_; }
  QLineEdit* GuidelineField() const { return guideline_; }
  QCheckBox* EnhancedOpenBox() const { return enhancedOpen_; }
  QComboBox* NameKindList() const { return nameKind_; }
  QLineEdit* AutoListField() const { return autoList_; }
  QLabel* AutoListLabel() const { return autoListLabel_; }
  QSlider* ZoomX() const { return zoomX_; }
  QSlider* ZoomY() const { return zoomY_; }
  QCheckBox* ArbitraryBox() const { return arbitrary_; }
  QSlider* OriginX() const { return originX_; }
  QSlider* OriginY() const { return originY_; }
  QSlider* Axis(int i) const { return axes_[static_cast<std::size_t>(i)]; }
  QLabel* ValueLabel(const QSlider* slider) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void EnhancedOpenChanged();
  void ZoomChanged(bool fromX);
  void UpdateLabels();

  double ratio_;
  bool following_ = false;
  QLineEdit* grid_ = nullptr;
  QLineEdit* nudge_ = nullptr;
  QLineEdit* flatness_ = nullptr;
  QLineEdit* guideline_ = nullptr;
  // The labels of the four fields above, whose access keys select the field's text.
  std::array<std::pair<QLabel*, QLineEdit*>, 4> fieldLabels_{};
  QCheckBox* enhancedOpen_ = nullptr;
  QComboBox* nameKind_ = nullptr;
  QLabel* autoListLabel_ = nullptr;
  QLineEdit* autoList_ = nullptr;
  QSlider* zoomX_ = nullptr;
  QSlider* zoomY_ = nullptr;
  QCheckBox* arbitrary_ = nullptr;
  QSlider* originX_ = nullptr;
  QSlider* originY_ = nullptr;
  std::array<QSlider*, settings_dialog::MaxAxes> axes_{};
  std::array<QLabel*, 4 + settings_dialog::MaxAxes> labels_{};
  int axisCount_ = 0;
  // The origin sliders' ranges follow the zoom values they were set for.
  settings_dialog::SliderEnds originXEnds_;
  settings_dialog::SliderEnds originYEnds_;
};

}  // namespace vorn::ui
