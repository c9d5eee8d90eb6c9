// The Open and Save dialogs of the bridge's dialog jobs.
#pragma once

#include <optional>
#include <string>

#include "dlgprx32/bridge_job.h"

class QFileDialog;

namespace vorn::bridge {

// Gives the dialog the job's mode, filters (the first one selected), default
// extension and starting point: Open starts in the folder startingPoint
// names with an empty file name; the Save jobs start with startingPoint as
// folder and file name. The title stays the system's default.
void ConfigureFileDialog(QFileDialog& dialog, Job job, const std::string& startingPoint);

// Shows the job's dialog without an owner window and waits for it: the
// chosen file's path, or nothing after Cancel. Needs a QApplication.
std::optional<std::string> ShowFileDialog(Job job, const std::string& startingPoint);

}  // namespace vorn::bridge
