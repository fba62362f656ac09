// How the markup chains load their scheme: the locator of an input kind and the loading with
// problems reported to the caller's error object.
#pragma once

#include <string>
#include <string_view>

#include "engine/markup/markup_tags.h"

class TokenTextTable;
struct IUnknown;

// "builtin://HTMLMarkup".
std::string HTMLSchemeLocator();
// "file:///" and the scheme file that the user's SGML catalog gives for the document type;
// empty when the catalog has none.
std::string SGMLSchemeLocator(const std::u16string& publicDocTypeID);
// Loads the scheme the locator names (nothing for an empty one) into tags; problems go to
// errorObject (may be null) with the engine's message texts, and the chain runs on with what
// was loaded.
void LoadMarkupScheme(MarkupTags& tags, std::string_view locator, const TokenTextTable* texts, IUnknown* errorObject);
