// The font model's invariants, as every edit of it must keep them.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/font_model.h"
#include "core/limits.h"

namespace vorn::test {

// The model's invariants that every edit must keep; a failure names what.
inline ::testing::AssertionResult ModelConsistent(const FontModel& m) {
  // Checks run in order and the first failure ends them, so later ones can build on line numbers
  // already checked.
  const auto fail = [](const std::string& what) { return ::testing::AssertionFailure() << what; };
  if (m.LastSubrLine != m.SubrsLine + m.SubrCount) return fail("LastSubrLine");
  if (m.LastCharStringLine != m.CharStringsLine + m.CharStringCount) return fail("LastCharStringLine");
  if (m.LastCharStringLine >= m.LineCount()) return fail("listing too short");
  // The space after the number makes the match exact: a count of 5 is not found in "/Subrs 50
  // array".
  if (m.LineText(m.SubrsLine).find("/Subrs " + std::to_string(m.SubrCount) + " ") == std::string::npos)
    return fail("declared /Subrs count in: " + m.LineText(m.SubrsLine));
  if (m.LineText(m.CharStringsLine).find("/CharStrings " + std::to_string(m.CharStringCount) + " ") ==
      std::string::npos)
    return fail("declared /CharStrings count in: " + m.LineText(m.CharStringsLine));
  // Both body arrays keep at least ten slots beyond the declared count.
  if (m.CharStringBodies.size() < static_cast<std::size_t>(m.CharStringCount + 10)) return fail("charstring array");
  if (m.SubrBodies.size() < static_cast<std::size_t>(m.SubrCount + 10)) return fail("subroutine array");
  // As there are SubrCount lines, numbers in range without a repeat mean that every number from 0
  // to SubrCount - 1 occurs once; the lines may stand in any order.
  std::set<int> numbers;
  for (int i = m.SubrsLine + 1; i <= m.LastSubrLine; ++i) {
    const int n = m.SubrNumberOfLine(i);
    if (n < 0 || n >= m.SubrCount || !numbers.insert(n).second) return fail("subroutine line " + m.LineText(i));
  }
  for (int i = m.CharStringsLine + 1; i <= m.LastCharStringLine; ++i)
    if (m.LineText(i).size() < 2 || m.LineText(i).front() != '/') return fail("charstring line " + m.LineText(i));
  if (m.LineText(m.LastSubrLine + 1).find("/Subrs") != std::string::npos) return fail("subroutine area");
  const auto holds = [&](int line, const char* key) {
    return line > 0 && line < m.LineCount() && m.LineText(line).find(key) != std::string::npos;
  };
  if (!holds(m.VersionLine, "/version")) return fail("VersionLine");
  if (!holds(m.FontNameLine, "/FontName")) return fail("FontNameLine");
  if (!holds(m.FullNameLine, "/FullName")) return fail("FullNameLine");
  if (!holds(m.FontBBoxLine, "/FontBBox")) return fail("FontBBoxLine");
  if (!holds(m.EncodingLine, "/Encoding")) return fail("EncodingLine");
  // This covers the spare slots as well.
  for (const std::vector<std::string>* bodies : {&m.SubrBodies, &m.CharStringBodies})
    for (const std::string& body : *bodies)
      if (body.size() > limits::BodySlot) return fail("body longer than a body slot");
  // An edit that lowers SubrCount must also empty the slot it gives up.
  for (int k = m.SubrCount; k < static_cast<int>(m.SubrBodies.size()); ++k)
    if (!m.SubrBodies[static_cast<std::size_t>(k)].empty()) return fail("body beyond the subroutines");
  return ::testing::AssertionSuccess();
}

}  // namespace vorn::test
