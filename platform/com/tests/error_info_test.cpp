// The per-thread error object.
#include "platform/com/error_info.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/com/com_ptr.h"

namespace {

// Follows an error object through the slot that each thread has for it: it is filled through
// ICreateErrorInfo, stored with SetErrorInfo and taken out again with GetErrorInfo, which empties
// the slot. Take calls one of the string getters through a member pointer, copies the text and
// frees the BSTR it was given.
std::u16string Take(HRESULT (IErrorInfo::*get)(BSTR*), IErrorInfo* info) {
  BSTR text = nullptr;
  EXPECT_EQ((info->*get)(&text), S_OK);
  // An empty string may come back as a null BSTR, for which SysStringLen gives 0.
  std::u16string out(text ? text : u"", SysStringLen(text));
  SysFreeString(text);
  return out;
}

TEST(ErrorInfo, SetThenGetHandsTheObjectOverOnce) {
  zr::ComPtr<ICreateErrorInfo> create;
  ASSERT_EQ(CreateErrorInfo(create.ReleaseAndGetAddressOf()), S_OK);
  OLECHAR source[] = u"Engine";
  OLECHAR description[] = u"Dictionary missing";
  create->SetSource(source);
  create->SetDescription(description);
  create->SetGUID(IID_IDispatch);
  create->SetHelpContext(7);
  auto info = zr::QueryAs<IErrorInfo>(create.Get());
  ASSERT_TRUE(info);
  ASSERT_EQ(SetErrorInfo(0, info.Get()), S_OK);

  zr::ComPtr<IErrorInfo> got;
  ASSERT_EQ(GetErrorInfo(0, got.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(got.Get(), info.Get());
  EXPECT_EQ(Take(&IErrorInfo::GetSource, got.Get()), u"Engine");
  EXPECT_EQ(Take(&IErrorInfo::GetDescription, got.Get()), u"Dictionary missing");
  EXPECT_EQ(Take(&IErrorInfo::GetHelpFile, got.Get()), u"");
  GUID guid;
  got->GetGUID(&guid);
  EXPECT_EQ(guid, IID_IDispatch);
  DWORD context = 0;
  got->GetHelpContext(&context);
  EXPECT_EQ(context, 7u);

  IErrorInfo* none = reinterpret_cast<IErrorInfo*>(0x1);
  EXPECT_EQ(GetErrorInfo(0, &none), S_FALSE) << "taking the error clears it";
  EXPECT_EQ(none, nullptr);
}

TEST(ErrorInfo, EachThreadHasItsOwn) {
  zr::ComPtr<ICreateErrorInfo> create;
  CreateErrorInfo(create.ReleaseAndGetAddressOf());
  // The queried pointer is a temporary released at the end of this statement, so the slot must
  // hold its own reference.
  SetErrorInfo(0, zr::QueryAs<IErrorInfo>(create.Get()).Get());
  std::thread other([] {
    IErrorInfo* info = nullptr;
    EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);
  });
  other.join();
  IErrorInfo* info = nullptr;
  ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
  info->Release();
  // Setting null is valid and empties the slot.
  EXPECT_EQ(SetErrorInfo(0, nullptr), S_OK);
}

}  // namespace
