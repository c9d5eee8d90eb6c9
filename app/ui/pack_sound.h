// The packer's end-of-search sound played through Qt Multimedia, without
// waiting for it to end; where the system has no Qt Multimedia or the
// sound cannot be played, the caller beeps.
#pragma once

#include <QObject>
#include <memory>
#include <string>

namespace vorn::ui {

class PackSound : public QObject {
  Q_OBJECT

 public:
  explicit PackSound(QObject* parent = nullptr);
  ~PackSound() override;

  // Starts the file; false when it cannot be played. A sound that is still
  // playing is not cut off: the new one is not started then.
  bool Play(const std::string& path);
  bool Playing() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vorn::ui
