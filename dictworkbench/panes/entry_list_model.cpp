// Filing look-up results under their headings and keeping the selection, counters and caret of
// the entry list in step.
#include "dictworkbench/panes/entry_list_model.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "client/engine_refs.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/char_types.h"

namespace {

constexpr int kVkReturn = 13, kVkExecute = 43, kVkPrior = 33, kVkNext = 34, kVkLeft = 37, kVkUp = 38, kVkRight = 39,
              kVkDown = 40, kVkAdd = 107;
constexpr uint32_t kTypeAheadPause = 2000;

bool SameNoCase(const std::u16string& a, const std::u16string& b) { return zr::CompareNoCase(a, b) == 0; }

// A value of the match object counts only when it says something.
bool FieldMatches(const std::u16string& wanted, const std::u16string& actual) {
  return wanted.empty() || wanted == u"Unknown" || SameNoCase(wanted, actual);
}

// Heading order: case-insensitive, then case-sensitive.
int CompareLabels(std::u16string_view a, std::u16string_view b) {
  int order = zr::CompareNoCase(a, b);
  return order != 0 ? order : a.compare(b);
}

// The entry's forms under one inflection name; none when the entry cannot say.
std::vector<std::u16string> EntryForms(IDispatch* entry, const std::u16string& name, bool source) {
  auto result = zr::QueryAs<IDictionaryLookupResultEntry>(entry);
  if (!result) return {};
  zr::Bstr bstr{name};
  zr::Variant forms;
  HRESULT hr = source ? result->get_SourceInflection(bstr.Get(), forms.ReleaseAndGetAddressOf())
                      : result->get_TranslationInflection(bstr.Get(), forms.ReleaseAndGetAddressOf());
  if (FAILED(hr)) return {};
  try {
    return VariantToWideStringVector(*forms.Get());
  } catch (const zr::ComError&) {
    return {};
  }
}

bool AnySameNoCase(const std::vector<std::u16string>& forms, const std::u16string& text) {
  return std::any_of(forms.begin(), forms.end(), [&](const std::u16string& form) { return SameNoCase(form, text); });
}

}  // namespace

EntryListModel::EntryListModel(EntryListHost& host) : host_(host) { rows_.reserve(1000); }

const EntryListRow& EntryListModel::Row(size_t row) const {
  Rows();
  if (row >= rows_.size()) throw std::out_of_range("entry list row");
  return rows_[row];
}

const std::u16string& EntryListModel::RowLabel(size_t row) const {
  const EntryListRow& r = Row(row);
  return r.IsHeading() ? r.group->label : r.records.front()->translationText;
}

bool EntryListModel::AddLookupResult(const CachedEntryRef& record, const LookupMatchObject& match) {
  bool selected = selectNewRecords_;
  if (match.active) selected = Matches(*record, match);
  if (!host_.IsAnyPOSSelected() && record->sourcePartOfSpeech == u"Special" && !(match.active && selected))
    return false;
  pending_.push_back({record, selected, expandNewGroups_});
  // A record that arrives selected changes the selection now; one that joins a selected line
  // changes it when the rows are merged (Rows). Any other leaves the Details pane as it is.
  if (selected) DeferredUpdate();
  ++records_;
  if (selected) ++selectedRecords_;
  return true;
}

bool EntryListModel::Matches(const CachedEntryRep& record, const LookupMatchObject& match) {
  const CachedEntryRep& object = *match.object;
  if (!FieldMatches(object.sourcePartOfSpeech, record.sourcePartOfSpeech) ||
      !FieldMatches(object.translationPartOfSpeech, record.translationPartOfSpeech))
    return false;
  if (!match.skipDetails && (!FieldMatches(object.sourceSubPartOfSpeech, record.sourceSubPartOfSpeech) ||
                             !FieldMatches(object.sourceGender, record.sourceGender) ||
                             !FieldMatches(object.sourceDialect, record.sourceDialect)))
    return false;
  if (!FieldMatches(object.dictionaryDisplayName, record.dictionaryDisplayName)) return false;
  if (FieldMatches(object.sourceText, record.sourceText) &&
      FieldMatches(object.translationText, record.translationText))
    return true;
  // The object may name another form of the entry: the first inflection with that source form
  // decides.
  for (const std::u16string& name : host_.SourceInflectionNames(record.sourcePartOfSpeech)) {
    if (!AnySameNoCase(EntryForms(record.entry.Get(), name, true), object.sourceText)) continue;
    return name.empty() || object.translationText.empty() ||
           AnySameNoCase(EntryForms(record.entry.Get(), name, false), object.translationText);
  }
  return false;
}

size_t EntryListModel::GroupEnd(size_t heading) const {
  size_t end = heading + 1;
  while (end < rows_.size() && !rows_[end].IsHeading()) ++end;
  return end;
}

size_t EntryListModel::HeadingOf(size_t line) const {
  while (line > 0 && !rows_[line].IsHeading()) --line;
  return line;
}

std::vector<EntryListRow>& EntryListModel::Rows() const {
  if (pending_.empty()) return rows_;
  // The waiting results by label, in arrival order under each; the distinct labels sorted, then
  // one pass over the headings files each label's results under its heading or a new one.
  std::unordered_map<std::u16string_view, size_t> slots;
  std::vector<std::vector<size_t>> byLabel;
  std::vector<std::u16string_view> labels;
  for (size_t i = 0; i < pending_.size(); ++i) {
    auto [slot, fresh] = slots.try_emplace(pending_[i].record->title, byLabel.size());
    if (fresh) {
      byLabel.emplace_back();
      labels.push_back(pending_[i].record->title);
    }
    byLabel[slot->second].push_back(i);
  }
  std::vector<size_t> order(labels.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return CompareLabels(labels[a], labels[b]) < 0; });

  std::vector<EntryListRow> merged;
  merged.reserve(std::max<size_t>(1000, rows_.size() + 2 * pending_.size()));
  bool joinedSelected = false;  // a result that did not arrive selected joined a selected line
  size_t row = 0;
  auto moveGroup = [&] {
    size_t end = GroupEnd(row);
    for (; row < end; ++row) merged.push_back(std::move(rows_[row]));
  };
  for (size_t label : order) {
    const std::u16string_view key = labels[label];
    while (row < rows_.size() && CompareLabels(rows_[row].group->label, key) < 0) moveGroup();
    const size_t heading = merged.size();
    const PendingRecord& first = pending_[byLabel[label].front()];
    if (row < rows_.size() && rows_[row].group->label == key) {
      moveGroup();
    } else {
      EntryListRow added;
      added.selected = first.selected;
      added.group = std::make_unique<EntryListGroup>();
      added.group->label = key;
      added.group->expanded = first.expand;
      merged.push_back(std::move(added));
    }
    for (size_t i : byLabel[label]) {
      const bool landedSelected = JoinHeading(merged, heading, pending_[i]);
      if (landedSelected && !pending_[i].selected) joinedSelected = true;
    }
  }
  while (row < rows_.size()) merged.push_back(std::move(rows_[row++]));
  rows_ = std::move(merged);
  pending_.clear();
  if (joinedSelected) host_.PostDeferredUpdate();
  return rows_;
}

bool EntryListModel::JoinHeading(std::vector<EntryListRow>& rows, size_t heading, const PendingRecord& pending) const {
  EntryListRow& head = rows[heading];
  auto sameTranslation = [&](const EntryListRow& line) {
    return line.records.front()->translationText == pending.record->translationText;
  };
  EntryListRow added;
  added.records.push_back(pending.record);
  if (head.group->expanded) {
    auto line = std::find_if(rows.begin() + heading + 1, rows.end(), sameTranslation);
    if (line != rows.end()) {
      line->records.push_back(pending.record);
      return line->selected;
    }
    added.selected = pending.selected;
    if (pending.selected) head.selected = true;
    rows.push_back(std::move(added));
    ++lines_;
    return pending.selected;
  } else {
    auto& children = head.group->children;
    auto line = std::find_if(children.begin(), children.end(), sameTranslation);
    if (line != children.end()) {
      line->records.push_back(pending.record);
      return line->selected;
    }
    added.selected = head.selected;
    children.push_back(std::move(added));
    ++lines_;
    return head.selected;
  }
}

void EntryListModel::ClearRows() {
  lines_ = records_ = selectedRecords_ = 0;
  rows_.clear();
  pending_.clear();
  caret_ = -1;
}

void EntryListModel::BeginLookup() {
  selectNewRecords_ = false;
  lookupRunning_ = true;
  expandNewGroups_ = host_.ReadExpandNewGroups();
}

void EntryListModel::EndLookup() {
  Rows();
  selectNewRecords_ = false;
  lookupRunning_ = false;
  expandNewGroups_ = host_.ReadExpandNewGroups();
  for (size_t row = 0; row < rows_.size(); ++row) {
    if (rows_[row].selected && !rows_[row].IsHeading()) {
      SetCaret(static_cast<int>(row));
      break;
    }
  }
}

std::vector<CachedEntryRef> EntryListModel::GetSelectedEntries() const {
  Rows();
  std::vector<CachedEntryRef> out;
  auto append = [&](const EntryListRow& line) {
    if (line.selected) out.insert(out.end(), line.records.begin(), line.records.end());
  };
  for (const EntryListRow& row : rows_) {
    if (!row.IsHeading())
      append(row);
    else if (row.selected && !row.group->expanded)
      for (const EntryListRow& child : row.group->children) append(child);
  }
  return out;
}

void EntryListModel::SetLineSelected(EntryListRow& line, bool selected) {
  if (line.selected == selected) return;
  line.selected = selected;
  if (selected)
    selectedRecords_ += line.records.size();
  else
    selectedRecords_ -= std::min(selectedRecords_, line.records.size());
}

void EntryListModel::SetRowSelected(size_t row, bool selected) {
  Rows();
  EntryListRow& target = rows_.at(row);
  if (target.selected == selected) return;
  if (target.IsHeading()) {
    target.selected = selected;
    if (target.group->expanded) {
      for (size_t line = row + 1; line < GroupEnd(row); ++line) SetLineSelected(rows_[line], selected);
    } else {
      for (EntryListRow& child : target.group->children) SetLineSelected(child, selected);
    }
  } else {
    SetLineSelected(target, selected);
    size_t heading = HeadingOf(row);
    if (selected) {
      rows_[heading].selected = true;
    } else {
      bool anyOther = false;
      for (size_t line = heading + 1; line < GroupEnd(heading); ++line) anyOther = anyOther || rows_[line].selected;
      if (!anyOther) rows_[heading].selected = false;
    }
  }
  DeferredUpdate();
}

void EntryListModel::SelectAll(bool select) {
  Rows();
  if (lookupRunning_) selectNewRecords_ = select;
  bool allAlready = true;
  for (const EntryListRow& row : rows_) {
    if (!row.IsHeading())
      allAlready = allAlready && row.selected == select;
    else
      for (const EntryListRow& child : row.group->children) allAlready = allAlready && child.selected == select;
  }
  if (allAlready) return;
  for (EntryListRow& row : rows_) {
    if (row.IsHeading()) {
      row.selected = select;
      for (EntryListRow& child : row.group->children) SetLineSelected(child, select);
    } else {
      SetLineSelected(row, select);
    }
  }
  DeferredUpdate();
}

void EntryListModel::SelectRecords(const std::vector<CachedEntryRef>& records) {
  Rows();
  auto holds = [&](const EntryListRow& line) {
    return std::any_of(line.records.begin(), line.records.end(), [&](const CachedEntryRef& record) {
      return std::find(records.begin(), records.end(), record) != records.end();
    });
  };
  int first = -1;
  for (size_t row = 0; row < rows_.size(); ++row) {
    EntryListRow& line = rows_[row];
    if (!line.IsHeading()) {
      SetLineSelected(line, holds(line));
      if (line.selected && first < 0) first = static_cast<int>(row);
      continue;
    }
    bool any = false;
    for (size_t other = row + 1; line.group->expanded && other < GroupEnd(row); ++other)
      any = any || holds(rows_[other]);
    for (EntryListRow& child : line.group->children) {
      SetLineSelected(child, holds(child));
      any = any || child.selected;
    }
    line.selected = any;
    if (any && first < 0 && !line.group->expanded) first = static_cast<int>(row);
  }
  if (first >= 0) SetCaret(first);
  DeferredUpdate();
}

bool EntryListModel::IsWholeSelection(size_t row) const {
  if (!rows_[row].IsHeading()) return selectedRecords_ < 2;
  const EntryListRow& heading = rows_[row];
  if (!heading.group->expanded) {
    for (const EntryListRow& child : heading.group->children)
      if (!child.selected) return false;
  }
  size_t end = GroupEnd(row);
  for (size_t other = 0; other < rows_.size(); ++other) {
    const EntryListRow& r = rows_[other];
    bool inside = other > row && other < end;
    if (r.IsHeading()) {
      if (other != row && r.selected) return false;
    } else if (r.selected != inside) {
      return false;
    }
  }
  return true;
}

void EntryListModel::SetCaret(int row) { caret_ = row; }

void EntryListModel::Select(size_t row, int anchor, int modifiers, bool downward) {
  Rows();
  Row(row);
  SetCaret(static_cast<int>(row));
  if (modifiers & kSelectControl) {
    SetRowSelected(row, !rows_[row].selected);
    return;
  }
  if (modifiers & kSelectShift) {
    int end = anchor == -1 ? static_cast<int>(row) : anchor;
    if (selectedRecords_ > 0) {
      auto isSelected = [](const EntryListRow& r) { return r.selected; };
      auto first = std::find_if(rows_.begin(), rows_.end(), isSelected);
      auto last = std::find_if(rows_.rbegin(), rows_.rend(), isSelected);
      if (first != rows_.end())
        end = downward ? static_cast<int>(first - rows_.begin()) : static_cast<int>(rows_.rend() - last - 1);
    }
    SelectAll(false);
    int from = std::min(end, static_cast<int>(row)), to = std::max(end, static_cast<int>(row));
    for (int r = from; r <= to; ++r) SetRowSelected(r, true);
    return;
  }
  if (rows_[row].selected && IsWholeSelection(row)) return;
  SelectAll(false);
  SetRowSelected(row, true);
}

void EntryListModel::GoToFirst() {
  Rows();
  if (caret_ != 0 && !rows_.empty()) Select(0, caret_, 0, true);
}

void EntryListModel::GoToPrevious() {
  if (caret_ > 0) Select(caret_ - 1, caret_, 0, false);
}

void EntryListModel::GoToNext() {
  if (caret_ < LastRow()) Select(caret_ + 1, caret_, 0, true);
}

void EntryListModel::GoToLast() {
  if (caret_ < LastRow()) Select(LastRow(), caret_, 0, true);
}

void EntryListModel::ToggleGroup(size_t row) {
  Rows();
  EntryListRow& heading = rows_.at(row);
  if (!heading.IsHeading()) return;
  EntryListGroup& group = *heading.group;
  int delta;
  if (group.expanded) {
    size_t end = GroupEnd(row);
    group.children.assign(std::make_move_iterator(rows_.begin() + row + 1),
                          std::make_move_iterator(rows_.begin() + end));
    rows_.erase(rows_.begin() + row + 1, rows_.begin() + end);
    delta = -static_cast<int>(group.children.size());
    group.expanded = false;
  } else {
    delta = static_cast<int>(group.children.size());
    std::vector<EntryListRow> children = std::move(group.children);
    group.children.clear();
    rows_.insert(rows_.begin() + row + 1, std::make_move_iterator(children.begin()),
                 std::make_move_iterator(children.end()));
    group.expanded = true;
  }
  if (static_cast<int>(row) < caret_) caret_ = std::max(static_cast<int>(row), caret_ + delta);
}

void EntryListModel::ExpandOrCollapseAll(bool expand, bool onlySelected) {
  Rows();
  if (!onlySelected) {
    host_.WriteExpandNewGroups(expand);
    expandNewGroups_ = expand;
  }
  auto toChange = [&](const EntryListRow& row) {
    return row.IsHeading() && row.group->expanded != expand && (row.selected || !onlySelected);
  };
  if (onlySelected && 3 * selectedRecords_ <= lines_) {
    for (size_t row = rows_.size(); row-- > 0;)
      if (toChange(rows_[row])) ToggleGroup(row);
    return;
  }
  // One pass: headings that change take their lines out of or back into the row vector; the
  // caret stays on its row, or on the heading whose lines it was on.
  std::vector<EntryListRow> rebuilt;
  rebuilt.reserve(std::max<size_t>(rows_.size(), 1000));
  int newCaret = -1;
  for (size_t row = 0; row < rows_.size();) {
    size_t end = rows_[row].IsHeading() ? GroupEnd(row) : row + 1;
    bool caretHere = caret_ >= static_cast<int>(row) && caret_ < static_cast<int>(end);
    if (!toChange(rows_[row])) {
      if (caretHere) newCaret = static_cast<int>(rebuilt.size()) + caret_ - static_cast<int>(row);
      for (size_t r = row; r < end; ++r) rebuilt.push_back(std::move(rows_[r]));
    } else {
      if (caretHere) newCaret = static_cast<int>(rebuilt.size());
      EntryListGroup& group = *rows_[row].group;
      std::vector<EntryListRow> children = std::move(group.children);
      group.children.clear();
      if (!expand)
        group.children.assign(std::make_move_iterator(rows_.begin() + row + 1),
                              std::make_move_iterator(rows_.begin() + end));
      group.expanded = expand;
      rebuilt.push_back(std::move(rows_[row]));
      for (EntryListRow& child : children) rebuilt.push_back(std::move(child));
    }
    row = end;
  }
  rows_ = std::move(rebuilt);
  caret_ = newCaret;
}

void EntryListModel::RemoveEntries(const std::vector<CachedEntryRef>& records) {
  Rows();
  size_t removed = 0;
  auto dropFrom = [&](EntryListRow& line) {
    size_t before = line.records.size();
    std::erase_if(line.records, [&](const CachedEntryRef& record) {
      return std::find(records.begin(), records.end(), record) != records.end();
    });
    removed += before - line.records.size();
    return line.records.empty();
  };
  bool anyLineRemoved = false;
  for (size_t row = rows_.size(); row-- > 0;) {
    EntryListRow& r = rows_[row];
    if (!r.selected) continue;
    if (!r.IsHeading()) {
      if (dropFrom(r)) {
        rows_.erase(rows_.begin() + row);
        anyLineRemoved = true;
      }
    } else if (!r.group->expanded) {
      std::erase_if(r.group->children, [&](EntryListRow& child) { return child.selected && dropFrom(child); });
      if (r.group->children.empty()) rows_.erase(rows_.begin() + row);
    } else if (anyLineRemoved && GroupEnd(row) == row + 1) {
      rows_.erase(rows_.begin() + row);
    }
  }
  records_ -= std::min(records_, removed);
  selectedRecords_ -= std::min(selectedRecords_, removed);
  caret_ = -1;
}

void EntryListModel::ResetCachedWeights(const std::u16string& dictionaryDisplayName) {
  Rows();
  auto reset = [&](const EntryListRow& line) {
    for (const CachedEntryRef& record : line.records)
      if (record->dictionaryDisplayName == dictionaryDisplayName) record.ResetLearningCounts(u"", false);
  };
  for (const EntryListRow& row : rows_) {
    reset(row);
    if (row.IsHeading())
      for (const EntryListRow& child : row.group->children) reset(child);
  }
}

bool EntryListModel::KeyDown(int key, int modifiers, int fullyVisibleRows) {
  Rows();
  switch (key) {
    case kVkReturn:
    case kVkExecute:
      if (caret_ >= 0) Select(caret_, caret_, modifiers, false);
      return true;
    case kVkPrior:
      if (caret_ >= 1) Select(std::max(0, caret_ - fullyVisibleRows), caret_, modifiers, false);
      return true;
    case kVkNext:
      if (caret_ < LastRow()) Select(std::min(LastRow(), caret_ + fullyVisibleRows), caret_, modifiers, true);
      return true;
    case kVkUp:
      if (caret_ >= 1) Select(caret_ - 1, caret_, modifiers, false);
      return true;
    case kVkDown:
      if (caret_ < LastRow()) Select(caret_ + 1, caret_, modifiers, true);
      return true;
    case kVkLeft:
    case kVkRight:
    case kVkAdd:
      if (caret_ >= 0 && rows_[caret_].IsHeading()) {
        bool expanded = rows_[caret_].group->expanded;
        if (key == kVkAdd || expanded == (key == kVkLeft)) ToggleGroup(caret_);
      }
      return true;
    default: return false;
  }
}

void EntryListModel::TypeCharacter(char16_t c, uint32_t now) {
  Rows();
  if (c == u'+' || c == u'\r') return;
  if (now - lastKeyTime_ > kTypeAheadPause)
    typedText_.assign(1, c);
  else
    typedText_ += c;
  lastKeyTime_ = now;
  for (size_t row = 0; row < rows_.size(); ++row) {
    if (rows_[row].IsHeading() && zr::CompareNoCase(rows_[row].group->label, typedText_) >= 0) {
      SetCaret(static_cast<int>(row));
      return;
    }
  }
}

std::u16string EntryListModel::CopyText() const {
  Rows();
  std::u16string text;
  for (size_t row = 0; row < rows_.size(); ++row) {
    if (!rows_[row].selected) continue;
    if (!text.empty()) text += u' ';
    text += RowLabel(row);
  }
  return text;
}
