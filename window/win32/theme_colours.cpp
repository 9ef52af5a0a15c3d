// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/theme_colours.h"

#include <optional>

#include "window/win32/text_contrast.h"

namespace velkari::win32 {
namespace {

// Reads the theme's colours from Windows, lets ReadableText choose the text colour and converts
// the choice back to a COLORREF. Both public colour functions go through Readable and differ only
// in the described colour and the pair of system colours they pass.
ui::Rgb ToRgb(COLORREF colour) {
  return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

COLORREF ToColorRef(ui::Rgb colour) { return RGB(colour.red, colour.green, colour.blue); }

TextColours Readable(std::optional<ui::Rgb> described, int back_index, int text_index) {
  const COLORREF back = GetSysColor(back_index);
  const ui::Rgb text = ReadableText(described, ToRgb(back), ToRgb(GetSysColor(text_index)),
                                    HighContrast());
  return {ToColorRef(text), back, back_index};
}

}  // namespace

bool HighContrast() {
  // cbSize must be set before the call, which otherwise fails; a failed call counts as no high
  // contrast.
  HIGHCONTRASTW setting{};
  setting.cbSize = sizeof(setting);
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(setting), &setting, 0) != 0 &&
         (setting.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

TextColours OnInfoBackground(ui::Colour fore) {
  return Readable(ui::FixedColour(fore), COLOR_INFOBK, COLOR_INFOTEXT);
}

TextColours OfResult() { return Readable(std::nullopt, COLOR_BTNFACE, COLOR_BTNTEXT); }

}  // namespace velkari::win32
