#include "dlgprx32/file_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>

#include "core/paths.h"
#include "dlgprx32/bridge_messages.h"

namespace vorn::bridge {

namespace {

// File names are bytes; Qt gets and gives them in the system's file name encoding.
QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string ToPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString FilterText(const bridge_msg::DialogFilter& filter) {
  auto text = [](std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); };
  return text(filter.Description) + QStringLiteral(" (") + text(filter.Patterns) + QStringLiteral(")");
}

}  // namespace

void ConfigureFileDialog(QFileDialog& dialog, Job job, const std::string& startingPoint) {
  const bool open = job == Job::OpenDialog;
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // Open: the file and its folder must exist. Save asks before it replaces a file.
  dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // The user sees the descriptions only, as in the system's own dialogs.
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);

  QStringList filters;
  if (job != Job::SaveMetricDialog) filters << FilterText(open ? bridge_msg::FontOpenFilter : bridge_msg::FontFilter);
  if (job != Job::SaveFontDialog) filters << FilterText(bridge_msg::MetricFilter);
  filters << FilterText(bridge_msg::AllFilesFilter);
  // Filters before the starting name: choosing a filter in a save dialog
  // rewrites the typed extension.
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.front());

  if (job == Job::SaveFontDialog) dialog.setDefaultSuffix(QString::fromUtf8(bridge_msg::FontExtension.data()));
  if (job == Job::SaveMetricDialog) dialog.setDefaultSuffix(QString::fromUtf8(bridge_msg::MetricExtension.data()));

  if (startingPoint.empty()) return;
  if (open) {
    dialog.setDirectory(FromPath(startingPoint));
    return;
  }
  std::string folder;
  std::string name;
  SplitPath(startingPoint, folder, name);
  if (!folder.empty()) dialog.setDirectory(FromPath(folder));
  if (!name.empty()) dialog.selectFile(FromPath(name));
}

std::optional<std::string> ShowFileDialog(Job job, const std::string& startingPoint) {
  QFileDialog dialog(nullptr);
  ConfigureFileDialog(dialog, job, startingPoint);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
  return ToPath(chosen.front());
}

}  // namespace vorn::bridge
