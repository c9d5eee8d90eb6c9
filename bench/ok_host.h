// A quiet host that answers OK to the packer's OK/Cancel questions ("Pack
// font anyway?"), so that a benchmark times a whole pack, as the window's
// user who says OK gets it.
#pragma once

#include <string_view>

#include "core/host.h"
#include "core/quiet_host.h"

namespace vorn::bench {

class OkHost : public QuietHost {
 public:
  int MessageBox(std::string_view text, int style, std::string_view title) override {
    if ((style & mb::ButtonMask) == mb::OkCancel) return answer::Ok;
    return QuietHost::MessageBox(text, style, title);
  }
};

}  // namespace vorn::bench
