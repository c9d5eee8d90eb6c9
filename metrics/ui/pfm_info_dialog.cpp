/*
 * Shows the PFM header values in fields and reads them back on request. The family list and the
 * proportional box mirror the pitch-and-family number, and the symbol box mirrors the charset
 * number; a change on either side is carried to the other, with following_ set meanwhile so that
 * it does not echo back. The numbers are the master copy: Result() reads them and not these three
 * controls. Numeric texts are normalized by CheckNumber when the dialog is first shown, when a
 * field loses the focus and on confirming.
 */
#include "metrics/ui/pfm_info_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn::ui {

namespace {

namespace pi = pfm_info;

// Engine texts are Latin-1 bytes.
QString Text(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
std::string Bytes(const QString& s) { return s.toLatin1().toStdString(); }

QLabel* BuddyLabel(std::string_view caption, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(Text(caption), parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

// The controls are filled before any signal is connected, so no rule runs on a half-built dialog;
// the rules are then run once by hand at the end.
PfmInfoDialog::PfmInfoDialog(const pi::Values& values, const std::vector<std::string>& copyrights, QWidget* parent)
    : QDialog(parent), shown_(values) {
  setWindowTitle(Text(pi::LoadingTitle()));
  setObjectName(QStringLiteral("pfmInfo"));
  auto* top = new QVBoxLayout(this);

  // The names and the style, in the order the keyboard visits them.
  auto* names = new QGridLayout;
  menuName_ = new QLineEdit(Text(values.MenuName), this);
  menuName_->setObjectName(QStringLiteral("menuName"));
  names->addWidget(BuddyLabel(pi::caption::MenuName, menuName_, this), 0, 0);
  names->addWidget(menuName_, 0, 1);
  warning_ = new QLabel(Text(pi::caption::MenuNameTooLong), this);
  warning_->setObjectName(QStringLiteral("menuNameWarning"));
  // The fields below stay where they are while the warning comes and goes.
  QSizePolicy keepPlace = warning_->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  warning_->setSizePolicy(keepPlace);
  names->addWidget(warning_, 1, 1);
  psName_ = new QLabel(Text(values.PsName), this);
  psName_->setObjectName(QStringLiteral("psName"));
  psName_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  names->addWidget(new QLabel(Text(pi::caption::PsName), this), 2, 0);
  names->addWidget(psName_, 2, 1);
  copyright_ = new QComboBox(this);
  copyright_->setObjectName(QStringLiteral("copyright"));
  copyright_->setEditable(true);
  copyright_->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& entry : copyrights) copyright_->addItem(Text(entry));
  copyright_->lineEdit()->setMaxLength(60);
  // This must follow the addItem calls, because the first item added to an empty box becomes
  // current and puts its own text into the edit.
  copyright_->setEditText(Text(values.Copyright));
  copyright_->lineEdit()->setCursorPosition(0);
  copyright_->setMinimumContentsLength(40);
  names->addWidget(BuddyLabel(pi::caption::Copyright, copyright_, this), 3, 0);
  names->addWidget(copyright_, 3, 1);
  top->addLayout(names);

  auto* style = new QHBoxLayout;
  bold_ = new QCheckBox(Text(pi::caption::Bold), this);
  bold_->setObjectName(QStringLiteral("bold"));
  bold_->setChecked(values.Bold);
  italic_ = new QCheckBox(Text(pi::caption::Italic), this);
  italic_->setObjectName(QStringLiteral("italic"));
  italic_->setChecked(values.Italic);
  family_ = new QComboBox(this);
  family_->setObjectName(QStringLiteral("family"));
  // The position in this list is the index that FamilyIndex returns and WithFamily takes, so the
  // order must stay that of FamilyNames.
  for (std::string_view name : pi::FamilyNames) family_->addItem(Text(name));
  proportional_ = new QCheckBox(Text(pi::caption::Proportional), this);
  proportional_->setObjectName(QStringLiteral("proportional"));
  style->addWidget(bold_);
  style->addWidget(italic_);
  style->addWidget(BuddyLabel(pi::caption::Family, family_, this));
  style->addWidget(family_);
  style->addWidget(proportional_);
  style->addStretch();
  top->addLayout(style);

  // The two byte fields, each with the box that shows one of its bits.
  auto* bytes = new QGridLayout;
  symbol_ = new QCheckBox(Text(pi::caption::Symbol), this);
  symbol_->setObjectName(QStringLiteral("symbol"));
  for (std::size_t k = pi::PitchAndFamilyField; k <= pi::CharSetField; ++k) {
    numbers_[k] = new QLineEdit(QString::number(values.Numbers[k]), this);
    const int row = static_cast<int>(k - pi::PitchAndFamilyField);
    bytes->addWidget(BuddyLabel(pi::NumericFields[k].Caption, numbers_[k], this), row, 0);
    bytes->addWidget(numbers_[k], row, 1);
  }
  // Row 1 is the charset field's row, whose bit 1 this box shows.
  bytes->addWidget(symbol_, 1, 2);
  bytes->setColumnStretch(3, 1);
  top->addLayout(bytes);

  auto* heights = new QGroupBox(this);
  auto* heightLayout = new QGridLayout(heights);
  for (std::size_t k = 0; k < pi::HeightCount; ++k) {
    numbers_[k] = new QLineEdit(QString::number(values.Numbers[k]), heights);
    // Four heights go down each column, a label and its field taking two grid columns: field 5
    // gets row 1, with its label in column 2 and its edit in column 3.
    const int row = static_cast<int>(k % 4), column = static_cast<int>(k / 4) * 2;
    heightLayout->addWidget(BuddyLabel(pi::NumericFields[k].Caption, numbers_[k], heights), row, column);
    heightLayout->addWidget(numbers_[k], row, column + 1);
  }
  top->addWidget(heights);
  // The two loops above must together have created all the number fields, as each pointer is used
  // here.
  for (std::size_t k = 0; k < numbers_.size(); ++k) {
    numbers_[k]->setObjectName(QStringLiteral("number%1").arg(k));
    numbers_[k]->installEventFilter(this);
  }
  menuName_->installEventFilter(this);
  copyright_->lineEdit()->installEventFilter(this);
  // The list takes the focus and hands its keys to its line edit itself,
  // past the filter above: its own events are watched as well.
  copyright_->installEventFilter(this);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ok_ = new QPushButton(Text(pi::caption::Ok), this);
  ok_->setObjectName(QStringLiteral("ok"));
  ok_->setDefault(true);
  cancel_ = new QPushButton(Text(pi::caption::Cancel), this);
  cancel_->setObjectName(QStringLiteral("cancel"));
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  top->addLayout(buttons);

  // The keyboard's order: names, style, the byte fields, the heights (by
  // column), the buttons.
  QWidget* order[] = {menuName_,   copyright_, bold_,       italic_,     family_,     proportional_,
                      numbers_[8], numbers_[9], symbol_,    numbers_[0], numbers_[1], numbers_[2],
                      numbers_[3], numbers_[4], numbers_[5], numbers_[6], numbers_[7], ok_,
                      cancel_};
  for (std::size_t k = 1; k < std::size(order); ++k) setTabOrder(order[k - 1], order[k]);

  // textChanged also fires when code sets the text, so a number corrected by CheckNumber updates
  // its boxes as well. The activated and clicked signals below come from the user's action, not
  // from setCurrentIndex or setChecked.
  connect(numbers_[pi::PitchAndFamilyField], &QLineEdit::textChanged, this, [this] { PitchAndFamilyChanged(); });
  connect(numbers_[pi::CharSetField], &QLineEdit::textChanged, this, [this] { CharSetChanged(); });
  connect(menuName_, &QLineEdit::textChanged, this, [this] { MenuNameChanged(); });
  connect(family_, &QComboBox::activated, this, [this](int index) { FamilyChosen(index); });
  connect(proportional_, &QCheckBox::clicked, this, [this](bool on) { ProportionalClicked(on); });
  connect(symbol_, &QCheckBox::clicked, this, [this](bool on) { SymbolClicked(on); });
  connect(ok_, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  // The fields were filled before the connections existed, so these calls set the boxes, the OK
  // button and the warning for the first time.
  PitchAndFamilyChanged();
  CharSetChanged();
  MenuNameChanged();
  // The title is made from the values passed in and does not follow later edits.
  setWindowTitle(Text(pi::Title(values.MenuName, values.Bold, values.Italic)));
}

// Reads the text as it stands, even half typed, by the rules of its NumericFields entry. The
// follow-up rules and Result() thus see the number that CheckNumber would write back.
int PfmInfoDialog::Number(std::size_t index) const {
  return pi::NumberOf(Bytes(numbers_[index]->text()), pi::NumericFields[index]);
}

void PfmInfoDialog::CheckNumber(std::size_t index) {
  // at() throws for an index out of range before Number() uses it unchecked.
  QLineEdit* field = numbers_.at(index);
  const QString text = QString::number(Number(index));
  // Setting a text clears the field's undo history, so a text that is already right is left alone.
  if (field->text() != text) field->setText(text);
  field->selectAll();
}

void PfmInfoDialog::PitchAndFamilyChanged() {
  if (following_) return;
  following_ = true;
  const int value = Number(pi::PitchAndFamilyField);
  family_->setCurrentIndex(pi::FamilyIndex(value));
  proportional_->setChecked(pi::Bit(value, 0));
  following_ = false;
}

void PfmInfoDialog::CharSetChanged() {
  if (following_) return;
  following_ = true;
  // A charset of 2 has bit 1 set and checks the box; 0 clears it.
  symbol_->setChecked(pi::Bit(Number(pi::CharSetField), 1));
  following_ = false;
}

void PfmInfoDialog::MenuNameChanged() {
  // The length rules work on the Latin-1 bytes, the same form that Result() returns.
  const std::string name = Bytes(menuName_->text());
  ok_->setEnabled(pi::CanConfirm(name));
  warning_->setVisible(pi::MenuNameTooLong(name));
}

void PfmInfoDialog::FamilyChosen(int index) {
  if (following_) return;
  following_ = true;
  const int value = Number(pi::PitchAndFamilyField);
  // Built from the number now in the field, not from shown_, so earlier edits count. The setText
  // call triggers PitchAndFamilyChanged, which returns at once while following_ is set.
  numbers_[pi::PitchAndFamilyField]->setText(QString::number(pi::WithFamily(value, index)));
  following_ = false;
}

void PfmInfoDialog::ProportionalClicked(bool on) {
  following_ = true;
  // Bit 0 follows the box: checking it turns 16 into 17, unchecking it turns 17 back into 16.
  numbers_[pi::PitchAndFamilyField]->setText(
      QString::number(pi::WithBit(Number(pi::PitchAndFamilyField), 0, on)));
  following_ = false;
}

void PfmInfoDialog::SymbolClicked(bool on) {
  following_ = true;
  numbers_[pi::CharSetField]->setText(QString::number(pi::WithBit(Number(pi::CharSetField), 1, on)));
  following_ = false;
}

void PfmInfoDialog::Confirm() {
  if (!ok_->isEnabled()) return;
  // The field being left is checked on the way, as every other one.
  ok_->setFocus();
  QApplication::processEvents();
  // Covers the fields that had no focus to lose, so that the texts shown on accepting are the
  // numbers returned.
  for (std::size_t k = 0; k < numbers_.size(); ++k) CheckNumber(k);
  accept();
}

pi::Values PfmInfoDialog::Result() const {
  // Starting from the given values keeps what has no editor here, such as PsName.
  pi::Values values = shown_;
  for (std::size_t k = 0; k < numbers_.size(); ++k) values.Numbers[k] = Number(k);
  values.MenuName = Bytes(menuName_->text());
  values.Copyright = Bytes(copyright_->currentText());
  values.Bold = bold_->isChecked();
  values.Italic = italic_->isChecked();
  return values;
}

void PfmInfoDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (checkedOnShow_) return;
  checkedOnShow_ = true;
  // CheckNumber selects the text in each field, so the focus and selection of the menu name come
  // after it. A later show skips all this and keeps the user's state.
  for (std::size_t k = 0; k < numbers_.size(); ++k) CheckNumber(k);
  menuName_->setFocus();
  menuName_->selectAll();
}

bool PfmInfoDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == copyright_ || watched == copyright_->lineEdit()) {
    if (event->type() == QEvent::FocusIn) {
      QLineEdit* edit = copyright_->lineEdit();
      // With the line edit as its context, a pending shot is dropped if the edit is destroyed
      // first.
      QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
      return QDialog::eventFilter(watched, event);
    }
    // Enter in the copyright's text confirms as in every other field (the
    // editable list would keep it); with its list open it picks an entry.
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      const QCompleter* completer = copyright_->completer();
      const QWidget* popup = completer ? completer->popup() : nullptr;
      // Two different lists can be open: the box's own drop-down and the completer's suggestions.
      const bool listOpen = copyright_->view()->isVisible() || (popup && popup->isVisible());
      if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !listOpen) {
        // Consuming the key keeps the box and the dialog's default button from handling the same
        // Enter again.
        Confirm();
        return true;
      }
    }
    return QDialog::eventFilter(watched, event);
  }
  auto* field = qobject_cast<QLineEdit*>(watched);
  if (field && event->type() == QEvent::FocusIn) {
    // After the click that brought the focus, which would place the caret.
    QTimer::singleShot(0, field, [field] { field->selectAll(); });
  } else if (field && event->type() == QEvent::FocusOut) {
    // The menu name passes through here too, but matches no number and is left as typed.
    for (std::size_t k = 0; k < numbers_.size(); ++k)
      if (numbers_[k] == field) CheckNumber(k);
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vorn::ui
