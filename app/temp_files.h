// The program's temporary files: which of them were used (a bit set) and
// deleting them from the private temporary folder when the program closes.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

namespace temp_file {
inline constexpr int CodeText1 = 1;    // "VORNTM1.TXT", the code text file
inline constexpr int CodeText2 = 2;    // "VORNTM2.TXT", its second name
inline constexpr int PackRecords = 4;  // "~VORNTM.TMP", the packer's record file
inline constexpr int PackScratch = 8;  // "~VORNTMP.TMP"
inline constexpr int All = 15;
// Closing always deletes the packer's two files.
inline constexpr int OnClose = PackRecords + PackScratch;
}  // namespace temp_file

// The file name of one bit of the mask; empty for anything else.
std::string_view TempFileName(int bit);

class TempFileMask {
 public:
  // Records that the file of bit was chosen while the program runs.
  void Mark(int bit) { bits_ |= bit & temp_file::All; }
  int Bits() const { return bits_; }

 private:
  int bits_ = 0;
};

// Deletes the files of the mask's bits from folder; missing files are
// ignored, and a link is removed itself, never what it points to. Returns
// how many files were deleted. An empty folder deletes nothing.
int DeleteTempFiles(int mask, const std::string& folder);

}  // namespace vorn
