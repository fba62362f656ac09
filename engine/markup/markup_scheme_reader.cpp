// MarkupSchemeReader: scheme text into a tag table, with the scheme cache in front.
#include "engine/markup/markup_scheme_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <vector>

#include "engine/markup/markup_scheme_cache.h"
#include "platform/kernel/code_pages.h"

namespace {

constexpr LONG kSeverityWarning = 2;
constexpr LONG kSeverityError = 3;

// A name or path as UTF-16 (paths are UTF-8).
std::u16string Widen(std::string_view text) {
  // UTF-8 never needs more UTF-16 units than it has bytes, so the byte count is a sufficient size;
  // "é" takes two bytes and one unit. The result is then cut to the units written, or to nothing
  // when the conversion fails.
  std::u16string wide(text.size(), u'\0');
  int units = text.empty() ? 0
                           : MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                 reinterpret_cast<LPWSTR>(wide.data()), static_cast<int>(wide.size()));
  wide.resize(static_cast<size_t>(units > 0 ? units : 0));
  return wide;
}

char16_t UpperAscii(char16_t unit) { return unit >= u'a' && unit <= u'z' ? unit - u'a' + u'A' : unit; }

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (UpperAscii(text[i]) != UpperAscii(prefix[i])) return false;
  }
  return true;
}

bool EqualsNoCase(std::u16string_view text, std::u16string_view word) {
  return text.size() == word.size() && StartsWithNoCase(text, word);
}

bool IsWordBlank(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == u'\f';
}

// The words of a TAG or CHARREF keyword tag: after the keyword, runs separated by blanks, up to
// the ">" (quotes do not group).
std::vector<std::u16string> KeywordWords(std::u16string_view text) {
  // The tag <TAG NAME="P" BREAKING> gives the words NAME="P" and BREAKING. A quoted value with a
  // blank in it is split in two.
  std::vector<std::u16string> words;
  size_t pos = 0;
  while (pos < text.size() && !IsWordBlank(text[pos]) && text[pos] != u'\v') ++pos;
  for (;;) {
    while (pos < text.size() && IsWordBlank(text[pos])) ++pos;
    size_t start = pos;
    while (pos < text.size() && !IsWordBlank(text[pos]) && text[pos] != u'>') ++pos;
    // No progress means that the scan stands at ">" or at the end of the text.
    if (pos == start) break;
    words.emplace_back(text.substr(start, pos - start));
  }
  return words;
}

// A value without one leading and one trailing double quote.
std::u16string Unquoted(std::u16string_view value) {
  if (!value.empty() && value.front() == u'"') value.remove_prefix(1);
  // The second check for empty is needed: a value of one lone quote is already empty after the
  // first step.
  if (!value.empty() && value.back() == u'"') value.remove_suffix(1);
  return std::u16string(value);
}

// The value after the first "=" of a CHARREF word, unquoted; empty without one.
std::u16string CharRefValue(std::u16string_view word) {
  size_t equals = word.find(u'=');
  if (equals == std::u16string_view::npos) return {};
  return Unquoted(word.substr(equals + 1));
}

int64_t ModificationTime(const struct stat& status) {
  // Nanoseconds let the cache tell apart two writes of a file within the same second, as far as
  // the file system records them.
  return static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

// Closes a descriptor when it leaves scope.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    // A failed open leaves a negative descriptor, which must not be closed.
    if (fd >= 0) close(fd);
  }
};

}  // namespace

bool IsBuiltinLocator(std::string_view locator) { return locator.starts_with(kBuiltinLocatorPrefix); }
bool IsFileLocator(std::string_view locator) { return locator.starts_with(kFileLocatorPrefix); }
std::string MakeBuiltinLocator(std::string_view name) { return std::string(kBuiltinLocatorPrefix) + std::string(name); }
std::string StripFileLocator(std::string_view locator) {
  if (!IsFileLocator(locator)) return std::string(locator);
  // The last character of the prefix is kept, as it is also the first character of the path.
  return std::string(locator.substr(kFileLocatorPrefix.size() - 1));
}

void MarkupSchemeReader::LoadScheme(MarkupTags& tags, std::string_view locator, const TokenTextTable* tokenTexts,
                                    MarkupSchemeErrors* errors) {
  // The limit on reports counts anew for each load. A locator with neither prefix loads nothing
  // and reports nothing, and tags stays as it was.
  reports_ = 0;
  if (IsBuiltinLocator(locator)) {
    LoadBuiltinScheme(tags, locator.substr(kBuiltinLocatorPrefix.size()), tokenTexts, errors);
  } else if (IsFileLocator(locator)) {
    LoadFileScheme(tags, StripFileLocator(locator), tokenTexts, errors);
  }
}

void MarkupSchemeReader::LoadBuiltinScheme(MarkupTags& tags, std::string_view name, const TokenTextTable* tokenTexts,
                                           MarkupSchemeErrors* errors) {
  std::u16string wideName = Widen(name);
  if (MarkupSchemeCache::Instance().Find(wideName, 0, tags)) {
    // The text table belongs to the caller and not to the scheme, so it is set after a cache hit
    // as well as after a parse.
    tags.SetTokenTexts(tokenTexts);
    return;
  }
  std::optional<std::string_view> text = FindBuiltinMarkupScheme(name);
  if (!text || text->empty()) {
    Report(errors, kSeverityError, MarkupSchemeErrors::kSchemeNotFound, wideName);
    return;
  }
  std::istringstream stream{std::string(*text)};
  // Only a scheme read to its end is cached. After a failure the entries read so far stay in tags,
  // but the next load parses the text again. The cached copy is taken before this load's text
  // table is attached.
  if (ParseScheme(tags, wideName, stream, errors)) MarkupSchemeCache::Instance().Insert(wideName, 0, tags);
  tags.SetTokenTexts(tokenTexts);
}

// Only a regular file is read (a FIFO, a device or a folder is "not found"); it is opened
// without blocking, so a FIFO cannot hold the load, and its time is taken from the open file.
void MarkupSchemeReader::LoadFileScheme(MarkupTags& tags, const std::string& path, const TokenTextTable* tokenTexts,
                                        MarkupSchemeErrors* errors) {
  std::u16string widePath = Widen(path);
  MarkupSchemeCache& cache = MarkupSchemeCache::Instance();
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    // A file that is gone or no longer regular must not leave its old scheme in the cache.
    cache.Erase(widePath);
    Report(errors, kSeverityError, MarkupSchemeErrors::kSchemeNotFound, widePath);
    return;
  }
  // A hit needs only the stat above, so an unchanged file is not opened again.
  if (cache.Find(widePath, ModificationTime(status), tags)) {
    tags.SetTokenTexts(tokenTexts);
    return;
  }
  FileDescriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  // The path may have come to name another file since the first stat. The second check fills
  // status from the open file, so the size and time used below belong to the bytes that are read.
  if (file.fd < 0 || fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    Report(errors, kSeverityError, MarkupSchemeErrors::kSchemeNotFound, widePath);
    return;
  }
  // Checked before the buffer is allocated, so the size of the file cannot ask for more memory
  // than the limit. Nothing of a larger file is parsed.
  if (static_cast<uint64_t>(status.st_size) > kMaxSchemeBytes) {
    Report(errors, kSeverityWarning, MarkupSchemeErrors::kSchemeNotReadWhole, widePath);
    return;
  }
  std::string bytes(static_cast<size_t>(status.st_size), '\0');
  size_t done = 0;
  // One read may return fewer bytes than asked for, so reading goes on until the buffer is full. A
  // count of 0 means that the file became shorter after its size was taken, and the unread rest of
  // the buffer is then cut off.
  while (done < bytes.size()) {
    ssize_t count = read(file.fd, bytes.data() + done, bytes.size() - done);
    if (count < 0) {
      Report(errors, kSeverityError, MarkupSchemeErrors::kSchemeNotFound, widePath);
      return;
    }
    if (count == 0) break;
    done += static_cast<size_t>(count);
  }
  bytes.resize(done);
  std::istringstream stream(std::move(bytes));
  if (ParseScheme(tags, widePath, stream, errors)) cache.Insert(widePath, ModificationTime(status), tags);
  tags.SetTokenTexts(tokenTexts);
}

bool MarkupSchemeReader::ParseScheme(MarkupTags& tags, const std::u16string& name, std::istream& stream,
                                     MarkupSchemeErrors* errors) {
  tokenizer_.SetInput(&stream);
  // An earlier load that ended in an exception may have left a pushed-back token, which would
  // otherwise become the first token of this scheme.
  pushedKind_ = 0;
  std::u16string text;
  // An exception thrown while reading or storing ends here as a warning and a false result, so
  // that it does not reach the chain that loads the scheme.
  try {
    for (;;) {
      int kind = GetToken(text);
      switch (kind) {
        case kSchemeEnd: return true;
        case kSchemeComment:
        case kSchemeBlanks:
        case kSchemeHeader: break;
        case kSchemeTag: ReadTag(tags, text, errors); break;
        case kSchemeTranslateAttributes: {
          ReadList(tags.GlobalTranslateAttributes());
          // ReadList pushes back the token that ended the list, and this call takes it again. The
          // closing tag is used up here; anything else goes back for the main loop, so a list
          // without a closing tag loses nothing after it.
          int next = GetToken(text);
          if (next != kSchemeTranslateAttributesEnd) PushBack(next, text);
          break;
        }
        case kSchemeCharRef: ReadCharRef(tags, text); break;
        // Tokens with no meaning at the top level, such as a stray word, are reported and skipped,
        // and reading goes on.
        default: Report(errors, kSeverityWarning, MarkupSchemeErrors::kUnrecognisedInput, text); break;
      }
    }
  } catch (const std::exception&) {
    Report(errors, kSeverityWarning, MarkupSchemeErrors::kSchemeNotReadWhole, name);
    return false;
  }
}

int MarkupSchemeReader::GetToken(std::u16string& text) {
  // Kind 0 means that nothing is waiting. The swap hands over the waiting text without a copy, and
  // the caller's old text stays behind until the next PushBack replaces it.
  if (pushedKind_ != 0) {
    int kind = pushedKind_;
    pushedKind_ = 0;
    text.swap(pushedText_);
    return kind;
  }
  return tokenizer_.NextToken(text);
}

// There is room for one token only: a second call before the next GetToken would lose the first
// token.
void MarkupSchemeReader::PushBack(int kind, std::u16string text) {
  pushedKind_ = kind;
  pushedText_ = std::move(text);
}

void MarkupSchemeReader::ReadTag(MarkupTags& tags, const std::u16string& tagText, MarkupSchemeErrors* errors) {
  MarkupTagInfo info;
  std::u16string name;
  for (const std::u16string& word : KeywordWords(tagText)) {
    if (EqualsNoCase(word, u"EMPTY")) {
      info.empty = true;
    } else if (EqualsNoCase(word, u"TREATASEMPTY")) {
      info.treatAsEmpty = true;
    } else if (EqualsNoCase(word, u"BREAKING")) {
      info.breaking = true;
    } else if (EqualsNoCase(word, u"DONTCOPY")) {
      info.dontCopy = true;
    } else if (EqualsNoCase(word, u"DONTTRANSLATE")) {
      info.dontTranslate = true;
    } else if (EqualsNoCase(word, u"KEEPWHOLE")) {
      info.keepWhole = true;
    } else if (StartsWithNoCase(word, u"NAME=")) {
      // Skips the five characters of "NAME=". If the word occurs twice, the later name counts.
      name = Unquoted(std::u16string_view(word).substr(5));
    } else {
      Report(errors, kSeverityWarning, MarkupSchemeErrors::kUnrecognisedWord, word);
    }
  }
  if (info.empty && info.treatAsEmpty) {
    Report(errors, kSeverityWarning, MarkupSchemeErrors::kEmptyAndAtomic, name);
    // TREATASEMPTY wins over EMPTY, so a stored tag never carries both flags.
    info.empty = false;
  }
  std::u16string text;
  for (bool more = true; more;) {
    int kind = GetToken(text);
    switch (kind) {
      // The end of the input is not pushed back, so the next GetToken in ParseScheme relies on the
      // tokenizer reporting the end again.
      case kSchemeEnd:
      case kSchemeTagEnd: more = false; break;
      case kSchemeUnrecognised:
      case kSchemeUnrecognisedEnd:
      case kSchemeWord:
      case kSchemeHeader:
      case kSchemeTag:
      case kSchemeCharRef:
        // The tag's own end tag may be missing. A token that starts something else closes this tag
        // and goes back to ParseScheme, so a following TAG is read as a tag of its own.
        PushBack(kind, text);
        more = false;
        break;
      // Lists are added to the sets in info, so two lists of the same sort within one tag are
      // merged.
      case kSchemeCanContain: ReadList(info.canContain); break;
      case kSchemeRequiredContainers: ReadList(info.requiredContainers); break;
      case kSchemeDontCopyAttributes: ReadList(info.dontCopyAttributes); break;
      case kSchemeTranslateAttributes: ReadList(info.translateAttributes); break;
      default: break;  // comments, blanks and closing list tags
    }
  }
  // Names are stored in upper case, like those in the lists that ReadList fills, so the two agree
  // however the scheme writes them.
  UppercaseWString(name);
  tags.AddTag(std::move(name), std::move(info));
}

void MarkupSchemeReader::ReadList(NameSet& names) {
  std::u16string text;
  for (;;) {
    int kind = GetToken(text);
    if (kind == kSchemeWord) {
      UppercaseWString(text);
      names.insert(text);
    } else if (kind != kSchemeComment && kind != kSchemeBlanks) {
      // The token that ends the list is not used up; the caller decides what it means.
      PushBack(kind, std::move(text));
      return;
    }
  }
}

// A CHARREF without a hexadecimal code (no UNICODEHEX word, or one holding other characters) is
// not stored: the reference filters could not give it a character.
void MarkupSchemeReader::ReadCharRef(MarkupTags& tags, const std::u16string& refText) {
  std::u16string name;
  bool preserve = false, hasCode = false;
  uint32_t code = 0;
  for (const std::u16string& word : KeywordWords(refText)) {
    // The prefix is tested without "=", so a bare NAME also matches and gives an empty name.
    if (StartsWithNoCase(word, u"NAME")) {
      name = CharRefValue(word);
    } else if (StartsWithNoCase(word, u"UNICODEHEX")) {
      std::u16string value = CharRefValue(word);
      std::u16string_view digits(value);
      if (!digits.empty() && (digits.front() == u'x' || digits.front() == u'X')) digits.remove_prefix(1);
      // A lone "x" leaves no digits and counts as no code. The value "x00A0" gives 0x00A0, that is
      // 160.
      hasCode = !digits.empty();
      code = 0;
      for (char16_t unit : digits) {
        int digit = unit >= u'0' && unit <= u'9'   ? unit - u'0'
                    : unit >= u'A' && unit <= u'F' ? unit - u'A' + 10
                    : unit >= u'a' && unit <= u'f' ? unit - u'a' + 10
                                                   : -1;
        if (digit < 0) {
          hasCode = false;
          break;
        }
        // Keeps the last four hexadecimal digits, so the code fits one UTF-16 unit and no count of
        // digits overflows: "12019" gives 0x2019.
        code = (code * 16 + static_cast<uint32_t>(digit)) & 0xFFFF;
      }
    } else if (StartsWithNoCase(word, u"PRESERVE")) {
      preserve = true;
    }
  }
  if (!hasCode) return;
  // This must come before AddCharRef, because the name is moved away there.
  if (preserve) tags.AddPreservedCharRef(name);
  tags.AddCharRef(static_cast<WCHAR>(code), std::move(name));
}

// Errors 27 and 29 name the scheme and are always reported; the others quote the scheme's own
// text, which is cut short and reported only kMaxReports times per load.
void MarkupSchemeReader::Report(MarkupSchemeErrors* errors, LONG severity, LONG code, std::u16string_view argument) {
  if (errors == nullptr) return;
  if (code == MarkupSchemeErrors::kSchemeNotFound || code == MarkupSchemeErrors::kSchemeNotReadWhole) {
    errors->LogError(severity, code, std::u16string(argument));
    return;
  }
  // The counter is shared by all quoting reports of a load, so a text that is no scheme at all
  // cannot flood the caller.
  if (reports_ >= kMaxReports) return;
  ++reports_;
  std::u16string excerpt(argument.substr(0, kMaxExcerpt));
  // The dots are added beyond the limit, so a shortened text is three characters longer than
  // kMaxExcerpt.
  if (argument.size() > kMaxExcerpt) excerpt += u"...";
  errors->LogError(severity, code, excerpt);
}
