// dlgexpand: expands dialog and menu layouts with their texts in the three interface languages into
// the per-language resources, written as C++ that adds them to a program's resource table.
//
//   dlgexpand OUTPUT.cpp FUNCTION NUMBER LAYOUT.xrc TEXTS.tsv [NUMBER LAYOUT.xrc TEXTS.tsv]...
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/dlgexpand/dialog_layout.h"

namespace {

bool ReadFile(const char* path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  *text = content.str();
  return true;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "dlgexpand: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || (argc - 3) % 3 != 0)
    return Fail("usage: dlgexpand OUTPUT.cpp FUNCTION NUMBER LAYOUT.xrc TEXTS.tsv [NUMBER LAYOUT.xrc TEXTS.tsv]...");
  std::vector<zr::dlgexpand::DialogResource> resources;
  for (int i = 3; i < argc; i += 3) {
    char* end = nullptr;
    long number = std::strtol(argv[i], &end, 10);
    if (*argv[i] == '\0' || *end != '\0' || number <= 0 || number > 65535)
      return Fail(std::string("not a resource number: ") + argv[i]);
    std::string layout, texts, error;
    if (!ReadFile(argv[i + 1], &layout)) return Fail(std::string("cannot read ") + argv[i + 1]);
    if (!ReadFile(argv[i + 2], &texts)) return Fail(std::string("cannot read ") + argv[i + 2]);
    auto expanded = zr::dlgexpand::ExpandDialogLayout(static_cast<int>(number), layout, texts, &error);
    if (!expanded) return Fail(std::string(argv[i + 1]) + ": " + error);
    resources.insert(resources.end(), expanded->begin(), expanded->end());
  }
  std::string error;
  auto source = zr::dlgexpand::WriteResourceSource(argv[2], resources, &error);
  if (!source) return Fail(error);
  std::ofstream out(argv[1], std::ios::binary);
  if (!(out << *source) || !out.flush()) return Fail(std::string("cannot write ") + argv[1]);
  return 0;
}
