// Records which tokens a compound token stands for (its components, in stream order).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/stream/token_kinds.h"

// Keyed by serial only: values of one serial with different kinds address the same entry. A
// component may itself be a compound. Entries stay until forgotten or the database goes. Used by the
// stages of one chain on the chain's thread: no lock.
class CompoundTokenDatabase {
 public:
  CompoundTokenDatabase() = default;
  virtual ~CompoundTokenDatabase() = default;

  // Records a copy of components for the token; a serial that already has an entry keeps it.
  virtual void AddCompound(TokenValue token, const std::vector<TokenValue>& components);
  // Appends a component to the token's list; a token without an entry gets one.
  virtual void AppendComponent(TokenValue token, TokenValue component);

  // False, leaving components untouched, when the token has no entry; otherwise components
  // becomes a copy of the entry (possibly empty) and the result is true.
  bool FindComponents(TokenValue token, std::vector<TokenValue>& components) const;
  // Drops the token's entry, if any.
  void Forget(TokenValue token) { components_.erase(TokenSerialOf(token)); }
  size_t EntryCount() const { return components_.size(); }

 private:
  std::map<uint32_t, std::vector<TokenValue>> components_;
};
