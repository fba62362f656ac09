// The process-wide registry of token kind and tag names and their ids (0-255).
#pragma once

#include <map>
#include <string>

#include "platform/kernel/synchronization.h"

// One per process (Instance), created on first use with "Bad" (0), "EOF" (1) and the fixed
// kinds 2-42 registered. Later registrations (annotation tags, markup kinds) add entries. Every
// registration and look-up takes the registry's own critical section, so any thread may use it.
class TokenTagRegistry {
 public:
  static TokenTagRegistry& Instance();

  // A name already registered with a non-zero id keeps it: that id is returned and nothing
  // changes. Otherwise the name gets id, or, when id is 0, the lowest id 0-255 not yet held
  // (0 when all are held); an id that already has a name keeps its first name. Ids above 255
  // are refused with std::out_of_range.
  int Register(const std::string& name, int id);

  // The id of a name, 0 when absent.
  int Lookup(const std::string& name) const;
  // The first name registered for an id, empty when none.
  std::string NameOf(int id) const;

  TokenTagRegistry(const TokenTagRegistry&) = delete;
  TokenTagRegistry& operator=(const TokenTagRegistry&) = delete;

 private:
  friend class TokenTagRegistryTestAccess;
  TokenTagRegistry();
  ~TokenTagRegistry();
  // Registers "Bad", "EOF" and the kinds 2-42 in id order.
  void RegisterFixedKinds();

  std::map<std::string, int> ids_;
  std::map<int, std::string> names_;
  mutable CRITICAL_SECTION lock_;
};
