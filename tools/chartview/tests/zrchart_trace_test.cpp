// zrchart's trace of a translation's steps, run as a developer runs it on the build's data: the
// parse, then with --transfer the tree after restructuring and after transfer, in the politeness
// asked for; unknown options are refused.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct ZrchartRun {
  int status = -1;
  std::vector<std::string> lines;
};

ZrchartRun RunZrchart(const std::string& arguments) {
  ZrchartRun run;
  std::string command = std::string("'") + ZR_ZRCHART + "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string line;
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    if (c == '\n') {
      run.lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The rest of the first line that begins with the label and a space, or "(none)".
std::string Step(const ZrchartRun& run, const std::string& label) {
  for (const std::string& line : run.lines) {
    if (line.rfind(label + " ", 0) == 0) return line.substr(label.size() + 1);
  }
  return "(none)";
}

// The labels of the trace's tree lines, in the order printed.
std::vector<std::string> TreeLabels(const ZrchartRun& run) {
  std::vector<std::string> labels;
  for (const std::string& line : run.lines) {
    for (const char* label : {"tree", "converted", "restructured", "transferred"}) {
      if (line.rfind(std::string(label) + " ", 0) == 0) labels.push_back(label);
    }
  }
  return labels;
}

TEST(ZrchartTrace, TransferShowsTheTreeAfterRestructuringAndAfterTransfer) {
  ZrchartRun run = RunZrchart("--transfer 'I ate an apple.'");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(TreeLabels(run), (std::vector<std::string>{"tree", "converted", "restructured", "transferred"}));
  // Restructuring adds the object particle and the clause's tense node, still without its ending.
  const std::string restructured = Step(run, "restructured");
  EXPECT_NE(restructured.find("Acc:-wo"), std::string::npos) << restructured;
  EXPECT_NE(restructured.find("(Tns Past)"), std::string::npos) << restructured;
  // Transfer gives the tense its ending and the verb its stem (the dictionary form's "-" gone).
  const std::string transferred = Step(run, "transferred");
  EXPECT_NE(transferred.find("(Tns Past:ta)"), std::string::npos) << transferred;
  EXPECT_NE(transferred.find("VT01:{食べ})"), std::string::npos) << transferred;
}

TEST(ZrchartTrace, PolitenessChoosesTheEndingsOfTheTransferredTree) {
  const struct {
    const char* politeness;
    const char* ending;
  } cases[] = {{"Da", "(Tns Past:ta)"}, {"Desu", "(Tns Past:masita)"}, {"Dearu", "(Tns Past:ta)"}};
  for (const auto& c : cases) {
    ZrchartRun run = RunZrchart(std::string("--transfer --politeness=") + c.politeness + " 'I ate an apple.'");
    ASSERT_EQ(run.status, 0) << c.politeness;
    const std::string transferred = Step(run, "transferred");
    EXPECT_NE(transferred.find(c.ending), std::string::npos) << c.politeness << ": " << transferred;
  }
}

TEST(ZrchartTrace, PlainTraceStopsAtTheConvertedTree) {
  ZrchartRun run = RunZrchart("--trace 'I ate an apple.'");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(TreeLabels(run), (std::vector<std::string>{"tree", "converted"}));
}

// The lines that begin with the label and a space, whole.
std::vector<std::string> Lines(const ZrchartRun& run, const std::string& label) {
  std::vector<std::string> found;
  for (const std::string& line : run.lines) {
    if (line.rfind(label + " ", 0) == 0) found.push_back(line);
  }
  return found;
}

// The parse is a translation's: at the default speed one attempt with fragments allowed; at the
// best speed a first attempt without fragments, and a second at speed 25 with them when the
// first finds no whole parse.
TEST(ZrchartTrace, ParsesInTheAttemptsOfATranslation) {
  const char* const kWhole = "'I ate an apple.'";
  const char* const kBroken = "'Apple the ran quickly of.'";
  const struct {
    const char* options;
    const char* sentence;
    std::vector<std::string> attempts;
    bool fragments;  // the last parse falls back to fragments
  } cases[] = {
      {"--trace", kWhole, {"attempt 0 speed 49 fragments allowed"}, false},
      {"--trace", kBroken, {"attempt 0 speed 49 fragments allowed"}, true},
      {"--trace --speed=Best", kWhole, {"attempt 0 speed 0 fragments not allowed"}, false},
      {"--trace --speed=Best",
       kBroken,
       {"attempt 0 speed 0 fragments not allowed", "attempt 1 speed 25 fragments allowed"},
       true},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.options) + " " + c.sentence;
    ZrchartRun run = RunZrchart(what);
    ASSERT_EQ(run.status, 0) << what;
    EXPECT_EQ(Lines(run, "sentence:").size(), 1u) << what;
    EXPECT_EQ(Lines(run, "attempt"), c.attempts) << what;
    std::vector<std::string> parses = Lines(run, "parse");
    ASSERT_EQ(parses.size(), c.attempts.size()) << what;
    EXPECT_EQ(parses.back().find("(fragments)") != std::string::npos, c.fragments) << what;
  }
}

TEST(ZrchartTrace, RefusesAnUnknownOption) {
  for (const char* option : {"--transfr", "--politeness=Polite", "--speed=Slow"}) {
    ZrchartRun run = RunZrchart(std::string(option) + " 'I ate an apple.'");
    EXPECT_EQ(run.status, 2) << option;
    ASSERT_FALSE(run.lines.empty()) << option;
    EXPECT_NE(run.lines.front().find(std::string("unknown option ") + option), std::string::npos) << option;
  }
}

}  // namespace
