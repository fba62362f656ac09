// libFuzzer target: any bytes as an HTML document (each byte one UTF-16 unit, with the bytes
// 0x80-0xFF and NUL, which token texts cannot hold, standing for units above ASCII) through the tokenizer and the
// markup filters. The tokens must give back the document exactly, and nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/markup/markup_filters.h"
#include "engine/markup/markup_scheme_reader.h"
#include "engine/markup/sgml_tokenizer.h"
#include "engine/stream/tests/stream_test_support.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SGMLMarkupTags* html = [] {
    auto* tags = new SGMLMarkupTags;
    MarkupSchemeReader().LoadScheme(*tags, "builtin://HTMLMarkup", nullptr, nullptr);
    return tags;
  }();
  std::u16string document;
  for (size_t i = 0; i < size; ++i)
    document += data[i] != 0 && data[i] < 0x80 ? char16_t{data[i]} : char16_t(0x3000 + data[i]);
  TokenIdAllocator ids;
  TokenTextTable texts;
  SGMLMarkupTags tags;
  tags.Assign(*html);
  ScriptedProducer source(WordPieces({document.substr(0, document.size() / 2), document.substr(document.size() / 2)}));
  source.SetContext(&ids);
  source.SetTokenTextTable(&texts);
  SGMLTokenizer tokenizer(&source, &tags, &ids, &texts);
  std::u16string rebuilt;
  TokenValue token = 0;
  do {
    tokenizer.NextToken(token);
    rebuilt += texts.TextOf(token);
  } while (TokenKindOf(token) != kEOF);
  if (rebuilt != document) __builtin_trap();

  // The filters and the state over the same document.
  ScriptedProducer again(WordPieces({document}));
  again.SetContext(&ids);
  again.SetTokenTextTable(&texts);
  SGMLTokenizer second(&again, &tags, &ids, &texts);
  CompoundTokenDatabase compounds;
  HTMLRefSubstituter references(&second, &tags, &ids, &texts, &compounds, true);
  HTMLNoTranslateFilter regions(&references, &tags, &ids, &texts);
  NoTranslateFilter folder(&regions, &ids, &compounds);
  HTMLSentenceEnder ender(&folder, &tags, &ids);
  MarkupStateTables state(&tags, &texts, &ids);
  HTMLStateRecorder recorder(&ender, &tags, &ids, &texts, &state);
  NoTranslateExpander expander(&recorder, &ids, &compounds);
  HTMLCharSetFilter charset(&expander, &tags, &ids, &texts);
  std::vector<TokenValue> path;
  do {
    charset.NextToken(token);
    state.GetElementPath(token, path);
    state.CollectPrecedingTags(token, path);
  } while (TokenKindOf(token) != kEOF);
  state.RestoreOpenTags(state.GetOpenTagTexts());
  return 0;
}
