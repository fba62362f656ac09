// Names of the markup token kinds.
#include "engine/markup/markup_token_kinds.h"

#include "engine/stream/token_tag_registry.h"

// Enters names for the three markup kinds that tokens carry; kCommentOpen and kCommentClose get
// none.
void RegisterMarkupTokenKinds() {
  TokenTagRegistry& registry = TokenTagRegistry::Instance();
  registry.Register("StartMarkup", kStartMarkup);
  registry.Register("EndMarkup", kEndMarkup);
  registry.Register("ReferenceMarkup", kReferenceMarkup);
}
