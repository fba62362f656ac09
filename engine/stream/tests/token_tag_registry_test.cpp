// Tests of the kind and tag registry: fixed kinds, first registration wins, lowest free id.
#include "engine/stream/token_tag_registry.h"

#include <gtest/gtest.h>

#include <memory>

// Makes private registries, so that these tests do not change the process-wide one.
class TokenTagRegistryTestAccess {
 public:
  static std::unique_ptr<TokenTagRegistry, void (*)(TokenTagRegistry*)> Make() {
    return {new TokenTagRegistry(), [](TokenTagRegistry* r) { delete r; }};
  }
};

namespace {

TEST(TokenTagRegistryTest, FixedKindsHaveTheirIds) {
  TokenTagRegistry& registry = TokenTagRegistry::Instance();
  EXPECT_EQ(registry.Lookup("Bad"), 0);
  EXPECT_EQ(registry.Lookup("EOF"), 1);
  EXPECT_EQ(registry.Lookup("EndOfSentence"), 2);
  EXPECT_EQ(registry.Lookup("Word"), 23);
  EXPECT_EQ(registry.Lookup("IgnoredEndOfSentence"), 31);
  EXPECT_EQ(registry.Lookup("Minus"), 33);
  EXPECT_EQ(registry.Lookup("EndSelectionRegion"), 42);
  EXPECT_EQ(registry.NameOf(19), "Number");
  EXPECT_EQ(registry.NameOf(32), "");
  EXPECT_EQ(registry.Lookup("NoSuchKind"), 0);
}

TEST(TokenTagRegistryTest, SecondRegistrationOfANameKeepsTheFirstId) {
  auto registry = TokenTagRegistryTestAccess::Make();
  EXPECT_EQ(registry->Register("Number", 77), 19);
  EXPECT_EQ(registry->Register("Tag", 100), 100);
  EXPECT_EQ(registry->Register("Tag", 101), 100);
  EXPECT_EQ(registry->NameOf(101), "");
}

TEST(TokenTagRegistryTest, AnIdKeepsItsFirstName) {
  auto registry = TokenTagRegistryTestAccess::Make();
  EXPECT_EQ(registry->Register("Other", 23), 23);
  EXPECT_EQ(registry->NameOf(23), "Word");
  EXPECT_EQ(registry->Lookup("Other"), 23);
}

TEST(TokenTagRegistryTest, IdZeroTakesTheLowestFreeIdUntilAllAreTaken) {
  auto registry = TokenTagRegistryTestAccess::Make();
  EXPECT_EQ(registry->Register("First", 0), 32) << "32 is the one gap below 43";
  EXPECT_EQ(registry->Register("Second", 0), 43);
  for (int id = 44; id < 256; ++id) registry->Register("Filler" + std::to_string(id), id);
  EXPECT_EQ(registry->Register("Late", 0), 0);
  // A name held with id 0 counts as unregistered: it takes the id it is given next time.
  EXPECT_EQ(registry->Register("Late", 0), 0);
  EXPECT_EQ(registry->Register("Late", 5), 5);
  EXPECT_EQ(registry->Lookup("Late"), 5);
  EXPECT_EQ(registry->NameOf(5), "Semicolon");
}

TEST(TokenTagRegistryTest, IdsOutsideAByteAreRefused) {
  auto registry = TokenTagRegistryTestAccess::Make();
  EXPECT_THROW(registry->Register("Big", 256), std::out_of_range);
  EXPECT_THROW(registry->Register("Negative", -1), std::out_of_range);
  EXPECT_EQ(registry->Lookup("Big"), 0);
}

}  // namespace
