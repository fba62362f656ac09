// The engine versions list of the settings applet: for one language pair, each engine with a
// "use the latest" line and one line per installed version, the line an engine configuration
// entry selects, and the entry a chosen line makes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace prefdeck {

// What the list needs of the engine locator; texts are in the ANSI code page.
class EngineVersionSource {
 public:
  virtual ~EngineVersionSource() = default;
  // The pair's engine names, in the locator's order.
  virtual std::vector<std::string> EngineNames(const std::string& pair) = 0;
  // The names of the engine's installed versions, in the locator's order.
  virtual std::vector<std::string> VersionNames(const std::string& engineName) = 0;
  // The detailed version text of the newest installed version of the engine (`latest`) or of the
  // one whose version name is `version`; nothing when there is none.
  virtual std::optional<std::string> Details(const std::string& engineName, const std::string& version,
                                             bool latest) = 0;
};

// The engine locator as a source; the locator is created at construction (which throws
// TranslationEngineLocatorCreationError when it cannot be).
std::unique_ptr<EngineVersionSource> MakeLocatorVersionSource();

class EngineVersionsList {
 public:
  enum class Kind { kHeader, kLatest, kVersion };
  struct Line {
    Kind kind;
    std::string engineName;  // the header's engine
    std::string version;     // kVersion only
  };

  // Empties the list and fills it for the pair: nothing for an empty pair; each engine's header,
  // its latest line and its versions from the last the source gives to the first. Source
  // failures pass to the caller.
  void Build(EngineVersionSource& source, const std::string& pair);
  const std::vector<Line>& Lines() const { return lines_; }
  // A line's text in the current interface language (UTF-8): the engine name for a header, four
  // blanks then "Use Latest Available Version" or the version otherwise.
  std::string DisplayText(size_t line) const;

  // The line that an engine configuration entry selects: its engine's version line, or its
  // "latest" line for "**LATEST**" or a version no longer listed; line 1 for no entry, an entry
  // that does not parse or an engine not listed; -1 for an empty list.
  int SelectionFor(const std::string& entry) const;
  // The entry that choosing the line makes: a header or "latest" line stores "**LATEST**".
  std::string EntryFor(size_t line) const;
  // The text of the details field: "No engine selected" for -1, the chosen version's details, or
  // "no details available" when there is none or the source fails (UTF-8).
  std::string DetailsFor(EngineVersionSource& source, int line) const;

 private:
  std::string pair_;
  std::vector<Line> lines_;
};

}  // namespace prefdeck
