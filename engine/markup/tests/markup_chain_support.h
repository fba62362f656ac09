// A small markup chain for stage tests: a document as Word pieces, the built-in HTML scheme,
// the chain's allocator and text table, and a compact printed form of the tokens.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/markup/markup_scheme_reader.h"
#include "engine/markup/markup_tags.h"
#include "engine/markup/sgml_tokenizer.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/tests/stream_test_support.h"
#include "engine/stream/token_format.h"
#include "engine/stream/token_text_table.h"

class MarkupChainFixture {
 public:
  MarkupChainFixture() { MarkupSchemeReader().LoadScheme(tags, "builtin://HTMLMarkup", &texts, nullptr); }

  // A source that hands out the script, then EOF.
  Producer& Source(std::vector<ScriptedToken> script) {
    sources.push_back(std::make_unique<ScriptedProducer>(std::move(script)));
    sources.back()->SetContext(&ids);
    sources.back()->SetTokenTextTable(&texts);
    return *sources.back();
  }
  // The document's tokenizer.
  SGMLTokenizer& Tokenizer(std::vector<ScriptedToken> script) {
    tokenizers.push_back(std::make_unique<SGMLTokenizer>(&Source(std::move(script)), &tags, &ids, &texts));
    return *tokenizers.back();
  }
  SGMLTokenizer& Tokenizer(const std::u16string& document) { return Tokenizer(WordPieces({document})); }

  // A token of the kind with its text stored.
  TokenValue Token(BYTE kind, std::u16string_view text) {
    TokenValue token = ids.NewTokenId(kind);
    texts.SetText(token, text);
    return token;
  }

  // Printed tokens; a run of one-unit Word tokens prints as one Word* with their texts joined.
  std::string Format(const std::vector<TokenValue>& tokens) {
    std::string out;
    std::u16string run;
    auto flush = [&] {
      if (run.empty()) return;
      TokenValue holder = ids.NewTokenId(kWord);
      texts.SetText(holder, run);
      std::string word = FormatToken(holder, &texts);
      out += (out.empty() ? "" : " ") + std::string("Word*") + word.substr(4);
      run.clear();
    };
    for (TokenValue token : tokens) {
      std::u16string_view text = texts.TextOf(token);
      if (TokenKindOf(token) == kWord && text.size() == 1) {
        run += text;
        continue;
      }
      flush();
      out += (out.empty() ? "" : " ") + FormatToken(token, &texts);
    }
    flush();
    return out;
  }

  TokenIdAllocator ids;
  TokenTextTable texts;
  SGMLMarkupTags tags;
  std::vector<std::unique_ptr<ScriptedProducer>> sources;
  std::vector<std::unique_ptr<SGMLTokenizer>> tokenizers;
};
