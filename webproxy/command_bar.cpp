// Building the command bar's script and page.
#include "webproxy/command_bar.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "client/text_utils.h"
#include "webproxy/proxy_strings.h"

namespace {

// The maker's site, linked from the logo.
constexpr const char* kMakerSiteHost = "www.zorvander.example";

struct ModeButton {
  const char* command;
  const char* image;
  const char* currentImage;
  const char* english;
  const char* spanish;
};

const ModeButton kButtons[] = {
    {"UnTranslated|", "kShowOriginal.gif", "kShowOriginalDisabled.gif", "Show Untranslated", "Mostrar sin traducción"},
    {"TranslatePage|", "kTranslatePage.gif", "kTranslatePageDisabled.gif", "Translate Page", "Traducir Página"},
    {"TranslatePageInterlinear|", "kTranslateEandJPage.gif", "kTranslateEandJPageDisabled.gif", "Translate Interlinear",
     "Traducir Interlineal"},
    {"TranslatePageHAndA|", "kTranslateHNA.gif", "kTranslateHNADisabled.gif", "Translate Headers and Anchors",
     "Traducir Cabeceras y Anclajes"},
};

std::string Label(int language, const char* english, const char* spanish) {
  return language == 0 || language == 1 ? english : spanish;
}

// The width in pixels of the button image that carries a label.
int ButtonWidth(const std::string& label);

constexpr int kButtonHeight = 16;
constexpr int kLogoSide = 24;
// The page's margin on each side, and the room a line break between two images takes.
constexpr int kPageMargin = 8;
constexpr int kImageGap = 6;

// The features of the command window: just wide enough for the mode buttons, the options button
// and the logo in one row, with the labels of whichever interface language is widest, and just
// high enough for that row.
std::string WindowFeatures() {
  int widest = 0;
  for (int language : {0, 2}) {
    int row = kLogoSide + 5 * kImageGap + ButtonWidth(Label(language, "Options", "Opciones"));
    for (const ModeButton& button : kButtons) row += ButtonWidth(Label(language, button.english, button.spanish));
    widest = std::max(widest, row);
  }
  const int width = widest + 2 * kPageMargin;
  const int height = std::max(kLogoSide, kButtonHeight) + kImageGap + 2 * kPageMargin;
  const std::string w = std::to_string(width), h = std::to_string(height);
  return "alwaysRaised=yes,dependent=no,hotkeys=no,innerWidth=" + w + ",width=" + w + ",innerHeight=" + h +
         ",height=" + h + ",titleBar=yes";
}

std::string Image(const std::string& name, const std::string& alt, const char* extra = "") {
  return std::string("<IMG ") + extra + "SRC=\"http://prxy!" + name + "\" ALT=\"" + EscapeHtml(alt) + "\" BORDER=0>";
}

// A JavaScript call that loads url into the window that opened the command window.
std::string OpenInOpener(const std::string& url) {
  return "OpenURLInOpenerWindow('" + EscapeForScriptString(url) + "')";
}

}  // namespace

std::string BangAddress(const std::string& address) {
  std::string out = address;
  const size_t end = std::min(out.find('/'), out.size());
  size_t lastBar = std::string::npos;
  for (size_t i = 0; i < end; ++i) {
    if (out[i] != '|' && out[i] != '!') continue;
    out[i] = '!';
    lastBar = i;
  }
  if (lastBar == std::string::npos) return out;
  // The real host runs from the last separator to the port or the path.
  const size_t hostEnd = std::min(out.find(':', lastBar), end);
  if (EndsInNumber(std::string_view(out).substr(lastBar + 1, hostEnd - lastBar - 1)))
    out.insert(hostEnd, kNumericHostLabel);
  return out;
}

std::u16string BuildCommandWindowScript(const std::string& address) {
  if (StartsWithNoCase(address, "f|") || StartsWithNoCase(address, "f!")) return {};
  const std::string command = EscapeForScriptString("http://zrcmd!" + BangAddress(address));
  std::string open = "msgWindow=window.open(\"" + command + "\",\"ZRProxyCommands\",\"" + WindowFeatures() + "\")";
  // A blocked pop-up leaves msgWindow null: the bar then stands in a frame at the top of the page.
  std::string inPage =
      "if(!msgWindow)document.write(\"<IFRAME SRC=\\\"" + command +
      "\\\" WIDTH=\\\"100%\\\" HEIGHT=\\\"40\\\" FRAMEBORDER=\\\"0\\\" SCROLLING=\\\"no\\\"></IFRAME>\")";
  std::string script = "<SCRIPT Language=\"JavaScript\">\n" + open + "\n" + inPage + "\nfunction onFocus() { var " +
                       open + " }\n</SCRIPT>";
  return WideFromMultiByte(script, 1252);
}

std::string BuildCommandPage(bool openInNewWindow, const std::string& address, const std::string& prefix,
                             int language) {
  std::string page;
  page += "<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n";
  page += "<TITLE> Zorvander Pagewright </TITLE>\n</HEAD>\n\n<BODY>\n";
  page += "<SCRIPT LANGUAGE=\"JavaScript\">\n<!-- hide script from old browsers\n";
  page += "function OpenURLInOpenerWindow(newURL) {\n";
  // In its own window the bar loads into the window that opened it; as a frame at the top of a
  // page (its pop-up blocked), into that page.
  page += openInNewWindow ? "\twindow.open(newURL)\n"
                          : "\t(window.parent != window ? window.parent : top.opener).location.href = newURL;\n";
  page += "}\n// end hiding of script -->\n</SCRIPT>\n";
  page += "<NOSCRIPT>Zorvander Pagewright requires JavaScript to support these commands.\n";
  page += "Please make sure you are using a browser that supports JavaScript and that\nJavaScript is enabled.";
  page += "</NOSCRIPT>\n\n<A NAME=\"top\">\n";
  std::string mode = prefix.rfind("zrcmd|", 0) == 0 ? prefix.substr(6) : prefix;
  for (size_t i = 0; i < std::size(kButtons); ++i) {
    const ModeButton& button = kButtons[i];
    std::string label = Label(language, button.english, button.spanish);
    bool current = EqualsNoCase(mode, button.command) || (i == 0 && mode.empty());
    if (current) {
      page += Image(button.currentImage, label);
    } else {
      std::string target = "http://" + BangAddress(std::string(button.command) + address);
      page += "<A HREF=\"#top\" onClick=\"" + OpenInOpener(target) + "\">" + Image(button.image, label) + "</A>\n";
    }
  }
  std::string options = "http://" + BangAddress("ShowOptionsDlg|" + prefix + address);
  page += "<A HREF=\"" + EscapeHtml(options) + "\">" + Image("kOptions.gif", Label(language, "Options", "Opciones")) +
          "</A>\n";
  page += "<A HREF=\"#top\" onClick=\"" + OpenInOpener(std::string("http://UnTranslated!") + kMakerSiteHost + "/") +
          "\">" + Image("kZorvander.gif", kMakerSiteHost, "ALIGN=\"top\" ") + "</A>\n";
  page += "</BODY>\n</HTML>\n";
  return page;
}

namespace {

// The letters of the button labels, 10 pixels high (rows top down, bit 0 the leftmost pixel),
// rendered once from DejaVu Sans at 11 points; a letter that is not here is left blank.
struct Glyph {
  char16_t letter;
  int width;
  uint16_t rows[10];
};

constexpr Glyph kGlyphs[] = {
    {u' ', 3, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {u'A', 8, {0x18, 0x18, 0x14, 0x24, 0x26, 0x7E, 0x42, 0x41, 0x00, 0x00}},
    {u'C', 8, {0x7C, 0x46, 0x02, 0x02, 0x02, 0x02, 0x46, 0x7C, 0x00, 0x00}},
    {u'H', 8, {0x42, 0x42, 0x42, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x00, 0x00}},
    {u'I', 3, {0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x00, 0x00}},
    {u'M', 9, {0x86, 0xC6, 0xCA, 0xAA, 0xAA, 0xB2, 0x82, 0x82, 0x00, 0x00}},
    {u'O', 9, {0x3C, 0x46, 0x82, 0x82, 0x82, 0x82, 0x46, 0x3C, 0x00, 0x00}},
    {u'P', 7, {0x1E, 0x22, 0x22, 0x22, 0x1E, 0x02, 0x02, 0x02, 0x00, 0x00}},
    {u'S', 7, {0x3C, 0x02, 0x02, 0x0E, 0x30, 0x20, 0x20, 0x1E, 0x00, 0x00}},
    {u'T', 7, {0x7F, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x00, 0x00}},
    {u'U', 8, {0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x66, 0x3C, 0x00, 0x00}},
    {u'a', 7, {0x00, 0x00, 0x1E, 0x30, 0x3C, 0x22, 0x32, 0x3E, 0x00, 0x00}},
    {u'b', 7, {0x02, 0x02, 0x1E, 0x22, 0x22, 0x22, 0x22, 0x1E, 0x00, 0x00}},
    {u'c', 6, {0x00, 0x00, 0x1C, 0x02, 0x02, 0x02, 0x02, 0x1C, 0x00, 0x00}},
    {u'd', 7, {0x20, 0x20, 0x3C, 0x32, 0x22, 0x22, 0x22, 0x3C, 0x00, 0x00}},
    {u'e', 7, {0x00, 0x00, 0x1C, 0x22, 0x3E, 0x02, 0x02, 0x3C, 0x00, 0x00}},
    {u'g', 7, {0x00, 0x00, 0x2C, 0x22, 0x22, 0x22, 0x22, 0x3C, 0x20, 0x1E}},
    {u'h', 7, {0x02, 0x02, 0x1E, 0x22, 0x22, 0x22, 0x22, 0x22, 0x00, 0x00}},
    {u'i', 3, {0x02, 0x00, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x00, 0x00}},
    {u'j', 3, {0x02, 0x00, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x03}},
    {u'l', 3, {0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x00, 0x00}},
    {u'n', 7, {0x00, 0x00, 0x1E, 0x22, 0x22, 0x22, 0x22, 0x22, 0x00, 0x00}},
    {u'o', 7, {0x00, 0x00, 0x1C, 0x22, 0x22, 0x22, 0x22, 0x1C, 0x00, 0x00}},
    {u'p', 7, {0x00, 0x00, 0x1E, 0x22, 0x22, 0x22, 0x26, 0x1E, 0x02, 0x02}},
    {u'r', 5, {0x00, 0x00, 0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x00, 0x00}},
    {u's', 6, {0x00, 0x00, 0x1E, 0x02, 0x06, 0x18, 0x10, 0x1E, 0x00, 0x00}},
    {u't', 4, {0x02, 0x02, 0x0F, 0x02, 0x02, 0x02, 0x02, 0x0E, 0x00, 0x00}},
    {u'u', 7, {0x00, 0x00, 0x22, 0x22, 0x22, 0x22, 0x22, 0x3C, 0x00, 0x00}},
    {u'w', 9, {0x00, 0x00, 0x92, 0xBA, 0xAA, 0xAA, 0x6C, 0x44, 0x00, 0x00}},
    {u'y', 7, {0x00, 0x00, 0x23, 0x32, 0x12, 0x14, 0x0C, 0x08, 0x0C, 0x06}},
    {u'\u00E1', 7, {0x08, 0x00, 0x1E, 0x30, 0x3C, 0x22, 0x32, 0x3E, 0x00, 0x00}},
    {u'\u00F3', 7, {0x08, 0x00, 0x1C, 0x22, 0x22, 0x22, 0x22, 0x1C, 0x00, 0x00}},
};

constexpr int kGlyphHeight = 10;
constexpr int kPadX = 5, kPadY = 3;
static_assert(kGlyphHeight + 2 * kPadY == kButtonHeight);

const Glyph* FindGlyph(char16_t letter) {
  for (const Glyph& glyph : kGlyphs)
    if (glyph.letter == letter) return &glyph;
  return nullptr;
}

// An image of up to four colours (palette entries 0xRRGGBB; pixels width x height, row by row,
// each 0-3), its pixels written as clear-code/pixel pairs so that the code size stays at three
// bits.
std::string IndexedGif(int width, int height, const unsigned (&palette)[4], const std::vector<uint8_t>& pixels) {
  std::string gif = "GIF89a";
  auto put16 = [&](int v) {
    gif += static_cast<char>(v & 0xFF);
    gif += static_cast<char>(v >> 8);
  };
  put16(width);
  put16(height);
  gif += static_cast<char>(0x81);  // global colour table of four entries
  gif += '\0';
  gif += '\0';
  for (unsigned rgb : palette) {
    gif += static_cast<char>(rgb >> 16);
    gif += static_cast<char>(rgb >> 8);
    gif += static_cast<char>(rgb);
  }
  gif += ',';
  put16(0);
  put16(0);
  put16(width);
  put16(height);
  gif += '\0';
  gif += '\2';  // minimum code size
  std::string data;
  unsigned bits = 0, count = 0;
  auto code = [&](unsigned value) {
    bits |= value << count;
    count += 3;
    while (count >= 8) {
      data += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      count -= 8;
    }
  };
  for (uint8_t pixel : pixels) {
    code(4);
    code(pixel & 3u);
  }
  code(5);
  if (count) data += static_cast<char>(bits & 0xFF);
  for (size_t at = 0; at < data.size(); at += 255) {
    std::string block = data.substr(at, 255);
    gif += static_cast<char>(block.size());
    gif += block;
  }
  gif += '\0';
  gif += ';';
  return gif;
}

int ButtonWidth(const std::string& label) {
  int textWidth = 0;
  for (char16_t letter : WideFromMultiByte(label, 65001)) {
    const Glyph* glyph = FindGlyph(letter);
    textWidth += glyph ? glyph->width : 4;
  }
  return textWidth + 2 * kPadX;
}

// A button: the label drawn in `text` on `face` inside a one-pixel `edge`.
std::string ButtonGif(const std::string& label, unsigned face, unsigned text, unsigned edge) {
  const std::u16string letters = WideFromMultiByte(label, 65001);
  const int width = ButtonWidth(label), height = kButtonHeight;
  std::vector<uint8_t> pixels(static_cast<size_t>(width * height), 0);
  for (int x = 0; x < width; ++x) pixels[x] = pixels[(height - 1) * width + x] = 2;
  for (int y = 0; y < height; ++y) pixels[y * width] = pixels[y * width + width - 1] = 2;
  int left = kPadX;
  for (char16_t letter : letters) {
    const Glyph* glyph = FindGlyph(letter);
    if (!glyph) {
      left += 4;
      continue;
    }
    for (int y = 0; y < kGlyphHeight; ++y)
      for (int x = 0; x < glyph->width; ++x)
        if (glyph->rows[y] >> x & 1u) pixels[(kPadY + y) * width + left + x] = 1;
    left += glyph->width;
  }
  const unsigned palette[4] = {face, text, edge, 0};
  return IndexedGif(width, height, palette, pixels);
}

}  // namespace

bool FindCommandBarImage(const std::string& name, int uiLanguage, std::string& bytes) {
  // Each mode has its colour; its button when current (shown disabled) is grey with the same
  // label, so each of the disabled images is its own.
  struct Entry {
    const char* name;
    const char* english;
    const char* spanish;
    unsigned rgb;
  };
  static const Entry kImages[] = {
      {"kShowOriginal", kButtons[0].english, kButtons[0].spanish, 0x3050A0},
      {"kTranslatePage", kButtons[1].english, kButtons[1].spanish, 0x2E7D32},
      {"kTranslateEandJPage", kButtons[2].english, kButtons[2].spanish, 0xA05A00},
      {"kTranslateHNA", kButtons[3].english, kButtons[3].spanish, 0x6A3D9A},
      {"kOptions", "Options", "Opciones", 0x505050},
  };
  for (const Entry& image : kImages) {
    const std::string label = Label(uiLanguage, image.english, image.spanish);
    if (EqualsNoCase(name, image.name)) {
      bytes = ButtonGif(label, image.rgb, 0xFFFFFF, 0x202020);
      return true;
    }
    if (EqualsNoCase(name, std::string(image.name) + "Disabled")) {
      bytes = ButtonGif(label, 0xE4E4E4, 0x8C8C8C, image.rgb);
      return true;
    }
  }
  if (EqualsNoCase(name, "kZorvander")) {
    const unsigned palette[4] = {0xC02020, 0, 0, 0};
    bytes = IndexedGif(kLogoSide, kLogoSide, palette, std::vector<uint8_t>(kLogoSide * kLogoSide, 0));
    return true;
  }
  return false;
}
