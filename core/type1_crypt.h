// The Type 1 encryption step (Adobe Type 1 Font Format, chapter 7), used
// both for the eexec-encrypted part of a font program and for charstrings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

inline constexpr uint16_t EexecKey = 55665;
inline constexpr uint16_t CharStringKey = 4330;
inline constexpr uint16_t CryptMultiplier = 52845;  // c1
inline constexpr uint16_t CryptIncrement = 22719;   // c2

// One running cipher state. Decryption and encryption from the same state
// are inverse: the cipher byte, never the plain byte, feeds the next state.
class Type1Cipher {
 public:
  constexpr explicit Type1Cipher(uint16_t state) : state_(state) {}
  static constexpr Type1Cipher Eexec() { return Type1Cipher(EexecKey); }
  static constexpr Type1Cipher CharString() { return Type1Cipher(CharStringKey); }

  constexpr uint16_t State() const { return state_; }
  constexpr void SetState(uint16_t state) { state_ = state; }

  constexpr uint8_t Decrypt(uint8_t cipher) {
    const auto plain = static_cast<uint8_t>(cipher ^ (state_ >> 8));
    Advance(cipher);
    return plain;
  }
  constexpr uint8_t Encrypt(uint8_t plain) {
    const auto cipher = static_cast<uint8_t>(plain ^ (state_ >> 8));
    Advance(cipher);
    return cipher;
  }

  // The same over a byte string, advancing the state.
  std::string Decrypt(std::string_view cipher);
  std::string Encrypt(std::string_view plain);

 private:
  // 32-bit arithmetic: the 16-bit product would overflow int.
  constexpr void Advance(uint8_t cipher) {
    state_ = static_cast<uint16_t>((static_cast<uint32_t>(cipher) + state_) * CryptMultiplier + CryptIncrement);
  }

  uint16_t state_;
};

// A whole byte string from a fresh key.
std::string DecryptBytes(std::string_view cipher, uint16_t key);
std::string EncryptBytes(std::string_view plain, uint16_t key);

// An encrypted charstring as a font file stores it, to its plain body
// without the lead-in bytes; a string shorter than the lead-in gives "".
std::string DecryptCharStringBody(std::string_view encrypted, int leadInBytes = 4);

}  // namespace vorn
