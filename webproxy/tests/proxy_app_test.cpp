// Tests of the proxy program's automation object in one process: the interfaces it answers.
#include <gtest/gtest.h>

#include "platform/com/com_ptr.h"
#include "webproxy/proxy_app.h"

namespace {

TEST(ProxyAppTest, TellsWhichInterfaceLeavesErrorInformation) {
  auto app = zr::MakeObject<HTTPProxyTranslationApp>();
  zr::ComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(static_cast<IHTTPProxyTranslationApp2*>(app.Get())->QueryInterface(IID_ISupportErrorInfo,
                                                                               support.ReleaseAndGetVoidAddress()),
            S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IHTTPProxyTranslationApp), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IHTTPProxyTranslationApp2), S_FALSE);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IZRProxyPageCache), S_FALSE);
}

}  // namespace
