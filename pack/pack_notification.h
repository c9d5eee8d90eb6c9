// The sound that announces the end of packing: its file, "vorntify.wav" in
// the program folder unless the settings name another, created with the
// program's own wave when it cannot be read.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

inline constexpr std::string_view NotificationFileName = "vorntify.wav";

// The RIFF WAVE file of 108844 bytes: 44100 Hz, 16-bit PCM, mono or stereo,
// 64 blocks of 850 samples of a falling saw tooth that fades out.
std::string NotificationWave(bool stereo);

// The sound file for a NotificationSound value: a value of 4 characters or
// fewer names no file, and the program folder's "vorntify.wav" is taken.
std::string NotificationSoundPath(std::string_view setting, std::string_view programFolder);

// Makes sure path can be read: when it cannot be opened for reading, the
// wave is written there (never through a link, never over an existing
// file). True when it can be read afterwards.
bool EnsureNotificationSound(const std::string& path, bool stereo);

}  // namespace vorn
