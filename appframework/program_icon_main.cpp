// program-icon: writes a program's icon, drawn as the program draws it at run time, as an XPM
// file, for the icons installed beside the desktop launchers: "program-icon COLOUR OUT.xpm".
#include <cstdio>
#include <fstream>
#include <string>

#include "appframework/program_icons.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: program-icon COLOUR OUT.xpm\n", stderr);
    return 2;
  }
  // The XPM text of the resource table is the body of an XPM file's string array.
  std::string body;
  const std::string xpm = DrawProgramIcon(argv[1]);
  for (size_t at = 0; at < xpm.size();) {
    const size_t end = xpm.find('\n', at);
    body += "\"" + xpm.substr(at, end - at) + "\",\n";
    at = end == std::string::npos ? xpm.size() : end + 1;
  }
  std::ofstream out(argv[2]);
  out << "/* XPM */\nstatic char* icon[] = {\n" << body << "};\n";
  return out.good() ? 0 : 1;
}
