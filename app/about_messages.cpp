/*
 * Supplies the about window's lines: one is composed from what uname reports, the others are
 * unscrambled from a constant table on request. A caller draws an index with PickAboutMessage and
 * turns it into text with AboutMessage, passing in the mode text, which RunningSystemMode can
 * provide. Nothing is remembered here between calls, so the caller keeps the previous index and
 * the random generator.
 */
#include "app/about_messages.h"

#include <sys/utsname.h>

#include <array>

namespace vorn {

namespace {

// Six messages after ScrambleAboutText.
const std::array<std::string_view, AboutMessageCount - 1> kScrambled = {
    std::string_view("\xF1\xC0\xDE\xEC\xFA\xC4\x92\x91\xB8\xF0\x41\x45\x4B\x2C"
                     "\x67\x07\x1E\x11\x21\x35\x81\xD7\xDA\xFC\xF8\xC0\x98\x9C"
                     "\xE9\xBB\x4C\x59\x61\x28\x6B\x1B\x01\x21\x65", 39),
    std::string_view("\xE0\xDE\xDA\xF0\xE8\xC4\x88\x8B\xBF\xA6\x42\x0A\x5D\x69"
                     "\x60\x03\x07\x0E\x2A\x21\x81\xD5\x9B\xF9\xF8\x8C\x9B\xD7"
                     "\xB9\xB0\x42\x55\x60\x6C\x3F\x0A\x18\x2A\x3F\x70", 40),
    std::string_view("\xEE\xCD\xCD\xEC\xF8\x8A\x8C\xDE\xA4\xA3\x07\x5E\x51\x69"
                     "\x33\x07\x07\x0C\x6F\x3D\xC7\x94\xD6\xE7\xF3\x84\x9E\x94"
                     "\xAE\xFC\x57\x5E\x60\x28\x78\x03\x01\x37\x65", 39),
    std::string_view("\xE3\xCD\xC8\xE7\xE3\xC4\x98\x8B\xAF\xA2\x48\x5F\x4D\x65"
                     "\x7D\x03\x06\x54\x6F\x3E\xC8\xD3\xD3\xFA\xF8\x92\xD7\x8A"
                     "\xBB\xB5\x4D\x42\x60\x7A\x6C\x4C", 36),
    std::string_view("\xE8\xC9\xDB\xE7\xB1\x93\x82\x8A\xA5\xF0\x57\x4B\x4D\x65"
                     "\x76\x08\x16\x1D\x63\x72\xCE\xDA\xDE\xAE\xED\x8F\x9E\x94"
                     "\xBD\xFC\x42\x42\x25\x69\x3F\x16\x18\x29\x2E\x70", 40),
    std::string_view("\xEE\xCD\xDA\xF2\xB1\x85\xCB\x9C\xAC\xB3\x4C\x5F\x49\x36"
                     "\x33\x00\x1A\x16\x3B\x21\x81\xD5\xC9\xEB\xBD\x90\x85\x9F"
                     "\xAA\xB5\x4C\x43\x76\x28\x68\x0D\x03\x2F\x65", 39),
};

}  // namespace

std::string ScrambleAboutText(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // The key depends only on the position, and XOR undoes itself, so one routine serves both
    // directions. It starts at 0xA5, then 0xA8 for i = 1; at i = 20 the product 260 wraps to 4 and
    // gives 0xA1.
    const auto key = static_cast<unsigned char>(0xA5 ^ ((i * 13) & 0xFF));
    out[i] = static_cast<char>(static_cast<unsigned char>(out[i]) ^ key);
  }
  return out;
}

std::string RunningSystemMode() {
  utsname name{};
  if (::uname(&name) != 0) return "Unknown";
  // The release without its build part: "6.8.0-45-generic" reads "6.8".
  std::string release(name.release);
  // A release without a dot is kept whole, and so is one that ends right after its second number,
  // because end is then npos.
  if (const auto dot = release.find('.'); dot != std::string::npos) {
    const auto end = release.find_first_not_of("0123456789", dot + 1);
    release = release.substr(0, end);
  }
  return std::string(name.sysname) + " " + release;
}

std::string ModeLine(std::string_view mode) { return std::string(mode) + " mode"; }

std::string AboutMessage(int index, std::string_view systemMode) {
  if (index == AboutModeEntry) return ModeLine(systemMode);
  // The table has no slot for the mode entry, so indexes 1 to 6 read slots 0 to 5; any other index
  // gives an empty string.
  if (index < 1 || index >= AboutMessageCount) return {};
  return ScrambleAboutText(kScrambled[static_cast<std::size_t>(index - 1)]);
}

int PickAboutMessage(std::mt19937& random, int previous) {
  if (previous < 0 || previous >= AboutMessageCount) {
    std::uniform_int_distribution<int> any(0, AboutMessageCount - 1);
    return any(random);
  }
  // One of the other entries, each as likely.
  std::uniform_int_distribution<int> other(0, AboutMessageCount - 2);
  const int pick = other(random);
  // Closes the gap left by previous: with previous 3, draws 0 to 2 stay and 3 to 5 become 4 to 6.
  return pick >= previous ? pick + 1 : pick;
}

}  // namespace vorn
