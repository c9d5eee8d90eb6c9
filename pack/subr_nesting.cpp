#include "pack/subr_nesting.h"

#include <optional>

#include "core/charstring_codec.h"
#include "core/limits.h"
#include "pack/pack_limits.h"
#include "pack/pack_record_file.h"

namespace vorn {

namespace lim = pack_limits;

namespace {

// A token string of the packed code: a subroutine (Char false) or a
// charstring.
struct Owner {
  bool Char = false;
  std::size_t Index = 0;
};

// One call on the way down: the callsubr at Token of From entered subroutine
// Target.
struct Call {
  Owner From;
  std::size_t Token = 0;
  int Target = 0;
};

struct Trace {
  int Depth = 0;
  std::vector<Call> Deepest;  // the first chain of calls that reached Depth
};

const TokenString& StringOf(const PackedCode& code, Owner o) { return o.Char ? code.Chars[o.Index] : code.Subrs[o.Index]; }
TokenString& StringOf(PackedCode& code, Owner o) { return o.Char ? code.Chars[o.Index] : code.Subrs[o.Index]; }

// Runs charstring i's tokens as a font program does, as far as the
// subroutine calls go: numbers are pushed, callsubr calls the number on top,
// the hint replacement's "1 3 callothersubr pop" hands its subroutine number
// back, every other command clears the stack. A call whose number is not
// known ends the trace where it stands.
Trace TraceCalls(const PackedCode& code, std::size_t i) {
  Trace trace;
  struct Frame {
    Owner Of;
    std::size_t Next = 0;
  };
  std::vector<Frame> frames{{Owner{true, i}, 0}};
  std::vector<Call> calls;
  std::vector<std::optional<int>> stack, other;
  const auto popValue = [&stack]() -> std::optional<int> {
    if (stack.empty()) return std::nullopt;
    const std::optional<int> v = stack.back();
    stack.pop_back();
    return v;
  };
  while (!frames.empty()) {
    Frame& frame = frames.back();
    const TokenString& s = StringOf(code, frame.Of);
    const auto leave = [&] {
      frames.pop_back();
      if (!calls.empty()) calls.pop_back();
    };
    if (frame.Next >= s.size()) {
      leave();
      continue;
    }
    const std::size_t at = frame.Next++;
    const PackToken t = CharToken(s[at]);
    if (IsNumberToken(t)) {
      stack.push_back(t);
      continue;
    }
    switch (t) {
      case token::CallSubr: {
        const std::optional<int> k = popValue();
        if (!k || *k < 0 || *k >= static_cast<int>(code.Subrs.size())) return trace;
        if (static_cast<int>(calls.size()) >= lim::NestingTraceGuard) return trace;
        calls.push_back({frame.Of, at, *k});
        frames.push_back({Owner{false, static_cast<std::size_t>(*k)}, 0});
        if (static_cast<int>(calls.size()) > trace.Depth) {
          trace.Depth = static_cast<int>(calls.size());
          trace.Deepest = calls;
        }
        break;
      }
      case token::Return:
        // A charstring's returns are left out when it is rendered.
        if (frames.size() > 1) leave();
        break;
      case token::CallOtherSubr: {
        const std::optional<int> number = popValue();
        const std::optional<int> count = popValue();
        if (!number || !count || *count < 0) return trace;
        std::vector<std::optional<int>> args;
        for (int n = 0; n < *count; ++n) args.push_back(popValue());
        // The hint replacement returns its subroutine number; what the
        // others return does not name a subroutine.
        if (*number == 3 && *count == 1)
          other.push_back(args[0]);
        else
          other.insert(other.end(), args.size(), std::nullopt);
        break;
      }
      case token::Pop:
        if (other.empty()) {
          stack.push_back(std::nullopt);
        } else {
          stack.push_back(other.back());
          other.pop_back();
        }
        break;
      case token::Div:
        popValue();
        popValue();
        stack.push_back(std::nullopt);
        break;
      case token::EndChar:
      case token::Seac:
        return trace;
      default:
        stack.clear();
        break;
    }
  }
  return trace;
}

// The bytes the tokens take as a body (a charstring's returns are left out).
std::size_t BodyBytesOf(TokenView tokens, bool charstring) {
  std::size_t bytes = 0;
  for (const char16_t c : tokens) {
    const PackToken t = CharToken(c);
    if (IsNumberToken(t)) {
      bytes += EncodeNumber(t).size();
    } else if (t == token::Return && charstring) {
      continue;
    } else if (const std::optional<CharStringCommand> command = TokenCommand(t)) {
      bytes += CommandBytes(*command).size();
    } else {
      bytes += 2;  // newhints/endhints: a block left when the table was full
    }
  }
  return bytes;
}

// Replaces the call by the called body, when it is a plain call of a
// subroutine the packer made whose only return ends it, and the result fits
// a body slot.
bool Inline(PackedCode& code, const Call& call, int firstOwnSubr) {
  if (call.Target < firstOwnSubr) return false;
  TokenString& s = StringOf(code, call.From);
  if (call.Token == 0 || CharToken(s[call.Token - 1]) != call.Target) return false;
  const TokenString& body = code.Subrs[static_cast<std::size_t>(call.Target)];
  if (body.empty() || body.find(TokenChar(token::Return)) != body.size() - 1) return false;
  TokenString inlined = s.substr(0, call.Token - 1);
  inlined += TokenView(body).substr(0, body.size() - 1);
  inlined += TokenView(s).substr(call.Token + 1);
  if (BodyBytesOf(inlined, call.From.Char) > limits::BodySlot) return false;
  s = std::move(inlined);
  return true;
}

}  // namespace

bool ReadPackedCode(std::string_view records, PackedCode& code) {
  code = PackedCode();
  PackRecordReader reader(records);
  for (int k = 0; reader.TakeName(SubrRecordName(k)); ++k) {
    PackRecordReader::Record record = reader.TakeRecord();
    if (!record.Found) return false;
    code.Subrs.push_back(std::move(record.Tokens));
  }
  while (reader.PeekName().size() == static_cast<std::size_t>(lim::RecordNameBytes)) {
    code.CharNames.push_back(reader.TakeAnyName());
    PackRecordReader::Record record = reader.TakeRecord();
    if (!record.Found) return false;
    code.Chars.push_back(std::move(record.Tokens));
  }
  return reader.PeekName() == "/" && reader.Position() + 1 == records.size();
}

std::string WritePackedCode(const PackedCode& code) {
  std::string file;
  for (std::size_t k = 0; k < code.Subrs.size(); ++k) AppendPackRecord(file, SubrRecordName(static_cast<int>(k)), code.Subrs[k]);
  for (std::size_t i = 0; i < code.Chars.size(); ++i) AppendPackRecord(file, code.CharNames[i], code.Chars[i]);
  EndPackRecords(file);
  return file;
}

int SubrNesting(const PackedCode& code, std::size_t i) { return TraceCalls(code, i).Depth; }

NestingLimit LimitSubrNesting(PackedCode& code, int firstOwnSubr) {
  NestingLimit result;
  // An inline takes a level off every chain through it and adds none: a
  // charstring brought within the limit stays so while later ones are.
  for (std::size_t i = 0; i < code.Chars.size(); ++i) {
    for (;;) {
      const Trace trace = TraceCalls(code, i);
      if (trace.Depth <= lim::MaxSubrNesting) break;
      bool done = false;
      for (std::size_t level = trace.Deepest.size(); level > 0 && !done; --level)
        done = Inline(code, trace.Deepest[level - 1], firstOwnSubr);
      if (!done) {
        ++result.StillTooDeep;
        break;
      }
      ++result.Inlined;
    }
  }
  return result;
}

}  // namespace vorn
