// A fake translation engine for the batch tests: preferences held in a map, a description that
// starts the fake engine's local server, and an engine that puts each line of its source in
// 「」 with one word item for the line's first word. Markers in the source steer it: "#die#" ends
// the engine's process, "#hang#" stops it there until it is told to terminate, "#error#" logs an
// error of severity 3, "#limit#" ends the translation there as an engine past its limit does
// (what it made, an error of severity 3, Done with false), "#await#" holds the translation there
// until another translation of the process has passed a line with "#signal#" (after a minute it
// logs "no signal came" and goes on).
// Translations run at once, each on its own thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "idl/engine.idl.h"
#include "idl/preferences.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/persist.h"

namespace fake_engine {

// The fake engine's class, served by the program batch_fake_engine.
inline constexpr CLSID CLSID_FakeEngine = zr::MakeGuid("5B1D0C52-3A0E-4C52-9E55-6A4F1B7C2D01");

// Objects alive in this process; the server ends when it falls to 0.
extern std::atomic<int> g_liveObjects;
extern void (*g_onLastObject)();

class LiveObject {
 protected:
  LiveObject() { ++g_liveObjects; }
  ~LiveObject() {
    if (--g_liveObjects == 0 && g_onLastObject) g_onLastObject();
  }
};

// Holds every preference it is given and counts the puts that change a value (and loads), as an
// engine's preferences do; ValidateDictionary accepts "builtin://" names only.
class FakePreferences : public zr::ComObject<zr::DualImpl<ITranslationPreferences2>, IPersistStream>, LiveObject {
 public:
  FakePreferences();
  HRESULT get_Preference(BSTR name, BSTR* value) override;
  HRESULT put_Preference(BSTR name, BSTR value) override;
  HRESULT get_ChangeCount(LONG* count) override;
  HRESULT ValidateDictionary(BSTR name, IDispatch* errors) override;
  HRESULT Clone(IDispatch** copy) override;
  HRESULT GetClassID(CLSID* id) override;
  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;

  std::map<std::u16string, std::u16string> values;
  LONG changeCount = 0;
  std::mutex mutex;  // guards values and changeCount
  // Calls of get_Preference and put_Preference so far; without `counts` the change count answers
  // E_NOTIMPL, as an engine that keeps none (also set by ZR_FAKE_ENGINE_NO_CHANGE_COUNT in the
  // environment, for benchmarks).
  std::atomic<int> reads{0}, writes{0};
  std::atomic<bool> counts{true};
};

// The description of "Fake Engine 1.0" (English to Japanese); its engines come from the local server.
class FakeSpecification : public zr::ComObject<zr::DualImpl<ITranslationEngineSpecification>> {
 public:
  HRESULT get_FullName(BSTR* value) override;
  HRESULT get_VersionIndependentFullName(BSTR* value) override;
  HRESULT get_MajorVersionName(BSTR* value) override;
  HRESULT get_LanguagePair(BSTR* value) override;
  HRESULT get_SourceLanguage(BSTR* value) override;
  HRESULT get_TargetLanguage(BSTR* value) override;
  HRESULT GetRemoteTranslationEngine(IDispatch** engine) override;
};

class FakeBackgroundTranslation : public zr::ComObject<zr::DualImpl<IBackgroundTranslation2>>, LiveObject {
 public:
  HRESULT Terminate() override;
  // Waits until Terminate was called (at most a minute).
  void WaitForTerminate();

 private:
  std::mutex mutex_;
  std::condition_variable terminated_;
  bool terminate_ = false;
};

// Finds the public identifier of the source's DOCTYPE declaration ("" when there is none).
class FakeSGMLDocument : public zr::ComObject<zr::DualImpl<IZorvanderSGMLDocument>>, LiveObject {
 public:
  explicit FakeSGMLDocument(zr::ComPtr<ITranslationSource> source) : source_(std::move(source)) {}
  HRESULT GetDocType(BSTR* type) override;

 private:
  zr::ComPtr<ITranslationSource> source_;
};

class FakeEngine : public zr::ComObject<zr::DualImpl<ITranslationEngine3>, zr::DualImpl<IZorvanderFileAnalyzer>>,
                   LiveObject {
 public:
  FakeEngine();
  ~FakeEngine() override;
  HRESULT get_Preferences(IDispatch** preferences) override;
  HRESULT put_Preferences(IDispatch* preferences) override;
  HRESULT get_errorInterface(IDispatch** errors) override;
  HRESULT put_errorInterface(IDispatch* errors) override;
  HRESULT GetDefaultPreferences(IDispatch** preferences) override;
  HRESULT StartTranslation(IDispatch* source, IDispatch* sink, IDispatch* progress, IDispatch* context,
                           IDispatch** translation) override;
  HRESULT AnalyzeFile(BSTR fileName, IDispatch* source, IDispatch** document) override;

 private:
  zr::ComPtr<IDispatch> preferences_;
  zr::ComPtr<IDispatch> errors_;
  std::vector<std::thread> workers_;
};

// The fake translation of a text (lines ending CR LF), as the engine writes it to a plain sink.
std::u16string Translate(const std::u16string& text);

}  // namespace fake_engine
