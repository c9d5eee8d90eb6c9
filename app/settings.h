// Every option of the settings file, one member per key, grouped by section.
#pragma once

#include <string>

namespace vorn {

// Flags kept as int: loading turns a stored number other than 0 into 1, and saving writes just 0
// or 1.
struct ViewSettings {
  int Character = 1;
  int Closepath = 0;
  int Setcurrentpoint = 0;
  int Subroutines = 1;
  int PenDownPoints = 0;
  int AnchorPoints = 0;
  int ControlPoints = 0;
  int PathDirection = 0;
  int Coordinates = 0;
  int CharacterWidth = 0;
  int Hinting = 0;
  int HintReplacement = 0;
  int Background = 0;
  int Grid = 0;
  int Guideline = 0;
  int BoundingBox = 0;
  int CharStrFilled = 0;
  int AlternateFill = 0;
  int RedrawFromMemory = 0;
};

struct MainSettings {  // section "Settings"
  int GridFrequencyX = 100;
  int GridFrequencyY = 100;
  int Guideline = 0;
  int NudgeDistance = 2;
  int Flatness = 8;
  // Starts at 1, which also applies without a settings file; a readable file that lacks the key
  // gives 8.
  int SelectedLineThickness = 1;
  int CreateBackup = 1;
  int UpdatePFM = 0;
  int EscapeQuits = 1;
  int FixAnswer = 1;
  std::string TextBoxFontName = "Small Fonts";
  // Fractions live in memory only: 7.5 is saved as 8.
  double TextBoxFontSize = 7;
  int TextBoxFontBold = 0;
  int TextBoxFontItalic = 0;
  // Read from the file and held to 1..15, but left out when settings are saved.
  int TextBoxHeight = 5;
  std::string AddKPLanguage = "Hungarian";
  std::string CreatePSFile;  // default: VORNSAMP.PS in the private temporary folder
  std::string ExecuteRIP;
  int UseComDlg32 = 1;
  int RearrangeCheck = 1;
  int hungarumlaut = 0;
};

struct PackFontSettings {
  int ShortestMatch = 32;
  int KeepExistingSubrs = 0;
  int SubrStart = 2;
  std::string NotificationSound;
  int NotifyWhenPacked = 1;
};

struct OpenDlgSettings {
  // 0 without a settings file, yet 1 when a readable file lacks the key.
  int EnhancedOpenDialog = 0;
  int AutoListFilesMax = 100;
  int FontNames = 0;
};

struct GenDMFSettings {
  std::string DMFFolder;  // DMFFile split at its last "/"
  std::string DMFName;
  int SaveAlways = 1;
};

struct PathSettings {
  // Becomes the current folder at start-up unless empty. Saving skips an empty path, so a line
  // already in the file stays.
  std::string PFBOpenPath;
  std::string PFBSavePath;
  std::string PFMOpenPath;
  std::string PFMSavePath;
};

struct Settings {
  ViewSettings View;
  MainSettings Main;
  PackFontSettings PackFont;
  OpenDlgSettings OpenDlg;
  GenDMFSettings GenDMF;
  PathSettings Paths;
};

}  // namespace vorn
