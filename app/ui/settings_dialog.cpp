/*
 * Shows the settings in fields and sliders, keeps dependent sliders in step while the user drags,
 * and reads everything back on request. A zoom change can move the other zoom slider and then
 * rescales both origin sliders, whose last ranges are remembered so that their relative place can
 * be carried over. The construction order matters: zoom is set before the origin ranges derived
 * from it, and the zoom and origin signals are connected once the stored values are in place. Two
 * lists of sliders, in the same order as the value labels, tie each slider to its number.
 */
#include "app/ui/settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/app_messages.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/text_codec.h"
#include "core/app_title.h"

namespace vorn::ui {

namespace {

namespace sd = settings_dialog;

QString Text(std::string_view s) { return FromEngine(s); }
QString Number(int v) { return QString::fromStdString(sd::NumberText(v)); }

QLineEdit* Field(QWidget* parent, const std::string& text, const char* name) {
  auto* edit = new QLineEdit(QString::fromStdString(text), parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

QSlider* Slider(QWidget* parent, const char* name) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setObjectName(QString::fromLatin1(name));
  slider->setMinimumWidth(220);
  return slider;
}

// Ends of Left 10 and Right 2 give the range 2 to 10, drawn with 10 at the left. setRange pulls
// the current value into the new range, so set the wanted value after this call.
void SetEnds(QSlider* slider, sd::SliderEnds ends) {
  slider->setRange(ends.Min(), ends.Max());
  // The left end holds the larger value when the ends say so.
  slider->setInvertedAppearance(ends.Left > ends.Right);
}

}  // namespace

// A ratio of zero, below zero or NaN fails the comparison and becomes 0.75, so the zoom rules get
// a positive number.
SettingsDialog::SettingsDialog(const sd::Values& v, double heightToWidth, QWidget* parent)
    : QDialog(parent), ratio_(heightToWidth > 0 ? heightToWidth : 0.75) {
  setWindowTitle(Text(std::string(AppTitle) + std::string(app_msg::TitleSettings)));
  auto* top = new QVBoxLayout(this);

  auto* fields = new QGridLayout;
  grid_ = Field(this, v.GridText, "grid");
  nudge_ = Field(this, v.NudgeText, "nudge");
  flatness_ = Field(this, v.FlatnessText, "flatness");
  guideline_ = Field(this, v.GuidelineText, "guideline");
  const std::pair<std::string_view, QLineEdit*> rows[] = {
      {app_msg::GridSizeLabel, grid_},
      {app_msg::NudgeLabel, nudge_},
      {app_msg::FlatnessLabel, flatness_},
      {app_msg::GuidelineLabel, guideline_},
  };
  int row = 0;
  for (const auto& [caption, edit] : rows) {
    auto* label = new QLabel(Text(caption), this);
    // The label's access key puts the focus into the field and selects its
    // whole text, also when the field has the focus already (see eventFilter).
    label->setBuddy(edit);
    label->installEventFilter(this);
    // The row number is also the slot in fieldLabels_, so a new row needs a larger array as well.
    fieldLabels_[static_cast<std::size_t>(row)] = {label, edit};
    fields->addWidget(label, row, 0);
    fields->addWidget(edit, row, 1);
    ++row;
  }

  enhancedOpen_ = new QCheckBox(Text(app_msg::EnhancedOpenBox), this);
  enhancedOpen_->setObjectName(QStringLiteral("enhancedOpen"));
  enhancedOpen_->setChecked(v.EnhancedOpen);
  nameKind_ = new QComboBox(this);
  nameKind_->setObjectName(QStringLiteral("nameKind"));
  for (std::string_view caption :
       {app_msg::NameOptionFullName, app_msg::NameOptionFontName, app_msg::NameOptionFamilyWeight})
    nameKind_->addItem(QString::fromStdString(sd::PlainCaption(caption)));
  // The list index itself is stored as FontNames, so reordering the captions above would change
  // what saved values mean.
  nameKind_->setCurrentIndex(v.FontNames);
  autoListLabel_ = new QLabel(Text(app_msg::AutoListFilesLabel), this);
  autoList_ = Field(this, v.AutoListText, "autoList");
  fields->addWidget(enhancedOpen_, 0, 2);
  fields->addWidget(nameKind_, 1, 2);
  fields->addWidget(autoListLabel_, 2, 2);
  fields->addWidget(autoList_, 3, 2);
  top->addLayout(fields);
  connect(enhancedOpen_, &QCheckBox::toggled, this, [this] { EnhancedOpenChanged(); });
  // The box was set before its signal was connected, so the dependent controls get their first
  // state from this call.
  EnhancedOpenChanged();

  // Value labels: zoom X, zoom Y, origin X, origin Y, then the axes.
  for (auto& label : labels_) {
    // All value labels are made before the sliders, as UpdateLabels writes to them by index.
    // Adding one to a frame's layout later hands it to that frame.
    label = new QLabel(this);
    label->setMinimumWidth(48);
  }

  auto* zoomFrame = new QGroupBox(Text(app_msg::ZoomFrame), this);
  auto* zoomGrid = new QGridLayout(zoomFrame);
  zoomX_ = Slider(zoomFrame, "zoomX");
  zoomY_ = Slider(zoomFrame, "zoomY");
  // The range has to come before the value: a QSlider starts with 0 to 99 and would cut a larger
  // stored zoom down.
  SetEnds(zoomX_, sd::ZoomXEnds());
  SetEnds(zoomY_, sd::ZoomYEnds(ratio_));
  for (QSlider* s : {zoomX_, zoomY_}) {
    s->setSingleStep(sd::ZoomSmallStep);
    s->setPageStep(sd::ZoomLargeStep);
  }
  // ZoomChanged is not connected yet, so a stored pair stays as it is even when it does not fit
  // the ratio and the box below is ticked.
  zoomX_->setValue(v.ZoomX);
  zoomY_->setValue(v.ZoomY);
  auto* zoomXLabel = new QLabel(Text(app_msg::ZoomXLabel), zoomFrame);
  auto* zoomYLabel = new QLabel(Text(app_msg::ZoomYLabel), zoomFrame);
  zoomXLabel->setBuddy(zoomX_);
  zoomYLabel->setBuddy(zoomY_);
  arbitrary_ = new QCheckBox(Text(app_msg::ArbitraryBox), zoomFrame);
  arbitrary_->setObjectName(QStringLiteral("arbitrary"));
  arbitrary_->setChecked(v.Arbitrary);
  zoomGrid->addWidget(zoomXLabel, 0, 0);
  zoomGrid->addWidget(zoomX_, 0, 1);
  zoomGrid->addWidget(labels_[0], 0, 2);
  zoomGrid->addWidget(zoomYLabel, 1, 0);
  zoomGrid->addWidget(zoomY_, 1, 1);
  zoomGrid->addWidget(labels_[1], 1, 2);
  zoomGrid->addWidget(arbitrary_, 2, 1);
  top->addWidget(zoomFrame);

  auto* originFrame = new QGroupBox(Text(app_msg::OriginFrame), this);
  auto* originGrid = new QGridLayout(originFrame);
  originX_ = Slider(originFrame, "originX");
  originY_ = Slider(originFrame, "originY");
  // Taken from the sliders and not from v, because setValue may have moved an out-of-range zoom to
  // the end of its range.
  originXEnds_ = sd::OriginEnds(zoomX_->value());
  originYEnds_ = sd::OriginEnds(zoomY_->value());
  SetEnds(originX_, originXEnds_);
  SetEnds(originY_, originYEnds_);
  originX_->setValue(v.OriginX);
  originY_->setValue(v.OriginY);
  originX_->setPageStep(sd::OriginLargeStep(originXEnds_));
  originY_->setPageStep(sd::OriginLargeStep(originYEnds_));
  originGrid->addWidget(new QLabel(Text(app_msg::OriginXLabel), originFrame), 0, 0);
  originGrid->addWidget(originX_, 0, 1);
  originGrid->addWidget(labels_[2], 0, 2);
  originGrid->addWidget(new QLabel(Text(app_msg::OriginYLabel), originFrame), 1, 0);
  originGrid->addWidget(originY_, 1, 1);
  originGrid->addWidget(labels_[3], 1, 2);
  top->addWidget(originFrame);

  // Limits the count to the sliders that exist; below zero counts as none, which hides the whole
  // frame.
  axisCount_ = std::clamp(v.AxisCount, 0, sd::MaxAxes);
  auto* axesFrame = new QGroupBox(Text(app_msg::AxesFrame), this);
  auto* axesGrid = new QGridLayout(axesFrame);
  for (int i = 0; i < sd::MaxAxes; ++i) {
    QSlider* s = Slider(axesFrame, "axis");
    s->setObjectName(QStringLiteral("axis%1").arg(i + 1));
    s->setRange(sd::AxisMin, sd::AxisMax);
    s->setPageStep(sd::AxisLargeStep);
    s->setValue(v.Axes[static_cast<std::size_t>(i)]);
    axes_[static_cast<std::size_t>(i)] = s;
    axesGrid->addWidget(s, i, 0);
    axesGrid->addWidget(labels_[4 + static_cast<std::size_t>(i)], i, 1);
    // Sliders past the count are still made and filled but hidden, so their values are handed back
    // by Result.
    const bool shown = i < axisCount_;
    s->setVisible(shown);
    labels_[4 + static_cast<std::size_t>(i)]->setVisible(shown);
    connect(s, &QSlider::valueChanged, this, [this] { UpdateLabels(); });
  }
  axesFrame->setVisible(axisCount_ > 0);
  top->addWidget(axesFrame);

  AddOkCancelButtons(this, top);

  // Connected last, so that filling the sliders above does not start the linked updates.
  // ZoomChanged needs the origin sliders and their remembered ranges to exist.
  connect(zoomX_, &QSlider::valueChanged, this, [this] { ZoomChanged(true); });
  connect(zoomY_, &QSlider::valueChanged, this, [this] { ZoomChanged(false); });
  connect(originX_, &QSlider::valueChanged, this, [this] { UpdateLabels(); });
  connect(originY_, &QSlider::valueChanged, this, [this] { UpdateLabels(); });
  // No signal has filled the value labels so far for zoom and origin, so they get their first
  // numbers here.
  UpdateLabels();
}

// Handles the access keys of the four labels registered in the constructor. Returning true keeps
// the label from handling the key a second time; a disabled field and any other event go on to the
// base class.
bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Shortcut) {
    for (const auto& [label, field] : fieldLabels_) {
      if (watched != label || !field->isEnabled()) continue;
      // A field that has the focus gets no focus event, so the label's own
      // handling would leave its text unselected.
      field->setFocus(Qt::ShortcutFocusReason);
      field->selectAll();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void SettingsDialog::EnhancedOpenChanged() {
  const bool on = enhancedOpen_->isChecked();
  nameKind_->setEnabled(on);
  autoList_->setEnabled(on);
  autoListLabel_->setEnabled(on);
}

// fromX tells which zoom slider moved, and so which one leads when the two are linked.
void SettingsDialog::ZoomChanged(bool fromX) {
  // Setting the other zoom slider below emits its own valueChanged and calls this method again.
  // The flag makes that inner call return, so the two do not drive each other in turn.
  if (following_) return;
  following_ = true;
  if (arbitrary_->isChecked()) {
    if (fromX)
      zoomY_->setValue(sd::YForX(zoomX_->value(), ratio_));
    else
      zoomX_->setValue(sd::XForY(zoomY_->value(), ratio_));
  }
  // The origin sliders range over -2 x to +2 x their dimension and keep
  // their place in it.
  const sd::SliderEnds newX = sd::OriginEnds(zoomX_->value());
  const sd::SliderEnds newY = sd::OriginEnds(zoomY_->value());
  // Both places are worked out before any range changes, since setRange would first clamp the old
  // value. For example, when the dimension grows from 100 to 200, the range goes from -200..200 to
  // -400..400, and an origin of 100, three quarters along, becomes 200.
  const int x = sd::KeepFraction(originX_->value(), originXEnds_, newX);
  const int y = sd::KeepFraction(originY_->value(), originYEnds_, newY);
  // Remembered for the next change, which needs the range that the values were set in.
  originXEnds_ = newX;
  originYEnds_ = newY;
  SetEnds(originX_, newX);
  SetEnds(originY_, newY);
  originX_->setValue(x);
  originY_->setValue(y);
  following_ = false;
  // Called explicitly because a slider that ends up on its old value sends no signal.
  UpdateLabels();
}

void SettingsDialog::UpdateLabels() {
  // The order must match labels_: the zoom pair, the origin pair, then the axes. ValueLabel
  // repeats the same list, so change both together.
  const QSlider* sliders[] = {zoomX_, zoomY_, originX_, originY_, axes_[0], axes_[1], axes_[2], axes_[3]};
  for (std::size_t i = 0; i < labels_.size(); ++i)
    if (sliders[i]) labels_[i]->setText(Number(sliders[i]->value()));
}

// Finds the label by the slider's position in the list; a slider from elsewhere, or null when all
// of them exist, gives null.
QLabel* SettingsDialog::ValueLabel(const QSlider* slider) const {
  const QSlider* sliders[] = {zoomX_, zoomY_, originX_, originY_, axes_[0], axes_[1], axes_[2], axes_[3]};
  for (std::size_t i = 0; i < labels_.size(); ++i)
    if (sliders[i] == slider) return labels_[i];
  return nullptr;
}

// The texts are returned as typed, without parsing or range checks.
sd::Values SettingsDialog::Result() const {
  sd::Values v;
  v.GridText = grid_->text().toStdString();
  v.NudgeText = nudge_->text().toStdString();
  v.FlatnessText = flatness_->text().toStdString();
  v.GuidelineText = guideline_->text().toStdString();
  v.EnhancedOpen = enhancedOpen_->isChecked();
  // An empty selection reports -1, which is stored as 0.
  v.FontNames = nameKind_->currentIndex() < 0 ? 0 : nameKind_->currentIndex();
  v.AutoListText = autoList_->text().toStdString();
  v.ZoomX = zoomX_->value();
  v.ZoomY = zoomY_->value();
  v.Arbitrary = arbitrary_->isChecked();
  v.OriginX = originX_->value();
  v.OriginY = originY_->value();
  // This is the clamped count, so it can differ from the one passed in. The loop below still
  // copies the hidden axes.
  v.AxisCount = axisCount_;
  for (int i = 0; i < sd::MaxAxes; ++i) v.Axes[static_cast<std::size_t>(i)] = axes_[static_cast<std::size_t>(i)]->value();
  return v;
}

}  // namespace vorn::ui
