#include "dotmatrix/ui/dm_editor_window.h"

#include <QCloseEvent>
#include <QEventLoop>

#include "core/host.h"

namespace vorn {

DmEditorWindow::DmEditorWindow(std::string path, Host& host, QWidget* parent)
    : QMainWindow(parent), path_(std::move(path)), host_(host) {
  setWindowTitle(QStringLiteral("Vorn(DM) - Dot Matrix Font Editor"));
  setAttribute(Qt::WA_DeleteOnClose, false);
}

DmEditorWindow::~DmEditorWindow() = default;

void DmEditorWindow::Open() { show(); }

void DmEditorWindow::ExecModal() {
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  connect(this, &DmEditorWindow::Closed, &loop, &QEventLoop::quit);
  Open();
  loop.exec();
}

void DmEditorWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  emit Closed();
}

}  // namespace vorn
