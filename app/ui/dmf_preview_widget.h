// The generation window's preview: the grid of dot cells in light grey and
// four dots of the chosen shape, in font units with the y axis up.
#pragma once

#include <QWidget>

#include "dotmatrix/dmf_generate.h"

namespace vorn::ui {

class DmfPreviewWidget : public QWidget {
  Q_OBJECT

 public:
  explicit DmfPreviewWidget(QWidget* parent = nullptr);

  void SetParameters(const DmfParameters& parameters);
  const DmfParameters& Parameters() const { return parameters_; }
  QSize sizeHint() const override { return {160, 160}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  DmfParameters parameters_;
};

}  // namespace vorn::ui
