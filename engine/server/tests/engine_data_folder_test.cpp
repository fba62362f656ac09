// Tests of where the engine finds its run-time data.
#include "engine/server/engine_data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The program's name and its folder are dropped and "share" is added: /work/build/bin/verbatrix
// gives /work/build and then /work/build/share. A program directly under the root has no folder
// above to go to, so the result stays at /share.
TEST(DataFolderOfProgramTest, IsTheShareFolderBesideTheProgramsFolder) {
  struct Case {
    const char16_t* program;
    const char16_t* folder;
  } cases[] = {
      {u"/work/build/bin/verbatrix", u"/work/build/share"},
      {u"/usr/lib/zorvander/bin/verbatrix", u"/usr/lib/zorvander/share"},
      {u"/bin/verbatrix", u"/share"},
      {u"/verbatrix", u"/share"},
  };
  for (const Case& c : cases) EXPECT_EQ(DataFolderOfProgram(c.program), c.folder);
}

TEST(EngineDataFolderTest, IsTheBuildsShareFolderForAProgramOfTheBuild) {
  // Test programs live in <build>/tests, beside <build>/bin.
  const char* build = std::getenv("ZR_BUILD_DIR");
  // Without the variable there is no build folder to compare with, so a run by hand is skipped and
  // not counted as a failure.
  if (!build) GTEST_SKIP() << "ZR_BUILD_DIR is set when CTest runs the test";
  std::u16string folder = EngineDataFolder();
  // The build folder is made canonical so that symbolic links or relative parts in the variable do
  // not make two spellings of one folder differ.
  EXPECT_EQ(std::filesystem::path(folder), std::filesystem::canonical(build) / "share");
}

}  // namespace
