// Where the engine finds the data it reads at run time (compiled dictionaries, grammar tables,
// markup schemes): the share folder beside the folder of the program.
#pragma once

#include <string>
#include <string_view>

// The data folder of the program at programPath: "<parent of the program's folder>/share", so
// build/bin/verbatrix (and build/tests/some_test) give build/share. No trailing separator; the
// folder need not exist.
std::u16string DataFolderOfProgram(std::u16string_view programPath);

// The data folder of the running program (its path from GetModuleFileName); empty when the
// program's path cannot be read.
std::u16string EngineDataFolder();
