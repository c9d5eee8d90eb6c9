// The pack tests read a record file back as text.
#pragma once

#include <string>
#include <vector>

#include "pack/pack_record_file.h"
#include "pack/token_form.h"

namespace vorn::test {

// The token texts of records: subroutines, then charstrings.
inline std::vector<std::string> RecordTexts(const std::string& records) {
  std::vector<std::string> out;
  PackRecordReader reader(records);
  while (reader.PeekName().size() == 16) {
    reader.TakeAnyName();
    out.push_back(TokensToText(reader.TakeRecord().Tokens));
  }
  return out;
}

}  // namespace vorn::test
