// Tests of IPersistStream through a proxy: the stream's bytes travel by value both ways, the
// caller's stream ends where the object stopped reading, and the object's own results come back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/memory_stream.h"
#include "platform/com/persist.h"
#include "platform/com/tests/loopback_channel.h"

namespace zr::testing {
namespace {

constexpr CLSID kStoreClass = MakeGuid("3C1B7E52-9A04-4D6E-8F21-5B7A0C9D1E43");

// Saves its text as a 32-bit length and the bytes; loads the same, failing on a short read.
// failSaveAfterLength makes Save stop with an error after writing the length.
class TextStore : public ComObject<IPersistStream> {
 public:
  std::string text;
  bool dirty = true;
  bool failSaveAfterLength = false;

  HRESULT GetClassID(CLSID* id) override {
    *id = kStoreClass;
    return S_OK;
  }
  HRESULT IsDirty() override { return dirty ? S_OK : S_FALSE; }
  HRESULT Load(IStream* stream) override {
    if (!stream) return STG_E_INVALIDPOINTER;
    uint32_t length = 0;
    ULONG got = 0;
    if (FAILED(stream->Read(&length, 4, &got)) || got != 4) return STG_E_READFAULT;
    std::string loaded(length, '\0');
    if (length && (FAILED(stream->Read(loaded.data(), length, &got)) || got != length)) return STG_E_READFAULT;
    text = loaded;
    dirty = true;
    return S_OK;
  }
  HRESULT Save(IStream* stream, BOOL clearDirty) override {
    if (!stream) return STG_E_INVALIDPOINTER;
    uint32_t length = static_cast<uint32_t>(text.size());
    ULONG put = 0;
    stream->Write(&length, 4, &put);
    if (failSaveAfterLength) return STG_E_MEDIUMFULL;
    if (length) stream->Write(text.data(), length, &put);
    if (clearDirty) dirty = false;
    return S_OK;
  }
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override {
    size->QuadPart = 0x100000010ull;  // above 32 bits, so a cut to 32 bits shows
    return S_OK;
  }
};

std::vector<BYTE> Saved(const std::string& text) {
  std::vector<BYTE> bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<BYTE>(text.size() >> shift));
  for (char c : text) bytes.push_back(static_cast<BYTE>(c));
  return bytes;
}

ComPtr<IStream> StreamOf(const std::vector<BYTE>& bytes) {
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf()), S_OK);
  ULONG put = 0;
  if (!bytes.empty()) stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &put);
  stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
  return stream;
}

std::vector<BYTE> AllOf(IStream* stream) {
  STATSTG stat{};
  stream->Stat(&stat, STATFLAG_NONAME);
  std::vector<BYTE> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
  stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
  ULONG got = 0;
  if (!bytes.empty()) stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got);
  return bytes;
}

ULONGLONG PositionOf(IStream* stream) {
  ULARGE_INTEGER at{};
  stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &at);
  return at.QuadPart;
}

class PersistStreamProxyTest : public ::testing::Test {
 protected:
  PersistStreamProxyTest() : store_(MakeObject<TextStore>()) {
    auto channel = std::make_shared<LoopbackChannel>(static_cast<IPersistStream*>(store_.Get()));
    EXPECT_EQ(ProxyManager::Create(channel, IID_IPersistStream, proxy_.ReleaseAndGetVoidAddress()), S_OK);
  }
  ComPtr<TextStore> store_;
  ComPtr<IPersistStream> proxy_;
};

TEST_F(PersistStreamProxyTest, SaveWritesTheObjectsBytesAfterWhatTheStreamHeld) {
  ASSERT_TRUE(proxy_);
  store_->text = "préférences";
  ComPtr<IStream> stream = StreamOf({0xAA, 0xBB});
  stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_END, nullptr);
  EXPECT_EQ(proxy_->Save(stream.Get(), FALSE), S_OK);
  std::vector<BYTE> expected{0xAA, 0xBB};
  for (BYTE b : Saved(store_->text)) expected.push_back(b);
  EXPECT_EQ(AllOf(stream.Get()), expected);
  EXPECT_EQ(proxy_->IsDirty(), S_OK);

  // Clearing the dirty flag happens beside the object, and S_FALSE comes back as it is.
  EXPECT_EQ(proxy_->Save(stream.Get(), TRUE), S_OK);
  EXPECT_EQ(proxy_->IsDirty(), S_FALSE);
}

TEST_F(PersistStreamProxyTest, LoadLeavesTheCallersStreamJustAfterTheObjectsBytes) {
  ASSERT_TRUE(proxy_);
  std::vector<BYTE> bytes{0x01, 0x02, 0x03};  // something before the object
  for (BYTE b : Saved("loaded text")) bytes.push_back(b);
  bytes.push_back(0x7F);  // something after it
  ComPtr<IStream> stream = StreamOf(bytes);
  LARGE_INTEGER objectStart{};
  objectStart.QuadPart = 3;
  stream->Seek(objectStart, STREAM_SEEK_SET, nullptr);
  EXPECT_EQ(proxy_->Load(stream.Get()), S_OK);
  EXPECT_EQ(store_->text, "loaded text");
  EXPECT_EQ(PositionOf(stream.Get()), bytes.size() - 1);
  BYTE next = 0;
  ULONG got = 0;
  EXPECT_EQ(stream->Read(&next, 1, &got), S_OK);
  EXPECT_EQ(next, 0x7F);
}

TEST_F(PersistStreamProxyTest, FailuresOfTheObjectComeBackWithWhatItDid) {
  ASSERT_TRUE(proxy_);
  // A load that runs out of bytes: the object's error, and the stream where it stopped reading.
  std::vector<BYTE> truncated = Saved("cut short");
  truncated.resize(8);
  ComPtr<IStream> stream = StreamOf(truncated);
  store_->text = "kept";
  EXPECT_EQ(proxy_->Load(stream.Get()), STG_E_READFAULT);
  EXPECT_EQ(store_->text, "kept");
  EXPECT_EQ(PositionOf(stream.Get()), 8u);

  // A save that fails part-way: the object's error, and what it wrote before it stopped.
  store_->failSaveAfterLength = true;
  ComPtr<IStream> out = StreamOf({});
  EXPECT_EQ(proxy_->Save(out.Get(), TRUE), STG_E_MEDIUMFULL);
  EXPECT_EQ(AllOf(out.Get()), std::vector<BYTE>({4, 0, 0, 0}));
  EXPECT_EQ(proxy_->IsDirty(), S_OK);

  EXPECT_EQ(proxy_->Load(nullptr), STG_E_INVALIDPOINTER);
  EXPECT_EQ(proxy_->Save(nullptr, FALSE), STG_E_INVALIDPOINTER);
}

TEST_F(PersistStreamProxyTest, ClassIdAndSizeCrossWhole) {
  ASSERT_TRUE(proxy_);
  CLSID id{};
  EXPECT_EQ(proxy_->GetClassID(&id), S_OK);
  EXPECT_TRUE(IsEqualGUID(id, kStoreClass));
  ULARGE_INTEGER size{};
  EXPECT_EQ(proxy_->GetSizeMax(&size), S_OK);
  EXPECT_EQ(size.QuadPart, 0x100000010ull);
}

}  // namespace
}  // namespace zr::testing
