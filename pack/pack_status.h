// The state of a running pack: running, or why it ends. The status and the
// abort request (Esc) are one value: an Esc reads as Aborted, and any status
// but Running reads as an abort request to every loop that polls the host,
// so that one check ends the running phase for any reason.
#pragma once

#include "core/host.h"

namespace vorn {

enum class PackStatus : int {
  Running = 0,
  Aborted = -1,   // Esc, or a body the conversion cannot take
  Finished = 2,   // the search has nothing more to do
  TableFull = 3,  // no further subroutine can be created
};

class PackStatusFlag {
 public:
  explicit PackStatusFlag(Host& host) : host_(host) {}

  PackStatus Get() const {
    if (value_ == PackStatus::Running && host_.AbortRequested()) return PackStatus::Aborted;
    return value_;
  }
  bool Running() const { return Get() == PackStatus::Running; }
  // Any status but Running also sets the host's abort request.
  void Set(PackStatus status) {
    value_ = status;
    host_.SetAbortRequested(status != PackStatus::Running);
  }
  // Whoever runs a pack or a conversion clears the status before it returns,
  // so that the next long operation does not stop at once.
  void Clear() { Set(PackStatus::Running); }

 private:
  Host& host_;
  PackStatus value_ = PackStatus::Running;
};

}  // namespace vorn
