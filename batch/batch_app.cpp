// The batch translator's services, its output choice and its output names.
#include "batch/batch_app.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "batch/batch_errors.h"
#include "batch/jobs.h"
#include "client/message_wait.h"
#include "client/ui_language.h"
#include "platform/registry/registry.h"

// Gives batch jobs their waiting, logging, preferences, file lists, output kinds and output names.
// Warnings go to the open job's lines or, outside a job, to both the error log and the run log.
// The extension lists are read afresh on each request unless a hold keeps one copy for its
// lifetime. The output preference passes through GetOutputAsWorkspaceFile, and ChooseOutputKind
// turns such a value into a job's kind.
DWORD WaitOnThreadQueue(DWORD count, const HANDLE* handles, DWORD timeoutMs) {
  const DWORD result = MsgWaitForMultipleObjectsExCompat(count, handles, timeoutMs, QS_ALLINPUT, 0);
  // With two handles, WAIT_ABANDONED_0 + 1 becomes WAIT_OBJECT_0 + 1, so callers test one range
  // only.
  if (result >= WAIT_ABANDONED_0 && result < WAIT_ABANDONED_0 + count)
    return WAIT_OBJECT_0 + (result - WAIT_ABANDONED_0);
  return result;
}

bool EventPump::IsStopRequested() {
  DispatchQueuedMessages();
  return false;
}

DWORD BatchApp::PrefDWORD(const char* name, DWORD fallback) {
  DWORD value = fallback;
  prefs_.GetDWORDValue(name, value);
  return value;
}

void BatchApp::AddWarning(const std::string& line) {
  // Lines of an open job reach neither log until someone passes them to PublishLines.
  if (jobLog_) {
    jobLog_->push_back(line);
    return;
  }
  PublishLines({line});
}

void BatchApp::PublishLines(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  bool showWarnings = true;
  prefs_.GetBoolValue("ShowWarningsToo", showWarnings);
  for (const std::string& line : lines) {
    // The preference is passed on to the error log only; the run log below takes every line
    // regardless.
    errorLog_.AddWarning(line, showWarnings);
    runLog_.push_back(line);
  }
}

bool BatchApp::IsWorkspaceFileTypeRegistered() {
  if (!workspaceTypeRegistered_) {
    bool registered = false;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, ".wsp", 0, KEY_READ, &key) == ERROR_SUCCESS) {
      char value[520] = {};
      DWORD type = 0, size = sizeof value;
      if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS)
        registered = type == REG_SZ && value[0] != '\0';
      RegCloseKey(key);
    }
    workspaceTypeRegistered_ = registered;
  }
  return *workspaceTypeRegistered_;
}

int BatchApp::GetOutputAsWorkspaceFile() {
  if (!IsWorkspaceFileTypeRegistered()) return 0;
  return static_cast<int>(PrefDWORD("OutputAsWorkspaceFile", 0));
}

void BatchApp::GetIgnoreLists(std::vector<std::string>& ignore, std::vector<std::string>& copy) {
  // Copies are handed out, so a caller changing its lists leaves the held ones alone.
  if (heldLists_) {
    ignore = heldLists_->ignore;
    copy = heldLists_->copy;
    return;
  }
  ignore.clear();
  copy.clear();
  LoadIgnoreLists(prefs_, ignore, copy, false);
}

void BatchApp::GetMarkupExtensionLists(std::vector<std::string>& html, std::vector<std::string>& sgml) {
  if (heldLists_) {
    html = heldLists_->html;
    sgml = heldLists_->sgml;
    return;
  }
  LoadMarkupExtensionLists(html, sgml);
}

BatchApp::IgnoreListsHold::IgnoreListsHold(BatchApp& app) : app_(app), outermost_(!app.heldLists_) {
  if (!outermost_) return;
  HeldLists lists;
  LoadIgnoreLists(app_.prefs_, lists.ignore, lists.copy, false);
  LoadMarkupExtensionLists(lists.html, lists.sgml);
  // Stored only after both loads, since a set heldLists_ is what makes the getters skip reading.
  app_.heldLists_ = std::move(lists);
}

BatchApp::IgnoreListsHold::~IgnoreListsHold() {
  // An inner hold leaves the lists in place for the outer one, which must therefore outlive it.
  if (outermost_) app_.heldLists_.reset();
}

const char* UIText(const char* english, const char* japanese, const char* spanish) {
  return PickByUILanguage(CurrentUILanguage(), english, japanese, spanish);
}

int ChooseOutputKind(int kind, bool& workspaceFlag, int p) {
  // The second pass of a job writing both forms: with p 2, a text job first returns kKindText and
  // raises the flag, and calling again with that flag returns kKindWorkspaceOutput.
  if (workspaceFlag) return kKindWorkspaceOutput;
  switch (p) {
    case 0: workspaceFlag = false; return kind;
    case 1:
      workspaceFlag = false;
      // A workspace given as input stays refused rather than being read as text.
      return kind == kKindCopy || kind == kKindIgnore || kind == kKindWorkspaceInput ? kind : kKindWorkspaceOutput;
    // Only text, HTML and SGML get a second pass; copied, ignored and workspace inputs lower the
    // flag.
    case 2: workspaceFlag = kind == kKindText || kind == kKindHTML || kind == kKindSGML; return kind;
    default: return kind;
  }
}

std::string MakeOutputName(const std::string& targetLanguage, int uiLanguage, const std::string& name) {
  std::string tag;
  if (targetLanguage.size() == 8 && strncasecmp(targetLanguage.c_str(), "PigLatin", 8) == 0)
    tag = "[PL]";
  else
    tag = "[" + targetLanguage.substr(0, targetLanguage.empty() ? 0 : 1) + "]";
  // The first byte serves as the tag: "Japanese" gives "[J]", and an empty language gives "[]".
  const char* format =
      PickByUILanguage<const char*>(uiLanguage, "%s Translation of %s", "%s %s の翻訳", "%s Traducción de %s");
  // The 64 spare bytes cover the fixed words of the longest format and the terminating null.
  std::string out(tag.size() + name.size() + 64, '\0');
  int n = std::snprintf(out.data(), out.size(), format, tag.c_str(), name.c_str());
  // Cuts the buffer to the length written, or to nothing if formatting failed.
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

std::string MakeOutputName(BatchApp& app, const std::string& name) {
  std::string source, target;
  app.Owner().GetCurrentLanguageNames(source, target);
  return MakeOutputName(target, CurrentUILanguage(), name);
}

std::string FileFailureReason(const FileException& failure) {
  if (failure.errnoCode == ENAMETOOLONG) return UIText("path too long", "パスが長すぎます", "ruta demasiado larga");
  if (failure.errnoCode == ENXIO)
    return UIText("not a regular file", "通常のファイルではありません", "no es un archivo normal");
  // Zero means no system error was recorded, so the reason stays empty rather than strerror's text
  // for success.
  if (failure.errnoCode == 0) return {};
  return std::strerror(failure.errnoCode);
}
