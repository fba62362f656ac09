// CompoundTokenDatabase: serial to component list.
#include "engine/stream/compound_token_database.h"

void CompoundTokenDatabase::AddCompound(TokenValue token, const std::vector<TokenValue>& components) {
  // emplace leaves an existing entry alone, which is what makes the first recorded list win.
  components_.emplace(TokenSerialOf(token), components);
}

void CompoundTokenDatabase::AppendComponent(TokenValue token, TokenValue component) {
  // The subscript creates an empty list for a new serial; after AddCompound with {a, b}, appending
  // c gives {a, b, c}.
  components_[TokenSerialOf(token)].push_back(component);
}

bool CompoundTokenDatabase::FindComponents(TokenValue token, std::vector<TokenValue>& components) const {
  auto found = components_.find(TokenSerialOf(token));
  if (found == components_.end()) return false;
  components = found->second;
  return true;
}
