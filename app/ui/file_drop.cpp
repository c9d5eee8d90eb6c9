/*
 * Takes drags of a single local file away from the widgets of one window. An application-wide
 * event filter passes an event on, refuses it while busy, or accepts it; only an accepted drop
 * queues the open callback.
 */
#include "app/ui/file_drop.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace vorn::ui {

FileDropOpener::FileDropOpener(QWidget& window, std::function<void(const std::string&)> open,
                               std::function<bool()> busy)
    : window_(window), open_(std::move(open)), busy_(std::move(busy)) {
  window_.setAcceptDrops(true);
  // The drag events go to the widget under the pointer first (the code box
  // would insert the file's name as text); the application's filter sees
  // them before it.
  qApp->installEventFilter(this);
}

FileDropOpener::~FileDropOpener() { qApp->removeEventFilter(this); }

std::string FileDropOpener::DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
  const QString path = urls.front().toLocalFile();
  if (path.isEmpty()) return {};
  return QFile::encodeName(path).toStdString();
}

bool FileDropOpener::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // A dialog is its own window(), so drags over it pass through untouched.
  if (!widget || widget->window() != &window_) return false;
  // The enter and move events derive from QDropEvent, so one cast serves all three types.
  auto* drop = static_cast<QDropEvent*>(event);
  const std::string path = DroppedFile(drop->mimeData());
  if (path.empty()) return false;
  // Returning true even when refusing keeps the widget below from taking the file's name as text.
  if (busy_ && busy_()) {
    drop->ignore();
    return true;
  }
  drop->acceptProposedAction();
  // With this as context, the queued call is dropped if the opener is destroyed first.
  if (type == QEvent::Drop) QTimer::singleShot(0, this, [this, path] { open_(path); });
  return true;
}

}  // namespace vorn::ui
