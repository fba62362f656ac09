// Semantic record comparisons and the rule operations that use them.
#include "engine/parser/selectional_scoring.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/dictionary/grammar_feature_sets.h"

namespace zr {

namespace {

// Scores how well the semantic records of two daughters fit and builds the records of the mother
// from them. ApplyRuleFeatureOps walks the operation words of a rule; those that compare the
// daughters go through SemanticCheck, which adds to the sums and may leave a merged record in
// working_. A later operation with source 4 copies working_ into the candidate, so it must follow
// the comparison that fills it. The comparisons come down to BestAncestorMatch, which reads
// factor_, compared_ and comparedDepth_ as hidden inputs: callers set them first.
constexpr int kAll = 44, kAny = 50, kAsfStative = 72, kCoordAny = 131, kDospeak = 151, kNonhuman = 287, kPlace = 325,
              kReflex = 356, kVsfNonagent = 443;
// The low four bits of a record's flags count as content and are compared; merges that mask with
// this keep the upper bits of the target.
constexpr uint8_t kFlagBits = 0x0F;

// Atoms are packed from the front and end at the first zero, so a zero in the middle hides
// whatever follows it.
int AtomCount(const FeatureRecord& r) {
  int n = 0;
  while (n < FeatureRecord::kMaxAtoms && r.atoms[n] != 0) ++n;
  return n;
}

bool HasAtom(const FeatureRecord& r, int atom) {
  for (int i = 0; i < AtomCount(r); ++i) {
    if (r.atoms[i] == atom) return true;
  }
  return false;
}

// An atom, a first name or a flag bit.
bool HasContent(const FeatureRecord& r) { return r.atoms[0] != 0 || r.names[0][0] != '\0' || (r.flags & kFlagBits); }

// A duplicate atom or a full record changes nothing. The new atom overwrites the ending zero, so
// the slots behind it must already be zero or old atoms come back into the list.
void AppendAtom(FeatureRecord& r, int atom) {
  const int n = AtomCount(r);
  if (n < FeatureRecord::kMaxAtoms && !HasAtom(r, atom)) r.atoms[n] = static_cast<int16_t>(atom);
}

void SetName(char (&name)[FeatureRecord::kNameBytes], const char* text) {
  const size_t n = strnlen(text, FeatureRecord::kNameBytes - 1);
  std::memcpy(name, text, n);
  name[n] = '\0';
}

// A's names that B also has (at most two), or the other's names when one has "all".
void CommonNames(FeatureRecord& out, const FeatureRecord& a, const FeatureRecord& b) {
  // An "all" record takes the other side's names whole, with any "!" prefix. If both have the
  // atom, B's names win because A is tested first.
  if (HasAtom(a, kAll)) {
    std::memcpy(out.names, b.names, sizeof out.names);
    return;
  }
  if (HasAtom(b, kAll)) {
    std::memcpy(out.names, a.names, sizeof out.names);
    return;
  }
  // The names are cleared before the inputs are read, so out must not be the same record as a or
  // b.
  std::memset(out.names, 0, sizeof out.names);
  int k = 0;
  for (int i = 0; i < 2 && a.names[i][0]; ++i) {
    for (int j = 0; j < 2 && b.names[j][0]; ++j) {
      // The "!" takes part in this comparison: "!x" and "x" are different names here.
      if (std::strcmp(a.names[i], b.names[j]) == 0 && k < 2) {
        SetName(out.names[k++], a.names[i]);
        break;
      }
    }
  }
}

// The first name of a record that begins with "!", or null.
const char* RequiredName(const FeatureRecord& r) {
  for (int i = 0; i < 2 && r.names[i][0]; ++i) {
    if (r.names[i][0] == '!') return r.names[i];
  }
  return nullptr;
}

// Whether a node's feature vector begins with a code group, and its code word.
bool CodeGroup(const uint16_t* vector, uint16_t& code) {
  // On false the code is left unset, so callers may read it only after a true result.
  if (!vector || vector[0] < 0xF000) return false;
  code = vector[1];
  return true;
}

}  // namespace

bool FeatureRecordHasTag(const SemanticTables& tables, const FeatureRecord& record, int tag, bool strict) {
  const bool negated = tag < 0;
  const int wanted = negated ? -tag : tag;
  // This exit comes before the negation, so a negated tag fails here too. Flags 0x06 fail, while
  // 0x02 alone goes on to the atoms.
  if (strict && (record.flags & 0x02) && (record.flags & 0x0C)) return false;
  bool holds = false;
  for (int i = 0; i < AtomCount(record) && !holds; ++i) {
    holds = record.atoms[i] == wanted || tables.HasPlainAncestor(record.atoms[i], wanted);
  }
  // A record without atoms satisfies a negated tag, provided the strict test let it through.
  return negated ? !holds : holds;
}

// Walks both ancestor lists in step, which needs them sorted by atom number. The result depends on
// the order of a and b where compared_ and comparedDepth_ describe a.
std::pair<float, int> SemanticEvaluator::BestAncestorMatch(int a, int b, bool allowFlagged, Mode mode) {
  const std::span<const AncestorEntry> la = tables_.Ancestors(a), lb = tables_.Ancestors(b);
  // The mark is set here but not cleared, so it gathers over a series of calls. It depends on a
  // alone, even if nothing in the two lists matches.
  if (!la.empty() && !tables_.IsFlagged(a) && a != kDospeak) specificAncestor_ = true;
  float best = kNone;
  int bestAtom = 0;
  size_t i = 0, j = 0;
  while (i < la.size() && j < lb.size()) {
    if (la[i].atom < lb[j].atom) {
      ++i;
    } else if (lb[j].atom < la[i].atom) {
      ++j;
    } else {
      if (allowFlagged || (la[i].flag == 0 && lb[j].flag == 0)) {
        const float e = std::min(la[i].depth, lb[j].depth);
        float score;
        if (mode == Mode::Factor) {
          // In this mode deeper common ancestors score higher: depth 6 gives 0.3 with factor 0.05
          // and 0.03 with factor 0.005.
          score = e * factor_;
        } else if (la[i].atom == kDospeak) {
          // The score falls with the distance from the compared atom: depths 10 and 4 give 6 *
          // -0.0425 + 0.45 = 0.195.
          score = (comparedDepth_ - e) * -0.0425f + 0.45f;
        } else if (la[i].atom == compared_) {
          // The other atom has the compared atom itself in its list, so the fit is positive. The
          // floor of 0.1 holds up to depth 20; depth 30 gives 0.15.
          score = std::max(e * 0.005f, 0.1f);
        } else {
          // Sharing only some other ancestor is a misfit that costs at least 1: a distance of 10
          // gives -1, a distance of 40 gives -1.4.
          score = std::min((comparedDepth_ - e) * -0.035f, -1.0f);
        }
        // On a tie the earlier ancestor stays, which is the one with the lower atom number.
        if (score > best) {
          best = score;
          bestAtom = la[i].atom;
        }
      }
      ++i;
      ++j;
    }
  }
  return {best, bestAtom};
}

// Picks from the flags which record sets the demands, then scores names, the reflexive atom and
// common ancestors. In each branch that goes on, first has flag 0x04 without 0x02; atomMode is set
// when the other record has 0x02 or 0x04, and without it the ancestors are not compared.
float SemanticEvaluator::MatchScore(const FeatureRecord& a, const FeatureRecord& b) {
  const FeatureRecord* first = &a;
  const FeatureRecord* second = &b;
  bool atomMode;
  if (a.flags & 0x02) {
    if (!(b.flags & 0x04) || (b.flags & 0x02)) return 0;
    std::swap(first, second);
    atomMode = true;
  } else if (a.flags & 0x04) {
    atomMode = (b.flags & 0x06) != 0;
  } else {
    if (!(b.flags & 0x04) || (b.flags & 0x02)) return 0;
    std::swap(first, second);
    atomMode = false;
  }
  float sum = 0;
  bool required = false, requiredFound = false;
  for (int i = 0; i < 2 && first->names[i][0]; ++i) {
    const bool isRequired = first->names[i][0] == '!';
    // The "!" is stripped from the demanding side only, so "!x" is met by a plain "x" in the other
    // record.
    const char* name = first->names[i] + (isRequired ? 1 : 0);
    required = required || isRequired;
    for (int j = 0; j < 2 && second->names[j][0]; ++j) {
      if (std::strcmp(name, second->names[j]) != 0) continue;
      if (isRequired) {
        requiredFound = true;
      } else {
        sum += 1.5f;
      }
    }
  }
  // One match is enough even if both names are required. A required match and an ordinary one give
  // 7 + 1.5 = 8.5.
  if (required) sum += requiredFound ? 7.0f : -40.0f;
  if (HasAtom(*first, kReflex)) sum += atomMode && HasAtom(*second, kReflex) ? 1.0f : -40.0f;
  if (!atomMode) return sum;
  // Must be reset before the loops, since the test after them asks whether any pair set it.
  specificAncestor_ = false;
  float g = kNone;
  for (int i = 0; i < AtomCount(*first); ++i) {
    compared_ = first->atoms[i];
    comparedDepth_ = tables_.Depth(compared_);
    for (int j = 0; j < AtomCount(*second); ++j) {
      g = std::max(g, BestAncestorMatch(compared_, second->atoms[j], compared_ == kDospeak, Mode::AncestorDepth).first);
    }
  }
  // When no pair shares a usable ancestor the result is 0, and the points in sum do not count.
  if (g <= -1.0e29f) return 0;
  // These atoms in the second record lift a misfit to neutral but leave the name points: -1 with a
  // sum of 1.5 gives 1.5, not 0.5.
  if (g < 0 && (HasAtom(*second, kAny) || (HasAtom(*second, kNonhuman) && specificAncestor_))) g = 0;
  return g + sum;
}

// Finds the best-scoring ancestor over all atom pairs and, unless w is null, merges the two
// records into w. Distances are measured from a's atoms, so swapping a and b can change the score.
float SemanticEvaluator::TagMatch(FeatureRecord* w, const FeatureRecord& a, const FeatureRecord& b,
                                  bool dospeakException, Mode mode) {
  float best = kNone;
  int ancestor = 0;
  for (int i = 0; i < AtomCount(a); ++i) {
    compared_ = a.atoms[i];
    comparedDepth_ = tables_.Depth(compared_);
    for (int j = 0; j < AtomCount(b); ++j) {
      const auto [score, atom] =
          BestAncestorMatch(compared_, b.atoms[j], dospeakException && compared_ == kDospeak, mode);
      if (score > best) {
        best = score;
        ancestor = atom;
      }
    }
  }
  if (!w) return best;
  // The zero in the second slot ends the list, so shared atoms are appended right behind the
  // ancestor. Without a match w keeps the atoms it had.
  if (best > -1.0e29f) {
    w->atoms[0] = static_cast<int16_t>(ancestor);
    w->atoms[1] = 0;
  }
  // A coordination wildcard yields to the other record, which replaces all of w, including the
  // ancestor just stored.
  if (HasAtom(a, kCoordAny)) {
    *w = b;
    return best;
  }
  if (HasAtom(b, kCoordAny)) {
    *w = a;
    return best;
  }
  for (int i = 0; i < AtomCount(a); ++i) {
    if (a.atoms[i] != ancestor && HasAtom(b, a.atoms[i])) AppendAtom(*w, a.atoms[i]);
  }
  // This runs before the common names are stored, so names found by this call do not yet count as
  // content.
  if (HasContent(*w)) w->flags = static_cast<uint8_t>((w->flags & ~kFlagBits) | (a.flags & b.flags & kFlagBits));
  CommonNames(*w, a, b);
  return best;
}

FeatureRecord SemanticEvaluator::Intersect(const FeatureRecord& a, const FeatureRecord& b) const {
  auto empty = [](const FeatureRecord& r) {
    return r.atoms[0] == 0 && r.names[0][0] == '\0' && !(r.flags & kFlagBits);
  };
  // An empty record restricts nothing, so the other one is returned unchanged.
  if (empty(a)) return b;
  if (empty(b)) return a;
  FeatureRecord r{};
  r.flags = a.flags & b.flags & kFlagBits;
  CommonNames(r, a, b);
  // Keeps an atom if the other record has it or one of its plain ancestors, so the more specific
  // atom survives. Running it both ways finds the specific atom on either side, and AppendAtom
  // drops the doubles.
  auto within = [&](const FeatureRecord& from, const FeatureRecord& other) {
    for (int i = 0; i < AtomCount(from); ++i) {
      bool keep = HasAtom(other, from.atoms[i]);
      for (int j = 0; !keep && j < AtomCount(other); ++j)
        keep = tables_.HasPlainAncestor(from.atoms[i], other.atoms[j]);
      if (keep) AppendAtom(r, from.atoms[i]);
    }
  };
  within(a, b);
  within(b, a);
  // Unless some kept atom is "all" or lies below it, the whole result is dropped, so records that
  // share only names come back empty.
  bool rooted = false;
  for (int i = 0; i < AtomCount(r) && !rooted; ++i)
    rooted = r.atoms[i] == kAll || tables_.HasPlainAncestor(r.atoms[i], kAll);
  return rooted ? r : FeatureRecord{};
}

float SemanticEvaluator::SharedTagScore(const FeatureRecord& a, const FeatureRecord& b) const {
  float score = 0;
  for (int i = 0; i < AtomCount(a); ++i) {
    const std::string name = ActiveSemanticAtoms().At(a.atoms[i]);
    // Searching backwards from position 0 is a prefix test. The atom must be shared exactly, not
    // through an ancestor; two such atoms give 2.5.
    if ((name.rfind("vsf_", 0) == 0 || name.rfind("asf_", 0) == 0) && HasAtom(b, a.atoms[i])) score += 1.25f;
  }
  return score;
}

// Lets a required "!" name decide the merged record. Settled means w has been rewritten around
// that name; otherwise w is left as it came, also on a clash that costs 40.
std::pair<bool, float> SemanticEvaluator::IdiomNameCheck(FeatureRecord& w, const FeatureRecord& a,
                                                         const FeatureRecord& b) {
  const char* pa = RequiredName(a);
  const char* pb = RequiredName(b);
  auto idiomOf = [&](const FeatureRecord& r) -> int {
    // If a record has several idiom atoms, the order of the idiom table decides.
    for (uint16_t atom : tables_.Idioms()) {
      if (HasAtom(r, atom)) return atom;
    }
    return 0;
  };
  const int ia = idiomOf(a), ib = idiomOf(b);
  auto settle = [&](uint8_t flags, int atom, const char* name) {
    w.flags = static_cast<uint8_t>((w.flags & ~kFlagBits) | (flags & kFlagBits));
    std::memset(w.atoms, 0, sizeof w.atoms);
    w.atoms[0] = static_cast<int16_t>(atom);
    SetName(w.names[0], name);
    w.names[1][0] = '\0';
  };
  float score;
  if (pa && pb) {
    // Idiom atoms clash only when both records have one; a missing one is taken from the other
    // side.
    if ((ia && ib && ia != ib) || std::strcmp(pa, pb) != 0) return {false, -40.0f};
    settle(a.flags | b.flags, ia ? ia : ib, pa);
    score = 7.0f;
  } else if (pa) {
    settle(a.flags, ia, pa);
    score = 0;
  } else if (pb) {
    settle(b.flags, ib, pb);
    score = 0;
  } else {
    return {false, 0};
  }
  // Without an idiom atom the atoms come from the intersection or, if that is empty, from the best
  // common ancestor. Only atoms are copied, so the settled name and flags stay.
  if (w.atoms[0] == 0) {
    FeatureRecord i = Intersect(a, b);
    if (!HasContent(i)) TagMatch(&i, a, b, false, Mode::AncestorDepth);
    std::memcpy(w.atoms, i.atoms, sizeof w.atoms);
  }
  return {true, score};
}

// Merges a and b into w and returns the score. w is cleared first, so it must be neither a nor b.
// The cheap path covers two records with flag 0x04, or one such record beside an empty one.
float SemanticEvaluator::UnifyScore(FeatureRecord& w, const FeatureRecord& a, const FeatureRecord& b) {
  w = FeatureRecord{};
  const bool bEmpty = b.atoms[0] == 0 && b.names[0][0] == '\0' && !(b.flags & kFlagBits);
  bool cheap;
  if (((a.flags & 0x04) && (b.flags & 0x04)) || ((a.flags & 0x04) && bEmpty)) {
    cheap = true;
  } else {
    cheap = (b.flags & 0x04) && !HasContent(a);
  }
  // Must be set before TagMatch, whose Factor mode multiplies by it.
  factor_ = cheap ? 0.005f : 0.05f;
  float s = TagMatch(&w, a, b, false, Mode::Factor);
  if (s <= -1.0e29f) s = 0;
  if (!(a.flags & 0x04) && !(b.flags & 0x04)) {
    for (int i = 0; i < 2 && a.names[i][0]; ++i) {
      for (int j = 0; j < 2 && b.names[j][0]; ++j) {
        if (std::strcmp(a.names[i], b.names[j]) == 0) s += 10.0f;
      }
    }
  }
  if (!cheap) return s;
  // An empty side gives way to the other record at score 0; the points gathered in s are dropped.
  if (!HasContent(a)) {
    w = b;
    return 0;
  }
  if (!HasContent(b)) {
    w = a;
    return 0;
  }
  // From here on both records have content and flag 0x04.
  s += SharedTagScore(a, b);
  const auto [settled, t] = IdiomNameCheck(w, a, b);
  s += t;
  if (!settled) {
    // An intersection with content replaces the ancestor merge in w and skips the misfit penalty
    // below.
    const FeatureRecord i = Intersect(a, b);
    if (HasContent(i)) {
      w = i;
      return s;
    }
  }
  // The null target leaves w alone; these two calls only measure the misfit in each direction.
  float m1 = TagMatch(nullptr, a, b, true, Mode::AncestorDepth);
  float m2 = TagMatch(nullptr, b, a, true, Mode::AncestorDepth);
  if (m1 <= -1.0e29f) m1 = 0;
  if (m2 <= -1.0e29f) m2 = 0;
  // Both directions must misfit, and the milder one counts three times: -1 and -1.4 give -3. A
  // direction without common ancestors was set to 0 and so prevents the penalty.
  if (m1 < 0 && m2 < 0) return s + 3.0f * std::max(m1, m2);
  return s;
}

void SemanticEvaluator::SemanticCheck(int kind, const FeatureRecord& a, const FeatureRecord& b, SemanticNode left,
                                      SemanticNode right) {
  switch (kind) {
    case 4: {
      // Flag 0x08 on either side sends the score to nselres instead of selres.
      const float s = MatchScore(a, b);
      ((a.flags & 0x08) || (b.flags & 0x08) ? nselres : selres) += s;
      break;
    }
    case 5:
      // Counts only when both records have the same non-empty second name, and then at 70 percent:
      // a match of 1.6 adds 1.12.
      if ((b.flags & 0x02) && a.names[1][0] && std::strcmp(a.names[1], b.names[1]) == 0) {
        selres += 0.7f * MatchScore(a, b);
      }
      break;
    case 6: {
      selres += MatchScore(a, b);
      working_.flags = static_cast<uint8_t>((working_.flags & ~kFlagBits) | (b.flags & kFlagBits));
      std::memcpy(working_.atoms, b.atoms, sizeof working_.atoms);
      std::memcpy(working_.names, b.names, sizeof working_.names);
      uint16_t code;
      // The name of the left node's code replaces b's second name, the slot that kind 5 compares.
      if (CodeGroup(left.vector, code)) SetName(working_.names[1], FreeFeatureRegistry::Process().NameOf(code).c_str());
      break;
    }
    case 7:
    case 9: {
      // Kind 9 merges into a throwaway record, so it changes the score but leaves working_ for
      // later operations.
      FeatureRecord fresh{};
      dist += UnifyScore(kind == 7 ? working_ : fresh, a, b);
      uint16_t leftCode, rightCode;
      if (CodeGroup(left.vector, leftCode) && CodeGroup(right.vector, rightCode) && leftCode == rightCode) dist += 5.0f;
      break;
    }
    // Builds the merged record only; its score is not added.
    case 8: UnifyScore(working_, a, b); break;
    default: break;
  }
}

void SemanticEvaluator::RecordOperation(int kind, uint16_t textPlace, const GrammarTables& grammar,
                                        SemanticNode candidate) {
  FeatureRecords& records = *candidate.records;
  if (kind == 10) {
    selres += FeatureRecordHasTag(tables_, records[0], kPlace, true) ? 0.001f : -0.01f;
  } else if (kind == 11) {
    const std::string text = grammar.OperationText(textPlace);
    records = FeatureRecords{};
    ParseFeatureSpec(records, text.c_str());
  } else if (kind == 12) {
    for (const FeatureRecord& r : records) {
      if (FeatureRecordHasTag(tables_, r, kVsfNonagent, false) || FeatureRecordHasTag(tables_, r, kAsfStative, false)) {
        selres -= 1.5f;
        // The penalty applies once, however many records have one of the tags.
        break;
      }
    }
  }
}

void SemanticEvaluator::ApplyRuleFeatureOps(const GrammarTables& grammar, uint16_t rule, SemanticNode candidate,
                                            SemanticNode left, SemanticNode right) {
  // The sums are cleared before the rule is checked, so a candidate without a valid rule scores 0
  // and not the values of the previous one.
  selres = nselres = dist = 0;
  if (rule == kNoRule || rule >= grammar.RuleCount()) return;
  working_ = FeatureRecord{};
  const std::span<const uint16_t> ops = grammar.OperationsOf(rule);
  for (size_t i = 0; i < ops.size();) {
    const uint16_t w = ops[i];
    // For example 0x1222 is kind 4, source 1, target 1, from 2.
    const int kind = (w >> 7) & 31, source = (w >> 12) & 7, target = (w >> 5) & 3, from = w & 3;
    // Kind 1 has two operand words and kind 11 one. They must be stepped over even when the
    // operation is ignored, or they would be read as operations.
    const size_t length = kind == 1 ? 3 : kind == 11 ? 2 : 1;
    if (kind > 3 && candidate.records) {
      switch (source) {
        case 1:
          if (left.records && right.records)
            SemanticCheck(kind, (*left.records)[target], (*right.records)[from], left, right);
          break;
        case 2:
        case 3: {
          const SemanticNode& node = source == 2 ? left : right;
          // If that daughter has no records, the target record stays as it was.
          if (node.records) (*candidate.records)[target] = (*node.records)[from];
          break;
        }
        case 4: (*candidate.records)[target] = working_; break;
        case 5: RecordOperation(kind, i + 1 < ops.size() ? ops[i + 1] : 0, grammar, candidate); break;
        default: break;
      }
    }
    i += length;
  }
}

}  // namespace zr
