// The workers of the workbench's export and import: each runs its engine call on a thread of its
// own, with flags the user-interface thread polls at idle time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "appframework/simple_ole_call_thread.h"
#include "dictworkbench/conversion/progress_notification.h"
#include "platform/com/com_ptr.h"
#include "platform/com/storage.h"

// The progress object a worker holds: created on the user-interface thread, and released there
// whichever thread lets the worker go (the object may own a dialog).
using WorkerProgressReference = UiThreadReference<MyProgressNotificationWindow>;

// The engine export of entries with a progress object: the export text, or a thrown failure.
using ExportEntriesFunction = std::function<std::u16string(
    IDispatch* browsing, const std::vector<zr::ComPtr<IDispatch>>& entries, IDispatch* progress)>;

// Exports entries to text (for a file, or for the clipboard when the path is empty).
class ExportThread : public SimpleOLECallThread {
 public:
  static std::shared_ptr<ExportThread> Create(const std::vector<zr::ComPtr<IDispatch>>& entries,
                                              std::u16string targetPath, IDispatch* browsing,
                                              MyProgressNotificationWindow* progress, ExportEntriesFunction exporter,
                                              UiThreadPoster poster);
  bool Cancel() override;
  std::u16string GetTargetPath() const { return targetPath_; }
  // The export text; read once the worker has finished.
  const std::u16string& ExportText() const { return exportText_; }

 private:
  ExportThread(std::u16string targetPath, MyProgressNotificationWindow* progress, ExportEntriesFunction exporter,
               UiThreadPoster poster);
  void ThreadBody() override;

  std::u16string exportText_;
  std::u16string targetPath_;
  WorkerProgressReference progress_;
  ExportEntriesFunction exporter_;
  zr::ComPtr<IStream> browsingStream_, progressStream_;
  std::vector<zr::ComPtr<IStream>> entryStreams_;
};

// Imports a document (UTF-16 bytes, ended by a zero character or their end) into a user
// dictionary.
class ImportThread : public SimpleOLECallThread {
 public:
  static std::shared_ptr<ImportThread> Create(std::u16string dictionaryName, const unsigned char* data, size_t count,
                                              IDispatch* browsing, IDispatch* errorHelper,
                                              MyProgressNotificationWindow* progress, UiThreadPoster poster);
  bool Cancel() override;
  const std::u16string& DictionaryName() const { return dictionaryName_; }
  // The engine's description of a failed import (empty when it gave none); read once the worker
  // has ended.
  const std::u16string& FailureDescription() const { return failureDescription_; }

 private:
  ImportThread(std::u16string dictionaryName, const unsigned char* data, size_t count,
               MyProgressNotificationWindow* progress, UiThreadPoster poster);
  void ThreadBody() override;

  std::u16string dictionaryName_;
  std::u16string failureDescription_;
  std::vector<unsigned char> text_;
  WorkerProgressReference progress_;
  zr::ComPtr<IStream> browsingStream_, progressStream_, errorStream_;
};
