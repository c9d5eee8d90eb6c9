// eexec encryption for the library's tests, written here again so that
// fixtures do not depend on the code under test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn::test {

inline uint16_t Step(uint8_t cipher, uint16_t state) {
  return static_cast<uint16_t>((cipher + state) * 52845u + 22719u);
}

inline std::string Encrypt(std::string_view plain, uint16_t& state) {
  std::string out;
  for (const char p : plain) {
    const auto c = static_cast<uint8_t>(static_cast<uint8_t>(p) ^ (state >> 8));
    state = Step(c, state);
    out += static_cast<char>(c);
  }
  return out;
}

inline std::string Decrypt(std::string_view cipher, uint16_t& state) {
  std::string out;
  for (const char ch : cipher) {
    const auto c = static_cast<uint8_t>(ch);
    out += static_cast<char>(c ^ (state >> 8));
    state = Step(c, state);
  }
  return out;
}

}  // namespace vorn::test
