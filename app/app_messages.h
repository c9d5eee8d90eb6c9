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
// Ours: a read stopped by Esc leaves part of the font in the listing.
inline constexpr std::string_view ReadStoppedStart = " Reading stopped: only part of ";
inline constexpr std::string_view ReadStoppedEnd = " is listed";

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
inline constexpr std::string_view HelpNoBrowser =
    "No web browser is set up to show the user guide. Open it in a browser yourself:";

// The encoding list and its commands.
inline constexpr std::string_view EditEncodingTitle = "Edit encoding";
inline constexpr std::string_view EditEncodingPrompt = "Enter charstring name for character ";
inline constexpr std::string_view EditEncodingPromptEnd = " :";
inline constexpr std::string_view UndoEncodingCaption = "&Undo Encoding change";
inline constexpr std::string_view TitleImportEncoding = " - Import encoding table";
inline constexpr std::string_view TitleExportEncoding = " - Export encoding table";
inline constexpr std::string_view TitleExportCharStrings = " - Export list of charstring names";
inline constexpr std::string_view FilterPfb = "PS Type 1 fonts (*.PFB *.pfb)";
inline constexpr std::string_view FilterVreSuffix = " encodings (*.VRE *.vre)";  // after AppTitle
inline constexpr std::string_view FilterCsl = "CharString Lists (*.CSL *.csl)";
inline constexpr std::string_view FilterAll = "All Files (*)";

// The listing's keys.
inline constexpr std::string_view CharBoundingBoxOpen = "Char bounding box: { ";
inline constexpr std::string_view CharBoundingBoxClose = " }";

// The Settings dialog.
inline constexpr std::string_view TitleSettings = " - Settings";
inline constexpr std::string_view GridSizeLabel = "&Grid size:";
inline constexpr std::string_view NudgeLabel = "&Nudge:";
inline constexpr std::string_view FlatnessLabel = "&Flatness:";
inline constexpr std::string_view GuidelineLabel = "Guide&line:";
inline constexpr std::string_view EnhancedOpenBox = "Enhanced Open";
inline constexpr std::string_view AutoListFilesLabel = "AutoListFiles:";
// The Open font dialog's first three name options.
inline constexpr std::string_view NameOptionFullName = "F&ullName";
inline constexpr std::string_view NameOptionFontName = "F&ontName";
inline constexpr std::string_view NameOptionFamilyWeight = "Fa&milyName&&Weight";
inline constexpr std::string_view ZoomFrame = "Virtual screen dimensions (zoom)";
inline constexpr std::string_view ZoomXLabel = "&X";
inline constexpr std::string_view ZoomYLabel = "&Y";
inline constexpr std::string_view ArbitraryBox = "Arbitrary";
inline constexpr std::string_view OriginFrame = "Origin offset";
inline constexpr std::string_view OriginXLabel = "X";
inline constexpr std::string_view OriginYLabel = "Y";
inline constexpr std::string_view AxesFrame = "&Multiple Master vectors (in %, linear)";
inline constexpr std::string_view OkButton = "OK";
inline constexpr std::string_view CancelButton = "Cancel";

// The Saving options dialog.
inline constexpr std::string_view TitleSavingOptions = " - Saving options";
inline constexpr std::string_view PackFontFrame = "Pack font";
inline constexpr std::string_view PlaySoundBox = "&Play a sound when done";
inline constexpr std::string_view KeepSubrsBox = "&Keep existing subroutines";
inline constexpr std::string_view SubrStartLabel = "Subrs can begin &with";
inline constexpr std::string_view SubrStartChoices[] = {"Full op.", "Operand", "Command", "callsubr"};
inline constexpr std::string_view ShortestMatchLabel = "Shortest &match";
inline constexpr std::string_view ShortestMatchUnit = "commands";
inline constexpr std::string_view EncodingFrame = "Encoding";
inline constexpr std::string_view ChangeEncodingBox = "Change &Encoding";
inline constexpr std::string_view StandardEncodingButton = "&StandardEncoding";
inline constexpr std::string_view IsoLatin1Button = "&ISOLatin1Encoding";
inline constexpr std::string_view CeButton = "&CE";
inline constexpr std::string_view UpdatePfmBox = "&Update PFM";
inline constexpr std::string_view CreateBackupBox = "Create &backup file";
inline constexpr std::string_view SortedBox = "Save CharStrings sorte&d";
inline constexpr std::string_view SortAlphabetically = "&alphabetically";
inline constexpr std::string_view SortByList = "acco&rding to ";
inline constexpr std::string_view SortListFile = "SORT.CSL";
inline constexpr std::string_view RdTokenLabel = "RD; -|; string currentfile exch readstring pop";
inline constexpr std::string_view NpTokenLabel = "NP; |; noaccess put";
inline constexpr std::string_view NdTokenLabel = "ND; |-; noaccess def";

// Saving a font from the File menu until the open and save dialogs come.
inline constexpr std::string_view TitleSaveFontAs = " - Save font as...";

// ---- Editing commands (apply, undo, clipboard records, nudge, find, rename) ----
inline constexpr std::string_view UnboundTooLong = "Unbound charstring too long to paste";
// Find: the question, its title suffix, the progress and the two results.
inline constexpr std::string_view FindWhat = "Find what:";
inline constexpr std::string_view TitleFind = " - Find";
inline constexpr std::string_view Searching = "Searching... ";
inline constexpr std::string_view NoMoreOccurrences = "No more occurences of string '";  // sic
inline constexpr std::string_view StringQuote = "String '";
inline constexpr std::string_view QuoteNotFound = "' not found";
inline constexpr std::string_view DirectionOpen = "' (";
inline constexpr std::string_view Forwards = "for";
inline constexpr std::string_view Backwards = "back";
inline constexpr std::string_view DirectionClose = "wards)";
// Find a charstring by name: the title is AppTitle + TitleFind + " " + the tag.
inline constexpr std::string_view CharNameToFind = "Char name to find:";
inline constexpr std::string_view CharQuote = "Char '";
inline constexpr std::string_view CharNotFound = "*' not found (";
// Renames.
inline constexpr std::string_view RenamePrompt = "Enter new name for charstring '";
inline constexpr std::string_view PromptEnd = "':";
inline constexpr std::string_view RenameTitle = "Rename charstring";
inline constexpr std::string_view NameDiagnostic = " Name ";
inline constexpr std::string_view NameTooLong = "too long ";
inline constexpr std::string_view NameInvalidCharacters = "contains invalid character(s) ";
inline constexpr std::string_view NameInvalidStart = "starts with invalid character ";
inline constexpr std::string_view NameAnd = "and ";
inline constexpr std::string_view SubrNumberPrompt = "Enter number for subr '";
inline constexpr std::string_view RenameSubrTitle = "'Rename' subr";
// The double-acute letter: "/" + name + NotFoundSuffix.
inline constexpr std::string_view NotFoundSuffix = " not found";
// End of the editing commands' section.

// The code transformations.
inline constexpr std::string_view UseDecomposeFirst = " Use Decompose first (Alt+D)";
inline constexpr std::string_view SnippetTooSmall = "Code snippet invalid or too small";
inline constexpr std::string_view SubroutineExistsAt = "Subroutine exists at ";
inline constexpr std::string_view SubroutineWord = "Subroutine ";
inline constexpr std::string_view SubroutineCreated = " created";
inline constexpr std::string_view HsbwNotFound = "'hsbw' not found";

// The clipboard outline import: what its trace prints.
inline constexpr std::string_view OutlineNotHints = ", not 03";
// Ours: a damaged clipboard outline pastes nothing and says why.
inline constexpr std::string_view OutlineNoName = " Clipboard outline: no usable glyph name";
inline constexpr std::string_view OutlineMissing = " Clipboard outline: no outline data";
inline constexpr std::string_view OutlineCut = " Clipboard outline: the data ends inside a record";
inline constexpr std::string_view OutlineStemCount = " Clipboard outline: a stem count is not from 0 to 401";
inline constexpr std::string_view OutlineMissingStem = " Clipboard outline: a hint names a stem that is not there";
inline constexpr std::string_view OutlineMissingCommand =
    " Clipboard outline: a hint group follows a command that is not there";

}  // namespace vorn::app_msg
