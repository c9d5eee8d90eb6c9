/*
 * Lets the user pick a pair by two code lists or by typing it, and add, change or delete its
 * amount. The lists, the pair field and the amount are copied into editor_, which works on the
 * metric data; the outcome comes back as a beep, a status text and calls through links_. The lists
 * and the pair field mirror each other, and filling_ is set while code rather than the user
 * changes them, so that their handlers stay quiet. An application-wide event filter handles the
 * Alt keys. Each action calls editor_.ListChanged() before it uses the editor, because the pair
 * list may have changed since the last one.
 */
#include "metrics/ui/kern_pair_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/app_title.h"
#include "core/host.h"
#include "core/text_util.h"
#include "metrics/metrics_messages.h"

namespace vorn {

namespace {

// Latin-1 maps each byte to the character with the same number, so codes 0 to 255 pass between the
// editor and the widgets unchanged.
QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }
std::string ToLatin1(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace

KernPairDialog::KernPairDialog(MetricData& data, Host& host, int nudgeDistance, KernPairDialogLinks links,
                               QWidget* parent)
    : QDialog(parent), data_(data), host_(host), nudgeDistance_(nudgeDistance), links_(std::move(links)), editor_(data) {
  setWindowTitle(Latin1(std::string(AppTitle) + std::string(metrics_msg::KernPairDialogTitle)));
  setModal(true);

  first_ = new QComboBox(this);
  second_ = new QComboBox(this);
  for (QComboBox* list : {first_, second_}) {
    list->setMaxVisibleItems(24);
    // Entries are added in code order, so a list's index is the character code; the rest of the
    // dialog relies on this.
    for (int code = 0; code < 256; ++code) list->addItem(Latin1(KernCodeEntryText(data_, code)));
  }
  pair_ = new QLineEdit(this);
  pair_->setMaxLength(2);
  pair_->setMaximumWidth(60);
  amount_ = new QLineEdit(this);
  amount_->setMaximumWidth(90);

  auto* fields = new QGridLayout;
  const auto label = [this](const char* text, QWidget* buddy) {
    auto* l = new QLabel(QString::fromLatin1(text), this);
    l->setBuddy(buddy);
    return l;
  };
  fields->addWidget(label("&First char", first_), 0, 0);
  fields->addWidget(first_, 0, 1);
  fields->addWidget(label("&Second char", second_), 1, 0);
  fields->addWidget(second_, 1, 1);
  fields->addWidget(label("&Pair", pair_), 2, 0);
  fields->addWidget(pair_, 2, 1, Qt::AlignLeft);
  fields->addWidget(label("&Kerning", amount_), 3, 0);
  fields->addWidget(amount_, 3, 1, Qt::AlignLeft);

  add_ = new QPushButton(QStringLiteral("&Add"), this);
  apply_ = new QPushButton(QStringLiteral("&Apply"), this);
  delete_ = new QPushButton(QStringLiteral("&Delete"), this);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  ok_->setDefault(true);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {add_, apply_, delete_, ok_, cancel_}) buttons->addWidget(b);
  buttons->addStretch();

  auto* top = new QGridLayout(this);
  top->addLayout(fields, 0, 0);
  top->addLayout(buttons, 0, 1);

  setTabOrder(first_, second_);
  setTabOrder(second_, pair_);
  setTabOrder(pair_, amount_);
  setTabOrder(amount_, add_);
  setTabOrder(add_, apply_);
  setTabOrder(apply_, delete_);
  setTabOrder(delete_, ok_);
  setTabOrder(ok_, cancel_);

  connect(first_, &QComboBox::currentIndexChanged, this, [this](int code) {
    // Nothing happens while ShowCodes or PairTyped sets the lists, nor when a list loses its
    // current entry (-1).
    if (filling_ || code < 0) return;
    pair_->setText(Latin1(PairFieldWith(ToLatin1(pair_->text()), 0, code)));
    CodesChosen();
  });
  connect(second_, &QComboBox::currentIndexChanged, this, [this](int code) {
    if (filling_ || code < 0) return;
    pair_->setText(Latin1(PairFieldWith(ToLatin1(pair_->text()), 1, code)));
    CodesChosen();
  });
  // textEdited fires for typing only, not for setText, so the list handlers above can rewrite the
  // field without coming back through PairTyped.
  connect(pair_, &QLineEdit::textEdited, this, [this](const QString& text) { PairTyped(text); });
  connect(add_, &QPushButton::clicked, this, [this] { AddPair(); });
  connect(apply_, &QPushButton::clicked, this, [this] { ApplyPair(); });
  connect(delete_, &QPushButton::clicked, this, [this] { DeletePair(); });
  connect(ok_, &QPushButton::clicked, this, [this] { OkPressed(); });
  connect(cancel_, &QPushButton::clicked, this,
          [this] { CancelPressed((QApplication::keyboardModifiers() & Qt::AltModifier) != 0); });

  // Alt held anywhere in the dialog turns Cancel into Reset.
  qApp->installEventFilter(this);
  // Comes last because it fills the widgets created above; links_.SelectedPair may therefore be
  // called while the dialog is still being constructed.
  LoadSelected();
}

// Also serves as Reset. With no row selected, or one the editor cannot load, the lists keep their
// codes (0 where none is current) and the amount stays as it is.
void KernPairDialog::LoadSelected() {
  const int row = links_.SelectedPair ? links_.SelectedPair() : -1;
  editor_.ListChanged();
  if (row < 0 || !editor_.Load(static_cast<std::size_t>(row))) {
    ShowCodes(first_->currentIndex() < 0 ? 0 : first_->currentIndex(),
              second_->currentIndex() < 0 ? 0 : second_->currentIndex());
    return;
  }
  ShowCodes(editor_.First, editor_.Second);
  amount_->setText(Latin1(editor_.AmountText));
}

void KernPairDialog::ShowCodes(int first, int second) {
  // Without the flag, the first setCurrentIndex would look up a mixture of the new first code and
  // the old second one, and could move the main list's selection to it.
  filling_ = true;
  first_->setCurrentIndex(first);
  second_->setCurrentIndex(second);
  pair_->setText(Latin1(std::string{static_cast<char>(first), static_cast<char>(second)}));
  filling_ = false;
}

void KernPairDialog::CodesChosen() {
  editor_.First = first_->currentIndex();
  editor_.Second = second_->currentIndex();
  if (editor_.First < 0 || editor_.Second < 0) return;
  editor_.ListChanged();
  const auto found = editor_.Lookup();
  // For a pair not in the list the amount stays, so it can be used for adding that pair.
  if (!found) return;
  if (links_.SelectPair) links_.SelectPair(static_cast<int>(*found));
  editor_.Load(*found);
  amount_->setText(Latin1(editor_.AmountText));
}

// A code the text does not supply leaves its list alone. Both lists are set under filling_ so that
// one lookup follows with the complete pair, and the typed text is not rewritten under the cursor.
void KernPairDialog::PairTyped(const QString& text) {
  const PairFieldCodes codes = CodesOfPairField(ToLatin1(text.left(2)));
  filling_ = true;
  if (codes.First) first_->setCurrentIndex(*codes.First);
  if (codes.Second) second_->setCurrentIndex(*codes.Second);
  filling_ = false;
  CodesChosen();
}

// A bad amount only beeps; the other two failures also set a status text.
void KernPairDialog::Report(KernEditOutcome outcome) {
  switch (outcome) {
    case KernEditOutcome::Done:
      return;
    case KernEditOutcome::Exists:
      host_.Beep();
      host_.SetStatus(metrics_msg::KernPairExists);
      return;
    case KernEditOutcome::NotFound:
      host_.Beep();
      host_.SetStatus(metrics_msg::KernPairNotFound);
      return;
    case KernEditOutcome::BadAmount:
      host_.Beep();
      return;
  }
}

void KernPairDialog::AddPair() {
  editor_.First = first_->currentIndex();
  editor_.Second = second_->currentIndex();
  editor_.AmountText = ToLatin1(amount_->text());
  editor_.ListChanged();
  const int row = links_.SelectedPair ? links_.SelectedPair() : -1;
  std::size_t at = 0;
  // The main list's row is passed on as an optional position, empty when nothing is selected.
  const KernEditOutcome outcome =
      editor_.Add(row < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(row)), &at);
  Report(outcome);
  // The main list is refreshed before the selection moves, since the new row does not exist there
  // until then. For a pair that already exists nothing is refreshed, but its row is selected.
  if (outcome == KernEditOutcome::Done && links_.ListChanged) links_.ListChanged();
  if ((outcome == KernEditOutcome::Done || outcome == KernEditOutcome::Exists) && links_.SelectPair)
    links_.SelectPair(static_cast<int>(at));
}

KernEditOutcome KernPairDialog::ApplyPair() {
  editor_.First = first_->currentIndex();
  editor_.Second = second_->currentIndex();
  editor_.AmountText = ToLatin1(amount_->text());
  editor_.ListChanged();
  std::size_t at = 0;
  // Apply can succeed without changing anything. Comparing the change count tells the two cases
  // apart, so the main list is refreshed only after a real change, while the row is selected
  // either way.
  const int before = data_.MetricsChanged;
  const KernEditOutcome outcome = editor_.Apply(&at);
  Report(outcome);
  // Shows the amount the editor holds after refusing the typed one.
  if (outcome == KernEditOutcome::BadAmount) amount_->setText(Latin1(editor_.AmountText));
  if (outcome == KernEditOutcome::Done) {
    if (data_.MetricsChanged != before && links_.ListChanged) links_.ListChanged();
    if (links_.SelectPair) links_.SelectPair(static_cast<int>(at));
  }
  return outcome;
}

// The amount is not read, as the two codes alone identify the pair. The fields are not cleared
// here, so Add can put the pair back.
void KernPairDialog::DeletePair() {
  editor_.First = first_->currentIndex();
  editor_.Second = second_->currentIndex();
  editor_.ListChanged();
  std::size_t removed = 0;
  const KernEditOutcome outcome = editor_.Delete(&removed);
  Report(outcome);
  if (outcome == KernEditOutcome::Done && links_.ListChanged) links_.ListChanged();
}

void KernPairDialog::OkPressed() {
  // An amount out of range has beeped and kept the stored one: OK still
  // closes. Only a pair that is not in the list keeps the dialog open.
  if (ApplyPair() != KernEditOutcome::NotFound) accept();
}

void KernPairDialog::CancelPressed(bool altHeld) {
  if (altHeld) {
    LoadSelected();
    return;
  }
  // Closes without undoing anything: pairs already added, applied or deleted stay that way in the
  // metric data.
  reject();
}

void KernPairDialog::NudgeAmount(int delta) {
  // The number as it stands, in range or not.
  const text::ValResult value = text::BasicVal(ToLatin1(amount_->text().trimmed()));
  // The limit of 1e9 keeps the cast below in range. "-12.6" is rounded to -13, and a delta of 5
  // then shows -8. Only the text changes; the pair gets the amount through Add, Apply or OK.
  const double now = value.Overflow ? 0 : std::clamp(std::nearbyint(value.Value), -1e9, 1e9);
  amount_->setText(QString::number(static_cast<long long>(now) + delta));
}

void KernPairDialog::SetAltCaption(bool altHeld) {
  const QString caption = altHeld ? QStringLiteral("&Reset") : QStringLiteral("Cancel");
  // This runs on every key event in the dialog, so the text is set only when it differs.
  if (cancel_->text() != caption) cancel_->setText(caption);
}

bool KernPairDialog::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Alt+K in the amount field selects it, ahead of the label's shortcut.
  if (type == QEvent::ShortcutOverride && watched == amount_) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool alt = (key->modifiers() & Qt::AltModifier) != 0;
    if (alt && (key->key() == Qt::Key_K || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
      // Accepting the override makes Qt deliver the combination to the field as an ordinary
      // KeyPress, which the code below handles, instead of triggering a shortcut.
      event->accept();
      return true;
    }
  }
  if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees the events of the whole application; only those of widgets in this window
    // count.
    if (widget && widget->window() == this) {
      const auto* key = static_cast<QKeyEvent*>(event);
      bool alt = (key->modifiers() & Qt::AltModifier) != 0;
      // The Alt key's own events report the state before the change.
      if (key->key() == Qt::Key_Alt) alt = type == QEvent::KeyPress;
      SetAltCaption(alt);
      if (type == QEvent::KeyPress && watched == amount_ && (key->modifiers() & Qt::AltModifier)) {
        const bool shift = (key->modifiers() & Qt::ShiftModifier) != 0;
        const int step = shift ? nudgeDistance_ * KernDialogLargeStep : nudgeDistance_;
        if (key->key() == Qt::Key_Left) {
          NudgeAmount(-step);
          // Returning true keeps the key from the line edit, which would otherwise handle the
          // arrow itself.
          return true;
        }
        if (key->key() == Qt::Key_Right) {
          NudgeAmount(step);
          return true;
        }
        if (key->key() == Qt::Key_K) {
          amount_->selectAll();
          return true;
        }
      }
    }
  } else if (type == QEvent::WindowDeactivate && watched == this) {
    // When the window is left with Alt down, as with Alt+Tab, the key's release goes elsewhere and
    // the caption would stay on "&Reset".
    SetAltCaption(false);
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vorn
