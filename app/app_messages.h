// The editor application's messages and captions, in the program's words.
#pragma once

#include <string_view>

namespace vorn::app_msg {

// Command line.
inline constexpr std::string_view FileQuote = "File '";
inline constexpr std::string_view NotFoundIn = "' not found in";

// Save check. A question is the text, two LF, then the request.
inline constexpr std::string_view WasChanged = " was changed.";
inline constexpr std::string_view SaveCurrentChanges = "Save current changes?";
inline constexpr std::string_view EncodingVectorChanged = "Encoding vector was changed.";
inline constexpr std::string_view MetricDataCreated = "Metric data created.";
inline constexpr std::string_view SaveAPfmFile = "Save a PFM file?";
// Title suffixes after AppTitle.
inline constexpr std::string_view TitleEncodingChanged = " - Encoding changed";
inline constexpr std::string_view TitleFontFileChanged = " - Font file changed";
inline constexpr std::string_view TitleMetricDataCreated = " - Metric data created";
inline constexpr std::string_view TitleMetricFileChanged = " - Metric file changed";
inline constexpr std::string_view TitleSelectCodeFont = " - Select code text font";

// Busy protocol.
inline constexpr std::string_view EscPressed = " Esc pressed...";

// Captions that change while the program runs.
inline constexpr std::string_view ChangeButton = "&Change";
inline constexpr std::string_view ChangeButtonBusy = "Processing...";
inline constexpr std::string_view MetricsEditorEntry = "&Metrics editor";
inline constexpr std::string_view BackToFontEditorEntry = "Bac&k to font editor";

// The about window.
inline constexpr std::string_view AboutFontEditor = "Font Editor";
inline constexpr std::string_view AboutForType1 = "for PostScript Type 1 Fonts";
inline constexpr std::string_view AboutTrademark = "PostScript is a registered trademark of Adobe Systems, Inc.";

// The progress window.
inline constexpr std::string_view ProgressCancel = "Cancel";

// Ours: the user guide is a data file that may be missing from an install.
inline constexpr std::string_view HelpNotFound = "The user guide was not found: ";
inline constexpr std::string_view HelpNotOpened = "The user guide could not be opened: ";

}  // namespace vorn::app_msg
