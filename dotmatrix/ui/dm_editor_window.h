// The dot matrix editor window "Vorn(DM) - Dot Matrix Font Editor": the
// character list, the enlarged grid of the shown character, its 1:1
// preview, the grid-size controls, the cursor label, the status line and
// the menus. It reads the file when it opens and writes it on Save or when
// the user agrees on closing.
#pragma once

#include <QMainWindow>
#include <string>

namespace vorn {

class Host;

class DmEditorWindow : public QMainWindow {
  Q_OBJECT

 public:
  // path: the dot matrix file; host: the message boxes and input boxes (the
  // window keeps a status line of its own). The host must outlive the window.
  DmEditorWindow(std::string path, Host& host, QWidget* parent = nullptr);
  ~DmEditorWindow() override;

  // Reads the file, shows the window modally and returns once it has closed.
  void ExecModal();
  // Reads the file and shows the window without waiting for it to close.
  void Open();

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::string path_;
  Host& host_;
};

}  // namespace vorn
