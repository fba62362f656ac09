// User-dictionary files with a few entries, for the tests of the dictionary view, the engine's
// opening of user dictionaries and the chart.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/userdict/tests/entry_fixtures.h"
#include "engine/userdict/ud_entry_group.h"
#include "engine/userdict/ud_file_object.h"
#include "engine/userdict/ud_file_table.h"

// The noun zorvander, translated ゾルバンダー.
inline UDEntryInOSS_EX Zorvander() { return Noun(u"zorvander", u"ゾルバンダー"); }

// The idiom "kick the bucket" as an intransitive verb with its five forms, translated 死ぬ.
inline UDEntryInOSS_EX KickTheBucket() {
  UDEntryInOSS_EX entry;
  entry.SetPartOfSpeech(4);
  entry.SetVerbSubtype(5);
  const char16_t* forms[] = {u"kick the bucket", u"kicked the bucket", u"kicked the bucket", u"kicks the bucket",
                             u"kicking the bucket"};
  for (int i = 0; i < UDEntryInOSS_EX::kInflections; ++i) entry.SetSourceInflection(i, forms[i]);
  entry.SetTranslation(u"死ぬ");
  return entry;
}

// Creates the file at `path` with the entries (their translation patterns filled in) through the
// process's table; the file stays open while the result is held.
inline zr::ComPtr<IUDFile> CreateUserDictionary(const std::u16string& path, std::vector<UDEntryInOSS_EX> entries) {
  zr::ComPtr<IUDFile> file;
  EXPECT_EQ(
      UDFileObjectTable::Process().GetFileObject(path, kUDFileCreate, IID_IUDFile, file.ReleaseAndGetVoidAddress()),
      S_OK);
  if (!file) return file;
  for (UDEntryInOSS_EX& entry : entries) {
    entry.FillInPattern();
    EXPECT_EQ(file->AddEntry(MakeEntryGroup(entry).Get(), nullptr), S_OK);
  }
  return file;
}
