// Tests of read-only whole-file mappings.
#include "platform/kernel/mapped_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/kernel/errors.h"
#include "platform/kernel/tests/temp_folder.h"

namespace {

using zr::testing::TempFolder;

TEST(MappedFile, MapsTheWholeFile) {
  TempFolder folder;
  // The length is well over one 4096-byte page and no multiple of it, so the last page is only
  // partly filled. The distinct first and last bytes reveal a shifted or shortened mapping.
  std::string content(100000, 'z');
  content[0] = 'a';
  content.back() = 'b';
  std::ofstream(folder.Path("f"), std::ios::binary) << content;
  zr::MappedFile file;
  ASSERT_EQ(file.Open(folder.Path("f")), ERROR_SUCCESS);
  ASSERT_EQ(file.Size(), content.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Data()), file.Size()), content);
}

TEST(MappedFile, StaysValidAfterTheFileIsRemovedAndWhenMoved) {
  TempFolder folder;
  std::ofstream(folder.Path("f"), std::ios::binary) << "payload";
  zr::MappedFile file;
  ASSERT_EQ(file.Open(folder.WidePath("f")), ERROR_SUCCESS);
  // Removing the file takes away only its name; on POSIX systems the mapping keeps the contents
  // alive.
  std::remove(folder.Path("f").c_str());
  zr::MappedFile moved = std::move(file);
  // A move hands the mapping over and leaves the source closed, so just one object remains to
  // release it.
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(moved.Data()), moved.Size()), "payload");
  moved.Close();
  EXPECT_FALSE(moved.IsOpen());
}

TEST(MappedFile, DescriptorStaysTheCallersAndTheMappingOutlivesIt) {
  TempFolder folder;
  std::ofstream(folder.Path("f"), std::ios::binary) << "payload";
  int fd = open(folder.Path("f").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  zr::MappedFile file;
  ASSERT_EQ(file.OpenDescriptor(fd), ERROR_SUCCESS);
  // F_GETFD would return -1 if OpenDescriptor had closed the descriptor. The flag set at open is
  // also still there, and closing remains the caller's job.
  EXPECT_EQ(fcntl(fd, F_GETFD), FD_CLOEXEC);  // still open
  close(fd);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Data()), file.Size()), "payload");
}

TEST(MappedFile, EmptyFileOpensWithSizeZero) {
  TempFolder folder;
  // Opening the stream for output is enough to create the file, with no bytes in it.
  std::ofstream(folder.Path("empty"), std::ios::binary);
  zr::MappedFile file;
  // mmap refuses a length of 0, so an empty file cannot be mapped like others, yet it must count
  // as open. Callers therefore have to ask IsOpen and not judge by the size.
  ASSERT_EQ(file.Open(folder.Path("empty")), ERROR_SUCCESS);
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Size(), 0u);
}

TEST(MappedFile, FailuresGiveWindowsErrors) {
  TempFolder folder;
  zr::MappedFile file;
  EXPECT_EQ(file.Open(folder.Path("none")), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(file.Open(folder.Path("none/x")), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(file.Open(folder.path()), ERROR_ACCESS_DENIED);
  // The code is both returned and stored as the last error, so callers may use either.
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(file.IsOpen());
}

}  // namespace
