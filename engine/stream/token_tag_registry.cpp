// TokenTagRegistry: name/id maps under one process-wide critical section.
#include "engine/stream/token_tag_registry.h"

#include <stdexcept>

// Keeps two maps in step: ids_ answers look-ups by name, names_ answers look-ups by id, and
// Register writes both. The first Instance call runs the constructor, which makes the lock and
// then enters the fixed names through the same Register that later callers use. The maps treat
// repeats differently: ids_ is overwritten while names_ keeps its first entry, so several names
// can share an id of which NameOf reports one.
TokenTagRegistry& TokenTagRegistry::Instance() {
  // Made on first use (thread-safe), before any chain runs; lives to the end of the process.
  static TokenTagRegistry* registry = new TokenTagRegistry();
  return *registry;
}

TokenTagRegistry::TokenTagRegistry() {
  // Must come before RegisterFixedKinds, whose Register calls enter this lock.
  InitializeCriticalSection(&lock_);
  RegisterFixedKinds();
}

TokenTagRegistry::~TokenTagRegistry() { DeleteCriticalSection(&lock_); }

void TokenTagRegistry::RegisterFixedKinds() {
  Register("Bad", 0);  // receives 0 through the lowest-free rule
  Register("EOF", 1);
  static const char* const kKinds[] = {"EndOfSentence",
                                       "Separator",
                                       "Newline",
                                       "Semicolon",
                                       "Dash",
                                       "NonClosingHyphen",
                                       "QuestionMark",
                                       "ExclamationMark",
                                       "OpenQuote",
                                       "CloseQuote",
                                       "OpenParen",
                                       "CloseParen",
                                       "OpenBracket",
                                       "CloseBracket",
                                       "OpenBrace",
                                       "CloseBrace",
                                       "Period",
                                       "Number",
                                       "Bullet",
                                       "Space",
                                       "Tab",
                                       "Word",
                                       "SingleOpenQuote",
                                       "SingleCloseQuote",
                                       "ContinueSentence",
                                       "NumberSequence",
                                       "PhoneNumber",
                                       "InternetName",
                                       "Colon",
                                       "IgnoredEndOfSentence",
                                       nullptr,
                                       "Minus",
                                       "Plus",
                                       "UserCancel",
                                       "StopTranslating",
                                       "StartTranslating",
                                       "NoTranslate",
                                       "SkippedSent",
                                       "TokenBreak",
                                       "StartSelectionRegion",
                                       "EndSelectionRegion"};
  int id = 2;
  for (const char* name : kKinds) {
    // The null entry stands at id 32: it is counted but not registered, so "Minus" still gets 33.
    // Until 32 is registered explicitly, the lowest-free search finds it first, and then 43.
    if (name != nullptr) Register(name, id);
    ++id;
  }
}

int TokenTagRegistry::Register(const std::string& name, int id) {
  if (id < 0 || id > 255) throw std::out_of_range("token kind id outside 0-255: " + std::to_string(id));
  zr::CriticalSectionGuard guard(lock_);
  auto known = ids_.find(name);
  // A name stored with id 0 does not stop here, so registering it again can still give it another
  // id.
  if (known != ids_.end() && known->second != 0) return known->second;
  if (id == 0) {
    while (id < 256 && names_.count(id) != 0) ++id;
    // With all ids held the name is stored with 0, and a later call for it searches again.
    if (id == 256) id = 0;
  }
  ids_[name] = id;
  // emplace does nothing when the id already has a name, which is what keeps the first one.
  names_.emplace(id, name);
  return id;
}

int TokenTagRegistry::Lookup(const std::string& name) const {
  zr::CriticalSectionGuard guard(lock_);
  auto found = ids_.find(name);
  // 0 is also the id of "Bad", so the result alone does not tell an absent name from that one.
  return found != ids_.end() ? found->second : 0;
}

std::string TokenTagRegistry::NameOf(int id) const {
  zr::CriticalSectionGuard guard(lock_);
  auto found = names_.find(id);
  return found != names_.end() ? found->second : std::string();
}
