// The part of the window the glyph is drawn in. The glyph view draws into
// it; until then it shows its background only.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QWidget>

namespace vorn::ui {

class GlyphArea : public QWidget {
  Q_OBJECT

 public:
  explicit GlyphArea(QWidget* parent = nullptr);

  // The font and colour of the texts printed into the glyph area.
  void SetTextStyle(const QFont& font, const QColor& color);
  const QFont& TextFont() const { return textFont_; }
  const QColor& TextColor() const { return textColor_; }

  // The rubber-band / reference-point marker, in font units.
  void SetReferenceMarker(QPointF point) { referenceMarker_ = point; }
  QPointF ReferenceMarker() const { return referenceMarker_; }

  void SetWhiteBackground(bool white);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont textFont_;
  QColor textColor_;
  QPointF referenceMarker_;
  bool whiteBackground_ = false;
};

}  // namespace vorn::ui
