// The glyph area's Qt parts: the QPainter canvas's raster operations, fill
// rules and scrolling, `vorn --render` on a real font (the dark pixels lie
// where the view transform puts the glyph's bounding box), and the widget.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/settings.h"
#include "app/ui/render_png.h"
#include "core/font_model.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/vorndll_binding.h"
#include "glyph/glyph_view.h"
#include "glyph/charstring_display.h"
#include "glyph/view_options.h"
#include "glyph/ui/glyph_widget.h"
#include "glyph/ui/qpainter_canvas.h"
#include "tests/support/scripted_host.h"

using namespace vorn;

namespace {

// The same file is named again as folder and file name where the bounding box is read; the two
// must agree, or the image and the box come from different fonts.
const QString FontPath = QStringLiteral("/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb");

// One font unit a pixel over a size x size image.
ViewTransform PixelTransform(int size) {
  // The fields are set by hand to get one unit a pixel; Layout with a square client then supplies
  // the client size and changes neither height nor top edge. Unit y = size is pixel row 0, so y =
  // 35 in a 40-pixel image is row 5.
  ViewTransform t;
  t.ViewWidth = size;
  t.ViewHeight = size;
  t.ViewLeft = 0;
  t.ViewTop = size;
  t.Layout(size, size);
  return t;
}

QImage Image(int size, QColor fill) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

bool SamePixels(const QImage& a, const QImage& b) {
  // Checked first, because the loops read both images by the coordinates of a.
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return false;
  return true;
}

// Drops the alpha byte, so that results compare with plain literals such as 0xC0C0C0.
QRgb Rgb24(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// Runs vorn --render and returns its exit status; what it prints on stdout
// goes to printed.
int RenderCapturing(const QStringList& args, std::string& printed) {
  std::ostringstream out;
  // The old buffer must be put back before out goes out of scope; otherwise std::cout would go on
  // writing to a destroyed buffer.
  std::streambuf* const old = std::cout.rdbuf(out.rdbuf());
  const int status = RunRenderCommand(args);
  std::cout.rdbuf(old);
  printed = out.str();
  return status;
}

// The window's grey (192) and the light grid pen (224) are well above the limit, so only
// near-black ink counts.
bool Dark(QRgb p) { return qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80; }

// The extent of what is drawn over the window's grey (seac components are
// magenta and brown, the rest black); invalid when nothing is.
QRect InkExtent(const QImage& image) {
  // A default QRect is null, and uniting it with a rectangle yields that rectangle, so the first
  // inked pixel starts the extent. QRect's right and bottom are inclusive, so they name the last
  // inked column and row and compare directly with pixel positions.
  QRect extent;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Rgb24(image, x, y) != 0xC0C0C0) extent |= QRect(x, y, 1, 1);
  return extent;
}

// Counts the calls by which the widget asks its owner to act, so that a test can tell one request
// from two.
class Owner : public GlyphViewOwner {
 public:
  void Redisplay() override { ++redisplays; }
  void ToggleFilled() override { ++toggles; }
  int redisplays = 0;
  int toggles = 0;
};

}  // namespace

class GlyphRenderTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test finds these slots by name: initTestCase runs once before the tests, and a slot ending
  // in _data supplies the rows for the test of the same name.
  void initTestCase();

  void xorDrawingTwiceRestoresTheImage();
  void mergePenNotCombinesWithTheScreen();
  void fillRulesDifferOnOverlappingContours();
  void scrollMovesTheImageAndClearsTheStrip();

  void renderPutsTheGlyphWhereTheViewTransformSays_data();
  void renderPutsTheGlyphWhereTheViewTransformSays();
  void renderDrawsTheGridUnderMergePenNot();
  void renderRefusesWrongCommandLines_data();
  void renderRefusesWrongCommandLines();

  void widgetLaysOutOnResizeAndTogglesOnTheRightButton();

 private:
  QString Out(const QString& name) const { return dir_.filePath(name); }

  // Images go to one directory and the settings home is the other, so nothing written as output
  // can be taken for settings. Both are removed with the test object.
  QTemporaryDir dir_;
  QTemporaryDir home_;
};

void GlyphRenderTest::initTestCase() {
  QVERIFY(dir_.isValid());
  QVERIFY(home_.isValid());
  // No settings file of the user's may change what is drawn.
  qputenv("VORN_HOME", home_.path().toLocal8Bit());
  // A skip in initTestCase skips all the tests of the class, including those that draw on a canvas
  // without a font.
  if (!QFile::exists(FontPath)) QSKIP("the URW base fonts are not installed");
}

void GlyphRenderTest::xorDrawingTwiceRestoresTheImage() {
  for (const QColor background : {QColor(192, 192, 192), QColor(255, 255, 255), QColor(10, 200, 30)}) {
    QImage image = Image(40, background);
    // A deep copy, so that painting on image cannot change the reference.
    const QImage before = image.copy();
    {
      // The canvas lives in its own scope and is gone before the final comparison. Here, as in the
      // other canvas tests, Flush comes before the image is read.
      QPainterCanvas canvas(&image);
      canvas.SetTransform(PixelTransform(40));
      canvas.SetRasterOp(RasterOp::XorPen);
      canvas.SetPen(Rgb(0, 24, 24), 1, PenStyle::Solid);
      canvas.FilledRectangle(5, 35, 30, 10, PaletteColour(1));
      canvas.Flush();
      QVERIFY(!SamePixels(image, before));
      canvas.FilledRectangle(5, 35, 30, 10, PaletteColour(1));
      // This operation also undoes itself: with s for the screen and p for the pen, ~(~(s ^ p) ^
      // p) is s again, whatever the background.
      canvas.SetRasterOp(RasterOp::NotXorPen);
      canvas.SetPen(Rgb(0, 128, 255), 1, PenStyle::Solid);
      canvas.Line(2, 3, 37, 29);
      canvas.Line(2, 3, 37, 29);
      // A dotted pen restores the image only if both passes put dots and gaps on the same pixels.
      canvas.SetPen(Rgb(0, 128, 255), 1, PenStyle::Dot);
      canvas.Rectangle(3, 30, 33, 4);
      canvas.Rectangle(3, 30, 33, 4);
      canvas.Flush();
    }
    QVERIFY2(SamePixels(image, before), qPrintable(background.name()));
  }
  // One XOR of blue on white gives its complement.
  QImage white = Image(10, Qt::white);
  QPainterCanvas canvas(&white);
  canvas.SetTransform(PixelTransform(10));
  canvas.SetRasterOp(RasterOp::XorPen);
  // Unit (5, 5) is pixel (5, 5) in an image of 10. White turns into 0xFFFF7F, which is 0xFFFFFF ^
  // 0x000080: only the top bit of blue is flipped.
  canvas.Square(5, 5, 2, PaletteColour(1));
  canvas.Flush();
  QCOMPARE(Rgb24(white, 5, 5), QRgb(0xFFFF7F));
}

void GlyphRenderTest::mergePenNotCombinesWithTheScreen() {
  QImage image = Image(20, Qt::white);
  // Rows 0 to 9 stay white and rows 10 to 19 become grey, so that one vertical line crosses both
  // backgrounds.
  for (int y = 10; y < 20; ++y)
    for (int x = 0; x < 20; ++x) image.setPixel(x, y, qRgb(192, 192, 192));
  QPainterCanvas canvas(&image);
  canvas.SetTransform(PixelTransform(20));
  canvas.SetRasterOp(RasterOp::MergePenNot);
  canvas.SetPen(Rgb(224, 224, 224), 1, PenStyle::Solid);
  canvas.Line(7, 20, 7, 0);
  canvas.Flush();
  QCOMPARE(Rgb24(image, 7, 2), QRgb(0xE0E0E0));   // pen | ~white = pen
  QCOMPARE(Rgb24(image, 7, 15), QRgb(0xFFFFFF));  // 224 | ~192 = 255
  // The column beside the line keeps its grey, so a pen of width 1 touches one column only.
  QCOMPARE(Rgb24(image, 8, 15), QRgb(0xC0C0C0));
}

void GlyphRenderTest::fillRulesDifferOnOverlappingContours() {
  // Two squares of the same direction overlapping in the middle.
  const std::vector<PixelPoint> points = {{2, 2}, {22, 2}, {22, 22}, {2, 22}, {2, 2},
                                          {12, 12}, {32, 12}, {32, 32}, {12, 32}, {12, 12}};
  // Each contour has four corners plus the first one repeated to close it, so the counts add up to
  // the number of points.
  const std::vector<int> counts = {5, 5};
  for (const FillRule rule : {FillRule::Winding, FillRule::Alternate}) {
    QImage image = Image(40, Qt::white);
    QPainterCanvas canvas(&image);
    canvas.SetTransform(PixelTransform(40));
    canvas.Polygons(points, counts, rule, PaletteColour(0));
    canvas.Flush();
    QVERIFY(Dark(image.pixel(5, 5)));
    QVERIFY(Dark(image.pixel(28, 28)));
    // Pixel (17, 17) lies in both squares. They run the same way, so its winding number is 2: not
    // zero, hence filled by Winding, but even, hence left open by Alternate. The two pixels above
    // lie in one square each and are filled by both rules.
    QCOMPARE(Dark(image.pixel(17, 17)), rule == FillRule::Winding);
  }
}

void GlyphRenderTest::scrollMovesTheImageAndClearsTheStrip() {
  struct Case {
    int dx, dy;
  };
  // The four cases cover each combination of signs, since the sign decides which edge is
  // uncovered.
  for (const Case c : {Case{3, 2}, Case{-4, 5}, Case{6, -1}, Case{-2, -3}}) {
    QImage image = Image(30, Qt::white);
    image.setPixel(15, 15, qRgb(0, 0, 0));
    QPainterCanvas canvas(&image);
    canvas.Scroll(c.dx, c.dy, Rgb(192, 192, 192));
    canvas.Flush();
    QVERIFY(Dark(image.pixel(15 + c.dx, 15 + c.dy)));
    QVERIFY(!Dark(image.pixel(15, 15)));
    // A positive dx moves the image right and uncovers column 0; a negative one uncovers column
    // 29. Rows follow dy in the same way.
    const int stripX = c.dx > 0 ? 0 : 29, stripY = c.dy > 0 ? 0 : 29;
    QCOMPARE(Rgb24(image, stripX, 15), QRgb(0xC0C0C0));
    QCOMPARE(Rgb24(image, 15, stripY), QRgb(0xC0C0C0));
    // A pixel outside the strips and off the moved dot must still be white: only the uncovered
    // strips get the fill colour. For dy = 5 this is row 10, while the strip is rows 0 to 4.
    QCOMPARE(Rgb24(image, 20, 20 - 2 * c.dy), QRgb(0xFFFFFF));
  }
}

void GlyphRenderTest::renderPutsTheGlyphWhereTheViewTransformSays_data() {
  QTest::addColumn<QString>("glyph");
  QTest::addColumn<QString>("size");
  QTest::addColumn<bool>("filled");
  // These names cover straight stems, curves, a descender and a very small shape; each is drawn
  // outlined and filled.
  for (const char* glyph : {"H", "O", "g", "period"}) {
    QTest::newRow((std::string(glyph) + " outline").c_str()) << glyph << "1000x750" << false;
    QTest::newRow((std::string(glyph) + " filled").c_str()) << glyph << "1000x750" << true;
  }
  QTest::newRow("H small") << "H" << "640x480" << false;
  // An accented letter whose parts may be drawn in other colours than black, which is why the
  // extent is measured against the grey background and not with Dark.
  QTest::newRow("Aacute wide") << "Aacute" << "1600x1000" << false;
}

void GlyphRenderTest::renderPutsTheGlyphWhereTheViewTransformSays() {
  QFETCH(QString, glyph);
  QFETCH(QString, size);
  QFETCH(bool, filled);
  // Glyph, size and mode are all in the name, so no row reads an image left by another.
  const QString png = Out(glyph + size + (filled ? "f" : "o") + ".png");
  QStringList args = {"--render", glyph, "-o", png, "--size", size};
  if (filled) args << "--set" << "View.CharStrFilled=1";
  args << FontPath;
  std::string printed;
  QCOMPARE(RenderCapturing(args, printed), 0);
  QImage image(png);
  QVERIFY(!image.isNull());
  const int width = size.section('x', 0, 0).toInt(), height = size.section('x', 1, 1).toInt();
  QCOMPARE(image.size(), QSize(width, height));

  // The glyph's bounding box from the analysis run, mapped as the editor starts.
  test::ScriptedHost host;
  FontModel font;
  font.FontFolder = "/usr/share/fonts/X11/Type1";
  font.FontFileName = "NimbusSans-Regular.pfb";
  VornDll library;
  // The font is read a second time, into a model of the test's own, so the expected box is
  // computed apart from the command's drawing.
  QCOMPARE(ReadFont(font, ReaderSettings{}, host, library).kind, ReadOutcome::Done);
  CharStringDisplay interpreter(font, host);
  // Glyph names in the model begin with a slash, which the name on the command line does not have.
  const GlyphBox box = interpreter.CharBoundingBox(0, ("/" + glyph).toStdString());
  // The image's size is the screen: a view of its proportions keeps the top edge at 1400.
  ViewTransform t;
  t.SetScreen(width, height);
  t.Reset(false);
  t.Layout(width, height);
  QCOMPARE(t.ViewTop, 1400.0);
  // The printed line gives width, height, left and top. The height is 2400 * 750 / 1000 = 1800.
  if (size == QLatin1String("1000x750")) QCOMPARE(printed, std::string("view 2400 1800 -600 1400\n"));
  // What lies beyond the client is clipped.
  PixelPoint topLeft = t.ToPixel(box.XMin, box.YMax);
  PixelPoint bottomRight = t.ToPixel(box.XMax, box.YMin);
  topLeft = {std::clamp(topLeft.X, 0, width - 1), std::clamp(topLeft.Y, 0, height - 1)};
  bottomRight = {std::clamp(bottomRight.X, 0, width - 1), std::clamp(bottomRight.Y, 0, height - 1)};

  const QRect dark = InkExtent(image);
  QVERIFY(dark.isValid());
  // Flattened curves and pixel rounding stay within two pixels.
  const int slack = 2;
  QVERIFY2(std::abs(dark.left() - topLeft.X) <= slack, qPrintable(QString::number(dark.left())));
  QVERIFY2(std::abs(dark.top() - topLeft.Y) <= slack, qPrintable(QString::number(dark.top())));
  QVERIFY2(std::abs(dark.right() - bottomRight.X) <= slack, qPrintable(QString::number(dark.right())));
  QVERIFY2(std::abs(dark.bottom() - bottomRight.Y) <= slack, qPrintable(QString::number(dark.bottom())));
  // Filled, the middle of a stem is dark; outlined, the inside stays light.
  if (glyph == "H") {
    // 40 units from the left edge are about 17 pixels at 1000x750 and 11 at 640x480: inside the
    // left stem, yet clear of its outline. Height 300 avoids the baseline.
    const int stemX = t.ToPixel(box.XMin + 40, 0).X, stemY = t.ToPixel(0, 300).Y;
    QCOMPARE(Dark(image.pixel(stemX, stemY)), filled);
  }
}

void GlyphRenderTest::renderDrawsTheGridUnderMergePenNot() {
  for (const bool white : {false, true}) {
    const QString png = Out(white ? "gridwhite.png" : "grid.png");
    // No size is given; the transform below assumes 1000x750, so it has to match the command's
    // default.
    QStringList args = {"--render", "period", "-o", png, "--set", "View.Grid=1"};
    if (white) args << "--set" << "View.Background=1";
    args << FontPath;
    QCOMPARE(RunRenderCommand(args), 0);
    const QImage image(png);
    ViewTransform t;
    t.SetScreen(1000, 750);
    t.Reset(false);
    t.Layout(1000, 750);
    const PixelPoint onLine = t.ToPixel(1000, 1000);
    // Pairing the column of x = 1000 with the row of y = 1050 samples a vertical grid line away
    // from any crossing. The point (1050, 1050) lies on no line, and the period is far below both.
    const PixelPoint between = t.ToPixel(1050, 1050);
    // On the window's grey, pen | ~screen is white; on white it is the pen.
    QCOMPARE(Rgb24(image, onLine.X, between.Y), white ? QRgb(0xE0E0E0) : QRgb(0xFFFFFF));
    // Between the lines the background shows through unchanged.
    QCOMPARE(Rgb24(image, between.X, between.Y), white ? QRgb(0xFFFFFF) : QRgb(0xC0C0C0));
  }
}

void GlyphRenderTest::renderRefusesWrongCommandLines_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<int>("status");
  // The test function builds this same path to check that no image appeared; change both together.
  const QString png = QDir::temp().filePath("vorn-render-never-written.png");
  // Status 2 stands for a command line that is wrong in itself, down to the unknown option. The
  // last three rows are well formed but fail when carried out, and give 1.
  QTest::newRow("no output") << QStringList{"--render", "H", FontPath} << 2;
  QTest::newRow("no font") << QStringList{"--render", "H", "-o", png} << 2;
  QTest::newRow("no name") << QStringList{"--render"} << 2;
  QTest::newRow("bad size") << QStringList{"--render", "H", "-o", png, "--size", "10x", FontPath} << 2;
  QTest::newRow("huge size") << QStringList{"--render", "H", "-o", png, "--size", "100000x10", FontPath} << 2;
  QTest::newRow("unknown setting") << QStringList{"--render", "H", "-o", png, "--set", "View.Nothing=1", FontPath}
                                   << 2;
  QTest::newRow("unknown option") << QStringList{"--render", "H", "-o", png, "--frobnicate", FontPath} << 2;
  QTest::newRow("unknown glyph") << QStringList{"--render", "nosuchglyph", "-o", png, FontPath} << 1;
  QTest::newRow("missing font") << QStringList{"--render", "H", "-o", png, "/nonexistent/font.pfb"} << 1;
  // Has an output path of its own in a directory that does not exist, so that the failure comes
  // from writing the image.
  QTest::newRow("unwritable output") << QStringList{"--render", "H", "-o", "/nonexistent/dir/x.png", FontPath} << 1;
}

void GlyphRenderTest::renderRefusesWrongCommandLines() {
  QFETCH(QStringList, args);
  QFETCH(int, status);
  QCOMPARE(RunRenderCommand(args), status);
  QVERIFY(!QFile::exists(QDir::temp().filePath("vorn-render-never-written.png")));
}

void GlyphRenderTest::widgetLaysOutOnResizeAndTogglesOnTheRightButton() {
  // Owner, settings and host are declared before the widget, so they are destroyed after it.
  Owner owner;
  StoredViewSettings settings;
  test::ScriptedHost host;
  GlyphWidget widget(owner, settings, host);
  widget.resize(800, 600);
  widget.show();
  QVERIFY(QTest::qWaitForWindowExposed(&widget));
  // Showing is asynchronous, so the test waits for the first redisplay before it reads the
  // laid-out transform and image.
  QTRY_VERIFY(owner.redisplays >= 1);
  QCOMPARE(widget.View().Transform().ClientWidth(), 800);
  QCOMPARE(widget.View().Transform().ClientHeight(), 600);
  QCOMPARE(widget.View().Transform().ViewHeight, 2400.0 * 600 / 800);
  QCOMPARE(widget.Image().size(), QSize(800, 600));

  QTest::mouseClick(&widget, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
  QCOMPARE(owner.toggles, 1);
  QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(250, 300));
  // A reference to the widget's own transform. The expected status is worked out from it after the
  // click, so it holds for whatever edges the widget started with; floor takes negative positions
  // down, not towards zero.
  const ViewTransform& t = widget.View().Transform();
  QCOMPARE(QString::fromStdString(host.status),
           QString("%1 %2").arg(std::floor(t.UnitX(250))).arg(std::floor(t.UnitY(300))));
  // Taken after the earlier clicks, so the check below counts only what the shifted click causes:
  // one zoom-out from 2400 to 4800 and exactly one redisplay.
  const int before = owner.redisplays;
  QTest::mouseClick(&widget, Qt::LeftButton, Qt::ShiftModifier, QPoint(250, 300));
  QCOMPARE(widget.View().Transform().ViewWidth, 4800.0);
  QCOMPARE(owner.redisplays, before + 1);
}

// Supplies main with a QApplication, which the widget test needs. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(GlyphRenderTest)
#include "glyph_render_test.moc"
