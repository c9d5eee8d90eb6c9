/*
 * Builds the wave that announces the end of packing and makes sure a readable sound file exists.
 * The path comes from the setting or the program folder; when it cannot be opened, header and
 * samples are built in memory and written to a new file.
 */
#include "pack/pack_notification.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>

#include "core/paths.h"

namespace vorn {

namespace {

constexpr int Blocks = 64;
constexpr int BlockSamples = 850;
constexpr std::uint32_t DataBytes = 2 * Blocks * BlockSamples;  // 108800
constexpr std::uint32_t SampleRate = 44100;

// Low byte first, as RIFF requires, whatever the byte order of the machine.
void Put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string NotificationWave(bool stereo) {
  const std::uint16_t channels = stereo ? 2 : 1;
  std::string out;
  out.reserve(44 + DataBytes);
  out += "RIFF";
  Put32(out, 36 + DataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, channels);
  Put32(out, SampleRate);
  Put32(out, 2 * SampleRate * channels);
  Put16(out, static_cast<std::uint16_t>(2 * channels));
  Put16(out, 16);
  out += "data";
  Put32(out, DataBytes);

  int step = 22;
  double factor = 1.0;
  // Each block restarts at the peak with a steeper fall and 93% of the previous volume. At step 22
  // the level only gets down to 14067 in 850 samples; from the eighth block (step 85) it reaches
  // the bottom and restarts within the block.
  for (int block = 0; block < Blocks; ++block) {
    int level = 32767;
    for (int i = 0; i < BlockSamples; ++i) {
      const auto sample = static_cast<std::int16_t>(std::trunc(level * factor));
      Put16(out, static_cast<std::uint16_t>(sample));
      if (level == -32768) {
        level = 32767;
      } else {
        level -= step;
        // Stops exactly at -32768, which keeps the sample within 16 bits and is the value the test
        // above needs to restart the ramp.
        if (level < -32768) level = -32768;
      }
    }
    step += 9;
    factor = factor - factor * 0.07;
  }
  return out;
}

std::string NotificationSoundPath(std::string_view setting, std::string_view programFolder) {
  if (setting.size() > 4) return std::string(setting);
  return JoinPath(programFolder, NotificationFileName);
}

bool EnsureNotificationSound(const std::string& path, bool stereo) {
  {
    FileDescriptor reading = OpenNoFollow(path, O_RDONLY | O_NONBLOCK);
    if (reading) return true;
  }
  // Errors while creating it are ignored: the caller beeps instead.
  {
    // O_EXCL fails when the path already exists, so a file that is merely unreadable is not
    // overwritten.
    FileDescriptor fd = OpenNoFollow(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (!fd) return false;
    const std::string wave = NotificationWave(stereo);
    std::size_t done = 0;
    while (done < wave.size()) {
      const ssize_t put = ::write(fd.Get(), wave.data() + done, wave.size() - done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) break;
      done += static_cast<std::size_t>(put);
    }
    if (!fd.Close() || done != wave.size()) {
      // A cut wave would be played as it is from now on.
      ::unlink(path.c_str());
      return false;
    }
  }
  FileDescriptor reading = OpenNoFollow(path, O_RDONLY | O_NONBLOCK);
  return reading.Valid();
}

}  // namespace vorn
