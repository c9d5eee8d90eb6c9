// The seven menu entries that are enabled and disabled together by bit mask
// (focus changes, dialogs with edit fields, packing).
#pragma once

namespace vorn {

namespace menu_group {
inline constexpr int Cut = 1;
inline constexpr int Copy = 2;
inline constexpr int Paste = 4;
inline constexpr int ImportKerning = 8;    // "Import &kerning from AFM"
inline constexpr int ImportEncoding = 16;  // "&Import Encoding..."
inline constexpr int CopyUnbound = 32;     // "Copy un&bound", only ever enabled
inline constexpr int Popup = 64;           // the "&Popup" menu
inline constexpr int All = 127;

// The masks the program uses.
inline constexpr int CodeBoxFocus = Cut + Copy + Paste + ImportEncoding + Popup;
inline constexpr int ListingFocus = Cut + Copy + Paste + ImportEncoding + CopyUnbound + Popup;
inline constexpr int DialogEdit = Cut + Copy;
inline constexpr int Packing = Cut + Paste + ImportEncoding + Popup;
}  // namespace menu_group

class MenuGroups {
 public:
  explicit MenuGroups(int enabled = menu_group::All) : enabled_(enabled & menu_group::All) {}

  void Disable(int mask) { enabled_ &= ~mask; }
  void Enable(int mask) { enabled_ |= mask & menu_group::All; }
  bool IsEnabled(int bit) const { return (EnabledMask() & bit) == bit; }
  int EnabledMask() const { return enabled_ & ~held_; }

  // Keeps the entries of mask disabled whatever enables them meanwhile (a
  // focus change while a font is packed) until they are released.
  void Hold(int mask) { held_ |= mask & menu_group::All; }
  void Release(int mask) { held_ &= ~mask; }

 private:
  int enabled_;
  int held_ = 0;
};

}  // namespace vorn
