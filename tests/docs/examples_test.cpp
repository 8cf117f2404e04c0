// The scores that the documents show must stay true: every example of the notation reference, and every
// score in examples/, goes through the whole compiler.

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "harness.h"
#include "support/text.h"

namespace kwt {
namespace {

std::string readSource(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

/// A fenced example of the reference. "kwt" is a whole score; "kwt-music" is music that follows the
/// plain header (one treble staff in 4/4); "kwt-error" is such music that must fail, and its first line,
/// a comment, quotes the message. An example that compiles is followed by its picture, the first line
/// after the fence that is not empty: ![...](pictures/NAME.png).
struct Example {
  std::string kind;
  std::string text;
  int line = 0;         // of the opening fence, in the document
  std::string picture;  // the path that the line after it names, if it names one
};

/// The path of a picture that a line of Markdown shows, ![...](PATH), or nothing.
std::string picturePath(const std::string& line) {
  if (!line.starts_with("![")) return {};
  const std::size_t open = line.find("](");
  const std::size_t close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  return line.substr(open + 2, close - open - 2);
}

std::vector<Example> examplesIn(const std::string& document) {
  std::vector<Example> examples;
  std::istringstream lines(document);
  std::string line;
  int number = 0;
  bool inside = false;
  bool after = false;  // between the closing fence of an example and the next line that is not empty
  while (std::getline(lines, line)) {
    ++number;
    if (after && !line.empty()) {
      examples.back().picture = picturePath(line);
      after = false;
    }
    if (!inside && line.starts_with("```kwt")) {
      examples.push_back({line.substr(3), "", number, ""});
      inside = true;
    } else if (inside && line.starts_with("```")) {
      inside = false;
      after = true;
    } else if (inside) {
      examples.back().text += line + '\n';
    }
  }
  return examples;
}

/// The message that a failing example names in its first line: % "message".
std::string quotedMessage(const std::string& text) {
  const std::size_t first = text.find('"');
  const std::size_t last = text.find('\n') == std::string::npos ? text.size() : text.find('\n');
  if (first == std::string::npos || first > last) return {};
  return text.substr(first + 1, text.rfind('"', last) - first - 1);
}

TEST(NotationReference, EveryExampleCompilesOrFailsAsItSays) {
  const std::string document = readSource(std::filesystem::path(KWT_SOURCE_DIR) / "docs" / "notation.md");
  ASSERT_FALSE(document.empty());
  const std::vector<Example> examples = examplesIn(document);
  ASSERT_FALSE(examples.empty());

  for (const Example& example : examples) {
    const std::string where = concat("docs/notation.md, example at line ", example.line, ":\n", example.text);
    if (example.kind == "kwt") {
      const Outcome outcome = compileText(example.text);
      EXPECT_EQ(outcome.status, 0) << where << outcome.console();
      EXPECT_THAT(outcome.console(), Not(HasSubstr("WARNING"))) << where;
      EXPECT_FALSE(outcome.tex().empty()) << where;
    } else if (example.kind == "kwt-music") {
      const Outcome outcome = compile(example.text);
      EXPECT_EQ(outcome.status, 0) << where << outcome.console();
      EXPECT_THAT(outcome.console(), Not(HasSubstr("WARNING"))) << where;
    } else if (example.kind == "kwt-error") {
      const std::string message = quotedMessage(example.text);
      ASSERT_FALSE(message.empty()) << where;
      const Outcome outcome = compile(example.text);
      EXPECT_EQ(outcome.status, 1) << where;
      EXPECT_THAT(outcome.console(), HasSubstr(message)) << where;
    } else {
      ADD_FAILURE() << "unknown kind of example \"" << example.kind << "\" at " << where;
    }
  }
}

/// Whether the file is there and holds a PNG picture (its first eight bytes say so).
bool isPicture(const std::filesystem::path& path) {
  return std::filesystem::is_regular_file(path) && readSource(path).starts_with("\x89PNG\r\n\x1a\n");
}

// The pictures are made by `make pictures`, which needs TeX; here it is enough that each is there.
TEST(NotationReference, EveryExampleThatCompilesHasItsPicture) {
  const std::filesystem::path docs = std::filesystem::path(KWT_SOURCE_DIR) / "docs";
  const std::vector<Example> examples = examplesIn(readSource(docs / "notation.md"));
  std::set<std::string> pictures;
  for (const Example& example : examples) {
    const std::string where = concat("docs/notation.md, example at line ", example.line);
    if (example.kind == "kwt-error") {
      EXPECT_EQ(example.picture, "") << where << " fails, and has no picture to show";
      continue;
    }
    EXPECT_TRUE(example.picture.starts_with("pictures/") && example.picture.ends_with(".png"))
        << where
        << " is not followed by its picture: add the line ![...](pictures/NAME.png) and run make pictures";
    EXPECT_TRUE(isPicture(docs / example.picture))
        << where << ": no picture " << example.picture << " (make pictures makes it)";
    EXPECT_TRUE(pictures.insert(example.picture).second) << where << " shares its picture with another";
  }
}

TEST(Readme, ShowsThePictureOfAnExampleScore) {
  const std::filesystem::path root(KWT_SOURCE_DIR);
  std::istringstream lines(readSource(root / "README.md"));
  int shown = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::string path = picturePath(line);
    if (path.empty()) continue;
    ++shown;
    EXPECT_TRUE(isPicture(root / path)) << "README.md shows " << path << ", which is not a picture there";
    const std::string name = std::filesystem::path(path).stem().string();
    EXPECT_TRUE(std::filesystem::is_regular_file(root / "examples" / (name + ".kwt")))
        << "README.md shows " << path << ", which is not the picture of a score in examples/";
  }
  EXPECT_GE(shown, 1);
}

// A picture that no document shows any more is left over from an example that went.
TEST(Pictures, EachIsShownByADocument) {
  const std::filesystem::path root(KWT_SOURCE_DIR);
  std::set<std::string> shown;
  for (const Example& example : examplesIn(readSource(root / "docs" / "notation.md"))) {
    shown.insert("docs/" + example.picture);
  }
  std::istringstream lines(readSource(root / "README.md"));
  for (std::string line; std::getline(lines, line);) shown.insert(picturePath(line));
  for (const auto& entry : std::filesystem::directory_iterator(root / "docs" / "pictures")) {
    const std::string path = "docs/pictures/" + entry.path().filename().string();
    EXPECT_TRUE(shown.contains(path)) << path << " is shown by neither docs/notation.md nor README.md";
  }
}

TEST(ExampleScores, EachCompilesWithoutWarnings) {
  const std::filesystem::path folder = std::filesystem::path(KWT_SOURCE_DIR) / "examples";
  int scores = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".kwt") continue;
    ++scores;
    MemoryHost host;
    for (const auto& neighbour : std::filesystem::directory_iterator(folder)) {
      host.files[neighbour.path().filename().string()] = readSource(neighbour.path());
    }
    const std::string job = entry.path().stem().string();
    const Outcome outcome = runOn(std::move(host), {job});
    EXPECT_EQ(outcome.status, 0) << entry.path().filename() << '\n' << outcome.console();
    EXPECT_THAT(outcome.console(), Not(HasSubstr("WARNING"))) << entry.path().filename();
    EXPECT_FALSE(outcome.file("./" + job + ".tex").empty()) << entry.path().filename();
  }
  EXPECT_GE(scores, 1);
}

}  // namespace
}  // namespace kwt
