// Objects of the tests between processes: the test server's class and the caller's callback.
#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/class_factory.h"
#include "platform/com/com_values.h"
#include "platform/com/error_info.h"
#include "platform/kernel/threads.h"
#include "engine/server/tests/rpc/rpc_test.idl.h"

namespace zr::testing {

inline constexpr CLSID CLSID_RpcTestServer = MakeGuid("7C1E5A30-2B4D-4E6F-8A90-1B2C3D4E5F10");
inline constexpr char16_t kRpcTestProgId[] = u"Zorvander.RpcTest";

// A null BSTR is a valid empty string, so it becomes an empty text here. The length comes from the
// BSTR itself, which keeps embedded null characters.
inline std::u16string Text(BSTR b) { return b ? std::u16string(b, SysStringLen(b)) : std::u16string(); }

// Live server objects of this process, and what to do when the last one goes (the server
// program ends its message loop there).
inline std::atomic<LONG> g_liveObjects{0};
// Runs on whichever thread releases the last object, and can run again if new objects are made
// after the count reached zero. It is a plain pointer, so set it before objects can be released on
// other threads.
inline void (*g_onLastObject)() = nullptr;
// The server program's thread that registers the class object.
inline std::atomic<DWORD> g_serverThread{0};

// The test server's class: IRpcTestServer is its default IDispatch; IRpcTestApartment is reached
// by QueryInterface only.
class TestServerObject final : public ComObject<DualImpl<IRpcTestServer>, DualImpl<IRpcTestApartment>> {
 public:
  // g_serverThread must be stored before the first object is made, because the comparison happens
  // once, here, and its result is kept for get_OnServerThread.
  TestServerObject() : madeOnServerThread_(GetCurrentThreadId() == g_serverThread.load()) { ++g_liveObjects; }
  // The test uses the value returned by the atomic decrement, so when two threads release objects
  // together only the one that brings the count to zero calls the hook.
  ~TestServerObject() override {
    if (--g_liveObjects == 0 && g_onLastObject) g_onLastObject();
  }

  // Copies by length rather than up to a terminator, so a text with embedded nulls comes back
  // whole. The caller owns the new string.
  HRESULT Echo(BSTR text, BSTR* result) override {
    *result = SysAllocStringLen(text, SysStringLen(text));
    return S_OK;
  }
  HRESULT get_ProcessId(LONG* pid) override {
    *pid = static_cast<LONG>(::getpid());
    return S_OK;
  }
  // Calls back into the caller while the caller is still waiting in this call, so both directions
  // are exercised at once. The first failing Notify ends the loop and its result is returned. With
  // TestCallback, "abc" sent 3 times gives a total of 9; zero or negative times give 0.
  HRESULT CallBack(IRpcTestCallback* callback, BSTR text, LONG times, LONG* total) override {
    *total = 0;
    for (LONG i = 0; i < times; ++i) {
      LONG length = 0;
      HRESULT hr = callback->Notify(text, &length);
      if (FAILED(hr)) return hr;
      *total += length;
    }
    return S_OK;
  }
  // Cuts at the first space: "one two three" gives "one" and 13 - 3 - 1 = 9 for the rest. Without
  // a space, the whole text is the first part and the rest is 0.
  HRESULT Split(BSTR text, BSTR* first, LONG* restLength) override {
    std::u16string all = Text(text);
    size_t space = all.find(u' ');
    *first = SysAllocString(all.substr(0, space).c_str());
    *restLength = space == std::u16string::npos ? 0 : static_cast<LONG>(all.size() - space - 1);
    return S_OK;
  }
  // The array must hold VARIANTs, since each element is read into one. Bounds are inclusive, so an
  // empty vector (0 to -1) skips the loop and sums to 0. Elements holding 1 and 2.5 give 3.5; one
  // that cannot become a double ends the call with the conversion's error.
  HRESULT Sum(SAFEARRAY* values, double* sum) override {
    *sum = 0;
    LONG lower = 0, upper = -1;
    if (!values || FAILED(SafeArrayGetLBound(values, 1, &lower)) || FAILED(SafeArrayGetUBound(values, 1, &upper)))
      return E_INVALIDARG;
    for (LONG i = lower; i <= upper; ++i) {
      // A fresh variant for each element, because SafeArrayGetElement overwrites its target
      // without clearing it. The converted value is a plain double and needs no clearing.
      zr::Variant v;
      VARIANT d;
      VariantInit(&d);
      SafeArrayGetElement(values, &i, v.Get());
      HRESULT hr = VariantChangeType(&d, v.Get(), 0, VT_R8);
      if (FAILED(hr)) return hr;
      *sum += d.dblVal;
    }
    return S_OK;
  }
  // Leaves a description and source as the calling thread's error info, then returns the result
  // the caller chose. SetErrorInfo holds its own reference, so both local ones are released here.
  HRESULT Fail(HRESULT result, BSTR description) override {
    ICreateErrorInfo* create = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
      create->SetDescription(description);
      create->SetSource(const_cast<LPOLESTR>(u"RpcTest"));
      IErrorInfo* info = nullptr;
      create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info));
      SetErrorInfo(0, info);
      info->Release();
      create->Release();
    }
    return result;
  }
  HRESULT Pause(LONG milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return S_OK;
  }
  HRESULT Words(BSTR text, SAFEARRAY** words) override {
    std::vector<std::u16string> parts;
    std::u16string all = Text(text), word;
    // The added space ends the last word, so no separate step is needed after the loop. Runs of
    // spaces add nothing: " a  bc" gives "a" and "bc".
    for (char16_t c : all + u" ") {
      if (c != u' ')
        word += c;
      else if (!word.empty())
        parts.push_back(std::exchange(word, {}));
    }
    *words = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(parts.size()));
    for (LONG i = 0; i < static_cast<LONG>(parts.size()); ++i) {
      // SafeArrayPutElement stores a copy of the string, so this one stays owned by the loop.
      zr::Bstr b(parts[i]);
      SafeArrayPutElement(*words, &i, b.Get());
    }
    return S_OK;
  }
  HRESULT get_LiveObjects(LONG* count) override {
    *count = g_liveObjects.load();
    return S_OK;
  }
  // An in-out string: the incoming BSTR is taken over and freed on return, and the caller gets a
  // new one in its place. "abc" becomes "cba".
  HRESULT Reverse(BSTR* text) override {
    zr::Bstr owned = zr::Bstr::Adopt(*text);
    std::u16string old = owned.Text();
    *text = SysAllocString(std::u16string(old.rbegin(), old.rend()).c_str());
    return S_OK;
  }
  // The callback stays held after the call returns, until another Keep replaces it or this object
  // is destroyed.
  HRESULT Keep(IRpcTestCallback* callback) override {
    std::lock_guard lock(mutex_);
    kept_ = ComPtr<IRpcTestCallback>(callback);
    return S_OK;
  }
  HRESULT get_Kept(IRpcTestCallback** callback) override {
    std::lock_guard lock(mutex_);
    return kept_.CopyTo(callback);
  }
  HRESULT Length(BSTR text, LONG* length) override {
    *length = static_cast<LONG>(SysStringLen(text));
    return S_OK;
  }
  HRESULT get_Name(BSTR* name) override {
    std::lock_guard lock(mutex_);
    *name = SysAllocString(name_.c_str());
    return S_OK;
  }
  HRESULT put_Name(BSTR name) override {
    std::lock_guard lock(mutex_);
    name_ = Text(name);
    return S_OK;
  }
  // Whether this object was made, and this call runs, on the thread that registered the class.
  HRESULT get_OnServerThread(VARIANT_BOOL* yes) override {
    *yes = madeOnServerThread_ && GetCurrentThreadId() == g_serverThread.load() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  // Goes through QueryInterface so that the caller receives a reference of its own to release.
  HRESULT get_Self(IRpcTestServer** self) override {
    return QueryInterface(IRpcTestServer::iid, reinterpret_cast<void**>(self));
  }

 private:
  // Guards kept_ and name_, since a multi-threaded server can run calls on one object at the same
  // time. madeOnServerThread_ is const and needs no lock.
  std::mutex mutex_;
  ComPtr<IRpcTestCallback> kept_;
  std::u16string name_ = u"server";
  const bool madeOnServerThread_;
};

// Records each notification for the test to inspect. One lock covers both pushes, so texts[i] and
// threads[i] describe the same call; hold the mutex when reading them while calls may still
// arrive.
class TestCallback final : public ComObject<DualImpl<IRpcTestCallback>> {
 public:
  HRESULT Notify(BSTR text, LONG* length) override {
    std::lock_guard lock(mutex);
    texts.push_back(Text(text));
    threads.push_back(GetCurrentThreadId());
    *length = static_cast<LONG>(SysStringLen(text));
    return S_OK;
  }
  std::mutex mutex;
  std::vector<std::u16string> texts;
  std::vector<DWORD> threads;
};

}  // namespace zr::testing
