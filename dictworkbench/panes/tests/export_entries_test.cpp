// Entries turned into the engine's export text: the array handed over, the text returned, and no
// reference left behind when the export fails or there is no exporter.
#include "dictworkbench/panes/export_entries.h"

#include <gtest/gtest.h>

#include "dictworkbench/panes/tests/details_fakes.h"
#include "platform/com/com_error.h"

namespace {

using details_testing::FakeBrowsing;
using details_testing::FakeResultEntry;

// Owns two entries and a fake engine. The second entry gets another dictionary name so that the
// exported text shows the order.
struct ExportFixture {
  zr::ComPtr<FakeResultEntry> first = zr::MakeObject<FakeResultEntry>();
  zr::ComPtr<FakeResultEntry> second = zr::MakeObject<FakeResultEntry>();
  zr::ComPtr<FakeBrowsing> browsing = zr::MakeObject<FakeBrowsing>();
  ExportFixture() { second->dictionary = u"other.dic"; }
  // These pointers are borrowed: no reference is added, so the fixture must outlive the list.
  std::vector<IDispatch*> Entries() { return {first.Get(), second.Get()}; }
  zr::ComPtr<IDictionaryBrowsing_ExportImport> Exporter() {
    return zr::QueryAs<IDictionaryBrowsing_ExportImport>(static_cast<IDictionaryBrowsing_UDEditing*>(browsing.Get()));
  }
  // The entries' reference counts beyond the fixture's own.
  ULONG ExtraReferences() {
    first->AddRef();
    second->AddRef();
    // Release returns the count that remains, and one reference per entry is the fixture's own.
    // With an array holding both entries this is 2 + 2 - 2 = 2.
    return first->Release() + second->Release() - 2;
  }
};

TEST(ExportEntriesTest, TheArrayHoldsEveryEntryWithAReferenceOfItsOwn) {
  ExportFixture f;
  std::vector<IDispatch*> entries = f.Entries();
  VARIANT array;
  MakeDispatchArrayVariant(entries.data(), entries.size(), &array);
  EXPECT_EQ(array.vt, VT_ARRAY | VT_DISPATCH);
  // Starting at -1 means that a bound which was never filled in fails the checks below.
  LONG lower = -1, upper = -1;
  SafeArrayGetLBound(array.parray, 1, &lower);
  SafeArrayGetUBound(array.parray, 1, &upper);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 1);
  EXPECT_EQ(f.ExtraReferences(), 2u);
  // Clearing the variant destroys the array, which releases the reference held by each element.
  VariantClear(&array);
  EXPECT_EQ(f.ExtraReferences(), 0u);
}

TEST(ExportEntriesTest, ReturnsTheEnginesTextInEntryOrder) {
  ExportFixture f;
  EXPECT_EQ(ExportEntriesToText(f.Exporter(), f.Entries(), nullptr), u"user.dic\nother.dic\n");
  EXPECT_EQ(f.ExtraReferences(), 0u);
  // No entries is a valid export that gives empty text, not an error.
  EXPECT_EQ(ExportEntriesToText(f.Exporter(), {}, nullptr), u"");
}

TEST(ExportEntriesTest, FailuresAreThrownAndLeaveNoReferenceBehind) {
  struct Case {
    const char* name;
    bool withExporter;
    HRESULT expected;
  };
  for (const Case& c : {Case{"a failing export", true, E_OUTOFMEMORY}, Case{"no exporter", false, E_NOINTERFACE}}) {
    ExportFixture f;
    f.browsing->failOn = -1;
    try {
      ExportEntriesToText(c.withExporter ? f.Exporter() : nullptr, f.Entries(), nullptr);
      ADD_FAILURE() << c.name << " succeeded";
    } catch (const zr::ComError& e) {
      EXPECT_EQ(e.Result(), c.expected) << c.name;
    }
    // Checked after the exception has unwound, so a reference kept on the failure path would show
    // up here.
    EXPECT_EQ(f.ExtraReferences(), 0u) << c.name;
  }
}

}  // namespace
