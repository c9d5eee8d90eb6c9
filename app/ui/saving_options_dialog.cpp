/*
 * Fills a set of controls from the saving options and reads them back into a fresh set when asked.
 * The constructor sets the sort and encoding boxes before it connects their signals, so the
 * starting values do not set off the handlers. While the dialog is open, an encoding button ticks
 * the change box and shows its target, and the sort box switches its two radio buttons on and off.
 * The chosen encoding target lives in a member, not in a control, and is read from there with the
 * rest.
 */
#include "app/ui/saving_options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/app_messages.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/text_codec.h"
#include "core/app_title.h"

namespace vorn::ui {

namespace {

namespace so = saving_options;
namespace er = saving_options::encoding_request;

QString Text(std::string_view s) { return FromEngine(s); }

// The object name lets other code find the box with findChild, independent of its caption.
QCheckBox* Box(QWidget* parent, std::string_view caption, bool checked, const char* name) {
  auto* box = new QCheckBox(Text(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(checked);
  return box;
}

}  // namespace

// Each control has the dialog or one of its group boxes as parent, so Qt deletes it with the
// dialog and the members are plain pointers that own nothing.
SavingOptionsDialog::SavingOptionsDialog(const so::Values& v, QWidget* parent) : QDialog(parent) {
  setWindowTitle(Text(std::string(AppTitle) + std::string(app_msg::TitleSavingOptions)));
  auto* top = new QVBoxLayout(this);

  auto* pack = new QGroupBox(Text(app_msg::PackFontFrame), this);
  auto* packLayout = new QGridLayout(pack);
  playSound_ = Box(pack, app_msg::PlaySoundBox, v.NotifyWhenPacked, "playSound");
  keepSubrs_ = Box(pack, app_msg::KeepSubrsBox, v.KeepExistingSubrs, "keepSubrs");
  subrStart_ = new QComboBox(pack);
  subrStart_->setObjectName(QStringLiteral("subrStart"));
  for (std::string_view choice : app_msg::SubrStartChoices) subrStart_->addItem(Text(choice));
  // An out-of-range stored value moves to the nearest end: -1 selects entry 0 and 9 selects entry
  // 3.
  subrStart_->setCurrentIndex(std::clamp(v.SubrStart, 0, 3));
  auto* subrStartLabel = new QLabel(Text(app_msg::SubrStartLabel), pack);
  subrStartLabel->setBuddy(subrStart_);

  shortestMatch_ = new QComboBox(pack);
  shortestMatch_->setObjectName(QStringLiteral("shortestMatch"));
  shortestMatch_->setEditable(true);
  for (int n : so::ShortestMatchChoices) shortestMatch_->addItem(QString::number(n));
  // A value from the list also becomes the current entry, so that the drop-down opens on it. Any
  // other value gives -1 and stays as free text.
  const int index = shortestMatch_->findText(QString::fromStdString(v.ShortestMatchText));
  if (index >= 0) shortestMatch_->setCurrentIndex(index);
  // Needed for values outside the list: adding the first item made it current, and its number
  // would otherwise show instead of the stored text.
  shortestMatch_->setEditText(QString::fromStdString(v.ShortestMatchText));
  // The list stands in the gap of the caption "Shortest &match ... commands".
  auto* matchLabel = new QLabel(Text(app_msg::ShortestMatchLabel), pack);
  matchLabel->setBuddy(shortestMatch_);
  auto* matchRow = new QHBoxLayout;
  matchRow->addWidget(matchLabel);
  matchRow->addWidget(shortestMatch_);
  matchRow->addWidget(new QLabel(Text(app_msg::ShortestMatchUnit), pack));
  matchRow->addStretch();

  packLayout->addWidget(playSound_, 0, 0, 1, 2);
  packLayout->addWidget(keepSubrs_, 1, 0, 1, 2);
  packLayout->addWidget(subrStartLabel, 2, 0);
  packLayout->addWidget(subrStart_, 2, 1);
  packLayout->addLayout(matchRow, 3, 0, 1, 2);
  top->addWidget(pack);

  auto* encoding = new QGroupBox(Text(app_msg::EncodingFrame), this);
  auto* encodingLayout = new QGridLayout(encoding);
  // Starts unticked whatever the passed values say, so an encoding change has to be asked for each
  // time the dialog is opened.
  changeEncoding_ = Box(encoding, app_msg::ChangeEncodingBox, false, "changeEncoding");
  standard_ = new QPushButton(Text(app_msg::StandardEncodingButton), encoding);
  isoLatin1_ = new QPushButton(Text(app_msg::IsoLatin1Button), encoding);
  ce_ = new QPushButton(Text(app_msg::CeButton), encoding);
  // Buttons in a QDialog are auto-default, so Enter could press one of these and request an
  // encoding change.
  for (QPushButton* b : {standard_, isoLatin1_, ce_}) b->setAutoDefault(false);
  targetLabel_ = new QLabel(encoding);
  targetLabel_->setObjectName(QStringLiteral("target"));
  encodingLayout->addWidget(changeEncoding_, 0, 0);
  encodingLayout->addWidget(targetLabel_, 0, 1);
  encodingLayout->addWidget(standard_, 1, 0);
  encodingLayout->addWidget(isoLatin1_, 1, 1);
  encodingLayout->addWidget(ce_, 1, 2);
  top->addWidget(encoding);
  connect(standard_, &QPushButton::clicked, this, [this] { ChooseTarget(er::Standard); });
  connect(isoLatin1_, &QPushButton::clicked, this, [this] { ChooseTarget(er::IsoLatin1); });
  connect(ce_, &QPushButton::clicked, this, [this] { ChooseTarget(er::CentralEuropean); });
  connect(changeEncoding_, &QCheckBox::toggled, targetLabel_, &QLabel::setVisible);
  // The box starts unticked and has sent no toggled signal, so the label is hidden by hand.
  targetLabel_->setVisible(false);

  updatePfm_ = Box(this, app_msg::UpdatePfmBox, v.UpdatePFM, "updatePfm");
  createBackup_ = Box(this, app_msg::CreateBackupBox, v.CreateBackup, "createBackup");
  top->addWidget(updatePfm_);
  top->addWidget(createBackup_);

  sorted_ = Box(this, app_msg::SortedBox, v.Sorted, "sorted");
  alphabetically_ = new QRadioButton(Text(app_msg::SortAlphabetically), this);
  byList_ = new QRadioButton(Text(std::string(app_msg::SortByList) + std::string(app_msg::SortListFile)), this);
  auto* options = new QButtonGroup(this);
  // The group makes the two options exclusive. The ids are the same numbers that SortOption uses.
  options->addButton(alphabetically_, 1);
  options->addButton(byList_, 2);
  if (v.SortOption == 1) alphabetically_->setChecked(true);
  if (v.SortOption == 2) byList_->setChecked(true);
  auto* sortRow = new QHBoxLayout;
  sortRow->addWidget(sorted_);
  sortRow->addWidget(alphabetically_);
  sortRow->addWidget(byList_);
  sortRow->addStretch();
  top->addLayout(sortRow);
  connect(sorted_, &QCheckBox::toggled, this, [this](bool on) { SortedToggled(on); });
  // The connection reports later changes only, so the starting state is set here.
  alphabetically_->setEnabled(v.Sorted);
  byList_->setEnabled(v.Sorted);

  auto* tokens = new QGridLayout;
  rd_ = new QLineEdit(FromLatin1(v.RdToken), this);
  np_ = new QLineEdit(FromLatin1(v.NpToken), this);
  nd_ = new QLineEdit(FromLatin1(v.NdToken), this);
  rd_->setObjectName(QStringLiteral("rd"));
  np_->setObjectName(QStringLiteral("np"));
  nd_->setObjectName(QStringLiteral("nd"));
  const std::pair<QLineEdit*, std::string_view> rows[] = {
      {rd_, app_msg::RdTokenLabel}, {np_, app_msg::NpTokenLabel}, {nd_, app_msg::NdTokenLabel}};
  int row = 0;
  for (const auto& [edit, caption] : rows) {
    tokens->addWidget(edit, row, 0);
    tokens->addWidget(new QLabel(Text(caption), this), row, 1);
    ++row;
  }
  top->addLayout(tokens);

  AddOkCancelButtons(this, top);
}

// Returns null for a target that has no button, so callers must check before using the result.
QPushButton* SavingOptionsDialog::TargetButton(int target) const {
  switch (target) {
    case er::Standard: return standard_;
    case er::IsoLatin1: return isoLatin1_;
    case er::CentralEuropean: return ce_;
    default: return nullptr;
  }
}

// Remembers the target and ticks the box. Unticking the box later hides the label but keeps the
// target, so ticking it again brings back the same choice.
void SavingOptionsDialog::ChooseTarget(int target) {
  target_ = target;
  targetLabel_->setText(Text(so::TargetLabel(target)));
  changeEncoding_->setChecked(true);
  // A box that is already ticked sends no toggled signal, so the label is shown explicitly as
  // well.
  targetLabel_->setVisible(true);
}

void SavingOptionsDialog::SortedToggled(bool on) {
  alphabetically_->setEnabled(on);
  byList_->setEnabled(on);
  // Sorting that is switched on with no order chosen falls back to alphabetical. An earlier choice
  // survives switching off, because disabling a radio button leaves its check mark.
  if (on && !alphabetically_->isChecked() && !byList_->isChecked()) alphabetically_->setChecked(true);
}

// Reads the controls as they stand and can be called at any time; nothing typed is validated here.
so::Values SavingOptionsDialog::Result() const {
  so::Values v;
  v.NotifyWhenPacked = playSound_->isChecked();
  v.KeepExistingSubrs = keepSubrs_->isChecked();
  // A combo box with no current entry reports -1, which is stored as 0.
  v.SubrStart = subrStart_->currentIndex() < 0 ? 0 : subrStart_->currentIndex();
  v.ShortestMatchText = shortestMatch_->currentText().toStdString();
  v.ChangeEncoding = changeEncoding_->isChecked();
  // Filled in even when the change box is unticked, so read it together with ChangeEncoding. It is
  // 0 while no encoding button has been pressed.
  v.EncodingTarget = target_;
  v.UpdatePFM = updatePfm_->isChecked();
  v.CreateBackup = createBackup_->isChecked();
  v.Sorted = sorted_->isChecked();
  // Gives 0 when neither order is chosen, and keeps reporting the chosen one while sorting is off.
  v.SortOption = alphabetically_->isChecked() ? 1 : byList_->isChecked() ? 2 : 0;
  // The tokens were shown through FromLatin1, so they go back through the matching conversion.
  v.RdToken = ToLatin1(rd_->text());
  v.NpToken = ToLatin1(np_->text());
  v.NdToken = ToLatin1(nd_->text());
  return v;
}

}  // namespace vorn::ui
