// EnglishSentenceEndFinder: the rules that find sentence ends in running English text.
#include "engine/text/english_sentence_end_finder.h"

#include <algorithm>
#include <array>

#include "engine/dictionary/dictionary.h"
#include "engine/dictionary/lexical_strings.h"
#include "engine/common/common_words.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/common/sjis_strings.h"
#include "engine/text/wide_space.h"
#include "platform/kernel/char_types.h"
#include "platform/kernel/code_pages.h"

namespace {

// The ASCII tests leave out accented and full-width letters, which the zr:: character tests used
// further down may accept; the rules on initials and upper-case abbreviations depend on this
// narrower set.
bool IsAsciiUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsAsciiLetter(char16_t c) { return IsAsciiUpper(c) || (c >= u'a' && c <= u'z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// The empty check matters because all_of holds for an empty range, so a token with empty text
// would otherwise pass as an upper-case abbreviation.
bool IsAllAsciiUpper(std::u16string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiUpper);
}

// The match is exact and case-sensitive: 'Inc' is found in kCompanySuffixes, 'INC' and 'Inc.' are
// not.
template <size_t N>
bool InTable(const std::array<std::u16string_view, N>& table, std::u16string_view text) {
  return std::find(table.begin(), table.end(), text) != table.end();
}

// Entries carry no final period, because the period under test is a token of its own; only inner
// periods, as in 'a.d' below, are part of a word's text.
constexpr std::array<std::u16string_view, 6> kCompanySuffixes = {u"Co", u"Cos", u"Inc", u"Pty", u"Ltd", u"Corp"};
constexpr std::array<std::u16string_view, 5> kCompanyTitles = {u"International", u"Vice", u"Chairman", u"Chief",
                                                               u"President"};
constexpr std::array<std::u16string_view, 7> kPersonalTitles = {u"Mr", u"Mrs", u"Ms", u"Prof", u"Profs", u"vs", u"v"};
// PeriodEnd consults these only when the text after the period starts with a digit, so entries as
// short as 'M' or 'no' do not affect other sentences.
constexpr std::array<std::u16string_view, 43> kReferenceWords = {
    u"no",    u"nos",  u"fig",  u"figs", u"a.d", u"b.c", u"Op",   u"Dist", u"Rte", u"Vol", u"Sec",
    u"eq",    u"eqn",  u"eqns", u"Jan",  u"Feb", u"Mar", u"Apr",  u"Jun",  u"Jul", u"Aug", u"Sep",
    u"Sept",  u"Oct",  u"Nov",  u"Dec",  u"Mon", u"M",   u"Tues", u"Tue",  u"Tu",  u"Wed", u"W",
    u"Thurs", u"Thur", u"Thu",  u"Th",   u"Fri", u"F",   u"Sat",  u"Sa",   u"Sun", u"Su"};

// Apostrophe, quotation-mark and hyphen variants in the form the idioms are matched in.
char16_t NormalisedIdiomUnit(char16_t c) {
  // Each unit maps to exactly one unit, so normalising leaves lengths alone and the offsets stored
  // in idiomPlaces_ stay valid for the normalised text.
  switch (c) {
    case 0x2018:
    case 0x2019:
    case 0x0060:
    case 0x02BC: return u'\'';
    case 0x201C:
    case 0x201D: return u'"';
    case 0x2022:
    case 0x2023:
    case 0x00B7: return u'-';
    default: return c >= 0x2010 && c <= 0x2015 ? u'-' : c;
  }
}

// Both sides of an idiom comparison must pass through here: LoadIdioms does it for the stored
// texts and IsInIdiom for the tokens. Normalising one side alone would lose every idiom written
// with a curly apostrophe.
std::u16string NormalisedIdiomText(std::u16string_view text) {
  std::u16string normalised(text);
  std::transform(normalised.begin(), normalised.end(), normalised.begin(), NormalisedIdiomUnit);
  return normalised;
}

bool IsCloser(BYTE kind) { return kind == kCloseQuote || kind == kCloseParen || kind == kCloseBracket; }
bool IsBracketOrQuoteOpen(BYTE kind) { return kind == kOpenQuote || kind == kOpenParen || kind == kOpenBracket; }

}  // namespace

// ---- Word lists ----

void EnglishSentenceEndFinder::SetDictionaries(const std::vector<Dictionary_EX>& dictionaries) {
  dictionaries_ = dictionaries;
  idioms_ = nullptr;  // forces the idioms to be read again
  RefreshWordLists();
}

// Fetches the word lists again from a composite of the dictionaries. With no dictionaries the
// source stays null and so does each list pointer, which InList and WordInList handle as a missing
// list. ReadSentence calls this at intervals, so changes made to a dictionary are picked up while
// text is being read.
void EnglishSentenceEndFinder::RefreshWordLists() {
  Dictionary_EX source;
  if (!dictionaries_.empty()) source.CreateRewritingComposite(dictionaries_);
  AlmightyIdiomInterface_* idioms = nullptr;
  CannotBeginSentInterface_* cannotBegin = nullptr;
  CannotEndSentInterface_* cannotEnd = nullptr;
  CannotBeginAndEndSentInterface_* cannotBeginAndEnd = nullptr;
  CanUseUpPeriodInterface_* canUseUpPeriod = nullptr;
  SingleWordsWithPeriodsInterface_* singleWords = nullptr;
  LowerCaseWordsInterface_* lowerCaseWords = nullptr;
  if (!source.IsNull()) {
    idioms = source.GetAlmightyIdiomInterface();
    cannotBegin = source.GetCannotBeginSentInterface();
    cannotEnd = source.GetCannotEndSentInterface();
    cannotBeginAndEnd = source.GetCannotBeginAndEndSentInterface();
    canUseUpPeriod = source.GetCanUseUpPeriodInterface();
    singleWords = source.GetSingleWordsWithPeriodsInterface();
    lowerCaseWords = source.GetLowerCaseWordsInterface();
  }
  // The idiom object belongs to a member dictionary, which the stored handles keep alive: the
  // same object has the same idioms, so they are read again only when it changes.
  bool newIdioms = idioms != idioms_;
  // The composite is stored together with the raw list pointers taken from it; replace them as a
  // group, since pointers from one composite should not be mixed with another's.
  wordListSource_ = source;
  idioms_ = idioms;
  cannotBegin_ = cannotBegin;
  cannotEnd_ = cannotEnd;
  cannotBeginAndEnd_ = cannotBeginAndEnd;
  canUseUpPeriod_ = canUseUpPeriod;
  singleWordsWithPeriods_ = singleWords;
  lowerCaseWords_ = lowerCaseWords;
  // Restarts the count that ReadSentence keeps, so a refresh asked for through SetDictionaries
  // also puts off the next periodic one by a full interval.
  sentenceCounter_ = 0;
  // Answers of lists over the same dictionaries, none of which can change, hold as they were:
  // fetching the lists again must not cost every word its look-up again.
  const bool fixed = std::none_of(dictionaries_.begin(), dictionaries_.end(),
                                  [](const Dictionary_EX& d) { return d.IsNull() || d.Rep()->IsModifiable(); });
  // Dictionaries are compared by the identity of their Rep and in order, so the same dictionaries
  // in another order count as different and the kept answers are dropped.
  const bool same =
      std::equal(dictionaries_.begin(), dictionaries_.end(), answeredDictionaries_.begin(), answeredDictionaries_.end(),
                 [](const Dictionary_EX& a, const Dictionary_EX& b) { return a.Rep() == b.Rep(); });
  if (!fixed || !same) ForgetListAnswers();
  answeredDictionaries_ = dictionaries_;
  if (newIdioms) LoadIdioms();
}

// Indexes every idiom by its punctuation, so that IsInIdiom need only try idioms with the right
// mark after the right unit. 'e.g.' gets two places: key ('e', '.') with offset 1 and key ('g',
// '.') with offset 3. A mark at the very start is keyed with a zero unit before it.
void EnglishSentenceEndFinder::LoadIdioms() {
  idiomTexts_.clear();
  idiomPlaces_.clear();
  if (idioms_ == nullptr) return;
  for (int slot = 0; slot < 8; ++slot) {
    for (const IdiomListItem& item : idioms_->GetIdiomList(slot)) {
      if (idiomTexts_.size() >= kMaxIdioms) return;
      std::u16string text = NormalisedIdiomText(zr::ToUtf16(item.first, 932));
      // An idiom that is empty or too long is skipped and the rest are still read, while reaching
      // kMaxIdioms ends the whole load.
      if (text.empty() || text.size() > kMaxIdiomLength) continue;
      bool punctuated = false;
      for (size_t k = 0; k < text.size() && idiomPlaces_.size() < kMaxIdiomPlaces; ++k) {
        if (!zr::iswpunct(text[k])) continue;
        // The place refers to the index the text will have once it is pushed below. That works
        // because nothing is pushed until all its marks are indexed; move the push into the loop
        // and the later marks would point one idiom too far.
        idiomPlaces_.emplace(IdiomKey(k == 0 ? u'\0' : text[k - 1], text[k]),
                             IdiomPlace{static_cast<uint32_t>(idiomTexts_.size()), static_cast<uint32_t>(k)});
        punctuated = true;
      }
      // An idiom without punctuation has no place and could not be found, so its text is not
      // stored and the next idiom takes its index.
      if (punctuated) idiomTexts_.push_back(std::move(text));
    }
  }
}

// All three caches are cleared together: word answers are built from list answers, and sentence
// answers come from the same dictionaries.
void EnglishSentenceEndFinder::ForgetListAnswers() {
  listAnswers_.clear();
  wordAnswers_.clear();
  sentenceAnswers_.clear();
}

// The length limit counts bytes of the converted word, and it comes before the missing-list rule:
// an empty or overlong word is in no list, not even in a missing can-use-up-period list.
bool EnglishSentenceEndFinder::InList(WordListInterface_* list, int builtin, std::string_view word, bool keep) {
  if (word.empty() || word.size() > kMaxListWordLength) return false;
  // A list no dictionary offers holds every word when it is the can-use-up-period list and no
  // word otherwise; the finder's own words only add to a list that is there.
  if (list == nullptr) return builtin == zr::kCanUseUpPeriodList;
  // List number 0 has no words of the finder's own, so the lower-case words are answered by the
  // dictionaries alone.
  if (builtin != 0 && zr::IsBuiltinSentenceWord(word, static_cast<zr::SentenceWordList>(builtin))) return true;
  if (!keep) return list->Contains(std::string(word).c_str());
  // Answers are kept until the lists are fetched again from dictionaries that may have changed;
  // the list's own number (0 for the lower-case words) tells the lists apart.
  std::string key(1, static_cast<char>(builtin));
  // The list number is the first byte of the key, so the same word asked of two lists gets two
  // separate entries.
  key.append(word);
  auto known = listAnswers_.find(key);
  if (known != listAnswers_.end()) return known->second;
  bool answer = list->Contains(std::string(word).c_str());
  // A full cache is emptied instead of evicting single entries. This clears wordAnswers_ as well,
  // which matters to WordInList, because it reaches this line through AskList.
  if (listAnswers_.size() >= kMaxListAnswers) ForgetListAnswers();
  listAnswers_.emplace(std::move(key), answer);
  return answer;
}

// With withPeriod set, the word is accepted in either form: 'Mr' is found whether the list holds
// 'Mr' or 'Mr.'. A token without text is in no list.
bool EnglishSentenceEndFinder::InListAt(size_t i, WordListInterface_* list, int builtin, bool withPeriod) {
  std::optional<std::u16string_view> text = TokenText(i);
  if (!text) return false;
  return WordInList(*text, list, builtin, withPeriod ? kWordOrWithPeriod : kWordAlone);
}

// A second cache in front of InList, keyed by the UTF-16 text, so a word met before costs no
// conversion to Shift-JIS either.
bool EnglishSentenceEndFinder::WordInList(std::u16string_view text, WordListInterface_* list, int builtin,
                                          WordForm form) {
  // A missing list answers the same for every word: nothing to keep.
  if (list == nullptr) return AskList(text, list, builtin, form);
  // The first unit of the key packs the list number above the two low bits, which hold the word
  // form. A form value above 3 would run into the list number and mix up answers of different
  // lists.
  wordKey_.assign(1, static_cast<char16_t>(builtin << 2 | form));
  wordKey_.append(text);
  auto known = wordAnswers_.find(wordKey_);
  if (known != wordAnswers_.end()) return known->second;
  // AskList may empty wordAnswers_ when the cache below it is full, so the iterator from the
  // look-up above must not be used after this call.
  const bool answer = AskList(text, list, builtin, form);
  if (wordAnswers_.size() >= kMaxListAnswers) wordAnswers_.clear();
  wordAnswers_.emplace(wordKey_, answer);
  return answer;
}

// Called only when the list exists; NextStartsSentence checks that first. The answer is stored
// here by its UTF-16 text, so InList is told not to keep a second copy under the converted bytes.
bool EnglishSentenceEndFinder::SentenceInList(std::u16string_view text) {
  sentenceKey_.assign(text);
  auto known = sentenceAnswers_.find(sentenceKey_);
  if (known != sentenceAnswers_.end()) return known->second;
  const bool answer =
      InList(cannotBeginAndEnd_, zr::kCannotBeginAndEndList, zr::WCharsToSJISString(text), /*keep=*/false);
  if (sentenceAnswers_.size() >= kMaxSentenceAnswers) sentenceAnswers_.clear();
  sentenceAnswers_.emplace(sentenceKey_, answer);
  return answer;
}

// kWordAlone tries the bare word, kWithPeriod only the word plus a period, and kWordOrWithPeriod
// the bare word first and then the other. For 'etc' these are 'etc', 'etc.', and both in that
// order.
bool EnglishSentenceEndFinder::AskList(std::u16string_view text, WordListInterface_* list, int builtin, WordForm form) {
  std::string bytes = zr::WCharsToSJISString(text);
  if (form != kWithPeriod && InList(list, builtin, bytes)) return true;
  return form != kWordAlone && InList(list, builtin, bytes + ".");
}

// ---- The stage ----

void EnglishSentenceEndFinder::ReadSentence() {
  EnglishSentenceEnder::ReadSentence();
  // RefreshWordLists sets the counter back to zero, so the lists are fetched once every
  // kSentencesPerRefresh sentences.
  if (++sentenceCounter_ >= kSentencesPerRefresh) RefreshWordLists();
}

// A sentence ended by a rule has no marker of its own, so an EndOfSentence is appended after it.
// One that already closes with EndOfSentence or EOF is left alone, or its end would be marked
// twice.
void EnglishSentenceEndFinder::EmitSentence(size_t last) {
  BYTE kind = KindAt(last);
  bool closed = kind == kEndOfSentence || kind == kEOF;
  EnglishSentenceEnder::EmitSentence(last);
  if (!closed) AppendEndOfSentence();
}

// Draws EndOfSentence tokens that directly follow into this sentence, so they do not make empty
// sentences of their own, and leaves only the last one active. With a period at 7 and
// EndOfSentence at 8 and 9, end moves to 8, then 8 becomes IgnoredEndOfSentence and end moves to
// 9.
void EnglishSentenceEndFinder::CloseQuotesAt(size_t& end) {
  EnglishSentenceEnder::CloseQuotesAt(end);
  while (KindAt(end + 1) == kEndOfSentence) {
    if (KindAt(end) == kEndOfSentence) SetKindAt(end, kIgnoredEndOfSentence);
    ++end;
  }
}

// EndKind proposes an end and ContinueSentenceBefore can veto it. The proposal stays in a local,
// because EndKind and the rules under it may set their end argument and still return false; the
// caller's end changes only on success.
bool EnglishSentenceEndFinder::IsSentenceEndAt(size_t i, size_t& end) {
  size_t found = 0;
  if (!EndKind(i, found)) return false;
  if (ContinueSentenceBefore(found)) return false;
  end = found;
  return true;
}

// Looks past blanks and tokens that are not text for a ContinueSentence. The first visible text,
// EndOfSentence or EOF settles that there is none, so a ContinueSentence further on has no effect
// on this end.
bool EnglishSentenceEndFinder::ContinueSentenceBefore(size_t end) {
  for (size_t j = end + 1; EnsureToken(j); ++j) {
    BYTE kind = KindAt(j);
    if (kind == kContinueSentence) return true;
    if (kind == kEndOfSentence || kind == kEOF) return false;
    if (IsTextTokenKind(kind) && !IsBlankAt(j)) return false;
  }
  return false;
}

bool EnglishSentenceEndFinder::EndKind(size_t i, size_t& end) {
  if (!EnsureToken(i)) return false;
  switch (KindAt(i)) {
    case kSeparator:
      // When visible text comes before the separator, a Newline is put in at its place and closes
      // that text, leaving the separator for later. With nothing visible before it, the separator
      // is the end itself.
      if (i != 0 && HasNonBlankThrough(i - 1)) InsertToken(i, Context()->NewTokenId(kNewline));
      end = i;
      return true;
    case kNewline: return NewlineEnd(i, end);
    case kDash: {
      // A dash ends the text before it and opens the next sentence itself, hence end is i - 1. The
      // test for i == 0 must come first, since i - 1 would wrap around.
      if (i == 0 || !HasNonBlankThrough(i - 1) || !NextStartsSentence(i)) return false;
      std::optional<std::u16string_view> text = TokenText(i);
      bool bullet = text && (*text == u"\u2022" || *text == u"\u00B7");
      // A bullet or middle dot counts as a list mark anywhere in a line; other dashes must come
      // right after a newline and lie outside an idiom.
      if (!bullet && (IsInIdiom(i) || !NewlineBefore(i))) return false;
      end = i - 1;
      return true;
    }
    case kQuestionMark:
    case kExclamationMark: {
      if (!NextStartsSentence(i) || IsInIdiom(i)) return false;
      std::optional<size_t> next = NextWordToken(i);
      // With a closing quote or bracket next, as in 'Really?)', the decision is left to CloserEnd,
      // which puts the end after the closer. Ending here would leave the closer at the head of the
      // next sentence.
      if (next && IsCloser(KindAt(*next))) return false;
      end = i;
      return true;
    }
    case kCloseQuote:
    case kCloseParen:
    case kCloseBracket: return CloserEnd(i, end);
    case kPeriod: return PeriodEnd(i, end);
    case kWord: return false;
    default:  // EndOfSentence, EOF, SkippedSent and the kinds that end nothing
      return EnglishSentenceEnder::IsSentenceEndAt(i, end);
  }
}

// Decides whether a line break ends a sentence: at a blank line, after a heading or label line,
// before a numbered item, or after a semicolon in a 'whereas' list. The end found lies before the
// newline, which is left to the next sentence.
bool EnglishSentenceEndFinder::NewlineEnd(size_t i, size_t& end) {
  if (!lineBreaksEndSentences_) return false;
  std::optional<size_t> prev = PrevNonBlank(i);
  // A ContinueSentence as the last visible token before the break turns off the blank-line,
  // heading and label rules, but not the numbered-item rule below.
  bool afterContinue = prev && KindAt(*prev) == kContinueSentence;
  if (i > 1 && NewlineBefore(i) && HasNonBlankThrough(i - 2) && !afterContinue) {  // a blank line
    end = i - 2;
    return true;
  }
  bool afterSemicolon = prev && KindAt(*prev) == kSemicolon;
  // prev may be empty here; it is dereferenced only when afterSemicolon holds, which implies that
  // it has a value. A ContinueSentence just before the semicolon sends the line through the
  // ordinary rules.
  if (!afterSemicolon || PrevNonBlankIs(*prev, kContinueSentence)) {
    if ((!afterContinue && (HeadingRule(i) || LabelLineRule(i))) ||
        (i != 0 && HasNonBlankThrough(i - 1) && NumberedItemAt(i + 1))) {
      // Cannot wrap: HeadingRule and LabelLineRule both return false for i == 0, and the
      // numbered-item branch tests it itself.
      end = i - 1;
      return true;
    }
    return false;
  }
  // A line ending in a semicolon ends a sentence only in a list of "whereas" clauses.
  std::optional<size_t> first = FirstNonBlank();
  if (i != 0 && first && WordIsNoCase(*first, u"whereas")) {
    end = i - 1;
    return true;
  }
  return false;
}

// A closer ends a sentence only when a period, question mark or exclamation mark is the visible
// token before it. '(It works.) Next' ends at the parenthesis, '(see below) Next' does not.
bool EnglishSentenceEndFinder::CloserEnd(size_t i, size_t& end) {
  // What follows is examined only when the closer does not end its line. A lower-case word, as in
  // '"Stop!" he said', keeps the sentence going, and so does punctuation other than an opener, a
  // closing parenthesis or bracket, or a bullet.
  if (!NewlineAfter(i)) {
    if (std::optional<size_t> next = NextWordToken(i)) {
      if (StartsLower(*next)) return false;
      BYTE kind = KindAt(*next);
      if (IsPunctuationAt(*next) && !IsBracketOrQuoteOpen(kind) && kind != kCloseParen && kind != kCloseBracket &&
          kind != kBullet)
        return false;
    }
  }
  if (IsInIdiom(i) || BracketedAbbreviationRule(i)) return false;
  std::optional<size_t> prev = PrevNonBlank(i);
  if (!prev) return false;
  BYTE before = KindAt(*prev);
  if (before != kPeriod && before != kQuestionMark && before != kExclamationMark) return false;
  end = i;
  return true;
}

// The rules run from the most certain to the least, and the first that applies decides, so moving
// one changes results. w1 is the visible token before the period, x1 and x2 the two words after
// it. Two spaces after the period are taken as a sign of a real end and switch off several of the
// abbreviation rules.
bool EnglishSentenceEndFinder::PeriodEnd(size_t i, size_t& end) {
  std::optional<size_t> w1 = PrevNonBlank(i);
  std::optional<size_t> x1 = NextWordToken(i);
  bool nl = NewlineAfter(i);
  end = i;
  if (!x1) return true;                        // end of input, or an EndOfSentence follows
  if (nl && NewlineAfter(i + 1)) return true;  // a blank line follows
  if (IsInIdiom(i)) return false;
  // A period at the end of a line is accepted at once unless its word may be an abbreviation that
  // uses up the period. With no can-use-up-period list, words of ordinary length all count as
  // such, so the decision falls to the rules below.
  if (nl && w1 && !TwoSpacesAfter(*w1) && !CanUseUpPeriodAfter(*w1)) return true;
  if (NoteLabelPeriod(i)) return false;  // '5.', 'Chapter 5.' opening a line
  if (!NextStartsSentence(i)) return false;
  std::optional<size_t> first = FirstNonBlank();
  if (first && *first == i) return false;  // a period alone
  bool twoSpaces = TwoSpacesAfter(i);
  // 'J. Smith' goes on, because 'Smith' is not a common word. A lone capital after the initials
  // also goes on, even where it is a common word such as 'A'.
  if (IsInitialsAt(i) && !twoSpaces && (!IsCommonWordAt(*x1) || IsSingleUpperAscii(*x1))) return false;
  if (w1) {
    std::optional<size_t> x2 = NextWordToken(*x1);
    // Only the first three units are compared, so 'U.S.A' is covered along with 'U.S'.
    if ((WordIs(*w1, u"U.S", 3) || WordIs(*w1, u"U.N", 3)) && !twoSpaces && !IsCommonWordAt(*x1)) return false;
    if (WordIs(*w1, u"a.m", 3) || WordIs(*w1, u"p.m", 3)) {  // 'p.m. EST', 'p.m. Eastern time'
      std::optional<std::u16string_view> zone = TokenText(*x1);
      // Units 1 and 2 are compared, so 'EST' and 'PDT' match through 'ST' and 'DT' whatever their
      // first letter. The size test comes before substr, so shorter texts are not examined.
      if (IsDayOrMonthAt(*x1) || (zone && *zone == u"GMT") ||
          (zone && zone->size() >= 3 && (zone->substr(1, 2) == u"ST" || zone->substr(1, 2) == u"DT")))
        return false;
      if (x2 && TokenText(*x2) == std::u16string_view(u"time")) return false;
    }
    if (StartsDigit(*x1) && IsReferenceWordAt(*w1)) return false;  // 'No. 5', 'Jan. 15'
    // Must stay above the rules for abbreviations and company suffixes: 'Inc. All rights reserved'
    // starts a new sentence even though 'Inc' may be listed as unable to end one.
    if (TokenText(*w1) == std::u16string_view(u"Inc") && TokenText(*x1) == std::u16string_view(u"All") && x2 &&
        WordIsNoCase(*x2, u"rights"))
      return true;
    std::optional<std::u16string_view> w1Text = TokenText(*w1);
    // After a listed personal title such as 'Mr' the next word is not considered at all. Other
    // words that cannot end a sentence give way when a capitalised common word follows.
    if (CannotEndAfter(*w1) && !twoSpaces &&
        ((w1Text && InTable(kPersonalTitles, *w1Text)) || !IsCommonWordAt(*x1) || !StartsUpper(*x1)))
      return false;
    bool canUseUp = CanUseUpPeriodAfter(*w1);
    BYTE x1Kind = KindAt(*x1);
    // An abbreviation followed by a bracketed code, such as 'Ltd. (AB12)', goes on; the word
    // inside needs at least two units, all ASCII capitals or digits.
    if (canUseUp && (x1Kind == kOpenParen || x1Kind == kOpenBracket || x1Kind == kOpenBrace) && x2 &&
        IsUpperAlnumWord(*x2))
      return false;
    if (canUseUp && !StartsUpper(*x1) && !StartsDigit(*x1) && !IsOpening(*x1)) return false;
    // A missing x2 counts like a capitalised one: with nothing after the lower-case-list word, the
    // sentence is held open too.
    if (HasInnerPeriod(*w1) && IsLowerCaseWordAt(*x1) && (!x2 || StartsUpperAscii(*x2))) return false;
    std::optional<std::u16string_view> x1Text = TokenText(*x1);
    if (w1Text && x1Text && InTable(kCompanySuffixes, *w1Text) && InTable(kCompanyTitles, *x1Text)) return false;
  }
  if (*x1 == i + 1) {  // something sticks to the period: only a capitalised word with more after it starts anew
    return StartsUpper(*x1) && !NewlineAfter(*x1) && NextWordToken(*x1).has_value();
  }
  return true;
}

// ---- Predicates ----

bool EnglishSentenceEndFinder::StartsLower(size_t i) {
  std::optional<std::u16string_view> text = TokenText(i);
  return text && !text->empty() && zr::iswlower((*text)[0]);
}

bool EnglishSentenceEndFinder::StartsUpper(size_t i) {
  std::optional<std::u16string_view> text = TokenText(i);
  return text && !text->empty() && zr::iswupper((*text)[0]);
}

bool EnglishSentenceEndFinder::StartsDigit(size_t i) {
  std::optional<std::u16string_view> text = TokenText(i);
  return text && !text->empty() && zr::iswdigit((*text)[0]);
}

bool EnglishSentenceEndFinder::IsOpening(size_t i) { return IsBracketOrQuoteOpen(KindAt(i)); }

// Some punctuation arrives as a Word token, a comma for example, so Words are judged by their
// first unit and the other kinds by the kind alone.
bool EnglishSentenceEndFinder::IsPunctuationAt(size_t i) {
  switch (KindAt(i)) {
    case kSemicolon:
    case kDash:
    case kNonClosingHyphen:
    case kQuestionMark:
    case kExclamationMark:
    case kOpenQuote:
    case kCloseQuote:
    case kOpenParen:
    case kCloseParen:
    case kOpenBracket:
    case kCloseBracket:
    case kOpenBrace:
    case kCloseBrace:
    case kPeriod:
    case kBullet:
    case kSingleOpenQuote:
    case kSingleCloseQuote:
    case kColon: return true;
    case kWord: {
      std::optional<std::u16string_view> text = TokenText(i);
      return text && !text->empty() && (*text == u"," || zr::iswpunct((*text)[0]));
    }
    default: return false;
  }
}

// Asks for a single Space token whose text is longer than one unit. Two Space tokens of one unit
// each do not count, nor does a Tab.
bool EnglishSentenceEndFinder::TwoSpacesAfter(size_t i) {
  if (KindAt(i + 1) != kSpace) return false;
  std::optional<std::u16string_view> text = TokenText(i + 1);
  return text && text->size() > 1;
}

// With n == 0 the whole text must equal s; otherwise only the first n units are compared, and a
// text shorter than that does not match. Both are case-sensitive.
bool EnglishSentenceEndFinder::WordIs(size_t i, std::u16string_view s, size_t n) {
  if (KindAt(i) != kWord) return false;
  std::optional<std::u16string_view> text = TokenText(i);
  if (!text) return false;
  if (n == 0) return *text == s;
  return text->substr(0, n) == s.substr(0, n);
}

bool EnglishSentenceEndFinder::WordIsNoCase(size_t i, std::u16string_view s) {
  if (KindAt(i) != kWord) return false;
  std::optional<std::u16string_view> text = TokenText(i);
  return text && zr::CompareNoCase(*text, s) == 0;
}

bool EnglishSentenceEndFinder::IsCommonWordAt(size_t i) {
  std::optional<std::u16string_view> text = TokenText(i);
  if (!text) return false;
  // A lone capital followed by a period is taken as an initial: 'A' in 'A. Smith' is not the
  // article.
  if (text->size() == 1 && zr::iswupper((*text)[0]) && KindAt(i + 1) == kPeriod) return false;
  return zr::IsCommonEnglishWord(*text);
}

bool EnglishSentenceEndFinder::IsSingleUpperAscii(size_t i) {
  if (KindAt(i) != kWord) return false;
  std::optional<std::u16string_view> text = TokenText(i);
  return text && text->size() == 1 && IsAsciiUpper((*text)[0]);
}

// Takes the index of the period, not of the word, and needs the word directly before it with no
// blank between. Letters must stand at even positions and periods at odd ones, so 'J' and 'J.R'
// fit, while 'Jr' fails on its even length.
bool EnglishSentenceEndFinder::IsInitialsAt(size_t i) {
  if (i == 0 || KindAt(i - 1) != kWord) return false;
  std::optional<std::u16string_view> text = TokenText(i - 1);
  if (!text || text->size() % 2 == 0) return false;
  for (size_t k = 0; k < text->size(); ++k) {
    if (k % 2 == 0 ? !IsAsciiLetter((*text)[k]) : (*text)[k] != u'.') return false;
  }
  // A dotted word such as 'e.g' or 'a.m' is a word, not initials; the lists may name it with its
  // final period, which is the token at i.
  return text->size() == 1 ||
         !InListAt(i - 1, singleWordsWithPeriods_, zr::kSingleWordWithPeriodsList, KindAt(i) == kPeriod);
}

bool EnglishSentenceEndFinder::IsReferenceWordAt(size_t i) {
  std::optional<std::u16string_view> text = TokenText(i);
  if (!text) return false;
  return std::any_of(kReferenceWords.begin(), kReferenceWords.end(), [&](std::u16string_view word) {
    return text->size() == word.size() && zr::WideNCompareNoCase(text->data(), static_cast<int>(text->size()),
                                                                 word.data(), static_cast<int>(word.size()));
  });
}

bool EnglishSentenceEndFinder::IsDayOrMonthAt(size_t i) {
  std::optional<std::u16string_view> text = TokenText(i);
  if (!text) return false;
  std::string bytes = zr::WCharsToSJISString(*text);
  return IsDayOrMonthName(bytes.data(), bytes.size());
}

bool EnglishSentenceEndFinder::HasInnerPeriod(size_t i) {
  if (KindAt(i) != kWord) return false;
  std::optional<std::u16string_view> text = TokenText(i);
  return text && text->size() > 1 && text->find(u'.') != std::u16string_view::npos;
}

// A token without text counts as a lower-case word here, unlike in the other list tests.
bool EnglishSentenceEndFinder::IsLowerCaseWordAt(size_t i) {
  if (!TokenText(i)) return true;
  return InListAt(i, lowerCaseWords_, 0, false);
}

bool EnglishSentenceEndFinder::StartsUpperAscii(size_t i) {
  std::optional<std::u16string_view> text = TokenText(i);
  return text && !text->empty() && IsAsciiUpper((*text)[0]);
}

bool EnglishSentenceEndFinder::IsUpperAlnumWord(size_t i) {
  if (KindAt(i) != kWord) return false;
  std::optional<std::u16string_view> text = TokenText(i);
  return text && text->size() >= 2 &&
         std::all_of(text->begin(), text->end(), [](char16_t c) { return IsAsciiUpper(c) || IsAsciiDigit(c); });
}

// Only the form with the period is looked up: 'etc' is asked as 'etc.'. A missing list answers
// yes, which makes PeriodEnd more cautious about abbreviations.
bool EnglishSentenceEndFinder::CanUseUpPeriodAfter(size_t i) {
  std::optional<std::u16string_view> text = TokenText(i);
  if (!text) return false;
  return WordInList(*text, canUseUpPeriod_, zr::kCanUseUpPeriodList, kWithPeriod);
}

bool EnglishSentenceEndFinder::CannotEndAfter(size_t i) {
  std::optional<std::u16string_view> text = TokenText(i);
  if (!text) return false;
  bool periodFollows = KindAt(i + 1) == kPeriod;
  if (!InListAt(i, cannotEnd_, zr::kCannotEndList, periodFollows)) return false;
  // An upper-case abbreviation ('ST.') keeps the sentence going only into more upper-case text.
  if (periodFollows && IsAllAsciiUpper(*text) && !IsLowerCaseWordAt(i)) {
    if (std::optional<size_t> next = NextWordToken(i + 1)) {
      std::optional<std::u16string_view> word = TokenText(*next);
      if (word && word->size() == 1 && (*word == u"I" || *word == u"A")) return false;
      if (word && word->size() > 1 && !IsAllAsciiUpper(*word)) return false;
    }
  }
  return true;
}

// A token without text does not prevent a beginning. When a period follows the word, its entry may
// be written with or without that period.
bool EnglishSentenceEndFinder::CanBeginSentenceAt(size_t i) {
  if (!TokenText(i)) return true;
  return !InListAt(i, cannotBegin_, zr::kCannotBeginList, KindAt(i + 1) == kPeriod);
}

// Tells whether the text after token a looks like a beginning and whether the text through a may
// stand as a sentence. A blank line answers yes before either check, and at the end of input only
// the second check applies.
bool EnglishSentenceEndFinder::NextStartsSentence(size_t a) {
  if (NewlineAfter(a) && NewlineAfter(a + 1)) return true;  // a blank line follows
  bool flag = true;
  if (std::optional<size_t> n = NextWordToken(a)) {
    BYTE kind = KindAt(*n);
    if (StartsLower(*n)) {
      flag = false;
    } else if (!IsPunctuationAt(*n) || IsBracketOrQuoteOpen(kind) || kind == kCloseParen || kind == kCloseBracket) {
      flag = true;
    } else {
      std::optional<std::u16string_view> text = TokenText(*n);
      // Of the remaining punctuation only an opening brace, a bullet or a word starting with a
      // dollar sign may begin a sentence; a comma or a semicolon may not.
      flag = kind == kOpenBrace || kind == kBullet || (kind == kWord && text && !text->empty() && (*text)[0] == u'$');
    }
    // An opening quote or bracket is judged by what it encloses, so '(see below' does not start a
    // sentence but '(See below' may.
    if (flag && IsOpening(*n)) {
      std::optional<size_t> m = NextWordToken(*n);
      if (m && StartsLower(*m)) flag = false;
    }
    if (!flag || !CanBeginSentenceAt(*n)) return false;
  }
  // The text so far may be a phrase that can neither begin nor end a sentence. A missing list holds
  // none, so the text is not even joined; otherwise the answer is kept by the text, as a word's is
  // (a sentence met again costs neither its conversion nor its look-up).
  if (cannotBeginAndEnd_ == nullptr || !JoinSentenceText(a + 1)) return true;
  return !SentenceInList(sentenceText_.text);
}

bool EnglishSentenceEndFinder::IsWideBlankAt(size_t i) {
  // Positions past the end of input count as blank, so a caller that must tell the two apart has
  // to call EnsureToken first, as IsInIdiom does.
  if (!EnsureToken(i)) return true;
  BYTE kind = KindAt(i);
  if (kind == kNewline || kind == kSpace || kind == kTab) return true;
  if (kind != kWord) return false;
  std::optional<std::u16string_view> text = TokenText(i);
  return text && std::all_of(text->begin(), text->end(), IsWideSpace);
}

// Joins tokens from up to but not including to. The caller's string is moved in and back out so
// its buffer is reused; on false it holds only the part joined so far.
bool EnglishSentenceEndFinder::JoinText(size_t from, size_t to, std::u16string& joined) {
  JoinedText text;
  text.text = std::move(joined);
  text.text.clear();
  text.to = from;
  const bool fits = JoinMore(text, to);
  joined = std::move(text.text);
  return fits;
}

// Extends the text joined for an earlier candidate instead of starting from token 0 each time.
// After joining up to 5, a request for 9 reads only tokens 5 to 8, while a request for 3, or an
// edit to the window, starts over. Without the edit check, the text could still hold tokens that
// have since been replaced.
bool EnglishSentenceEndFinder::JoinSentenceText(size_t to) {
  if (sentenceTextEdits_ != WindowEdits() || to < sentenceText_.to) {
    sentenceText_.text.clear();
    sentenceText_.to = 0;
    sentenceText_.pendingSpace = false;
    sentenceText_.tooLong = false;
    sentenceTextEdits_ = WindowEdits();
  }
  return JoinMore(sentenceText_, to);
}

// White space is only noted as pending and written when more text follows, so runs shrink to one
// blank and none is left at either end. A blank, 'Hello', two blanks and 'world' give 'Hello
// world'.
bool EnglishSentenceEndFinder::JoinMore(JoinedText& joined, size_t to) {
  // Once too long, longer texts are too: the tokens after add to the text, never take from it.
  if (joined.tooLong) return false;
  std::u16string& text = joined.text;
  // Appends a piece run by run: each run of units that are not white space at once, after one
  // blank when white space came before it and text is already there.
  auto add = [&](std::u16string_view piece) {
    for (size_t k = 0; k < piece.size();) {
      size_t run = k;
      while (run < piece.size() && !IsWideSpace(piece[run])) ++run;
      if (run > k) {
        if (joined.pendingSpace && !text.empty()) text.push_back(u' ');
        joined.pendingSpace = false;
        text.append(piece.substr(k, run - k));
        // Text over this limit could not be found by InList, which refuses longer words, though it
        // counts bytes where this counts UTF-16 units.
        if (text.size() > kMaxListWordLength) return false;
      }
      if (run < piece.size()) {
        joined.pendingSpace = true;
        ++run;
      }
      k = run;
    }
    return true;
  };
  for (; joined.to < to; ++joined.to) {
    const size_t k = joined.to;
    // A position past the end of input is treated as a newline, so it adds a pending blank and no
    // text.
    const BYTE kind = EnsureToken(k) ? KindAt(k) : BYTE{kNewline};
    if (kind == kNewline || kind == kSpace || kind == kTab) {
      joined.pendingSpace = true;
      continue;
    }
    std::optional<std::u16string_view> piece = TokenText(k);
    if (!piece) continue;
    // A word of white space only is a blank (as IsWideBlankAt has it), an empty word too.
    if (piece->empty()) {
      joined.pendingSpace = joined.pendingSpace || kind == kWord;
      continue;
    }
    if (!add(*piece)) {
      joined.tooLong = true;
      return false;
    }
  }
  return true;
}

// Tells whether the punctuation token at i lies inside a listed idiom that the surrounding tokens
// spell out in full. Candidates come from the index by the unit before the token and its first
// unit; each is then compared forwards and backwards, token by token.
bool EnglishSentenceEndFinder::IsInIdiom(size_t i) {
  if (idiomPlaces_.empty()) return false;
  std::optional<std::u16string_view> text = TokenText(i);
  if (!text || text->empty()) return false;
  std::u16string word = NormalisedIdiomText(*text);
  // The text a token adds to an idiom: one space for a blank, nothing for a token without text.
  auto piece = [&](size_t k) -> std::u16string {
    if (IsWideBlankAt(k)) return u" ";
    std::optional<std::u16string_view> t = TokenText(k);
    return t ? NormalisedIdiomText(*t) : std::u16string();
  };
  // Idioms are found by the punctuation and the unit before it in the text (none at the start).
  char16_t before = u'\0';
  for (size_t k = i; k-- > 0;) {
    std::u16string previous = piece(k);
    if (previous.empty()) continue;
    before = previous.back();
    break;
  }
  auto matchesAt = [&](const IdiomPlace& place) {
    // Traced for 'e.g.' with tokens 'e.g' and '.': the key ('g', '.') gives offset 3, the period
    // matches there and reaches the end of the idiom, then 'e.g' fills units 0 to 2 and brings pos
    // to 0.
    const std::u16string& idiom = idiomTexts_[place.idiom];
    size_t offset = place.offset;
    if (idiom.compare(offset, word.size(), word) != 0) return false;
    bool matches = true;
    size_t pos = offset + word.size();
    for (size_t k = i + 1; matches && pos < idiom.size(); ++k) {
      // Must come before piece, which gives a blank for positions past the end of input; an idiom
      // ending in a space would otherwise match there.
      if (!EnsureToken(k)) {
        matches = false;
        break;
      }
      std::u16string next = piece(k);
      // A token must fit whole into what is left of the idiom, so an idiom that stops in the
      // middle of a word does not match.
      matches = pos + next.size() <= idiom.size() && idiom.compare(pos, next.size(), next) == 0;
      pos += next.size();
    }
    pos = offset;
    for (size_t k = i; matches && pos > 0;) {
      if (k == 0) {
        matches = false;
        break;
      }
      std::u16string previous = piece(--k);
      matches = previous.size() <= pos && idiom.compare(pos - previous.size(), previous.size(), previous) == 0;
      // The min keeps the unsigned position from wrapping when the token is longer than what is
      // left; matches is already false in that case.
      pos -= std::min(pos, previous.size());
    }
    return matches;
  };
  // An idiom that starts with the punctuation may follow anything.
  for (char16_t key : {before, u'\0'}) {
    auto range = idiomPlaces_.equal_range(IdiomKey(key, word[0]));
    for (auto it = range.first; it != range.second; ++it)
      if (matchesAt(it->second)) return true;
    // When nothing precedes the token, before is itself the zero unit, and stopping here avoids
    // searching the same key twice.
    if (key == u'\0') break;
  }
  return false;
}

bool EnglishSentenceEndFinder::StartsAtLineStart() {
  if (LineStart()) return true;
  for (size_t k = 0; EnsureToken(k); ++k) {
    int like = NewlineLikeAt(k);
    // A result of 2 leaves the question open and the next token is asked; otherwise 0 means a line
    // start and other values do not. Running out of tokens means no.
    if (like != 2) return like == 0;
  }
  return false;
}

// Accepts a short single line as a heading: fewer than 40 letters and digits, at most nine tokens
// that contain one, starting at a line start, and followed by something that can begin a sentence.
bool EnglishSentenceEndFinder::HeadingRule(size_t i) {
  static constexpr size_t kMaxAlnum = 40, kMaxWords = 10;
  if (i == 0 || !NextStartsSentence(i)) return false;
  size_t alnum = 0;
  for (size_t k = 0; k < i && alnum < kMaxAlnum; ++k) {
    if (std::optional<std::u16string_view> text = TokenText(k))
      alnum +=
          static_cast<size_t>(std::count_if(text->begin(), text->end(), [](char16_t c) { return zr::iswalnum(c); }));
  }
  if (alnum >= kMaxAlnum || !StartsAtLineStart()) return false;
  std::optional<size_t> first = FirstNonBlank();
  if (!first || *first >= i) return false;
  size_t words = 0;
  for (size_t k = *first; k < i; ++k) {
    std::optional<std::u16string_view> text = TokenText(k);
    // Only tokens with a letter or digit count as words, so punctuation between them is free; the
    // tenth such token rejects the line.
    if (text && std::any_of(text->begin(), text->end(), [](char16_t c) { return zr::iswalnum(c); }) &&
        ++words >= kMaxWords)
      return false;
  }
  for (size_t k = *first + 1; k < i; ++k) {  // one line: a newline inside may only end in blanks
    if (KindAt(k) != kNewline) continue;
    for (size_t j = k + 1; j < i; ++j)
      if (!IsWideBlankAt(j)) return false;
  }
  return true;
}

// Accepts a line such as 'Name: Ann' when the next line is not indented. The text before the colon
// must contain no blank, so 'Dear Sir: hello' fails. A line that is one unbroken run of text
// without a colon passes as well.
bool EnglishSentenceEndFinder::LabelLineRule(size_t i) {
  if (i == 0 || !StartsAtLineStart()) return false;
  size_t k = 0;
  bool leadingNewline = false;
  for (; k < i; ++k) {
    BYTE kind = KindAt(k);
    if (!IsTextTokenKind(kind)) continue;
    // One newline left over at the front may be skipped, since the ends found by NewlineEnd leave
    // the line break to the following sentence. A second one, or an indent, makes the label fail
    // at the blank test below.
    if (kind == kNewline && !LineStart() && !leadingNewline) {
      leadingNewline = true;
      continue;
    }
    break;
  }
  if (k >= i || IsWideBlankAt(k)) return false;
  bool colon = false, textBeforeColon = false;
  for (size_t j = k; j < i; ++j) {
    BYTE kind = KindAt(j);
    if (!IsTextTokenKind(kind)) continue;
    if (!colon) {
      if (kind == kColon) {
        if (!textBeforeColon) return false;
        colon = true;
        continue;
      }
      if (IsWideBlankAt(j)) return false;  // a label is one unbroken run of text
      textBeforeColon = true;
      continue;
    }
    if (kind != kNewline) continue;
    // A continuation line of the label's text starts with white space.
    size_t m = j + 1;
    while (m < i && !IsTextTokenKind(KindAt(m))) ++m;
    BYTE next = m < i ? KindAt(m) : BYTE{kBad};
    if (m >= i || !(next == kSpace || next == kTab || (next == kWord && IsWideBlankAt(m)))) return false;
  }
  // The first text token after the newline decides: white space there marks a continuation line,
  // so the label's text is not finished. Another newline or the end of input lets the label end.
  for (size_t m = i + 1; EnsureToken(m); ++m) {
    BYTE kind = KindAt(m);
    if (!IsTextTokenKind(kind)) continue;
    return !(kind == kSpace || kind == kTab || (kind == kWord && IsWideBlankAt(m)));
  }
  return true;
}

// One or two ASCII digits directly followed by a period: '5.' and '12.' fit, '123.' and '5 .' do
// not. Leading spaces and tabs are passed over, so indented items are found too.
bool EnglishSentenceEndFinder::NumberedItemAt(size_t j) {
  while (KindAt(j) == kSpace || KindAt(j) == kTab) ++j;
  BYTE kind = KindAt(j);
  if (kind != kWord && kind != kNumber) return false;
  std::optional<std::u16string_view> text = TokenText(j);
  return text && !text->empty() && text->size() <= 2 && std::all_of(text->begin(), text->end(), IsAsciiDigit) &&
         KindAt(j + 1) == kPeriod;
}

// Keeps a closer from ending the sentence when it wraps only an abbreviation: for '(Ltd.)' the
// text 'Ltd.', period included, is looked up. With no can-use-up-period list, any enclosed text
// within the length limit that ends in a period counts as one.
bool EnglishSentenceEndFinder::BracketedAbbreviationRule(size_t i) {
  if (!PrevNonBlankIs(i, kPeriod)) return false;
  BYTE closer = KindAt(i);
  BYTE opening = closer == kCloseQuote ? kOpenQuote : closer == kCloseParen ? kOpenParen : kOpenBracket;
  // The nearest opener of the matching kind is taken, without counting nested pairs. If there is
  // none in the window, the rule does not apply.
  for (size_t k = i; k-- > 0;) {
    if (KindAt(k) != opening) continue;
    return JoinText(k + 1, i, joined_) && !joined_.empty() &&
           InList(canUseUpPeriod_, zr::kCanUseUpPeriodList, zr::WCharsToSJISString(joined_));
  }
  return false;
}
