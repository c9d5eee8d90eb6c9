/*
 * Turns the selected letter into a seac composite in three stages: find the centre where the acute
 * sits, work out the offset that brings the accent's centre there, and assemble the new body from
 * encoded pieces. The checks for missing or unsuitable charstrings come before the first change to
 * the font. Only then is the old shape duplicated, the undo record written and the body replaced.
 * The acute's offsets stay in ctx.State, so a later call can use them when the font has no usable
 * acute composite.
 */
#include "app/make_hungarumlaut.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/app_messages.h"
#include "app/apply_code.h"
#include "app/clip_tags.h"
#include "app/edit_clipboard.h"
#include "app/nudge.h"
#include "app/settings.h"
#include "core/charstring_codec.h"
#include "core/charstring_reader.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/text_util.h"
#include "glyph/charstring_display.h"

namespace vorn {

namespace {

constexpr std::string_view kHungarumlaut = "hungarumlaut";
constexpr int kMakeFromDoubleName = 2;  // the setting's value that renames the letter itself

// The midpoint of two coordinates, its integer part taken downwards.
int Middle(int a, int b) { return static_cast<int>(std::floor((a + b) / 2.0)); }

GlyphBox Moved(const GlyphBox& box, int dx, int dy) {
  // Box coordinates are 16 bits wide, so a sum beyond that range is held at its limit instead of
  // wrapping: 32760 + 20 gives 32767.
  const auto clamp16 = [](int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
  return GlyphBox{clamp16(box.XMin + dx), clamp16(box.YMax + dy), clamp16(box.XMax + dx), clamp16(box.YMin + dy)};
}

// The bytes of "sb wx hsbw" at the start of a body; nullopt otherwise.
std::optional<std::string> HsbwPrefix(std::string_view body) {
  // Only two plain numbers followed by hsbw match. A width written as a division, such as "40 5000
  // 10 div hsbw", has a number in third place and gives nullopt.
  CharStringReader reader(body);
  const CharStringItem sb = reader.Next();
  const CharStringItem wx = reader.Next();
  const CharStringItem hsbw = reader.Next();
  if (sb.kind != CharStringItem::Kind::Number || wx.kind != CharStringItem::Kind::Number ||
      hsbw.kind != CharStringItem::Kind::Command || hsbw.code != cmd::Hsbw.Code)
    return std::nullopt;
  return std::string(body.substr(0, hsbw.offset + hsbw.length));
}

// FindCharStringLine gives 0 for a name the font lacks, which becomes a null body here.
const std::string* CharStringBody(const FontModel& font, int line) { return line > 0 ? font.BodyOfLine(line) : nullptr; }

}  // namespace

void MakeHungarumlaut(EditContext& ctx) {
  FontModel& font = ctx.Font;
  const int setting = ctx.Config.Main.hungarumlaut;
  if (setting == 0) return;
  int line = ctx.Listing.CurrentLine;
  if (!font.IsCharStringLine(line)) return;
  const std::string selected(text::Trim(font.LineText(line), text::Spaces));
  if (std::find(DoubleAcuteLetters.begin(), DoubleAcuteLetters.end(), selected) == DoubleAcuteLetters.end()) return;
  if (font.MasterCount > 0) {
    ctx.Ui.Beep();
    return;
  }
  // Position 0 is the slash, so "/otilde" gives "o".
  const std::string letter = selected.substr(1, 1);
  // seac names its base by StandardEncoding code, which for o, u, O and U equals the ASCII code.
  const int letterCode = static_cast<unsigned char>(letter.front());
  // The side bearing of the composite the interpreter ran last (normally
  // the shown letter's).
  const int compositeSb = ctx.Display.LastSeac().CompositeSideBearing;

  // Where the letter's acute composite puts its acute; else where the
  // previous use of the command put the accent.
  if (const std::string* acute = CharStringBody(font, font.FindCharStringLine("/" + letter + "acute"))) {
    const auto asb = FindSeacOperand(*acute, SeacAxis::SideBearing);
    const auto adx = FindSeacOperand(*acute, SeacAxis::X);
    const auto ady = FindSeacOperand(*acute, SeacAxis::Y);
    if (asb && adx && ady) {
      // seac places the accent's origin at the composite's side bearing plus adx minus asb: 40 +
      // 150 - 30 gives 160. The vertical offset is ady as it stands.
      ctx.State.MakeOffsetX = compositeSb + adx->Value - asb->Value;
      ctx.State.MakeOffsetY = ady->Value;
    }
  }
  const GlyphBox acuteBox =
      Moved(ctx.Display.CharBoundingBox(-1, "/acute", true), ctx.State.MakeOffsetX, ctx.State.MakeOffsetY);
  ctx.View.DrawMarkBox(acuteBox, AcuteBoxColour);
  const int targetX = Middle(acuteBox.XMin, acuteBox.XMax);
  const int targetY = Middle(acuteBox.YMin, acuteBox.YMax);

  const std::string letterName = "/" + letter;
  const std::string* letterBody = CharStringBody(font, font.FindCharStringLine(letterName));
  if (!letterBody) {
    ctx.Ui.MessageBox(letterName + std::string(app_msg::NotFoundSuffix));
    return;
  }
  const std::optional<std::string> prefix = HsbwPrefix(*letterBody);
  const std::string accentName = "/" + std::string(kHungarumlaut);
  const int accentLine = font.FindCharStringLine(accentName);
  const std::string* accentBody = CharStringBody(font, accentLine);
  if (!accentBody) {
    ctx.Ui.MessageBox(accentName + std::string(app_msg::NotFoundSuffix));
    return;
  }
  const CharStringItem accentSb = CharStringReader(*accentBody).Next();
  // A letter or accent that does not begin with its side bearing and width
  // gives no composite.
  if (!prefix || accentSb.kind != CharStringItem::Kind::Number) {
    ctx.Ui.Beep();
    return;
  }
  // Charstrings are numbered from 0, starting at the line after CharStringsLine.
  const GlyphBox accentBox = ctx.Display.CharBoundingBox(accentLine - font.CharStringsLine - 1);
  // The offset is the distance between the two centres: a target at 300 and an accent centred at
  // 180 give 120.
  const int ox = targetX - Middle(accentBox.XMin, accentBox.XMax);
  const int oy = targetY - Middle(accentBox.YMin, accentBox.YMax);
  ctx.View.DrawMarkBox(Moved(accentBox, ox, oy), HungarumlautBoxColour);

  // The operands must follow in seac's order: asb, adx, ady, bchar, achar. The letter's own hsbw
  // comes first, so the composite keeps the letter's side bearing and width.
  std::string composite = *prefix;
  composite += accentBody->substr(0, accentSb.length);
  // Inverts the formula used for the acute: with ox 120, compositeSb 40 and asb 30, adx is 110,
  // and 40 + 110 - 30 is 120 again.
  composite += EncodeNumber(ox - compositeSb + accentSb.value);
  composite += EncodeNumber(oy);
  composite += EncodeNumber(letterCode);
  composite += EncodeNumber(HungarumlautCode);
  composite += CommandBytes(cmd::Seac);

  // Keep the old shape under another name, unless that name exists.
  if (!selected.ends_with(kHungarumlaut)) {
    // "/otilde" becomes "/ohungarumlaut" under kMakeFromDoubleName and "/otildeorig" under the
    // other settings.
    const std::string target =
        setting == kMakeFromDoubleName ? selected.substr(0, 2) + std::string(kHungarumlaut) : selected + "orig";
    if (font.FindCharStringLine(target) == 0) {
      const InsertResult copy = DuplicateLine(ctx, line);
      if (copy.Inserted > 0) {
        // A copy inserted at or above the letter has pushed it down one line.
        if (copy.LastInsertedLine <= line) ++line;
        // Under kMakeFromDoubleName the letter takes the new name and the copy keeps the old one;
        // otherwise the copy is renamed.
        const int renamed = setting == kMakeFromDoubleName ? line : copy.LastInsertedLine;
        font.FontListing[static_cast<std::size_t>(renamed)].Text = target;
        ++font.FontChanged;
        ctx.View.ListingChanged();
      }
    }
  }

  // Looked up only now, because the duplication may have moved the letter to another line.
  std::string* body = font.BodyOfLine(line);
  if (!body) return;
  UndoRecord record;
  // Must be taken before the body is overwritten, and after any renaming, so that the record
  // carries the line's present name with its old bytes.
  record.Text = std::string(ClipTags[clip_tag::CharString]) + font.LineText(line) + " " + ToHex(*body);
  record.Line = line;
  record.View = CurrentUndoView(ctx);
  record.Caption = UndoMakeCaption(ClipTags[clip_tag::CharString]);
  SetUndo(ctx, std::move(record));
  ++font.FontChanged;
  *body = composite;
  if (ctx.Listing.CurrentLine == line)
    ctx.View.ShowLineAgain();
  else
    ctx.View.SelectLine(line);
}

}  // namespace vorn
