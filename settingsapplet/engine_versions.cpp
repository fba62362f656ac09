// The engine versions list of the settings applet.
#include "settingsapplet/engine_versions.h"

#include "client/engine_config.h"
#include "client/engine_refs.h"
#include "client/ui_language.h"
#include "platform/kernel/code_pages.h"

namespace prefdeck {

namespace {

// Turns the engine locator's answers for one language pair into a flat list of lines, and maps
// between those lines and stored configuration entries. Build must run first, because it fills the
// lines and keeps the pair that EntryFor needs. A line's index is then the common key to its text,
// its entry and its details. Names stay in the ANSI code page inside the list, where they are
// compared with the entry's, and become UTF-8 only for display.
constexpr char kIndent[] = "    ";

std::string AnsiToUtf8(const std::string& text) { return zr::Utf16ToUtf8(zr::ToUtf16(text, CP_ACP)); }
const char* ForLanguage(const char* english, const char* japanese) {
  return CurrentUILanguage() == kUILanguageEnglish ? english : japanese;
}

class LocatorVersionSource : public EngineVersionSource {
 public:
  std::vector<std::string> EngineNames(const std::string& pair) override { return locator_.GetEngineNames(pair, true); }
  std::vector<std::string> VersionNames(const std::string& engineName) override {
    std::vector<std::string> names;
    for (EngineSpecificationRef& spec : locator_.GetEngineSpecifications(engineName))
      names.push_back(spec.GetMajorVersionName());
    return names;
  }
  std::optional<std::string> Details(const std::string& engineName, const std::string& version, bool latest) override {
    if (latest) {
      EngineSpecificationRef spec = locator_.GetEngineSpecification(engineName);
      if (spec.Empty()) return std::nullopt;
      return spec.GetDetailedVersionInfo();
    }
    // Versions are matched by exact name, the same text VersionNames gives; the first match
    // answers when several specifications share a major version name.
    for (EngineSpecificationRef& spec : locator_.GetEngineSpecifications(engineName))
      if (spec.GetMajorVersionName() == version) return spec.GetDetailedVersionInfo();
    return std::nullopt;
  }

 private:
  TranslationEngineLocatorRef locator_;
};

}  // namespace

std::unique_ptr<EngineVersionSource> MakeLocatorVersionSource() { return std::make_unique<LocatorVersionSource>(); }

void EngineVersionsList::Build(EngineVersionSource& source, const std::string& pair) {
  pair_ = pair;
  lines_.clear();
  if (pair.empty()) return;
  for (const std::string& engine : source.EngineNames(pair)) {
    lines_.push_back({Kind::kHeader, engine, {}});
    lines_.push_back({Kind::kLatest, engine, {}});
    std::vector<std::string> versions = source.VersionNames(engine);
    for (auto version = versions.rbegin(); version != versions.rend(); ++version)
      lines_.push_back({Kind::kVersion, engine, *version});
  }
}

std::string EngineVersionsList::DisplayText(size_t line) const {
  const Line& l = lines_.at(line);
  switch (l.kind) {
    case Kind::kHeader: return AnsiToUtf8(l.engineName);
    case Kind::kLatest:
      return kIndent + std::string(ForLanguage("Use Latest Available Version", "使用可能な最新のバージョンを使う"));
    case Kind::kVersion: break;
  }
  return kIndent + AnsiToUtf8(l.version);
}

int EngineVersionsList::SelectionFor(const std::string& entry) const {
  if (lines_.empty()) return -1;
  EngineConfig config;
  if (ParseEngineConfig(entry, config)) {
    int latestLine = -1;
    for (size_t i = 0; i < lines_.size(); ++i) {
      const Line& line = lines_[i];
      if (line.engineName != config.engineName) continue;
      if (line.kind == Kind::kLatest) {
        latestLine = static_cast<int>(i);
        if (config.latest) return latestLine;
      } else if (line.kind == Kind::kVersion && !config.latest && line.version == config.version) {
        return static_cast<int>(i);
      }
    }
    if (latestLine >= 0) return latestLine;
  }
  return lines_.size() > 1 ? 1 : -1;
}

std::string EngineVersionsList::EntryFor(size_t line) const {
  const Line& l = lines_.at(line);
  return MakeEngineConfigEntry(pair_, l.engineName, l.version, l.kind != Kind::kVersion);
}

std::string EngineVersionsList::DetailsFor(EngineVersionSource& source, int line) const {
  // The sign is tested before the cast, since -1 as size_t would be a huge index.
  if (line < 0 || static_cast<size_t>(line) >= lines_.size())
    return ForLanguage("No engine selected", "翻訳エンジンが選択されていません");
  try {
    const Line& l = lines_[line];
    // Only the source's text needs converting; the fixed messages are UTF-8 already.
    if (std::optional<std::string> details = source.Details(l.engineName, l.version, l.kind != Kind::kVersion))
      return AnsiToUtf8(*details);
  } catch (...) {
    // Any failure shows that nothing is known.
  }
  return ForLanguage("no details available", "詳細が不明です");
}

}  // namespace prefdeck
