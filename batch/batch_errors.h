// The failures the batch pipeline throws and catches, thrown by value.
#pragma once

#include <string>

#include "client/file_utils.h"

// A file the job does not translate (ignored or copied).
class IgnoreFileException : public FileException {
 public:
  explicit IgnoreFileException(const std::string& name) : FileException(name.c_str(), 0, 0) {}
};
// A file in a format the batch translator refuses (a workspace given as input).
class UnsupportedFileVersion : public FileException {
 public:
  explicit UnsupportedFileVersion(const std::string& name) : FileException(name.c_str(), 0, 0) {}
};
// A write to a job's output failed for another reason than a full device; carries the errno.
class FileWriteError : public FileException {
 public:
  FileWriteError(const std::string& name, int32_t errnoCode) : FileException(name.c_str(), errnoCode, 0) {}
};
// The output file of a job could not be made; names the input and carries the errno of the
// failure when there was one.
class OutputFileCreationError : public FileException {
 public:
  explicit OutputFileCreationError(const std::string& name, int32_t errnoCode = 0)
      : FileException(name.c_str(), errnoCode, 0) {}
};
// An input the job does not give the engine (not text, too long); the reason is in the log.
class InputFileRefused : public FileException {
 public:
  explicit InputFileRefused(const std::string& name) : FileException(name.c_str(), 0, 0) {}
};
// The user stopped the job.
class UserCancelException {};
// The engine ended the translation before the end of the text (its Done said so).
class TranslationIncomplete {};

// Why a file operation failed, for a message: "path too long" in the interface language when a
// name passed what the system takes, "not a regular file" for an input that is none (ENXIO), else
// the system's words for the errno; empty without one.
std::string FileFailureReason(const FileException& failure);
