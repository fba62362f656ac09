// zrtranslatefile: zrtranslate (client/translate_main.cpp) whose bare arguments name files.
//
//   zrtranslatefile [--set NAME=VALUE]... [--get NAME]... [FILE]...
#include "client/command_line_translator.h"

int main(int argc, char** argv) { return CommandLineTranslatorMain("zrtranslatefile", argc, argv, true); }
