/*
 * Builds a button box whose accepted and rejected signals end the dialog with the matching result;
 * the dialog is the box's parent and deletes it.
 */
#include "app/ui/dialog_buttons.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include "app/app_messages.h"
#include "app/ui/text_codec.h"

namespace vorn::ui {

void AddOkCancelButtons(QDialog* dialog, QBoxLayout* layout) {
  auto* buttons = new QDialogButtonBox(dialog);
  QPushButton* ok = buttons->addButton(FromEngine(app_msg::OkButton), QDialogButtonBox::AcceptRole);
  buttons->addButton(FromEngine(app_msg::CancelButton), QDialogButtonBox::RejectRole);
  // Enter then presses OK unless another auto-default button has the focus.
  ok->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);
}

}  // namespace vorn::ui
