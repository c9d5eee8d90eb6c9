/*
 * Maps each temporary file's bit to its fixed name and unlinks the files whose bits are set in a
 * mask.
 */
#include "app/temp_files.h"

#include <unistd.h>

#include "core/paths.h"

namespace vorn {

std::string_view TempFileName(int bit) {
  switch (bit) {
    case temp_file::CodeText1: return "VORNTM1.TXT";
    case temp_file::CodeText2: return "VORNTM2.TXT";
    case temp_file::PackRecords: return "~VORNTM.TMP";
    case temp_file::PackScratch: return "~VORNTMP.TMP";
    default: return {};
  }
}

int DeleteTempFiles(int mask, const std::string& folder) {
  if (folder.empty()) return 0;
  int deleted = 0;
  // bit runs through 1, 2, 4 and 8 and stops at 16; with mask 12 just the last two names are
  // tried.
  for (int bit = 1; bit <= temp_file::All; bit <<= 1) {
    if ((mask & bit) == 0) continue;
    const std::string path = JoinPath(folder, TempFileName(bit));
    // unlink removes a link itself and never follows it.
    if (::unlink(path.c_str()) == 0) ++deleted;
  }
  return deleted;
}

}  // namespace vorn
