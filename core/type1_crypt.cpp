/*
 * Runs the byte cipher over whole strings: the member forms carry on from the object's current
 * state, so a stream may come in consecutive pieces, while the free functions start afresh from a
 * key.
 */
#include "core/type1_crypt.h"

namespace vorn {

std::string Type1Cipher::Decrypt(std::string_view cipher) {
  std::string plain(cipher.size(), '\0');
  for (std::size_t i = 0; i < cipher.size(); ++i)
    plain[i] = static_cast<char>(Decrypt(static_cast<uint8_t>(cipher[i])));
  return plain;
}

std::string Type1Cipher::Encrypt(std::string_view plain) {
  std::string cipher(plain.size(), '\0');
  for (std::size_t i = 0; i < plain.size(); ++i)
    cipher[i] = static_cast<char>(Encrypt(static_cast<uint8_t>(plain[i])));
  return cipher;
}

std::string DecryptBytes(std::string_view cipher, uint16_t key) {
  Type1Cipher c(key);
  return c.Decrypt(cipher);
}

std::string EncryptBytes(std::string_view plain, uint16_t key) {
  Type1Cipher c(key);
  return c.Encrypt(plain);
}

std::string DecryptCharStringBody(std::string_view encrypted, int leadInBytes) {
  const auto lead = static_cast<std::size_t>(leadInBytes < 0 ? 0 : leadInBytes);
  // The lead-in is decrypted too and cut off only afterwards, because its cipher bytes feed the
  // state that the body needs.
  std::string plain = DecryptBytes(encrypted, CharStringKey);
  if (plain.size() <= lead) return {};
  return plain.substr(lead);
}

}  // namespace vorn
