// The vocabulary of the browsing service (parts of speech, inflection names, semantic slots and
// atoms) and the schema object that hands it to front ends. Constant tables; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "idl/browsing.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"

using NameList = std::vector<std::u16string>;

// The eight part-of-speech names, in the schema's order.
const NameList& PartOfSpeechNames();
// The inflection names of a source part-of-speech name, base form first; empty for other names.
NameList SourceInflectionNamesFor(std::u16string_view pos);
// The translation inflection names of a source part-of-speech name.
NameList TranslationInflectionNamesFor(std::u16string_view pos);
bool TranslationInflectionShown(std::u16string_view name);
// "1" for nouns and prepositions, "1","2" for adjectives, "1".."3" for verbs, else none.
NameList SemanticSlotNamesForPOS(std::u16string_view pos);
// The 27 semantic atom names in ascending byte order.
const NameList& SemanticAtomNames();

// Fills `out` with a string list (VT_ARRAY | VT_BSTR); E_OUTOFMEMORY when it cannot be made.
HRESULT NameListToVariant(const NameList& names, VARIANT* out);

class DictionaryBrowsingSchema : public zr::ComObject<zr::DualImpl<IDictionaryBrowsingSchema>> {
 public:
  HRESULT get_SourceLanguage(BSTR* name) override;
  HRESULT get_TranslationLanguage(BSTR* name) override;
  HRESULT get_SourcePOSVector(VARIANT* names) override;
  HRESULT get_SourceInflectionNames(BSTR srcPosName, VARIANT* names) override;
  HRESULT get_SourceInflectionNamePreferredShown(BSTR inflectionName, LONG* shown) override;
  HRESULT get_TranslationPOSVector(VARIANT* names) override;
  HRESULT get_TranslationInflectionNames(BSTR transPosName, VARIANT* names) override;
  HRESULT get_TranslationInflectionNamePreferredShown(BSTR inflectionName, LONG* shown) override;
  HRESULT get_SemanticSlotNames(BSTR srcPosName, VARIANT* names) override;
  HRESULT get_SemanticAtomNames(VARIANT* names) override;
};
