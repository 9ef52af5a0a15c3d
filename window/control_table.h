// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>

namespace velkari::ui {

// Places and sizes are twips, as the window was designed: 1/1440 inch, 15 to
// one pixel at 96 dpi (100 %).
inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kDesignDpi = 96;

// Twips to pixels at `dpi`, rounded to nearest (halves away from zero). Qt
// lays out in device-independent pixels, so it converts at 96 dpi and lets
// its high-DPI scaling do the rest; Win32 converts at the window's own dpi.
constexpr int TwipsToPixels(int twips, int dpi = kDesignDpi) {
  const long long scaled = static_cast<long long>(twips) * dpi;
  const long long half = kTwipsPerInch / 2;
  return static_cast<int>(scaled >= 0 ? (scaled + half) / kTwipsPerInch
                                      : -((-scaled + half) / kTwipsPerInch));
}

struct TwipRect {
  int left;
  int top;
  int width;
  int height;
};

// The seventh item of the window's system menu, Close, goes when it loads.
inline constexpr unsigned kTrimmedMenuPosition = 6;

// The caption of every message box of the program.
inline constexpr std::string_view kMessageCaption = "velkari";

// The client area the window was designed for; it opens maximised.
inline constexpr TwipRect kDesignedClientArea{45, 330, 11910, 7980};

enum class ControlKind { PictureBox, Frame, Label, PushButton, TextBox };

enum class Colour {
  System,          // the control's own system colours
  InfoBackground,  // the tooltip background, Windows' COLOR_INFOBK
  Blue,            // 0x0000FF
  DarkBlue,        // 0x0000C0
};

// The window's own background, behind every control that has none.
inline constexpr Colour kFormBackground = Colour::InfoBackground;

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The colour `colour` stands for when the table fixes it; none for the
// colours each front end takes from the system (System, InfoBackground).
constexpr std::optional<Rgb> FixedColour(Colour colour) {
  switch (colour) {
    case Colour::Blue:
      return Rgb{0x00, 0x00, 0xFF};
    case Colour::DarkBlue:
      return Rgb{0x00, 0x00, 0xC0};
    case Colour::System:
    case Colour::InfoBackground:
      break;
  }
  return std::nullopt;
}

struct FontStyle {
  double points;
  bool bold;
};

inline constexpr FontStyle kDefaultFont{8.25, false};

// The face the window was drawn with; the application maps it to an
// installed sans face with full Turkish coverage.
inline constexpr std::string_view kDesignFontFamily = "MS Sans Serif";

inline constexpr int kNoIndex = -1;

struct ControlRow {
  std::string_view name;
  int index;  // member of a control array, or kNoIndex
  ControlKind kind;
  std::string_view parent;  // a frame's name, or empty for the window
  TwipRect place;           // relative to the parent
  std::string_view text;
  FontStyle font;
  Colour fore;
  Colour back;
  int tab_index;
  bool enabled;
  std::string_view accessible_name;  // when the text alone does not tell
  std::string_view accessible_description;
};

// The window's caption: the program's title and its author credit.
inline constexpr std::string_view kWindowCaption =
    "Velkari Programı — Hazırlayan: Velkari geliştiricileri";

// The window's name for screen readers: the caption as it reads aloud, with
// no dash or colon to be spoken as a word.
inline constexpr std::string_view kWindowAccessibleName =
    "Velkari Programı, Hazırlayan Velkari geliştiricileri";

inline constexpr std::string_view kRightsNotice =
    "© 2026 Velkari geliştiricileri. GNU GPL sürüm 3 ile özgürce dağıtılabilir.";

// The warning in the frame Frame2, as Label4 shows it; told to screen
// readers, without its leading blanks, as the description of the frame.
inline constexpr std::string_view kWarningText =
    "  Bu puanlar, bir dershanenin tahmini puan hesaplarmalarına göre hazırlanmıştır.";

// What a count field accepts, told to screen readers on every visit, so as
// short as it can be said (about two and a half seconds at espeak-ng's usual
// speed); a result field has its name and value, and nothing to tell beyond
// them. Like every text for screen readers, no colon, semicolon or dash,
// which would be spoken.
inline constexpr std::string_view kCountHint = "En çok 45, boşsa 0.";

// clang-format off
namespace detail {
using K = ControlKind;
using C = Colour;
inline constexpr FontStyle kNormal = kDefaultFont;
inline constexpr FontStyle kBold{8.25, true};

constexpr ControlRow Field(std::string_view name, int left, int top, int width,
                            int tab_index, bool enabled, std::string_view accessible) {
  return {name, kNoIndex, K::TextBox, {}, {left, top, width, 285}, {}, kNormal,
          C::System, C::System, tab_index, enabled, accessible,
          enabled ? kCountHint : std::string_view{}};
}

constexpr ControlRow Caption(int index, int left, int top, int width, std::string_view text,
                              int tab_index) {
  return {"Label1", index, K::Label, {}, {left, top, width, 255}, text, kNormal,
          C::Blue, C::InfoBackground, tab_index, true, {}, {}};
}
}  // namespace detail
// clang-format on

// Every control of the window, in the window's control order.
// clang-format off
inline constexpr std::array kControls{
    ControlRow{"Picture2", kNoIndex, detail::K::PictureBox, {}, {120, 120, 855, 855}, {},
                kDefaultFont, Colour::System, Colour::System, 38, true,
                "Kep", "Sarı bir mezuniyet kepi çizimi"},
    ControlRow{"Picture1", kNoIndex, detail::K::PictureBox, {}, {8040, 1440, 3735, 3735}, {},
                kDefaultFont, Colour::System, Colour::System, 35, true,
                "Kronometre", "Kronometre tutan bir el çizimi"},
    ControlRow{"Frame2", kNoIndex, detail::K::Frame, {}, {240, 7560, 2895, 1095}, "Uyarı",
                kDefaultFont, Colour::Blue, Colour::InfoBackground, 33, true, {},
                kWarningText.substr(kWarningText.find_first_not_of(' '))},
    ControlRow{"Label4", kNoIndex, detail::K::Label, "Frame2", {240, 240, 2535, 735},
                kWarningText, kDefaultFont, Colour::Blue, Colour::InfoBackground, 34, true, {}, {}},
    ControlRow{"Command1", kNoIndex, detail::K::PushButton, {}, {3960, 3600, 1695, 375}, "ÇIKIŞ",
                kDefaultFont, Colour::System, Colour::System, 32, true, {},
                "Programı hemen kapatır, yazılan sayılar kaybolur."},
    ControlRow{"Frame1", kNoIndex, detail::K::Frame, {}, {240, 4800, 5175, 2655}, "Telif Hakkı",
                {13.5, false}, Colour::Blue, Colour::InfoBackground, 30, true, {}, {}},
    ControlRow{"Label3", kNoIndex, detail::K::Label, "Frame1", {240, 480, 4695, 1935},
                kRightsNotice, {18, false}, Colour::Blue, Colour::InfoBackground, 31, true, {}, {}},
    detail::Field("Text15", 6240, 3120, 1695, 29, false, "Eşit Ağırlık ham puanı"),
    detail::Field("Text14", 3960, 3120, 1695, 28, false, "Sözel ham puanı"),
    detail::Field("Text13", 1560, 3120, 1695, 27, false, "Sayısal ham puanı"),
    detail::Field("Text12", 6360, 2160, 1215, 21, false, "Sosyal neti"),
    detail::Field("Text11", 4800, 2160, 1215, 20, false, "Türkçe neti"),
    detail::Field("Text10", 3240, 2160, 1215, 19, false, "Fen neti"),
    detail::Field("Text9",  1560, 2160, 1215, 18, false, "Matematik neti"),
    detail::Field("Text8",  6360, 1800, 1215, 17, true, "Sosyal yanlış sayısı"),
    detail::Field("Text7",  4800, 1800, 1215, 16, true, "Türkçe yanlış sayısı"),
    detail::Field("Text6",  3240, 1800, 1215, 15, true, "Fen yanlış sayısı"),
    detail::Field("Text5",  1560, 1800, 1215, 14, true, "Matematik yanlış sayısı"),
    detail::Field("Text4",  6360, 1440, 1215, 13, true, "Sosyal doğru sayısı"),
    detail::Field("Text3",  4800, 1440, 1215, 12, true, "Türkçe doğru sayısı"),
    detail::Field("Text2",  3240, 1440, 1215, 11, true, "Fen doğru sayısı"),
    detail::Field("Text1",  1560, 1440, 1215, 10, true, "Matematik doğru sayısı"),
    // A standard push button does not paint its back colour, so the blue
    // back colour of the design is not shown.
    ControlRow{"b1", kNoIndex, detail::K::PushButton, {}, {1440, 3600, 1935, 375}, "Hesapla ",
                kDefaultFont, Colour::System, Colour::System, 9, true, {}, {}},
    ControlRow{"Label2", 1, detail::K::Label, {}, {8040, 5280, 3735, 255},
                "                  KOŞMAK LAZIM !", detail::kBold, Colour::DarkBlue,
                Colour::InfoBackground, 37, true, {}, {}},
    ControlRow{"Label2", 0, detail::K::Label, {}, {8040, 1080, 3735, 375},
                "           BAŞARILI OLMAK İÇİN . . .", detail::kBold, Colour::DarkBlue,
                Colour::InfoBackground, 36, true, {}, {}},
    detail::Caption(13, 240,  3120, 855, "Ham", 26),
    detail::Caption(12, 6240, 2760, 855, "Eşit Ağırlık", 25),
    detail::Caption(11, 3960, 2760, 855, "Sözel", 24),
    detail::Caption(10, 1560, 2760, 855, "Sayısal", 23),
    detail::Caption(9,  240,  2760, 855, "PUANLAR", 22),
    detail::Caption(8,  240,  2160, 615, "Net", 8),
    detail::Caption(7,  240,  1800, 615, "Yanlış", 7),
    detail::Caption(6,  240,  1440, 615, "Doğru", 6),
    detail::Caption(5,  6360, 1080, 615, "Sosyal", 5),
    detail::Caption(4,  4800, 1080, 615, "Türkçe", 4),
    detail::Caption(3,  3240, 1080, 375, "Fen ", 3),
    detail::Caption(2,  240,  1080, 855, "DERSLER", 2),
    detail::Caption(1,  1560, 1080, 855, "Matematik", 1),
    ControlRow{"Label1", 0, detail::K::Label, {}, {2160, 120, 5055, 495}, "VELKARI",
                {18, true}, Colour::Blue, Colour::InfoBackground, 0, true, {}, {}},
};

// The row of the control called `name` (with `index` for a member of a
// control array), or kControls.size() when there is none.
constexpr std::size_t RowOf(std::string_view name, int index = kNoIndex) {
  for (std::size_t row = 0; row < kControls.size(); ++row) {
    if (kControls[row].name == name && kControls[row].index == index) return row;
  }
  return kControls.size();
}

// The row of field Text`field` (1..15), the fields the calculation numbers.
constexpr std::size_t FieldRow(int field) {
  constexpr std::string_view kNames[] = {"Text1",  "Text2",  "Text3",  "Text4",  "Text5",
                                         "Text6",  "Text7",  "Text8",  "Text9",  "Text10",
                                         "Text11", "Text12", "Text13", "Text14", "Text15"};
  return RowOf(kNames[field - 1]);
}

// A control's name as a user of the design knows it: its name, and for a
// member of a control array its index in brackets, as in "Label1(3)".
inline std::string DisplayName(const ControlRow& row) {
  std::string name(row.name);
  if (row.index != kNoIndex) {
    name += '(';
    name += std::to_string(row.index);
    name += ')';
  }
  return name;
}

// Whether the control takes the keyboard focus and is a Tab stop: the
// buttons, the pictures and the fields one types into. A disabled field
// shows a result and takes neither focus nor input.
constexpr bool TakesFocus(const ControlRow& row) {
  switch (row.kind) {
    case ControlKind::TextBox:
      return row.enabled;
    case ControlKind::PushButton:
    case ControlKind::PictureBox:
      return true;
    case ControlKind::Frame:
    case ControlKind::Label:
      break;
  }
  return false;
}

// The place of a row in twips from the window's client area: a control
// inside a frame is placed relative to that frame.
constexpr TwipRect PlaceInWindow(const ControlRow& row) {
  TwipRect place = row.place;
  if (!row.parent.empty()) {
    const TwipRect frame = kControls[RowOf(row.parent)].place;
    place.left += frame.left;
    place.top += frame.top;
  }
  return place;
}

// A frame's bottom line is two pixels high at 96 dpi.
inline constexpr int kFrameLineTwips = 30;

// The lowest pixel, counted from the window's client area at `dpi`, that a
// control inside the frame `frame` may reach: just above the frame's bottom
// line. A wrapped label in a frame whose last line would be cut grows down to
// it, and no further.
constexpr int FrameInnerBottom(std::string_view frame, int dpi = kDesignDpi) {
  const TwipRect place = kControls[RowOf(frame)].place;
  return TwipsToPixels(place.top + place.height, dpi) - TwipsToPixels(kFrameLineTwips, dpi);
}

namespace detail {
constexpr bool IsWholePixels(int twips) { return twips * kDesignDpi % kTwipsPerInch == 0; }

constexpr bool EveryPlaceIsWholePixels() {
  for (const ControlRow& row : kControls) {
    const TwipRect& p = row.place;
    if (!IsWholePixels(p.left) || !IsWholePixels(p.top) || !IsWholePixels(p.width) ||
        !IsWholePixels(p.height)) {
      return false;
    }
  }
  const TwipRect& area = kDesignedClientArea;
  return IsWholePixels(area.width) && IsWholePixels(area.height) &&
         IsWholePixels(kFrameLineTwips);
}
}  // namespace detail

// At 96 dpi the design is whole pixels, so no front end's rounding can move a
// control there.
static_assert(detail::EveryPlaceIsWholePixels(),
              "every place and size in the control table is a whole number of pixels at 96 dpi");

// Positions in kControls of every control, in tab order (ties keep table
// order).
inline std::array<std::size_t, kControls.size()> TabOrder() {
  std::array<std::size_t, kControls.size()> order{};
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) {
    return kControls[a].tab_index < kControls[b].tab_index;
  });
  return order;
}

}  // namespace velkari::ui
