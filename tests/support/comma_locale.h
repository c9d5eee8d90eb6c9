// A numeric locale whose decimal point is a comma (German), for the tests
// that a number is read alike in every locale: the system's de_DE.UTF-8
// when it is installed, else one that localedef compiles from the locales
// package's sources into a folder of the test's own, found through LOCPATH.
// LC_NUMERIC and LOCPATH are as they were once it goes.
#pragma once

#include <clocale>
#include <optional>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {

class CommaDecimalLocale {
 public:
  static constexpr const char* Name = "de_DE.UTF-8";

  CommaDecimalLocale() : previous_(std::setlocale(LC_NUMERIC, nullptr)) {
    if (Take()) return;
    if (!Compile()) return;
    locpath_.emplace("LOCPATH", folder_.path().c_str());
    if (!Take()) locpath_.reset();
  }
  ~CommaDecimalLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  // Whether the numbers of C's own functions now read "1,5".
  bool Active() const { return active_; }

 private:
  bool Take() {
    active_ = std::setlocale(LC_NUMERIC, Name) != nullptr && std::string(std::localeconv()->decimal_point) == ",";
    if (!active_) std::setlocale(LC_NUMERIC, previous_.c_str());
    return active_;
  }
  bool Compile() const {
    std::string said;
    return RunProgram({"localedef", "-i", "de_DE", "-f", "UTF-8", folder_.File(Name)}, &said) == 0;
  }

  std::string previous_;
  TempDir folder_;
  std::optional<ScopedEnv> locpath_;
  bool active_ = false;
};

}  // namespace vorn::test
