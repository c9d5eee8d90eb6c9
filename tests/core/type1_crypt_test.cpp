/*
 * Checks the Type 1 font cipher at three levels: known byte pairs, random round trips and real
 * fonts. The cipher is a running state that advances with each byte, so the tests compare the
 * state after a call as well as the output. Encrypting and decrypting stay in step because both
 * advance the state from the cipher byte. The charstring helper adds one thing, the removal of the
 * lead-in bytes, and the font test needs fonts installed on the system and is skipped without
 * them.
 */
#include "core/type1_crypt.h"

#include <gtest/gtest.h>

#include <random>

#include "core/charstring_codec.h"
#include "tests/core/type1_sample_font.h"

namespace vorn {
namespace {

// One known vector. The state starts as the key and its high byte masks the next byte, so a plain
// 00 first comes out as that high byte.
struct CryptCase {
  uint16_t key;
  std::string plainHex;
  std::string cipherHex;
  uint16_t stateAfter;
};

// Bytes are compared as upper-case hex, which keeps a failure message readable.
std::string Hex(std::string_view bytes) { return ToHex(bytes); }
std::string Bytes(std::string_view hex) { return FromHex(hex).value(); }

class CryptVectors : public testing::TestWithParam<CryptCase> {};

// Four zero bytes under the eexec key give D9D66F63, the familiar start of
// many PFA eexec sections; the others are worked out by hand from the book's step.
INSTANTIATE_TEST_SUITE_P(Known, CryptVectors,
                         testing::Values(CryptCase{EexecKey, "00000000", "D9D66F63", 24410},
                                         CryptCase{CharStringKey, "00000000", "10BF3170", 62178},
                                         CryptCase{EexecKey, "647570202F50726976617465", "BD3726DBAFE9CC803A69CEA8",
                                                   20423},
                                         CryptCase{CharStringKey, "8BF8880D0E", "9B2C08A1D3", 23112}));

TEST_P(CryptVectors, EncryptsAndDecryptsKnownBytes) {
  const CryptCase& c = GetParam();
  Type1Cipher enc(c.key);
  EXPECT_EQ(Hex(enc.Encrypt(Bytes(c.plainHex))), c.cipherHex);
  EXPECT_EQ(enc.State(), c.stateAfter);
  // A fresh object is needed, since enc has moved on from the key.
  Type1Cipher dec(c.key);
  EXPECT_EQ(Hex(dec.Decrypt(Bytes(c.cipherHex))), c.plainHex);
  EXPECT_EQ(dec.State(), c.stateAfter);
  // The one-shot functions must agree with the class when started from the same key.
  EXPECT_EQ(Hex(EncryptBytes(Bytes(c.plainHex), c.key)), c.cipherHex);
  EXPECT_EQ(Hex(DecryptBytes(Bytes(c.cipherHex), c.key)), c.plainHex);
}

TEST(Type1Cipher, StepWrapsAtSixteenBits) {
  // (255 + 65535) * 52845 overflows 32-bit int arithmetic if done signed.
  Type1Cipher c(0xFFFF);
  EXPECT_EQ(c.Decrypt(0xFF), 0xFF ^ 0xFF);
  // Here 255 + 65535 is 65790, times 52845 is 3476672550, which is above the largest signed 32-bit
  // value but fits an unsigned one. Adding 22719 and keeping the low 16 bits gives 10469.
  EXPECT_EQ(c.State(), static_cast<uint16_t>((0xFFu + 0xFFFFu) * 52845u + 22719u));
  Type1Cipher zero(0);
  // State 0 has a zero high byte, so the byte passes unchanged, yet the state still moves on, to
  // 49772.
  EXPECT_EQ(zero.Encrypt(0x41), 0x41);
  EXPECT_EQ(zero.State(), static_cast<uint16_t>(0x41u * 52845u + 22719u));
}

TEST(Type1Cipher, EncryptAndDecryptAreInverseFromAnyState) {
  // The seed is fixed, so a failing round can be repeated.
  std::mt19937 rng(1234);
  for (int round = 0; round < 200; ++round) {
    const auto state = static_cast<uint16_t>(rng());
    // Lengths run from 0 to 63, so the empty string is covered too.
    std::string data(rng() % 64, '\0');
    for (char& ch : data) ch = static_cast<char>(rng());
    Type1Cipher a(state), b(state), c(state), d(state);
    const std::string cipher = a.Encrypt(data);
    EXPECT_EQ(b.Decrypt(cipher), data);
    EXPECT_EQ(a.State(), b.State());  // both follow the cipher bytes
    const std::string plain = c.Decrypt(data);
    // The other direction: arbitrary bytes taken as cipher text must also survive decrypting and
    // encrypting again.
    EXPECT_EQ(d.Encrypt(plain), data);
    EXPECT_EQ(c.State(), d.State());
  }
}

TEST(Type1Cipher, CopiesAreIndependent) {
  Type1Cipher running = Type1Cipher::Eexec();
  running.Encrypt(std::string("abc"));
  Type1Cipher probe = running;
  probe.Decrypt(std::string("wxyz"));
  EXPECT_NE(probe.State(), running.State());
  // A third cipher given the same input shows the state running should have, and so that the probe
  // did not move it.
  Type1Cipher again = Type1Cipher::Eexec();
  again.Encrypt(std::string("abc"));
  EXPECT_EQ(again.State(), running.State());
}

TEST(DecryptCharStringBody, DropsTheLeadInAndSurvivesShortInput) {
  // Four lead-in bytes and five of content. Input of four bytes or fewer has no content left and
  // gives an empty string.
  const std::string plain = std::string("\x01\x02\x03\x04", 4) + Bytes("8BF8880D0E");
  const std::string stored = EncryptBytes(plain, CharStringKey);
  EXPECT_EQ(Hex(DecryptCharStringBody(stored)), "8BF8880D0E");
  EXPECT_EQ(DecryptCharStringBody(stored.substr(0, 4)), "");
  EXPECT_EQ(DecryptCharStringBody(stored.substr(0, 2)), "");
  EXPECT_EQ(DecryptCharStringBody(""), "");
}

TEST(Type1Cipher, DecryptsRealFontPrograms) {
  for (const std::string& name : test::SampleFonts) {
    // One missing font ends the whole test as skipped, including the fonts after it in the list.
    const auto font = test::LoadSampleFont(test::SampleFontFolder + name);
    if (!font) GTEST_SKIP() << "sample font missing: " << name;
    // After the four lead-in bytes the private part begins in clear text.
    EXPECT_NE(font->EexecPlain.find("/Private"), std::string::npos) << name;
    EXPECT_LT(font->EexecPlain.find("/Private"), 40u) << name;
    EXPECT_NE(font->EexecPlain.find("closefile"), std::string::npos) << name;
    ASSERT_FALSE(font->CharStrings.empty()) << name;
    // Every real charstring ends in endchar or seac after decryption.
    const std::string& a = font->CharStrings.begin()->second;
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(static_cast<uint8_t>(a.back()) == 14 || a.substr(a.size() - 2) == std::string("\x0C\x06", 2))
        << name;
  }
}

}  // namespace
}  // namespace vorn
