// The settings object mapped onto what each engine procedure takes from it:
// the engine's layers know their own small settings structs, never the
// settings object.
#pragma once

#include "app/settings.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/pfb_writer.h"
#include "fontfile/ps_sample.h"

namespace vorn {

inline ReaderSettings ReaderSettingsFrom(const Settings& settings) {
  return {.FixAnswer = settings.Main.FixAnswer, .hungarumlaut = settings.Main.hungarumlaut};
}

inline WriterSettings WriterSettingsFrom(const Settings& settings) {
  return {.CreateBackup = settings.Main.CreateBackup};
}

inline SampleSettings SampleSettingsFrom(const Settings& settings) {
  return {.CreatePSFile = settings.Main.CreatePSFile, .ExecuteRIP = settings.Main.ExecuteRIP};
}

}  // namespace vorn
