// The language-pair chooser.
#include "appframework/engine_chooser.h"

#include <algorithm>

#include "platform/com/com_values.h"
#include "platform/com/com_error.h"

// Turns language-pair texts such as "English to Japanese" into names and labels, and keeps the
// chooser's offered list in step with its owner. Update rebuilds offered_ and usable_, which share
// one index, and only then settles current_, because the pick-first fallback reads both lists. The
// owner is a plain pointer that is called on each rebuild, refresh and choice, so it must stay
// alive until another one is set.
std::string GetSourceLanguageName(const std::string& pair) { return pair.substr(0, pair.find(' ')); }

std::string GetTargetLanguageName(const std::string& pair) {
  size_t blank = pair.rfind(' ');
  return blank == std::string::npos ? pair : pair.substr(blank + 1);
}

std::string GetPairBitmapName(const std::string& pair) {
  const std::string prefix = "LanguagePickerBM_";
  if (pair.empty()) return prefix + "Unknown";
  return prefix + GetSourceLanguageName(pair) + GetTargetLanguageName(pair);
}

std::string GetEngineConfigLabel(const std::string& pair) {
  if (pair.empty()) return "?->?";
  std::string source = GetSourceLanguageName(pair), target = GetTargetLanguageName(pair);
  return source.substr(0, 1) + "->" + target.substr(0, 1);
}

std::vector<std::string> InstalledLanguagePairs() {
  try {
    return TranslationEngineLocatorRef().GetLanguagePairs(true);
  } catch (...) {
    // No locator, or one that fails: the chooser offers nothing.
    return {};
  }
}

void EngineChooser::SetOwner(EngineChooserOwner* owner, bool force) {
  // A new chooser already holds a null owner, so SetOwner(nullptr) fills it only with `force`.
  if (owner == owner_ && !force) return;
  owner_ = owner;
  Update();
}

void EngineChooser::Update() {
  RebuildEngineList();
  RefreshCurrentEngine();
}

void EngineChooser::RebuildEngineList() {
  offered_.clear();
  usable_.clear();
  for (const std::string& pair : list_()) {
    int status = owner_ ? owner_->GetEngineStatus(GetSourceLanguageName(pair), GetTargetLanguageName(pair)) : 2;
    if (status != 1 && status != 2) continue;
    offered_.push_back(pair);
    usable_.push_back(status == 2);
  }
}

void EngineChooser::RefreshCurrentEngine() {
  std::string pair;
  try {
    if (owner_) pair = owner_->GetCurrentLanguagePair();
  } catch (...) {
    // An owner that cannot say counts as having no pair.
    pair.clear();
  }
  // The fallback goes into current_ alone; the owner is not told of it here.
  if (pickFirst_ && pair.empty()) {
    for (size_t i = 0; i < offered_.size() && pair.empty(); ++i)
      if (usable_[i]) pair = offered_[i];
  }
  if (pair == current_) return;
  current_ = pair;
  Redraw();
}

void EngineChooser::ChooseEngineAt(size_t index) {
  if (index >= offered_.size() || !usable_[index] || offered_[index] == current_) return;
  // The owner hears first: if it throws, current_ and the picture keep the old pair.
  if (owner_) owner_->SetCurrentLanguagePair(offered_[index]);
  current_ = offered_[index];
  Redraw();
}

MenuPosition EngineMenuPosition(int originX, int originY, int current, int count, int workBottom, bool autoHideBar) {
  constexpr int kItemHeight = 16;
  // With originY 300 and current 2, y is 300 - 4 - 32 = 264. For 5 items and workBottom 340, 80 +
  // 264 + 24 = 368 passes the edge, so y becomes 340 - 80 - 24 = 236, or 196 with a hiding bar.
  MenuPosition at{originX - 16, std::max(0, originY - 4 - kItemHeight * current)};
  if (workBottom < kItemHeight * count + at.y + 24) {
    at.y = workBottom - kItemHeight * count - 24;
    if (autoHideBar) at.y -= 40;
    at.y = std::max(0, at.y);
  }
  return at;
}

std::u16string GetEngineTargetLanguageName(const TranslationEngineObjectSuite& objects) {
  if (!objects.Specification().Empty()) return objects.Specification().GetTargetLanguageW();
  zr::ComPtr<IDispatch> engine = objects.HeldEngine();
  zr::ComPtr<ITranslationEngine2> engine2;
  // The null test must come first, since the query goes through the pointer.
  if (!engine || FAILED(engine->QueryInterface(IID_ITranslationEngine2, engine2.ReleaseAndGetVoidAddress())))
    zr::ThrowIfFailed(E_NOINTERFACE);
  zr::Bstr name;
  zr::ThrowIfFailed(engine2->get_TargetLanguageName(name.ReleaseAndGetAddressOf()));
  return name.Text();
}
