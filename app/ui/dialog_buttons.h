// The "OK" and "Cancel" row of the program's modal dialogs.
#pragma once

#include <QBoxLayout>
#include <QDialog>

namespace vorn::ui {

// Adds the row to layout: OK accepts (the default button), Cancel rejects.
void AddOkCancelButtons(QDialog* dialog, QBoxLayout* layout);

}  // namespace vorn::ui
