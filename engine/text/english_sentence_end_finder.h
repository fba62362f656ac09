// Finds sentence ends in running English text: at periods, question and exclamation marks,
// closing quotes and brackets, dashes, separator lines and line breaks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/dictionary/dictionary_interfaces.h"
#include "engine/text/english_sentence_ender.h"
#include "engine/text/sentence_word_tables.h"

// The default sentence stage of the English chains. Decides at each candidate token from the
// shape of the tokens around it, fixed word tables, its own word lists and the word lists of the
// translation's dictionaries (fetched again every 100 sentences and on SetDictionaries, so that
// changes to user dictionaries reach it; the answers of dictionaries that cannot change are kept,
// one look-up per word). Of a run of EndOfSentence tokens only the last stays;
// every sentence it hands on is closed by an EndOfSentence token.
//
// The finder's own lists (data/text/sentence_words.txt) add to the lists of the dictionaries; a
// list that no dictionary offers (there are no dictionaries, or none answers it) holds no word,
// except the can-use-up-period list, which then holds every word. Words longer than
// kMaxListWordLength bytes are in no list; only the first kMaxIdioms idioms (each at most
// kMaxIdiomLength units, kMaxIdiomPlaces punctuation places in all) of the dictionaries are
// used. Exceptions of the dictionaries' look-ups pass through to the caller of NextToken.
class EnglishSentenceEndFinder : public EnglishSentenceEnder {
 public:
  static constexpr size_t kMaxListWordLength = 255;
  static constexpr size_t kMaxIdioms = 20000;
  static constexpr size_t kMaxIdiomLength = 255;
  static constexpr size_t kMaxIdiomPlaces = 65536;  // punctuation places indexed over all idioms
  static constexpr size_t kMaxListAnswers = 65536;  // dictionary answers kept (all dropped when full)
  // Answers kept for whole sentences' texts (all dropped when full): a text seldom repeats a
  // sentence, so keeping more would only make the finder grow with the text.
  static constexpr size_t kMaxSentenceAnswers = 4096;
  // The word lists are fetched again after this many sentences.
  static constexpr uint32_t kSentencesPerRefresh = 100;

  EnglishSentenceEndFinder() = default;
  ~EnglishSentenceEndFinder() override = default;

  // Keeps a copy of the dictionaries and fetches their word lists.
  void SetDictionaries(const std::vector<Dictionary_EX>& dictionaries) override;
  // Whether line breaks may end sentences (initially true).
  void SetOption(bool lineBreaksEndSentences) override { lineBreaksEndSentences_ = lineBreaksEndSentences; }
  // The dictionaries' answers kept for words and sentences: bounded, whatever the text's length.
  size_t KeptAnswers() const { return listAnswers_.size() + wordAnswers_.size() + sentenceAnswers_.size(); }

 protected:
  void ReadSentence() override;
  // Hands window[0..last] on and closes it with an EndOfSentence unless it ends with one (or EOF).
  void EmitSentence(size_t last) override;
  bool IsSentenceEndAt(size_t i, size_t& end) override;
  // Pairs the quotes, then keeps only the last of a run of EndOfSentence tokens at the end.
  void CloseQuotesAt(size_t& end) override;

 private:
  // A place of punctuation in one of idiomTexts_ (idioms with punctuation, in UTF-16 with the
  // apostrophe, quote and hyphen forms normalised).
  struct IdiomPlace {
    uint32_t idiom;
    uint32_t offset;  // where the punctuation unit stands in the idiom
  };

  void RefreshWordLists();
  void LoadIdioms();
  bool EndKind(size_t i, size_t& end);
  bool PeriodEnd(size_t i, size_t& end);
  bool NewlineEnd(size_t i, size_t& end);
  bool CloserEnd(size_t i, size_t& end);

  // Whether word (Shift-JIS bytes) is in the dictionaries' list or in the finder's own list
  // `builtin` (a zr::SentenceWordList, 0 for none); a missing (null) list answers as above. The
  // dictionaries' answer is kept by the word unless keep is false.
  bool InList(WordListInterface_* list, int builtin, std::string_view word, bool keep = true);
  // The same for the text at i, and with withPeriod also for the text followed by ".".
  bool InListAt(size_t i, WordListInterface_* list, int builtin, bool withPeriod);
  // Which texts of a word a list is asked about: the word, the word or the word with a period
  // after it, or only the word with a period.
  enum WordForm : int { kWordAlone = 0, kWordOrWithPeriod = 1, kWithPeriod = 2 };
  // InList for a word's text in the given form; answers are kept by the word's own text, so a
  // word met again costs neither its conversion nor its look-up.
  bool WordInList(std::u16string_view text, WordListInterface_* list, int builtin, WordForm form);
  bool AskList(std::u16string_view text, WordListInterface_* list, int builtin, WordForm form);
  // Whether the sentence's text so far is a phrase that can neither begin nor end a sentence;
  // answers are kept in sentenceAnswers_ alone.
  bool SentenceInList(std::u16string_view text);
  // Drops every kept answer (the caches hold answers of the same look-ups).
  void ForgetListAnswers();

  // Predicates over window indexes.
  bool StartsLower(size_t i);
  bool StartsUpper(size_t i);
  bool StartsDigit(size_t i);
  bool IsOpening(size_t i);
  bool IsPunctuationAt(size_t i);
  bool TwoSpacesAfter(size_t i);
  bool WordIs(size_t i, std::u16string_view s, size_t n = 0);
  bool WordIsNoCase(size_t i, std::u16string_view s);
  bool IsCommonWordAt(size_t i);
  bool IsSingleUpperAscii(size_t i);
  bool IsInitialsAt(size_t i);
  bool IsReferenceWordAt(size_t i);
  bool IsDayOrMonthAt(size_t i);
  bool HasInnerPeriod(size_t i);
  bool IsLowerCaseWordAt(size_t i);
  bool StartsUpperAscii(size_t i);
  bool IsUpperAlnumWord(size_t i);
  bool CanUseUpPeriodAfter(size_t i);
  bool CannotEndAfter(size_t i);
  bool CanBeginSentenceAt(size_t i);
  bool NextStartsSentence(size_t a);
  bool IsInIdiom(size_t i);
  bool StartsAtLineStart();
  bool IsWideBlankAt(size_t i);
  bool HeadingRule(size_t i);
  bool LabelLineRule(size_t i);
  bool NumberedItemAt(size_t j);
  bool BracketedAbbreviationRule(size_t i);
  // Texts of window tokens joined: blanks as one space, white space collapsed and trimmed.
  struct JoinedText {
    std::u16string text;
    size_t to = 0;              // the tokens before this index are in
    bool pendingSpace = false;  // white space came after the last text
    bool tooLong = false;       // longer than kMaxListWordLength units: such a text is in no list
  };
  // The texts of tokens from..to-1 joined into `joined`; false once longer than
  // kMaxListWordLength units.
  bool JoinText(size_t from, size_t to, std::u16string& joined);
  // Adds the tokens joined.to..to-1 to joined; false once it is too long.
  bool JoinMore(JoinedText& joined, size_t to);
  // The texts of the window's tokens 0..to-1 joined, grown from the last call while the window
  // keeps its tokens (the candidate ends of one sentence come in order).
  bool JoinSentenceText(size_t to);
  bool ContinueSentenceBefore(size_t end);

  std::vector<Dictionary_EX> dictionaries_;
  Dictionary_EX wordListSource_;
  AlmightyIdiomInterface_* idioms_ = nullptr;
  CannotBeginSentInterface_* cannotBegin_ = nullptr;
  CannotEndSentInterface_* cannotEnd_ = nullptr;
  CannotBeginAndEndSentInterface_* cannotBeginAndEnd_ = nullptr;
  CanUseUpPeriodInterface_* canUseUpPeriod_ = nullptr;
  SingleWordsWithPeriodsInterface_* singleWordsWithPeriods_ = nullptr;
  LowerCaseWordsInterface_* lowerCaseWords_ = nullptr;
  bool lineBreaksEndSentences_ = true;
  uint32_t sentenceCounter_ = 0;

  std::unordered_map<std::string, bool> listAnswers_;  // by list number and word
  // By list number with the word form (in one unit) and the word's UTF-16 text.
  std::unordered_map<std::u16string, bool> wordAnswers_;
  // By the text of a sentence from its start to a candidate end.
  std::unordered_map<std::u16string, bool> sentenceAnswers_;
  std::u16string wordKey_;          // the key being looked up, kept for its storage
  std::u16string sentenceKey_;      // the sentence text being looked up, kept for its storage
  std::u16string joined_;           // the joined text being looked up, kept for its storage
  JoinedText sentenceText_;         // the sentence's text from its start, as far as it was joined
  uint64_t sentenceTextEdits_ = 0;  // WindowEdits() when sentenceText_ was last grown
  // The dictionaries listAnswers_ came from (held, so that no other takes their place).
  std::vector<Dictionary_EX> answeredDictionaries_;
  std::vector<std::u16string> idiomTexts_;
  // By the punctuation unit and the unit before it (0 at the idiom's start).
  static uint32_t IdiomKey(char16_t before, char16_t punctuation) { return uint32_t{before} << 16 | punctuation; }
  std::unordered_multimap<uint32_t, IdiomPlace> idiomPlaces_;
};
