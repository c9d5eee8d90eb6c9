// The step after the core that keeps subroutine calls within Type 1's ten
// levels: chains too deep lose their deepest plain calls of the packer's
// subroutines, never a hint replacement or a subroutine of the font's own,
// never beyond a body slot; code within the limit is left byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/limits.h"
#include "pack/pack_limits.h"
#include "pack/pack_record_file.h"
#include "pack/subr_nesting.h"
#include "tests/pack/token_strings.h"

namespace vorn {
namespace {

namespace lim = pack_limits;
using namespace token;
using test::StandardTokens;
using test::Tokens;


// Every call followed inline: the code a font program runs for charstring i.
TokenString Expanded(const PackedCode& code, const TokenString& s, int depth = 0) {
  TokenString out;
  for (std::size_t k = 0; k < s.size(); ++k) {
    const PackToken t = CharToken(s[k]);
    if (t == CallSubr && k > 0 && CharToken(s[k - 1]) >= 5 && depth < 100) {
      out.pop_back();
      TokenString body = Expanded(code, code.Subrs[static_cast<std::size_t>(CharToken(s[k - 1]))], depth + 1);
      if (!body.empty() && CharToken(body.back()) == Return) body.pop_back();
      out += body;
    } else {
      out += s[k];
    }
  }
  return out;
}

// Subroutines 5 .. 5 + levels - 1, each drawing a line and calling the next.
PackedCode Chain(int levels) {
  PackedCode code;
  code.Subrs = StandardTokens();
  for (int n = 0; n < levels; ++n) {
    TokenString body = Tokens({n + 1, 2, RLineTo});
    if (n + 1 < levels) body += Tokens({5 + n + 1, CallSubr});
    body += Tokens({Return});
    code.Subrs.push_back(body);
  }
  code.CharNames = {CharStringRecordName16("/a")};
  code.Chars = {Tokens({0, 500, Hsbw, 5, CallSubr, ClosePath, EndChar})};
  return code;
}

TEST(SubrNesting, RecordsReadBackAsWritten) {
  const PackedCode code = Chain(3);
  PackedCode read;
  const std::string records = WritePackedCode(code);
  ASSERT_TRUE(ReadPackedCode(records, read));
  EXPECT_EQ(read.Subrs, code.Subrs);
  EXPECT_EQ(read.Chars, code.Chars);
  EXPECT_EQ(read.CharNames, code.CharNames);
  EXPECT_EQ(WritePackedCode(read), records);
  EXPECT_FALSE(ReadPackedCode(records.substr(0, records.size() - 1), read));
}

TEST(SubrNesting, ChainsAreCutToTheLimitFromTheirDeepestCall) {
  struct Case {
    int Levels;
    int Inlined;
  };
  for (const Case c : {Case{1, 0}, Case{10, 0}, Case{11, 1}, Case{12, 2}, Case{30, 20}}) {
    PackedCode code = Chain(c.Levels);
    const PackedCode was = code;
    EXPECT_EQ(SubrNesting(code, 0), c.Levels);
    const NestingLimit limit = LimitSubrNesting(code, 5);
    EXPECT_EQ(limit.Inlined, c.Inlined) << c.Levels;
    EXPECT_EQ(limit.StillTooDeep, 0);
    EXPECT_EQ(SubrNesting(code, 0), std::min(c.Levels, lim::MaxSubrNesting)) << c.Levels;
    EXPECT_EQ(Expanded(code, code.Chars[0]), Expanded(was, was.Chars[0])) << c.Levels;
    if (c.Inlined == 0) {
      EXPECT_EQ(code.Subrs, was.Subrs);
      EXPECT_EQ(code.Chars, was.Chars);
    }
  }
  // Deepest first: subroutine 14 (level 10) takes in 15 (level 11).
  PackedCode code = Chain(11);
  LimitSubrNesting(code, 5);
  EXPECT_EQ(code.Subrs[14], Tokens({10, 2, RLineTo, 11, 2, RLineTo, Return}));
  EXPECT_EQ(code.Subrs[13], Chain(11).Subrs[13]);
  EXPECT_EQ(code.Chars, Chain(11).Chars);
}

TEST(SubrNesting, HintReplacementsAndTheFontsOwnSubroutinesStay) {
  // Level 1 is subroutine 4 of the hint replacement 6 4 callsubr, level 2
  // subroutine 6 with the chain below it.
  PackedCode code = Chain(11);
  code.Subrs[5] = Tokens({100, 20, HStem, 7, CallSubr, Return});
  code.Chars = {Tokens({0, 500, Hsbw, 6, 4, CallSubr, ClosePath, EndChar})};
  EXPECT_EQ(SubrNesting(code, 0), 11);
  PackedCode kept = code;
  // Subroutines below 12 are the font's own: only 12 .. 15 may take in.
  const NestingLimit limit = LimitSubrNesting(kept, 12);
  EXPECT_EQ(limit.StillTooDeep, 0);
  EXPECT_EQ(SubrNesting(kept, 0), 10);
  EXPECT_EQ(kept.Subrs[4], code.Subrs[4]);
  EXPECT_EQ(kept.Chars, code.Chars);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(kept.Subrs[k], code.Subrs[k]) << k;
  // None of them the packer's: left as it is, and told.
  PackedCode own = code;
  const NestingLimit none = LimitSubrNesting(own, 100);
  EXPECT_EQ(none.Inlined, 0);
  EXPECT_EQ(none.StillTooDeep, 1);
  EXPECT_EQ(own.Subrs, code.Subrs);
}

TEST(SubrNesting, ANumberPushedInsideACalledBodyIsFollowed) {
  // Subroutine 5 ends with the number its caller's callsubr calls; its own
  // call is no plain one and is not inlined.
  PackedCode code = Chain(11);
  code.Subrs.push_back(Tokens({7, 7, RLineTo, 5, Return}));  // 16: pushes 5
  code.Chars = {Tokens({0, 500, Hsbw, 16, CallSubr, CallSubr, EndChar})};
  EXPECT_EQ(SubrNesting(code, 0), 11);
  const PackedCode was = code;
  LimitSubrNesting(code, 5);
  EXPECT_EQ(SubrNesting(code, 0), 10);
  EXPECT_EQ(code.Chars, was.Chars);
}

TEST(SubrNesting, AnInlineBeyondABodySlotIsDoneOneLevelNearerTheCharstring) {
  // Subroutine 14 (level 10) holds 1150 lines of 5 bytes, 15 (level 11)
  // 100: together they pass a body slot, 13 and 14 do not.
  PackedCode code = Chain(11);
  for (int n = 0; n < 1150; ++n) code.Subrs[14].insert(3, Tokens({1000, 1000, RLineTo}));
  for (int n = 0; n < 100; ++n) code.Subrs[15].insert(3, Tokens({1000, 1000, RLineTo}));
  const PackedCode was = code;
  const NestingLimit limit = LimitSubrNesting(code, 5);
  EXPECT_EQ(limit.Inlined, 1);
  EXPECT_EQ(limit.StillTooDeep, 0);
  EXPECT_EQ(SubrNesting(code, 0), 10);
  EXPECT_EQ(code.Subrs[14], was.Subrs[14]);
  EXPECT_NE(code.Subrs[13], was.Subrs[13]);  // took in 14 instead
  EXPECT_EQ(Expanded(code, code.Chars[0]), Expanded(was, was.Chars[0]));
}

}  // namespace
}  // namespace vorn
