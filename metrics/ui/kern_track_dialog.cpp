/*
 * Edits the metric data's track kerning entries, kept as text rows, through a list and five fields
 * for the values of one entry. Choosing a row parses its text into the fields, and leaving the
 * degree field looks that degree up in the list: a match selects its row, no match enables Add in
 * place of Modify and Delete. Add and Modify build an entry from the fields, Delete needs just the
 * row, and after a change the list is filled again from data_. Row numbers serve as indexes into
 * TrackKernList, so the two must stay in the same order.
 */
#include "metrics/ui/kern_track_dialog.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/app_title.h"
#include "core/host.h"
#include "metrics/metrics_messages.h"

namespace vorn {

namespace {

QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// Label f belongs to field f, so the order must follow the track_field numbers. The shortcut
// letters e, i, n, x and o differ from each other and from the buttons' A, M and D.
constexpr const char* kFieldLabels[] = {"Degr&ee", "M&inSize", "Mi&nAmount", "Ma&xSize", "MaxAm&ount"};

}  // namespace

KernTrackDialog::KernTrackDialog(MetricData& data, Host& host, QWidget* parent)
    : QDialog(parent), data_(data), host_(host) {
  setWindowTitle(Latin1(std::string(AppTitle) + std::string(metrics_msg::TrackKernDialogTitle)));
  setModal(true);

  list_ = new QListWidget(this);
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  list_->setMinimumWidth(320);
  auto* grid = new QGridLayout;
  for (int f = 0; f < track_field::Count; ++f) {
    auto* field = new QLineEdit(this);
    field->setMaximumWidth(90);
    field->installEventFilter(this);
    auto* label = new QLabel(QString::fromLatin1(kFieldLabels[f]), this);
    label->setBuddy(field);
    grid->addWidget(label, 0, f);
    grid->addWidget(field, 1, f);
    fields_[static_cast<std::size_t>(f)] = field;
  }
  add_ = new QPushButton(QStringLiteral("&Add"), this);
  modify_ = new QPushButton(QStringLiteral("&Modify"), this);
  delete_ = new QPushButton(QStringLiteral("&Delete"), this);
  close_ = new QPushButton(QStringLiteral("Close"), this);
  // Enter in a field leaves it for the check; it closes nothing. No button
  // is a default, and Enter on a button presses that button (see the filter).
  for (QPushButton* b : {add_, modify_, delete_, close_}) {
    b->setAutoDefault(false);
    b->installEventFilter(this);
  }
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {add_, modify_, delete_, close_}) buttons->addWidget(b);

  auto* top = new QVBoxLayout(this);
  top->addWidget(list_);
  top->addLayout(grid);
  top->addLayout(buttons);

  QWidget* order[] = {list_, fields_[0], fields_[1], fields_[2], fields_[3], fields_[4], add_, modify_, delete_, close_};
  for (std::size_t k = 1; k < std::size(order); ++k) setTabOrder(order[k - 1], order[k]);

  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { EntrySelected(row); });
  connect(add_, &QPushButton::clicked, this, [this] { AddEntry(); });
  connect(modify_, &QPushButton::clicked, this, [this] { ModifyEntry(); });
  connect(delete_, &QPushButton::clicked, this, [this] { DeleteEntry(); });
  // The edits are already in data_ by now, so closing has nothing to apply and nothing to take
  // back.
  connect(close_, &QPushButton::clicked, this, [this] { accept(); });

  FillList(data_.TrackKernList.empty() ? -1 : 0);
  if (data_.TrackKernList.empty()) SetButtons(false);
}

void KernTrackDialog::FillList(int selected) {
  {
    // Clearing and refilling can move the current row; without the blocker EntrySelected would run
    // on a half-filled list.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const std::string& text : data_.TrackKernList) list_->addItem(Latin1(text));
  }
  if (selected >= 0 && selected < list_->count()) {
    list_->setCurrentRow(selected);
    // The direct call loads the fields even if the row was already current and no signal came.
    // When the signal did come, the second run sets the same texts again.
    EntrySelected(selected);
  } else {
    SetButtons(false);
  }
}

void KernTrackDialog::SetButtons(bool entryChosen) {
  add_->setEnabled(!entryChosen);
  modify_->setEnabled(entryChosen);
  delete_->setEnabled(entryChosen);
}

void KernTrackDialog::EntrySelected(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= data_.TrackKernList.size()) {
    SetButtons(false);
    return;
  }
  // A row whose text does not parse leaves the fields as they were, but can still be modified or
  // deleted.
  if (const auto entry = ParseTrackKernText(data_.TrackKernList[static_cast<std::size_t>(row)]))
    for (int f = 0; f < track_field::Count; ++f)
      fields_[static_cast<std::size_t>(f)]->setText(QString::number((*entry)[static_cast<std::size_t>(f)]));
  SetButtons(true);
}

void KernTrackDialog::FieldLeft(int field) {
  if (checking_) return;
  QLineEdit* edit = fields_[static_cast<std::size_t>(field)];
  int value = 0;
  const TrackFieldCheck check = CheckTrackField(field, edit->text().toLatin1().toStdString(), &value);
  if (check == TrackFieldCheck::Invalid) {
    // The message box takes the focus: that is no second leaving.
    checking_ = true;
    host_.MessageBox(metrics_msg::InvalidValue, mb::IconExclamation);
    edit->clear();
    checking_ = false;
    return;
  }
  // The other four fields are done after the check; a valid degree goes on to the search.
  if (check != TrackFieldCheck::Valid || field != track_field::Degree) return;
  if (const auto found = FindTrackDegree(data_.TrackKernList, value)) {
    const int row = static_cast<int>(*found);
    // Setting the row that is already current emits no signal, so the fields are reloaded
    // directly. Either way the entry's values replace what the other fields held.
    if (list_->currentRow() == row)
      EntrySelected(row);
    else
      list_->setCurrentRow(row);
  } else {
    // The list keeps its current row here although Modify and Delete go off; AddEntry passes that
    // row on.
    SetButtons(false);
  }
}

std::optional<TrackKernEntry> KernTrackDialog::FieldsEntry() {
  std::array<std::string, 5> texts;
  for (int f = 0; f < track_field::Count; ++f)
    texts[static_cast<std::size_t>(f)] = fields_[static_cast<std::size_t>(f)]->text().toLatin1().toStdString();
  const auto entry = TrackEntryOfFields(texts);
  // An entry needs all five values: an empty field has none.
  if (!entry) host_.Beep();
  return entry;
}

void KernTrackDialog::AddEntry() {
  const auto entry = FieldsEntry();
  if (!entry) return;
  const int row = list_->currentRow();
  // The result is the new entry's index, which becomes the selected row.
  const std::size_t at =
      AddTrackEntry(data_, row < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(row)), *entry);
  FillList(static_cast<int>(at));
}

void KernTrackDialog::ModifyEntry() {
  const int row = list_->currentRow();
  if (row < 0) return;
  const auto entry = FieldsEntry();
  if (!entry) return;
  if (ModifyTrackEntry(data_, static_cast<std::size_t>(row), *entry)) FillList(row);
}

void KernTrackDialog::DeleteEntry() {
  const int row = list_->currentRow();
  if (row < 0 || !DeleteTrackEntry(data_, static_cast<std::size_t>(row))) return;
  // The row number now belongs to the entry that followed. With two entries left after deleting
  // row 2, min(2, 1) selects row 1; with none left the result is -1 and Modify and Delete go off.
  FillList(std::min(row, static_cast<int>(data_.TrackKernList.size()) - 1));
}

bool KernTrackDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* button = qobject_cast<QPushButton*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
      // A disabled button does nothing, yet the key is still consumed and does not reach the
      // dialog.
      if (button->isEnabled()) button->click();
      return true;
    }
  }
  for (int f = 0; f < track_field::Count; ++f) {
    if (watched != fields_[static_cast<std::size_t>(f)]) continue;
    if (event->type() == QEvent::FocusOut) FieldLeft(f);
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter checks the field while the focus stays in it, so the real leaving later checks it
        // again.
        FieldLeft(f);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vorn
