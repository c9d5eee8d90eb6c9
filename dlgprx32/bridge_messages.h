// The dialog bridge's texts and dialog settings, in the program's words.
#pragma once

#include <string_view>

namespace vorn::bridge_msg {

// After the program's own path in the usage text.
inline constexpr std::string_view UsageSentence =
    " is a companion program of Vorn(TM) - PostScript Type 1 font editor; the editor starts it.\n";
// printf-style, with the option's full text.
inline constexpr std::string_view UnknownOption = "unknown option %s\n";
// A dialog job started where no dialog can be shown; the job then answers as Cancel.
inline constexpr std::string_view NoDisplay = ": no display to show the dialog on\n";

// Dialog filters: what the user sees, and the patterns. The patterns repeat
// the extension in every case because file names here are case-sensitive;
// the first pattern is the one the save dialog takes the extension from.
struct DialogFilter {
  std::string_view Description;
  std::string_view Patterns;
};
inline constexpr DialogFilter FontFilter{"PS Type 1 Font Files (PFB)", "*.PFB *.[pP][fF][bB]"};
// The Open job's font filter lists the fonts without segment headers the
// editor reads too (.pfa, .t1); the save job's stays PFB.
inline constexpr DialogFilter FontOpenFilter{"PS Type 1 Font Files (PFB)",
                                             "*.PFB *.[pP][fF][bB] *.[pP][fF][aA] *.[tT]1"};
inline constexpr DialogFilter MetricFilter{"Font Metric Files (PFM)", "*.PFM *.[pP][fF][mM]"};
// "*.*" would leave out names without a dot.
inline constexpr DialogFilter AllFilesFilter{"All Files", "*"};

inline constexpr std::string_view FontExtension = "PFB";
inline constexpr std::string_view MetricExtension = "PFM";

}  // namespace vorn::bridge_msg
