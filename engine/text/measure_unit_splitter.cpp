// MeasureUnitSplitter: number-and-unit words into two tokens.
#include "engine/text/measure_unit_splitter.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"

namespace {

// Splits words such as "5km" as they pass: NextToken pulls a token, measures its leading run of
// digits and full stops, and looks the rest up in a fixed set of units. On a match it returns a
// new number at once and queues the new unit for the next call, and the original word is dropped.
// The queue is emptied before the source is read again, so it holds one token at most.
bool IsUnitName(std::u16string_view text) {
  static const std::set<std::u16string_view> kUnits = {u"mm",  u"cm", u"km",  u"in",  u"ft", u"oz", u"lb", u"lbs",
                                                       u"grm", u"kg", u"rpm", u"mph", u"pm", u"Kb", u"KB", u"Mb",
                                                       u"MB",  u"Gb", u"GB",  u"Tb",  u"TB", u"pw", u"pc", u"bn"};
  return kUnits.count(text) != 0;
}

}  // namespace

MeasureUnitSplitter::MeasureUnitSplitter(Producer* source, TokenTextTable* texts, TokenIdAllocator* context) {
  SetSource(source);
  SetTokenTextTable(texts);
  SetContext(context);
}

TokenValue MeasureUnitSplitter::NextToken(TokenValue& token) {
  if (!queue_.empty()) {
    token = queue_.front();
    queue_.pop_front();
    return token;
  }
  GetSource()->NextToken(token);
  if (TokenKindOf(token) != kWord) return token;
  const WCHAR* text = nullptr;
  size_t length = 0;
  if (!Texts()->FindText(token, &text, &length)) return token;
  std::u16string_view word(text, length);
  size_t run = 0;
  bool digit = false;
  while (run < word.size() && ((word[run] >= u'0' && word[run] <= u'9') || word[run] == u'.')) {
    digit = digit || word[run] != u'.';
    ++run;
  }
  // A word without a digit (".in") or without a unit ("5") stays whole, since the empty rest is no
  // unit name; "2.5kg" splits into "2.5" and "kg".
  if (!digit || !IsUnitName(word.substr(run))) return token;
  TokenValue number = Context()->NewTokenId(kNumber);
  Texts()->SetText(number, word.substr(0, run));
  TokenValue unit = Context()->NewTokenId(kWord);
  Texts()->SetText(unit, word.substr(run));
  queue_.push_back(unit);
  token = number;
  return token;
}
