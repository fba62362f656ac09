// Building the command bar's script and page.
#include "webproxy/command_bar.h"

#include "client/text_utils.h"
#include "webproxy/proxy_strings.h"

namespace {

// The maker's site, linked from the logo.
constexpr const char* kMakerSiteHost = "www.zorvander.example";

constexpr const char* kWindowFeatures =
    "alwaysRaised=yes,dependent=no,hotkeys=no,innerWidth=225,width=255,innerHeight=35,height=35,titleBar=yes";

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
  size_t end = out.find('/');
  for (size_t i = 0; i < std::min(end, out.size()); ++i)
    if (out[i] == '|') out[i] = '!';
  return out;
}

std::u16string BuildCommandWindowScript(const std::string& address) {
  if (StartsWithNoCase(address, "f|") || StartsWithNoCase(address, "f!")) return {};
  std::string open = "msgWindow=window.open(\"" + EscapeForScriptString("http://zrcmd!" + BangAddress(address)) +
                     "\",\"ZRProxyCommands\",\"" + kWindowFeatures + "\")";
  std::string script =
      "<SCRIPT Language=\"JavaScript\">\n" + open + "\nfunction onFocus() { var " + open + " }\n</SCRIPT>";
  return WideFromMultiByte(script, 1252);
}

std::string BuildCommandPage(bool openInNewWindow, const std::string& address, const std::string& prefix,
                             int language) {
  std::string page;
  page += "<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n";
  page += "<TITLE> Zorvander Pagewright </TITLE>\n</HEAD>\n\n<BODY>\n";
  page += "<SCRIPT LANGUAGE=\"JavaScript\">\n<!-- hide script from old browsers\n";
  page += "function OpenURLInOpenerWindow(newURL) {\n";
  page += openInNewWindow ? "\twindow.open(newURL)\n" : "\ttop.opener.location.href = newURL;\n";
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

// A GIF of one colour (width x height), the pixels written as clear-code/pixel pairs so that the
// code size stays at three bits.
std::string SolidGif(int width, int height, unsigned rgb) {
  std::string gif = "GIF89a";
  auto put16 = [&](int v) {
    gif += static_cast<char>(v & 0xFF);
    gif += static_cast<char>(v >> 8);
  };
  put16(width);
  put16(height);
  gif += static_cast<char>(0x80);  // global colour table of two entries
  gif += '\0';
  gif += '\0';
  gif += static_cast<char>(rgb >> 16);
  gif += static_cast<char>(rgb >> 8);
  gif += static_cast<char>(rgb);
  gif += std::string(3, '\0');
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
  for (int i = 0; i < width * height; ++i) {
    code(4);
    code(0);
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

}  // namespace

bool FindCommandBarImage(const std::string& name, std::string& bytes) {
  struct Entry {
    const char* name;
    unsigned rgb;
  };
  static const Entry kImages[] = {
      {"kShowOriginal", 0x4060C0},
      {"kShowOriginalDisabled", 0xA0A0A0},
      {"kTranslatePage", 0x40A040},
      {"kTranslatePageDisabled", 0xA0A0A0},
      {"kTranslateEandJPage", 0xC08020},
      {"kTranslateEandJPageDisabled", 0xA0A0A0},
      {"kTranslateHNA", 0x8040A0},
      {"kTranslateHNADisabled", 0xA0A0A0},
      {"kOptions", 0x606060},
      {"kZorvander", 0xC02020},
  };
  for (const Entry& image : kImages) {
    if (EqualsNoCase(name, image.name)) {
      bytes = SolidGif(24, 24, image.rgb);
      return true;
    }
  }
  return false;
}
