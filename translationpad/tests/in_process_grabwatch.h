// A stand-in of the selection-capture server inside the test's own process: while it lives,
// "ZRGrabwatch.Application" names it and every capture answers the text it holds.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "idl/grabwatch.idl.h"
#include "platform/com/activation.h"
#include "platform/com/class_factory.h"
#include "platform/com/com_values.h"
#include "platform/registry/registry.h"

namespace glanceword {

namespace pad_testing {

// Registers a capture server for the life of one object and lets the test choose what it answers.
// The constructor stores the text, writes the ProgID's CLSID key and registers a class factory;
// Offer changes the text between captures. The text is shared by the whole process, so two of
// these alive at once would answer the same.
class InProcessGrabwatch {
 public:
  explicit InProcessGrabwatch(std::u16string text) {
    Text() = std::move(text);
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "ZRGrabwatch.Application\\CLSID", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::string clsid = "{D31CDA10-65D1-11D1-AFE4-0000C0913D81}";
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid.c_str()),
                   static_cast<DWORD>(clsid.size() + 1));
    RegCloseKey(key);
    auto factory = zr::MakeObject<zr::ClassFactory<Server>>();
    EXPECT_EQ(CoRegisterClassObject(CLSID_Grabwatch, factory.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
              S_OK);
  }
  ~InProcessGrabwatch() {
    // Ends the serving only; the registry key written by the constructor stays.
    if (cookie_) CoRevokeClassObject(cookie_);
  }
  InProcessGrabwatch(const InProcessGrabwatch&) = delete;
  InProcessGrabwatch& operator=(const InProcessGrabwatch&) = delete;

  // What the next capture answers.
  void Offer(std::u16string text) { Text() = std::move(text); }

 private:
  class Server : public zr::ComObject<zr::DualImpl<IGrabwatch>> {
   public:
    HRESULT GetFrontmostWindowSelection(BSTR* selection) override {
      *selection = zr::Bstr(Text()).Detach();
      return S_OK;
    }
  };
  // Static because the class factory makes the Server objects itself and cannot hand them a text.
  static std::u16string& Text() {
    static std::u16string text;
    return text;
  }

  DWORD cookie_ = 0;
};

}  // namespace pad_testing

}  // namespace glanceword
