// The glyph area of the main window: a widget that shows the glyph view's
// image, lays the view out when it is resized and hands mouse events to the
// view's actions. The window that owns it implements GlyphViewOwner and
// holds the font, the view settings, the host and the charstring display.
#pragma once

#include <QImage>
#include <QWidget>

#include "glyph/glyph_view.h"
#include "glyph/ui/qpainter_canvas.h"

namespace vorn {

class CharStringDisplay;
class FontModel;
class Host;

class GlyphWidget : public QWidget {
  Q_OBJECT

 public:
  GlyphWidget(GlyphViewOwner& owner, GlyphViewSettings& settings, Host& host, QWidget* parent = nullptr);
  ~GlyphWidget() override;

  GlyphView& View() { return view_; }
  const QImage& Image() const { return image_; }

  // Draws a listing line (the owner's Redisplay calls this) and shows it.
  void ShowSelectedLine(FontModel& font, int line, CharStringDisplay& display);
  // What the window's 600 ms timer calls.
  void TimerFillCodeBox(const FontModel& font, CharStringDisplay& display);
  // Clears to the bare guides (no font, or no line to show).
  void ShowGuides(const FontModel* font);
  // The window background (what clearing paints).
  void SetBackground(Colour colour);
  // After drawing through View() directly: finish and repaint.
  void Refresh();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void RedisplayAfterResize();

  GlyphViewOwner& owner_;
  GlyphViewSettings& settings_;
  Host& host_;
  QImage image_;
  QPainterCanvas canvas_;
  GlyphView view_;
  bool redisplayPending_ = false;
};

// The view's ShiftState bits from Qt's keyboard modifiers.
int ShiftStateOf(Qt::KeyboardModifiers modifiers);

}  // namespace vorn
