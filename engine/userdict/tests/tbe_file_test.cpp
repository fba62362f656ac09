
namespace {

TEST_F(ArchiveTest, ADamagedRecordFailsItsReadWithoutWritingAndTheNextWriterRepairs) {
  std::string path = NewArchive();
  std::string bytes = SmallArchive(path);
  // The first block's offset of translation 23 no longer follows its source.
  Put16(bytes, 40048 + 18, 30);
  WriteFile(path, bytes);
  TBE_File archive;
  archive.Open(path, true, 1);
  std::string key = "The cat sat.";
  TMARecord record;
  EXPECT_THROW(archive.FindExact(key, record, TrieDirection::kForward), TBE_File::TBEBadFileErrorException);
  EXPECT_TRUE(archive.NeedsRepair());
  EXPECT_EQ(ReadFile(path), bytes);
  EXPECT_TRUE(archive.IsOpen());
  TMARecord added = MakeRecord("Another one.", "y");
  ASSERT_TRUE(archive.AddRecord(added.sourceText, added));
  EXPECT_FALSE(archive.NeedsRepair());
  EXPECT_EQ(ReadFile(path + ".bak"), bytes);
  EXPECT_EQ(archive.CountRecords(), 4u);  // three intact records and the new one
  key = "The cat sat.";
  EXPECT_FALSE(archive.FindExact(key, record, TrieDirection::kForward));
}

}  // namespace
