// Helper of the archive crash test: adds records to an archive until it is killed, printing
// "D <source>" after each call that returned.
#include <cstdio>
#include <string>

#include "engine/userdict/tbe_file.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  TBE_File archive(nullptr, &MillrunFileHelper());
  archive.Open(argv[1], true, 1);
  for (int i = 0;; ++i) {
    TMARecord record;
    record.sourceText = std::string(argv[2]) + " sentence number " + std::to_string(i) + ".";
    record.translation23 = std::string(i % 7 + 1, 'j') + std::to_string(i);
    if (!archive.AddRecord(record.sourceText, record)) return 1;
    std::printf("D %s\n", record.sourceText.c_str());
    std::fflush(stdout);
  }
}
