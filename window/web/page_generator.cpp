// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the page's index.html from the control table: the same controls,
// names, captions (blanks kept), colours, tab order, accessible names and
// hints as the desktop windows, in tab order, each with its designed place.
// The page's style sheet places them (window/web/page/velkari.css); the loader
// scales the table by the sizes written here (window/fit_scale.h's rule).
//
//   velkari_web_page STYLE-SHEET-TEMPLATE OUTPUT-FOLDER
//
// writes OUTPUT-FOLDER/index.html and OUTPUT-FOLDER/velkari.css, the template
// with the table's sizes and the readable colours of both palettes filled in.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "calc/calculate_scores.h"
#include "window/control_table.h"
#include "window/fit_scale.h"

namespace {

using velkari::ui::ControlKind;
using velkari::ui::ControlRow;
using velkari::ui::kControls;

// The least dpi the page lays the designed table out at; a viewport smaller
// than the table at this dpi gets the single column instead. At 88 dpi the
// 8.25 pt captions are 10 CSS px.
constexpr int kLeastTableDpi = 88;

std::string Escape(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The element id of a control: its name, with a member's index after "_"
// ("Label1_3"), since brackets are awkward in CSS selectors.
std::string Id(const ControlRow& row) {
  std::string id(row.name);
  if (row.index != velkari::ui::kNoIndex) {
    id += '_';
    id += std::to_string(row.index);
  }
  return id;
}

std::string Px(int twips) {
  // Every place is whole pixels at 96 dpi (control_table.h asserts it).
  return std::to_string(velkari::ui::TwipsToPixels(twips));
}

// A number for CSS, shortest form.
std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

const char* ColourClass(velkari::ui::Colour colour) {
  switch (colour) {
    case velkari::ui::Colour::Blue: return "fore-blue";
    case velkari::ui::Colour::DarkBlue: return "fore-darkblue";
    case velkari::ui::Colour::System:
    case velkari::ui::Colour::InfoBackground: break;
  }
  return nullptr;
}

// Where a control sits in the single column: a CSS grid of a caption column
// and three columns. The count and net block (DERSLER to Text12) is the
// designed block transposed, a test to a row, Doğru, Yanlış and Net side by
// side; the score block (PUANLAR to Text15) likewise, a score to a row.
struct Cell {
  int row;
  int column;
  int span;
};

template <typename Pick>
int RankIn(int value, Pick pick) {
  std::set<int> values;
  for (const ControlRow& row : kControls) {
    if (pick(row)) values.insert(row.place.left);
  }
  int rank = 0;
  for (const int v : values) {
    if (v == value) return rank;
    ++rank;
  }
  return -1;
}

// The labels and fields between the rows of two controls, inclusive, left
// of the stopwatch.
bool Between(const ControlRow& row, std::string_view first, int first_index,
             std::string_view last) {
  const int top = kControls[velkari::ui::RowOf(first, first_index)].place.top;
  const int bottom = kControls[velkari::ui::RowOf(last)].place.top;
  return row.parent.empty() &&
         (row.kind == ControlKind::TextBox || row.kind == ControlKind::Label) &&
         row.place.top >= top && row.place.top <= bottom &&
         row.place.left < kControls[velkari::ui::RowOf("Picture1")].place.left;
}

// The counts and nets, from the DERSLER row to the Net row, and the scores,
// from the PUANLAR row to the Ham row.
bool InCountBlock(const ControlRow& row) { return Between(row, "Label1", 2, "Text9"); }
bool InScoreBlock(const ControlRow& row) { return Between(row, "Label1", 9, "Text13"); }

int TopRank(const ControlRow& row, bool (*in_block)(const ControlRow&)) {
  std::set<int> tops;
  for (const ControlRow& r : kControls) {
    if (in_block(r)) tops.insert(r.place.top);
  }
  int rank = 0;
  for (const int t : tops) {
    if (t == row.place.top) return rank;
    ++rank;
  }
  return -1;
}

// The rows of the single column: the title, five of the count block, four
// of the score block, the buttons, then the frames and pictures in tab order.
constexpr int kTitleRow = 1;
constexpr int kCountBlockRow = 2;
constexpr int kScoreBlockRow = 7;
constexpr int kButtonRow = 11;
constexpr int kRestRow = 12;

Cell NarrowCell(const ControlRow& row) {
  if (InCountBlock(row)) {
    return {kCountBlockRow + RankIn(row.place.left, InCountBlock), 1 + TopRank(row, InCountBlock),
            1};
  }
  if (InScoreBlock(row)) {
    const int column = 1 + TopRank(row, InScoreBlock);
    return {kScoreBlockRow + RankIn(row.place.left, InScoreBlock), column, column == 1 ? 1 : 3};
  }
  if (row.kind == ControlKind::PushButton) {
    // The buttons side by side, in their designed order left to right.
    return {kButtonRow, row.place.left < 3000 ? 1 : 3, 2};
  }
  if (row.kind == ControlKind::Label && row.index == 0 && row.name == "Label1") {
    return {kTitleRow, 1, 4};
  }
  return {0, 1, 4};  // the rest, in tab order, each the whole width
}

void WriteControl(std::ostream& out, const ControlRow& row, int rest_row) {
  const std::string id = Id(row);
  const velkari::ui::TwipRect place = velkari::ui::PlaceInWindow(row);
  Cell cell = NarrowCell(row);
  if (cell.row == 0) cell.row = rest_row;
  std::string style = "--l:" + Px(place.left) + ";--t:" + Px(place.top) + ";--w:" +
                      Px(place.width) + ";--h:" + Px(place.height) +
                      ";--f:" + Number(row.font.points) + ";--r:" +
                      std::to_string(cell.row) + ";--c:" + std::to_string(cell.column) +
                      ";--s:" + std::to_string(cell.span);
  std::string classes = "c";
  if (row.font.bold) classes += " bold";
  if (const char* colour = ColourClass(row.fore)) classes += std::string(" ") + colour;
  if (row.back == velkari::ui::Colour::InfoBackground) classes += " info";
  const std::string common = " id=\"" + id + "\" class=\"" + classes + "\" style=\"" + style +
                             "\" data-name=\"" + Escape(velkari::ui::DisplayName(row)) +
                             "\" data-tab=\"" + std::to_string(row.tab_index) + "\"";
  const std::string tabindex = velkari::ui::TakesFocus(row) ? " tabindex=\"0\"" : "";
  switch (row.kind) {
    case ControlKind::TextBox:
      if (row.enabled) {
        out << "<input" << common << " type=\"text\" inputmode=\"decimal\" autocomplete=\"off\""
            << " spellcheck=\"false\" aria-label=\"" << Escape(row.accessible_name)
            << "\" aria-describedby=\"count-hint\">\n";
      } else {
        out << "<output" << common << " aria-live=\"off\" aria-label=\""
            << Escape(row.accessible_name) << "\"></output>\n";
      }
      break;
    case ControlKind::PushButton:
      out << "<button" << common << " type=\"button\""
          << (row.accessible_description.empty() ? "" : " aria-describedby=\"" + id + "-hint\"")
          << ">" << Escape(row.text) << "</button>\n";
      if (!row.accessible_description.empty()) {
        out << "<span id=\"" << id << "-hint\" class=\"hidden-text\">"
            << Escape(row.accessible_description) << "</span>\n";
      }
      break;
    case ControlKind::Label:
      if (row.name == "Label1" && row.index == 0) {
        out << "<h1" << common << ">" << Escape(row.text) << "</h1>\n";
      } else {
        out << "<span" << common << ">" << Escape(row.text) << "</span>\n";
      }
      break;
    case ControlKind::PictureBox: {
      const bool cap = row.place.width < 1000;
      out << "<div" << common << tabindex << " role=\"img\" aria-label=\""
          << Escape(row.accessible_name) << "\" aria-describedby=\"" << id << "-hint\">"
          << "<img src=\"" << (cap ? "cap.gif\" width=\"210\" height=\"81\""
                                   : "stopwatch.jpg\" width=\"250\" height=\"250\"")
          << " style=\"--img-w:" << (cap ? 210 : 250) << ";--img-h:" << (cap ? 81 : 250) << "\" alt=\"\"></div>\n"
          << "<span id=\"" << id << "-hint\" class=\"hidden-text\">"
          << Escape(row.accessible_description) << "</span>\n";
      break;
    }
    case ControlKind::Frame:
      break;  // written with its labels, below
  }
}

std::string Page() {
  std::ostringstream out;
  // The table's extent at each dpi the page may lay it out at, largest
  // first: the loader takes the first that fits the viewport.
  std::string extents;
  for (int dpi = velkari::ui::kDesignDpi; dpi >= kLeastTableDpi; --dpi) {
    const velkari::ui::PixelSize e = velkari::ui::TableExtent(dpi);
    if (!extents.empty()) extents += ' ';
    extents += std::to_string(dpi) + ':' + std::to_string(e.width) + 'x' +
               std::to_string(e.height);
  }

  out << "<!DOCTYPE html>\n<html lang=\"tr\" data-extents=\"" << extents << "\">\n<head>\n"
      << "<meta charset=\"utf-8\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>" << Escape(velkari::ui::kWindowCaption) << "</title>\n"
      << "<meta name=\"description\" content=\"Doğru ve yanlış sayılarından netler ile "
         "Sayısal, Sözel ve Eşit Ağırlık ham puanları; internet gerekmez.\">\n"
      << "<meta name=\"color-scheme\" content=\"light dark\">\n"
      << "<link rel=\"manifest\" href=\"manifest.webmanifest\">\n"
      << "<link rel=\"icon\" href=\"icon-192.png\" type=\"image/png\">\n"
      << "<link rel=\"apple-touch-icon\" href=\"icon-192.png\">\n"
      << "<link rel=\"stylesheet\" href=\"velkari.css\">\n"
      << "<link rel=\"modulepreload\" href=\"velkari.js\">\n"
      << "<link rel=\"modulepreload\" href=\"velkari_core.js\">\n"
      << "<link rel=\"preload\" href=\"velkari.wasm\" as=\"fetch\" type=\"application/wasm\" "
         "crossorigin>\n"
      << "<script type=\"module\" src=\"velkari.js\"></script>\n"
      << "</head>\n<body>\n"
      << "<main id=\"Form1\" aria-label=\"" << Escape(velkari::ui::kWindowAccessibleName)
      << "\">\n";
  int rest_row = kRestRow;
  for (const std::size_t index : velkari::ui::TabOrder()) {
    const ControlRow& row = kControls[index];
    if (!row.parent.empty()) continue;  // inside its frame
    if (row.kind == ControlKind::Frame) {
      const std::string id = Id(row);
      const velkari::ui::TwipRect place = row.place;
      out << "<fieldset id=\"" << id << "\" class=\"c frame info" << (ColourClass(row.fore) ? std::string(" ") + ColourClass(row.fore) : "")
          << "\" style=\"--l:" << Px(place.left) << ";--t:" << Px(place.top) << ";--w:"
          << Px(place.width) << ";--h:" << Px(place.height) << ";--f:"
          << Number(row.font.points) << ";--r:" << rest_row++
          << ";--c:1;--s:4\" data-name=\"" << Escape(velkari::ui::DisplayName(row))
          << "\" data-tab=\"" << row.tab_index << "\">\n<legend>" << Escape(row.text)
          << "</legend>\n";
      for (const std::size_t inner : velkari::ui::TabOrder()) {
        const ControlRow& child = kControls[inner];
        if (child.parent != row.name) continue;
        const velkari::ui::TwipRect in = child.place;
        out << "<p id=\"" << Id(child) << "\" class=\"c inside info"
            << (ColourClass(child.fore) ? std::string(" ") + ColourClass(child.fore) : "")
            << "\" style=\"--l:" << Px(in.left) << ";--t:" << Px(in.top) << ";--w:"
            << Px(in.width) << ";--h:" << Px(in.height) << ";--f:"
            << Number(child.font.points) << "\" data-name=\""
            << Escape(velkari::ui::DisplayName(child)) << "\" data-tab=\"" << child.tab_index
            << "\">" << Escape(child.text) << "</p>\n";
      }
      out << "</fieldset>\n";
      continue;
    }
    const Cell cell = NarrowCell(row);
    WriteControl(out, row, rest_row);
    if (cell.row == 0) ++rest_row;
  }
  out << "<span id=\"count-hint\" class=\"hidden-text\">" << Escape(velkari::ui::kCountHint)
      << "</span>\n"
      << "<div id=\"announcement\" class=\"hidden-text\" role=\"status\" aria-live=\"polite\" "
         "aria-atomic=\"true\"></div>\n"
      << "</main>\n"
      << "<dialog id=\"message\" aria-labelledby=\"message-caption\" "
         "aria-describedby=\"message-text\">\n"
      << "<h2 id=\"message-caption\">" << Escape(velkari::ui::kMessageCaption) << "</h2>\n"
      << "<p id=\"message-text\">" << Escape(velkari::kWrongValueMessage) << "</p>\n"
      << "<form method=\"dialog\"><button id=\"message-ok\" value=\"ok\">Tamam</button></form>\n"
      << "</dialog>\n"
      << "<footer id=\"help\">\n"
      << "<p>Ondalık ayırıcı tarayıcınızın dilinden alınır, her Hesapla basışında yeniden "
         "okunur (Türkçede virgül: 33,75).</p>\n"
      << "<p id=\"exit-help\">ÇIKIŞ, ana ekrana eklenmiş uygulamanın penceresini kapatır; "
         "tarayıcı sekmesinde kapatamaz, sayfayı başa döndürür ve yazılan sayıları siler.</p>\n"
      << "<p>İlk açılıştan sonra internet gerekmez.</p>\n"
      << "</footer>\n"
      << "<noscript><p>Hesaplama için JavaScript gerekir.</p></noscript>\n"
      << "</body>\n</html>\n";
  return out.str();
}

// The relative luminance of an sRGB colour, for the contrast ratio.
double Luminance(velkari::ui::Rgb colour) {
  const auto channel = [](std::uint8_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.red) + 0.7152 * channel(colour.green) +
         0.0722 * channel(colour.blue);
}

double ContrastRatio(velkari::ui::Rgb a, velkari::ui::Rgb b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The least contrast of text against its background, as on the desktop.
constexpr double kLeastContrast = 4.5;

std::string Hex(velkari::ui::Rgb colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
  return text;
}

// A fixed colour of the table on `back`: itself where it is readable there,
// else the theme's text colour `text`.
std::string Readable(velkari::ui::Colour colour, velkari::ui::Rgb back, velkari::ui::Rgb text) {
  const velkari::ui::Rgb wanted = *velkari::ui::FixedColour(colour);
  return Hex(ContrastRatio(wanted, back) >= kLeastContrast ? wanted : text);
}

// The two palettes of the page: the tooltip colours of a light and of a
// dark theme behind every control without its own.
constexpr velkari::ui::Rgb kLightInfoBack{0xFF, 0xFF, 0xE1};
constexpr velkari::ui::Rgb kLightInfoText{0x00, 0x00, 0x00};
constexpr velkari::ui::Rgb kDarkInfoBack{0x24, 0x24, 0x1B};
constexpr velkari::ui::Rgb kDarkInfoText{0xF5, 0xF5, 0xE6};

std::string StyleSheet(std::string css) {
  const velkari::ui::PixelSize least = velkari::ui::TableExtent(kLeastTableDpi);
  const velkari::ui::PixelSize design = velkari::ui::TableExtent(velkari::ui::kDesignDpi);
  using velkari::ui::Colour;
  const std::pair<std::string_view, std::string> values[] = {
      {"@TABLE_MEDIA@", "(min-width: " + std::to_string(least.width) +
                            "px) and (min-height: " + std::to_string(least.height) + "px)"},
      {"@DESIGN_WIDTH@", std::to_string(design.width)},
      {"@DESIGN_HEIGHT@", std::to_string(design.height)},
      {"@LIGHT_BACK@", Hex(kLightInfoBack)},
      {"@LIGHT_TEXT@", Hex(kLightInfoText)},
      {"@LIGHT_BLUE@", Readable(Colour::Blue, kLightInfoBack, kLightInfoText)},
      {"@LIGHT_DARKBLUE@", Readable(Colour::DarkBlue, kLightInfoBack, kLightInfoText)},
      {"@DARK_BACK@", Hex(kDarkInfoBack)},
      {"@DARK_TEXT@", Hex(kDarkInfoText)},
      {"@DARK_BLUE@", Readable(Colour::Blue, kDarkInfoBack, kDarkInfoText)},
      {"@DARK_DARKBLUE@", Readable(Colour::DarkBlue, kDarkInfoBack, kDarkInfoText)},
  };
  for (const auto& [key, value] : values) {
    for (std::size_t at = css.find(key); at != std::string::npos; at = css.find(key, at)) {
      css.replace(at, key.size(), value);
      at += value.size();
    }
  }
  for (std::size_t at = css.find('@'); at != std::string::npos; at = css.find('@', at + 1)) {
    if (at + 1 < css.size() && css[at + 1] >= 'A' && css[at + 1] <= 'Z') {
      std::cerr << "velkari_web_page: unknown placeholder in the style sheet\n";
      std::exit(1);
    }
  }
  return css;
}

bool Write(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  file.close();
  if (!file) std::cerr << "velkari_web_page: cannot write " << path << "\n";
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: velkari_web_page STYLE-SHEET-TEMPLATE OUTPUT-FOLDER\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream css;
  css << in.rdbuf();
  if (!in) {
    std::cerr << "velkari_web_page: cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::string folder = argv[2];
  return Write(folder + "/index.html", Page()) &&
                 Write(folder + "/velkari.css", StyleSheet(css.str()))
             ? 0
             : 1;
}
