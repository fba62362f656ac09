// What the user-dictionary fuzz targets share: the input as a file that opens like any other.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

// A file in memory holding the input, named through /proc so that it opens like any file; the
// caller closes `fd`.
inline std::string FileOver(const uint8_t* data, size_t size, int& fd) {
  fd = memfd_create("userdict", 0);
  if (fd < 0) abort();
  for (size_t done = 0; done < size;) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) abort();
    done += static_cast<size_t>(n);
  }
  return "/proc/self/fd/" + std::to_string(fd);
}
