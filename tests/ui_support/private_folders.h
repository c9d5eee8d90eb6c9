// A window test's own settings folder and runtime folder, never the user's.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace vorn::test {

class PrivateFolders {
 public:
  // Points VORN_HOME and XDG_RUNTIME_DIR here for the rest of the run;
  // false (and nothing set) when either folder could not be made.
  [[nodiscard]] bool Use() const {
    if (!home_.isValid() || !runtime_.isValid()) return false;
    qputenv("VORN_HOME", home_.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    return true;
  }

  QString Home() const { return home_.path(); }
  QString HomeFile(const QString& name) const { return home_.filePath(name); }
  QString RuntimeFile(const QString& name) const { return runtime_.filePath(name); }

 private:
  QTemporaryDir home_;
  QTemporaryDir runtime_;
};

}  // namespace vorn::test
