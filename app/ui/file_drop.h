// Files dropped on the main window: one local file, dropped anywhere on the
// window (the code box included), is handed to open, as "&Open..." hands on
// the file chosen in its dialog. Other drags (text into the code box) go on
// to the widget under them.
#pragma once

#include <QObject>
#include <functional>
#include <string>

class QMimeData;
class QWidget;

namespace vorn::ui {

class FileDropOpener : public QObject {
  Q_OBJECT

 public:
  // open gets the file's name as the file system spells it; it runs after
  // the drop has ended, so that its questions never hold the dragging
  // program up. busy says when no file may be taken.
  FileDropOpener(QWidget& window, std::function<void(const std::string&)> open, std::function<bool()> busy);
  ~FileDropOpener() override;

  // The one local file that data carries; empty for anything else.
  static std::string DroppedFile(const QMimeData* data);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  std::function<void(const std::string&)> open_;
  std::function<bool()> busy_;
};

}  // namespace vorn::ui
