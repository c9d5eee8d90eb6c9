// The 1:1 preview of the shown character: one screen pixel per cell of the
// grid, black dots on white.
#pragma once

#include <QWidget>

namespace vorn {

class DmEditor;

class DmPreviewWidget : public QWidget {
  Q_OBJECT

 public:
  explicit DmPreviewWidget(const DmEditor& editor, QWidget* parent = nullptr);
  // Takes the grid's size.
  void Resize();
  // The preview as an image (what the widget shows).
  QImage Image() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const DmEditor& editor_;
};

}  // namespace vorn
