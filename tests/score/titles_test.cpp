/*
 * Checks the TeX that writeTitles puts at the top of a page, with and without a title block. The
 * call changes the TitleBlock it is given, so a test can also look at what is left in it for a
 * later block. Warnings go to a console over an in-memory host.
 */
#include "score/titles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/memory_host.h"

namespace kwt {
namespace {

using testing::HasSubstr;

struct TitleCase : testing::Test {
  std::string titleLines(TitleBlock& title, const PageTop& page) {
    TexDocument document(true);
    writeTitles(title, page, document, console);
    return document.text();
  }

  // The host must be declared before the console that is built from it, since members are
  // initialised in this order.
  MemoryHost host;
  Console console{host};
  PageTop threeStaves{.topGlue = 10, .forced = false, .separators = "&&"};
};

TEST_F(TitleCase, WithoutATitleBlockTheLineCarriesTheTopGlue) {
  TitleBlock title;
  EXPECT_EQ(titleLines(title, threeStaves),
            "\\znotes&&\\zcharnote{16}{\\titles{10.0}{}{0}{}{0}{}{0}}\\en%\n");
}

TEST_F(TitleCase, AFullTitleBlockTakesTwoLines) {
  // The height goes into \zcharnote. The glue is 8.0 under the instrument and the title and 4.0
  // under the composer; an absent instrument or composer gets a plain 0.
  TitleBlock title{
      .pending = true, .height = 16, .instrument = "Violin", .title = "Sonata", .composer = "Anonymous"};
  EXPECT_EQ(titleLines(title, threeStaves),
            "\\znotes&&\\zcharnote{16}{\\titles{10.0}{Violin}{8.0}%\n{Sonata}{8.0}{Anonymous}{4.0}}\\en%\n");
  // The block is written once; the title stays for a later block that gives only a composer.
  EXPECT_FALSE(title.pending);
  EXPECT_EQ(title.instrument, "");
  EXPECT_EQ(title.composer, "");
  EXPECT_EQ(title.title, "Sonata");
}

TEST_F(TitleCase, TheGlueUnderATitleAloneIsDoubled) {
  // With neither instrument nor composer beside it, the title's 8.0 becomes 16.0.
  TitleBlock title{.pending = true, .height = 16, .title = "Sonata"};
  EXPECT_EQ(titleLines(title, threeStaves),
            "\\znotes&&\\zcharnote{16}{\\titles{10.0}{}{0}%\n{Sonata}{16.0}{}{0}}\\en%\n");
}

TEST_F(TitleCase, AFilledPageForcesEveryGlueAndTheHeight) {
  // The forced page overrides what is given: height 120 becomes 16, and the top glue of 10 becomes
  // 2.0 like the others.
  TitleBlock title{.pending = true, .height = 120, .instrument = "Oboe", .title = "Air"};
  const PageTop page{.topGlue = 10, .forced = true, .separators = ""};
  EXPECT_EQ(titleLines(title, page),
            "\\znotes\\zcharnote{16}{\\titles{2.0}{Oboe}{2.0}%\n{Air}{2.0}{}{0}}\\en%\n");
}

TEST_F(TitleCase, ATitleBlockWithoutATitleWarnsAndIsStillWritten) {
  TitleBlock title{.pending = true, .height = 8, .composer = "Anonymous"};
  EXPECT_THAT(titleLines(title, threeStaves),
              HasSubstr("\\zcharnote{8}{\\titles{10.0}{}{0}%\n{}{8.0}{Anonymous}{4.0}}"));
  // The host's text is read after the flush. The log holds the same warning, indented by two
  // spaces instead of three.
  console.flush();
  EXPECT_THAT(host.console,
              HasSubstr("  \n WARNING\n   In a title block, you have specified instrument and/or\n"
                        "   composer but no title for the piece.\n"));
  EXPECT_THAT(console.logText(), HasSubstr("WARNING\n  In a title block"));
}

}  // namespace
}  // namespace kwt
