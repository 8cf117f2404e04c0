/*
 * Exercises file access against the real disk, each test in a temporary folder of its own.
 * Replacing a group of files is expected to be all or nothing: an empty optional reports success,
 * otherwise the path of the file that failed comes back and the earlier contents remain. The tests
 * therefore look at both the result and the folder's full listing, where a leftover draft would
 * show up.
 */
#include "support/system_host.h"

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "harness.h"

namespace kwt {
namespace {

/// A folder of its own on the disk, removed afterwards.
class SystemHostTest : public testing::Test {
 protected:
  SystemHostTest() {
    // The random suffix keeps test runs that share the temporary directory apart.
    folder_ = std::filesystem::temp_directory_path() / ("kwt-test-" + std::to_string(std::random_device()()));
    std::filesystem::create_directory(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  std::string contents(const std::string& name) const {
    // Reads without going through the host, so a write is not judged by the host's own reading.
    // Binary mode keeps line ends as stored, and a file that cannot be opened gives an empty
    // string.
    std::ifstream file(path(name), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  /// The names in the folder, drafts included.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      found.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order, so the names are sorted before they are compared
    // with a fixed list.
    std::sort(found.begin(), found.end());
    return found;
  }

  SystemHost host_;
  std::filesystem::path folder_;
};

TEST_F(SystemHostTest, FilesAreReplacedWholeAndReadBack) {
  const std::vector<OutputFile> first = {{path("song.tex"), "first\n"}, {path("song.kwn"), "log\n"}};
  EXPECT_EQ(host_.replaceFiles(first), std::nullopt);
  // Only one of the two files is named this time; the other must keep its contents.
  const std::vector<OutputFile> second = {{path("song.tex"), std::string(100'000, 'x')}};
  EXPECT_EQ(host_.replaceFiles(second), std::nullopt);

  EXPECT_EQ(host_.readFile(path("song.tex")), std::string(100'000, 'x'));
  EXPECT_EQ(contents("song.kwn"), "log\n");
  EXPECT_TRUE(host_.exists(path("song.kwn")));
  EXPECT_FALSE(host_.exists(path("song.kwt")));
  EXPECT_EQ(host_.readFile(path("song.kwt")), std::nullopt);
  EXPECT_THAT(names(), ElementsAre("song.kwn", "song.tex"));
}

TEST_F(SystemHostTest, FileThatCannotBeWrittenLeavesEveryFileAsItWas) {
  ASSERT_EQ(host_.replaceFiles(std::vector<OutputFile>{{path("song.tex"), "earlier"}}), std::nullopt);
  // A folder occupying the target name makes the second file impossible to replace, and the first
  // one in the list must still keep "earlier".
  std::filesystem::create_directory(path("song.mid"));

  const std::vector<OutputFile> files = {{path("song.tex"), "later"}, {path("song.mid"), "later"}};
  EXPECT_EQ(host_.replaceFiles(files), path("song.mid"));
  const std::vector<OutputFile> elsewhere = {{path("none/song.tex"), "later"}};
  EXPECT_EQ(host_.replaceFiles(elsewhere), path("none/song.tex"));

  EXPECT_EQ(contents("song.tex"), "earlier");
  EXPECT_THAT(names(), ElementsAre("song.mid", "song.tex"));
}

// Past the limit on the size of a file, as on a full device, writing fails: the file is named and its draft
// removed, where the limit's signal would have ended the process with the drafts left behind.
TEST_F(SystemHostTest, FileOverTheSizeLimitIsNamedAndLeavesNoDraft) {
  ASSERT_EQ(host_.replaceFiles(std::vector<OutputFile>{{path("song.tex"), "earlier"}}), std::nullopt);
  // Runs in the child process of the death test, so the size limit does not affect later tests.
  // The child reports through its exit code, because a failed expectation there would not reach
  // the parent.
  const auto writeOverTheLimit = [&] {
    constexpr rlim_t kLimit = 4096;
    const rlimit limit{kLimit, kLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
    // The first file fits within 4096 bytes and the second does not, so the failure comes after a
    // draft that could be written; song.mid must not appear either.
    const std::vector<OutputFile> files = {{path("song.mid"), "small"},
                                           {path("song.tex"), std::string(10'000, 'x')}};
    const bool named = host_.replaceFiles(files) == path("song.tex");
    const bool untouched =
        names() == std::vector<std::string>{"song.tex"} && contents("song.tex") == "earlier";
    std::exit(named && untouched ? 0 : 1);
  };
  EXPECT_EXIT(writeOverTheLimit(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kwt
