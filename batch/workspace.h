// The workspace file: a compound file of seven streams (source and translated text, the engine
// and its preferences, where each sentence ends, which dictionary entries made which words, and
// the dictionaries), all numbers 32-bit little-endian and all text UTF-16LE.
#pragma once

#include <string>
#include <vector>

#include "client/translation_callbacks.h"
#include "platform/com/storage.h"

// "SrcText" (source = true) or "TrgText": the texts of every sentence joined with nothing between.
void WriteSentenceTexts(IStream* stream, const std::vector<TranslatedSentence>& sentences, bool source);
// "SentenceBoundaries": n, then when n > 0 the n source and the n target boundaries; the boundary
// of sentence k is the length of sentences 0 to k plus k.
void WriteSentenceBoundaries(IStream* stream, const std::vector<TranslatedSentence>& sentences);
// "DictionarySourceInfo": for each sentence with word items its index, their count and each
// item's spans and dictionary block; then 0xFFFFFFFF.
void WriteDictionarySourceInfo(IStream* stream, const std::vector<TranslatedSentence>& sentences);
// "DictionaryNames": n, n, the names each with a terminating NUL, then 0 … n-1.
void WriteDictionaryNames(IStream* stream, const std::vector<std::u16string>& names);
