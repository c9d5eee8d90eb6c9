/*
 * Converts a glyph outline block from another program into Type 1 charstring commands and, on
 * request, a clipboard record. ImportForeignOutline finds the name and the outline's start, then
 * runs a Conversion twice: the first run's commands are encoded and interpreted to get the left
 * edge, and the second uses that edge as side bearing and also reads the hints. Commands are
 * collected as work lines with sort keys, because the width and the hints come after the outline
 * in the block but belong before or between its commands. CommandText sorts them and strips the
 * trace notes. When a view is given, both runs draw into it.
 */
#include "app/outline_import.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "app/app_messages.h"
#include "app/clip_tags.h"
#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "core/host.h"
#include "glyph/glyph_view.h"
#include "glyph/interpreter.h"

namespace vorn {

namespace {

namespace ob = outline_block;

std::string Hex(unsigned char byte) {
  static constexpr char digits[] = "0123456789ABCDEF";
  return {digits[byte >> 4], digits[byte & 15]};
}

// A number as the block holds it: its value and how the trace shows it.
struct BlockNumber {
  int Value = 0;
  std::string Shown;
};

// Reads the block from a position on; every read checks the bytes left, and
// a read past the end marks the block as cut.
class BlockReader {
 public:
  BlockReader(std::string_view block, std::size_t at) : block_(block), at_(at) {}

  bool More() const { return at_ < block_.size(); }
  bool Cut() const { return cut_; }
  std::size_t Position() const { return at_; }

  std::optional<unsigned char> Byte() {
    if (!More()) return Fail<unsigned char>();
    return static_cast<unsigned char>(block_[at_++]);
  }

  // A byte below 32, or 255, stands for itself; any other starts a number
  // in the charstring encoding (one byte for 32 to 246, two for 247 to 254).
  std::optional<BlockNumber> Number() {
    const auto first = Byte();
    if (!first) return std::nullopt;
    const int v = *first;
    // These small values serve as counts and kinds, so a length byte of 05 is simply 5. A length
    // of 32 needs the encoded form, byte AB, as 171 - 139 = 32.
    if (v < 32 || v == 255) return BlockNumber{v, "(" + std::to_string(v) + ")"};
    if (v <= 246) return BlockNumber{v - 139, Hex(*first)};
    const auto second = Byte();
    if (!second) return std::nullopt;
    const int w = *second;
    // The two ranges mirror each other: 248 10 gives 256 + 10 + 108 = 374, and 252 10 gives -256 -
    // 10 - 108 = -374.
    const int value = v <= 250 ? (v - 247) * 256 + w + 108 : -(v - 251) * 256 - w - 108;
    return BlockNumber{value, Hex(*first) + " " + Hex(*second)};
  }

 private:
  template <typename T>
  std::optional<T> Fail() {
    cut_ = true;
    return std::nullopt;
  }

  std::string_view block_;
  std::size_t at_;
  bool cut_ = false;
};

// Where the glyph name lies: after the first 01 01 pair at or after byte
// 19, else with its length at byte 21.
struct NameField {
  std::string Name;
  std::size_t From = 0;  // the length number's index (0-based)
  std::size_t To = 0;    // one past the name's last byte
  std::size_t NameAt = 0;  // the name's first byte (0-based)
};

// Bytes that would split the record or the font program's line.
bool NameByteUsable(unsigned char c) {
  if (c <= ' ' || c >= 127) return false;
  return std::string_view("/()<>[]{}%").find(static_cast<char>(c)) == std::string_view::npos;
}

std::optional<NameField> FindName(std::string_view block, std::string& fault) {
  std::size_t lengthAt = ob::NameLengthAt - 1;
  // The bound i + 1 keeps both bytes of the pair inside the block. The length number follows the
  // pair directly.
  for (std::size_t i = ob::NamePairFrom - 1; i + 1 < block.size(); ++i) {
    if (block[i] == 1 && block[i + 1] == 1) {
      lengthAt = i + 2;
      break;
    }
  }
  BlockReader reader(block, lengthAt);
  const auto length = reader.Number();
  // The order of the tests matters. After a successful read the position is at most the block's
  // size, so the subtraction cannot wrap, and a length of 0 or less is refused before it is cast
  // to an unsigned type.
  if (!length || length->Value <= 0 || block.size() - reader.Position() < static_cast<std::size_t>(length->Value)) {
    fault = std::string(app_msg::OutlineNoName);
    return std::nullopt;
  }
  NameField field;
  field.From = lengthAt;
  field.NameAt = reader.Position();
  field.To = field.NameAt + static_cast<std::size_t>(length->Value);
  field.Name = std::string(block.substr(field.NameAt, static_cast<std::size_t>(length->Value)));
  if (!std::all_of(field.Name.begin(), field.Name.end(), [](char c) { return NameByteUsable(static_cast<unsigned char>(c)); })) {
    fault = std::string(app_msg::OutlineNoName);
    return std::nullopt;
  }
  return field;
}

// The first 08 of the block; one that is a byte of the name field (a name
// of eight characters has 08 as its length) does not start the outline.
std::optional<std::size_t> OutlineStart(std::string_view block, const NameField& name) {
  // Returns the index of the 08 itself, so that Conversion reads it as its first command.
  for (std::size_t i = 0; i < block.size(); ++i) {
    if (static_cast<unsigned char>(block[i]) != ob::Start) continue;
    if (i >= name.From && i < name.To) continue;
    return i;
  }
  return std::nullopt;
}

// One line of the work list: its place (line number × 4 + sub-order) and
// its text, which carries its command byte in parentheses after the code.
struct WorkLine {
  // The sub-order is 0 for a numbered command, 1 for the closepath after it and 2 for hints after
  // both. Command 2 thus has key 8, its closepath 9, its hints 10, and command 3 has key 12. Key 0
  // is hsbw and key 2 the opening hints, both ahead of command 1 at key 4.
  int Key = 0;
  std::string Text;
};

struct Stem {
  int Position = 0;
  int Width = 0;
};

// A group of stems ("y dy hstem", "x dx vstem") after command number At.
struct HintGroup {
  int At = 0;
  std::string Stems;
};

class Conversion {
 public:
  Conversion(std::string_view block, std::size_t start, int x, bool secondPass, GlyphView* view)
      : reader_(block, start), x_(x), secondPass_(secondPass), view_(view) {}

  // False when the block was damaged (fault says how).
  bool Run();
  std::string CommandText() const;
  std::string Fault;
  std::vector<std::string> ByteTrace;
  std::vector<std::string> LineTrace;

 private:
  bool Numbers(int count, std::vector<int>& values, std::string& shown);
  void Add(int key, std::string text, unsigned char command);
  // Advances the line number, which the hint groups refer to. closepath, endchar, hsbw and hints
  // go through Add directly and so take no number.
  void AddCommand(std::string text, unsigned char command) {
    Add(line_ * 4, std::move(text), command);
    ++line_;
  }
  void Close(unsigned char command);
  void Move(int dx, int dy, unsigned char command);
  void LineRecord(int dx, int dy, unsigned char command, bool alwaysR);
  void Curve(const std::vector<int>& v, unsigned char command);
  bool HintPart();
  bool ReadStems(bool horizontal, std::vector<Stem>& stems, std::string& shown);
  void Bytes(const std::string& text) {
    ByteTrace.push_back(text);
    if (view_) view_->TraceText(0, 0, text);
  }
  void Produced(const std::string& text) {
    LineTrace.push_back(text);
    if (view_) view_->TraceText(1, ob::TraceColumnOffset, text);
  }
  bool Damaged(std::string_view message) {
    Fault = std::string(message);
    return false;
  }

  BlockReader reader_;
  // The side bearing shift: taken off the first move and the vertical stems and added back in
  // hsbw, so the outline stays in its place.
  int x_;
  bool secondPass_;
  GlyphView* view_;

  // The number the next command will get, counted from 1.
  int line_ = 1;
  // The step from the last curve's second control point to its end. The block measures the next
  // command from that control point, while a charstring measures it from the end, so the next
  // command subtracts this step once.
  int px_ = 0, py_ = 0;
  bool firstMove_ = true;
  bool open_ = false;
  GlyphPoint current_, start_;
  std::vector<WorkLine> work_;
  std::vector<Stem> hstems_, vstems_;
};

bool Conversion::Numbers(int count, std::vector<int>& values, std::string& shown) {
  values.clear();
  for (int i = 0; i < count; ++i) {
    const auto n = reader_.Number();
    if (!n) return false;
    values.push_back(n->Value);
    // Extended while reading, so when the block runs out the trace still shows the numbers that
    // were there.
    shown += " " + n->Shown;
  }
  return true;
}

void Conversion::Add(int key, std::string text, unsigned char command) {
  // The note starts with "(", which is where CommandText cuts the line; the command's own text
  // must therefore hold no parenthesis.
  text += " (" + Hex(command) + ")";
  Produced(text);
  work_.push_back({key, std::move(text)});
}

void Conversion::Close(unsigned char command) {
  // line_ is already the next command's number, so line_ * 4 - 3 is one above the key of the
  // command just written: with line_ at 3 it is 9, right after command 2 at 8.
  Add(line_ * 4 - 3, "closepath", command);
  if (view_ && open_) view_->ClosePath(current_, start_, true);
  if (open_) current_ = start_;
  open_ = false;
}

void Conversion::Move(int dx, int dy, unsigned char command) {
  // Must come before the new command takes its number, so that the closepath sorts behind the old
  // subpath and not behind this move.
  if (open_) Close(command);
  dx -= px_;
  dy -= py_;
  px_ = py_ = 0;
  // With x_ at 50, a first move of 60 10 becomes "10 10 rmoveto", and hsbw supplies the missing
  // 50. Later moves are relative to the point before and need no shift.
  if (firstMove_) dx -= x_;
  firstMove_ = false;
  // A zero dx is tested first, so a move by nothing at all is written as "0 vmoveto".
  const std::string text = dx == 0   ? std::to_string(dy) + " vmoveto"
                           : dy == 0 ? std::to_string(dx) + " hmoveto"
                                     : std::to_string(dx) + " " + std::to_string(dy) + " rmoveto";
  AddCommand(text, command);
  current_ = start_ = {current_.X + dx, current_.Y + dy};
  open_ = true;
  if (view_) view_->Marker(MarkerKind::PenDown, current_);
}

void Conversion::LineRecord(int dx, int dy, unsigned char command, bool alwaysR) {
  dx -= px_;
  dy -= py_;
  px_ = py_ = 0;
  // alwaysR keeps rlineto even for a horizontal or vertical line; the other line commands get the
  // shorter form where one part is zero.
  const std::string text = alwaysR   ? std::to_string(dx) + " " + std::to_string(dy) + " rlineto"
                           : dx == 0 ? std::to_string(dy) + " vlineto"
                           : dy == 0 ? std::to_string(dx) + " hlineto"
                                     : std::to_string(dx) + " " + std::to_string(dy) + " rlineto";
  AddCommand(text, command);
  const GlyphPoint to{current_.X + dx, current_.Y + dy};
  if (view_) {
    view_->LineTo(current_, to);
    view_->Marker(MarkerKind::Anchor, to);
  }
  current_ = to;
}

void Conversion::Curve(const std::vector<int>& v, unsigned char command) {
  // The block gives the end point first, then the first control point from the end, then the
  // second from the first. For 30 40 -30 -20 10 20 the steps are 0 20, 10 20 and 20 0. As the
  // first step is vertical and the last horizontal, this becomes "20 10 20 20 vhcurveto".
  const int dx1 = v[0] + v[2] - px_, dy1 = v[1] + v[3] - py_;
  const int dx2 = v[4], dy2 = v[5];
  const int dx3 = -v[2] - v[4], dy3 = -v[3] - v[5];
  px_ = dx3;
  py_ = dy3;
  const auto n = [](int value) { return std::to_string(value) + " "; };
  const std::string text = dx1 == 0 && dy3 == 0   ? n(dy1) + n(dx2) + n(dy2) + n(dx3) + "vhcurveto"
                           : dy1 == 0 && dx3 == 0 ? n(dx1) + n(dx2) + n(dy2) + n(dy3) + "hvcurveto"
                                                  : n(dx1) + n(dy1) + n(dx2) + n(dy2) + n(dx3) + n(dy3) + "rrcurveto";
  AddCommand(text, command);
  const GlyphPoint p1{current_.X + dx1, current_.Y + dy1};
  const GlyphPoint p2{p1.X + dx2, p1.Y + dy2};
  const GlyphPoint p3{p2.X + dx3, p2.Y + dy3};
  if (view_) {
    view_->CurveTo(current_, p1, p2, p3);
    view_->Marker(MarkerKind::Anchor, p3);
  }
  current_ = p3;
}

bool Conversion::Run() {
  if (view_) {
    view_->SetColour(ob::OutlineColour);
  }
  while (reader_.More()) {
    const unsigned char command = *reader_.Byte();
    std::string shown = Hex(command);
    std::vector<int> v;
    const auto numbers = [&](int count) { return Numbers(count, v, shown); };
    // In this switch, continue means the command was handled, and break means a read ran past the
    // end and leads to the damage report below. A new case must end in continue or return.
    switch (command) {
      case ob::Start:
        if (!numbers(3)) break;
        Bytes(shown);
        // The three numbers are shown in the trace but have no effect on the outline.
        Produced("Start     (08)  " + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]));
        continue;
      case 0x00: case 0x10: case 0x20: case 0x30:
        if (!numbers(2)) break;
        Bytes(shown);
        Move(v[0], v[1], command);
        continue;
      case 0x01: case 0x11: case 0x21: case 0x31: case ob::Line:
        if (!numbers(2)) break;
        Bytes(shown);
        LineRecord(v[0], v[1], command, command == ob::Line);
        continue;
      case 0x03: case 0x13: case 0x23: case 0x33:
        if (!numbers(6)) break;
        Bytes(shown);
        Curve(v, command);
        continue;
      case ob::End: {
        if (!numbers(2)) break;
        Bytes(shown);
        // The subpath is closed even when none is open.
        Close(command);
        // Shares the line number that Close has just used; its key is 3 higher, so it sorts behind
        // the last closepath. The leading blank is trimmed by CommandText.
        Add(line_ * 4, " endchar", command);
        const int wx = v[0], s = v[1];
        // Known only at the end of the outline, yet key 0 sorts it to the front. The block holds
        // the width first and the bearing second, while hsbw takes them the other way round.
        Add(0, std::to_string(x_ + s) + " " + std::to_string(wx) + " hsbw", command);
        LineTrace.back() += " " + std::to_string(wx) + " " + std::to_string(s);
        // The raw numbers go behind the parenthesised note, so they show in the trace but are cut
        // from the command text.
        work_.back().Text = LineTrace.back();
        // The first pass needs the bounding box alone, so it leaves the hints unread.
        if (secondPass_ && !HintPart()) return false;
        return true;
      }
      case ob::EndWithoutMetrics:
        // This end carries no numbers and adds nothing to the work list, so the text gets no hsbw,
        // closepath or endchar from it.
        Bytes(shown);
        Produced("End       (0F)");
        return true;
      default: {
        // Read as a number (from the command byte on), then one byte skipped.
        const int v0 = command;
        if (v0 >= 247 && v0 <= 254) {
          const auto second = reader_.Byte();
          if (!second) break;
          shown += " " + Hex(*second);
        }
        const auto skipped = reader_.Byte();
        if (!skipped) break;
        shown += " " + Hex(*skipped);
        Bytes(shown);
        continue;
      }
    }
    // A number or a skipped byte lay past the end of the block.
    Bytes(shown);
    return Damaged(app_msg::OutlineCut);
  }
  // Running out of bytes between two commands is not damage; the lines collected so far stand.
  return true;
}

bool Conversion::ReadStems(bool horizontal, std::vector<Stem>& stems, std::string& shown) {
  const auto count = reader_.Number();
  if (!count) return false;
  shown += " " + count->Shown;
  if (count->Value < 0 || count->Value > ob::MaxStems) {
    // Fault is set here for a bad count, but stays empty when bytes run out; HintPart uses that
    // difference to choose its message.
    Fault = std::string(app_msg::OutlineStemCount);
    return false;
  }
  for (int i = 0; i < count->Value; ++i) {
    const auto a = reader_.Number();
    // The second number is read only if the first was there, so one test of b covers both.
    const auto b = a ? reader_.Number() : std::nullopt;
    if (!b) return false;
    shown += " " + a->Shown + " " + b->Shown;
    // Vertical stems are measured from the side bearing, which the second pass has moved by x_.
    // The trace below still shows the number as the block has it.
    const int position = horizontal ? a->Value : a->Value - x_;
    stems.push_back({position, b->Value});
    Produced(std::string(horizontal ? "hstem" : "vstem") + " (03) " + std::to_string(a->Value) + " " +
             std::to_string(b->Value));
    if (view_) {
      if (horizontal)
        view_->HStem(position, b->Value);
      else
        view_->VStem(position, b->Value);
    }
  }
  return true;
}

std::string StemText(const Stem& stem, bool horizontal) {
  return std::to_string(stem.Position) + " " + std::to_string(stem.Width) + (horizontal ? " hstem" : " vstem");
}

void Append(std::string& group, const std::string& text) {
  if (!group.empty()) group += " ";
  group += text;
}

bool Conversion::HintPart() {
  // Each section starts only while bytes remain; one that starts and runs
  // out is damaged.
  if (!reader_.More()) return true;
  const unsigned char command = *reader_.Byte();
  std::string shown = Hex(command);
  // An unexpected byte is noted in the trace, and reading goes on as if hints followed.
  if (command != ob::Hints) Produced(Hex(command) + std::string(app_msg::OutlineNotHints));
  const auto fail = [&]() {
    Bytes(shown);
    return Fault.empty() ? Damaged(app_msg::OutlineCut) : false;
  };
  if (reader_.More() && !ReadStems(true, hstems_, shown)) return fail();
  if (reader_.More() && !ReadStems(false, vstems_, shown)) return fail();
  Bytes(shown);
  if (!reader_.More()) return true;

  // The stem tables have been traced as one line; the grouping numbers start a new one.
  shown.clear();
  const auto count = reader_.Number();
  if (!count) return fail();
  shown = count->Shown;
  if (count->Value < 0) {
    Fault = std::string(app_msg::OutlineMissingStem);
    return fail();
  }
  // line_ is one past the last numbered command, so this is the highest number a group may refer
  // to.
  const int lastCommand = line_ - 1;
  // Group 0 holds the hints in force from the start; it exists even if no pair fills it.
  std::vector<HintGroup> groups(1);
  // A count of 0 means no grouping, so all stems apply from the start, the vertical ones first.
  if (count->Value == 0) {
    for (const Stem& s : vstems_) Append(groups[0].Stems, StemText(s, false));
    for (const Stem& s : hstems_) Append(groups[0].Stems, StemText(s, true));
  }
  for (int i = 0; i < count->Value; ++i) {
    const auto kind = reader_.Number();
    const auto index = kind ? reader_.Number() : std::nullopt;
    if (!index) return fail();
    shown += " " + kind->Shown + " " + index->Shown;
    // This pair opens a group, and its second number is the command after which the group takes
    // effect. Other pairs add one stem to the group opened last, their second number being a
    // 0-based index into the stem table.
    if (kind->Value == ob::NewGroup) {
      if (index->Value < 0 || index->Value > lastCommand) {
        Fault = std::string(app_msg::OutlineMissingCommand);
        return fail();
      }
      groups.push_back({index->Value, {}});
      continue;
    }
    const std::vector<Stem>* table = kind->Value == ob::HorizontalKind ? &hstems_
                                     : kind->Value == ob::VerticalKind ? &vstems_
                                                                       : nullptr;
    if (!table || index->Value < 0 || static_cast<std::size_t>(index->Value) >= table->size()) {
      Fault = std::string(app_msg::OutlineMissingStem);
      return fail();
    }
    Append(groups.back().Stems, StemText((*table)[static_cast<std::size_t>(index->Value)], table == &hstems_));
  }
  Bytes(shown);
  if (!groups[0].Stems.empty()) Add(2, groups[0].Stems, ob::Hints);
  for (std::size_t g = 1; g < groups.size(); ++g) {
    std::string text = "newhints ";
    if (!groups[g].Stems.empty()) text += groups[g].Stems + " ";
    // A group for command 3 gets key 14: after the command at 12 and a closepath at 13, before
    // command 4 at 16. A group without stems still writes "newhints endhints".
    Add(groups[g].At * 4 + 2, text + "endhints", ob::Hints);
  }
  return true;
}

std::string Conversion::CommandText() const {
  // The work list is sorted by its key and, within one key, by its text.
  std::vector<WorkLine> sorted = work_;
  std::sort(sorted.begin(), sorted.end(),
            [](const WorkLine& a, const WorkLine& b) { return a.Key != b.Key ? a.Key < b.Key : a.Text < b.Text; });
  std::string text;
  for (const WorkLine& line : sorted) {
    std::string_view code(line.Text);
    // "10 20 rmoveto (00)" is cut to "10 20 rmoveto" once the blanks are trimmed. The sorted lines
    // must stay alive while code points into them.
    code = code.substr(0, code.find('('));
    while (!code.empty() && code.front() == ' ') code.remove_prefix(1);
    while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
    if (code.empty()) continue;
    if (!text.empty()) text += ' ';
    text += code;
  }
  return text;
}

}  // namespace

ForeignOutline ImportForeignOutline(std::string_view block, const FontModel& font, Host& host, GlyphView* view,
                                    const GlyphViewOptions& options, bool lineSelected) {
  ForeignOutline result;
  // The shared way out for a fault: the message goes to the result and the status line, the record
  // is emptied and the view's trace is ended. Name stays filled if it was found.
  const auto fail = [&](std::string fault) {
    result.Fault = std::move(fault);
    result.Record.clear();
    host.SetStatus(result.Fault);
    if (view) view->EndTrace();
    return result;
  };

  std::string fault;
  const auto name = FindName(block, fault);
  if (!name) return fail(fault);
  result.Name = name->Name;
  // Needs the name's range, so the name must have been found first.
  const auto start = OutlineStart(block, *name);
  if (!start) return fail(std::string(app_msg::OutlineMissing));

  // The first reading finds the left edge of the glyph as it stands.
  if (view) view->BeginTrace(options);
  Conversion first(block, *start, 0, false, view);
  if (!first.Run()) {
    result.ByteTrace = first.ByteTrace;
    result.LineTrace = first.LineTrace;
    return fail(first.Fault);
  }
  std::string firstText = first.CommandText();
  const CharStringEncoding encoded = EncodeCharString(firstText, 0, 0, host);
  // Name is the only field filled on this way out.
  if (!encoded.Ok) {
    if (view) view->EndTrace();
    return result;
  }
  Interpreter machine(font);
  // The encoded hsbw carries the block's own bearing, so XMin is the absolute left edge. The
  // second pass adds it to the bearing and takes it off the first move, which cancel out.
  const GlyphBox box = machine.RunAnalysis(encoded.Body, analysis_mode::BoundingBox).Box;
  if (view) view->FrameBox(box.XMin, box.YMin, box.XMax, box.YMax, outline_block::FirstPassBoxColour);

  // The second keeps the outline in its place and moves the side bearing.
  if (view) view->BeginTrace(options);
  Conversion second(block, *start, box.XMin, true, view);
  const bool ok = second.Run();
  result.ByteTrace = std::move(second.ByteTrace);
  result.LineTrace = std::move(second.LineTrace);
  // The position is shown counted from 1.
  const std::string nameLine = "Name: " + name->Name + " (" + std::to_string(name->NameAt + 1) + ")";
  result.ByteTrace.push_back(nameLine);
  if (view) view->TraceText(0, 0, nameLine);
  // Checked after the traces are stored, so a block damaged in its hints still shows how far the
  // reading came.
  if (!ok) return fail(second.Fault);
  if (view) view->EndTrace();

  result.CommandText = second.CommandText();
  // CommandText is filled either way; only the clipboard record depends on a selected line.
  if (lineSelected)
    result.Record = std::string(ClipTags[clip_tag::UnboundChr]) + "/" + name->Name + " " + result.CommandText;
  return result;
}

}  // namespace vorn
