// The charstring names list reader (.CSL) over a file made from the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/encoding.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vorn::fuzz::InputFolder folder;
  const std::string path = folder.Write("names.csl", std::string_view(reinterpret_cast<const char*>(data), size));
  const auto lines = vorn::ReadCharStringsList(path);
  if (!lines) vorn::fuzz::Violation("an existing list did not open");
  // What the reader promises of every line it returns.
  for (const std::string& line : *lines) {
    if (line.empty() || line.front() == ';') vorn::fuzz::Violation("an empty or comment line returned");
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (blank(line.front()) || blank(line.back())) vorn::fuzz::Violation("a line not trimmed");
    if (line.find_first_of("\r\n") != std::string::npos) vorn::fuzz::Violation("a line end inside a line");
  }
  return 0;
}
