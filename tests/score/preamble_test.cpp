/*
 * Checks the TeX text that writePreamble puts before the music, as exact strings, spaces included.
 * A shared fixture holds a score and a layout; a test changes what it needs in them and then calls
 * preamble(), which writes into a fresh document and returns its text. Fields must therefore be
 * set before that call. Clefs are listed by staff and sizes by instrument, so a test that changes
 * the instruments has to keep those lists in step.
 */
#include "score/preamble.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kwt {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

/// A violin on one staff and a piano on two, bass and treble.
struct PreambleCase : testing::Test {
  PreambleCase() {
    score.header.instruments = {{"Violin", 1}, {"", 2}};
    // One clef for each staff, not for each instrument: the violin takes the first, the piano the
    // other two.
    score.header.clefs = {Clef::treble, Clef::bass, Clef::treble};
    score.header.printedMeter = {3, 4};
    score.header.indent = 0.1F;
    score.settings.musicSize = 20;
    score.settings.instrumentSizes = {InstrumentSize::small, InstrumentSize::normal};
    // The indent is a share of this line width: 0.1 × 524 = 52.4, written as "52pt". The staff
    // distance 9.96 is rounded to one decimal, "10.0".
    layout = {.barSkip = 0.5F, .key = -2, .lineWidth = 524, .textHeight = 740, .pages = {{2, 12, 9.96F}}};
  }

  std::string preamble() {
    TexDocument document(true);
    writePreamble("song", score, layout, pageSettingOf(layout.pages[0].staffDistance, true), document);
    return document.text();
  }

  Score score;
  Layout layout;
};

TEST_F(PreambleCase, WritesTheHeadOfTheFileInOrder) {
  // The piano has the normal size and gets no \setsize line. \setclef2{60} holds both its clefs, 6
  // for bass and 0 for treble, in braces because there are two digits.
  EXPECT_EQ(preamble(),
            "%%%%%%%%%%%%%%%%%\n%\n% song.tex\n%\n%%%%%%%%%%%%%%%%\n"
            "\\input musixtex\n\\input kwt\n"
            "\\setmaxslurs{24}\\setmaxinstruments{24}%\n"
            "\\normalmusicsize%\n"
            "\\setsize1\\smallvalue%\n"
            "\\nopagenumbers\n\\tracingstats=2\\relax\n\\hsize=524pt\n\\vsize740pt\n"
            "\\def\\nbinstruments{2}\n"
            "\\setstaffs11\n\\setclef10\n\\setname1{Violin}\n"
            "\\setstaffs22\n\\setclef2{60}\n\\setname2{ }\n"
            "\\generalsignature{-2}%\n"
            "\\generalmeter{\\meterfrac{3}{4}}%\n"
            "\\parindent 52pt\n"
            "\\elemskip1pt\\afterruleskip0.500pt\\beforeruleskip0pt\\relax\n"
            "\\stafftopmarg0pt\\staffbotmarg0pt\\interstaff{10.0}\\relax\n"
            "\\readmod{song}\n"
            "\\startmuflex\\startpiece\\addspace\\afterruleskip%\n");
}

TEST_F(PreambleCase, ATightSystemShrinksTheFirstDistanceInTheWidthOfTheUnshrunk) {
  score.settings.tightStaves = true;
  // The number fills four characters, so 9.5 gets a leading space where 10.0 has none.
  EXPECT_THAT(preamble(), HasSubstr("\\interstaff{ 9.5}\\relax\n"));
}

TEST_F(PreambleCase, StavesFarApartFillThePageUnlessThatIsSwitchedOff) {
  // At 30 the page is filled: the staves are set 10 apart and the bottom margin takes \Interligne.
  // With filling switched off the 30 stands.
  layout.pages[0].staffDistance = 30;
  EXPECT_THAT(preamble(), HasSubstr("\\stafftopmarg0pt\\staffbotmarg5\\Interligne\\interstaff{10}\\relax\n"));
  const PageSetting unfilled = pageSettingOf(30, false);
  EXPECT_FALSE(unfilled.fills);
  EXPECT_EQ(unfilled.staffDistance, 30);
  EXPECT_EQ(pageSettingOf(30, true).staffDistance, 10);
}

TEST_F(PreambleCase, WritesWhatTheScoreAsksFor) {
  score.header.texLines = {"\\def\\x{1}"};
  score.header.instruments = {{"Flute", 1}};
  score.header.clefs = {Clef::octaveTreble};
  score.header.topClefIsLetterT = true;
  score.settings.slurStyle = SlurStyle::postScript;
  score.settings.tupletPackage = true;
  // Instruments count from 0 here and from 1 in TeX, so {0, 1} becomes \setsign11: instrument 1,
  // one sharp.
  score.settings.instrumentKeys = {{0, 1}};
  score.settings.instrumentSizes = {InstrumentSize::tiny};
  // Three sharps under a top clef written as the letter t also bring in the \raisebarno line. The
  // signature is padded to two characters, " 3"; -2 fills them by itself.
  layout.key = 3;
  layout.horizontalOffset = -12.4F;
  layout.verticalOffset = 5;
  const std::string text = preamble();
  EXPECT_THAT(
      text,
      StartsWith("%%%%%%%%%%%%%%%%%\n%\n% song.tex\n%\n%%%%%%%%%%%%%%%%\n\\def\\x{1}\n\\input musixtex\n"));
  EXPECT_THAT(text, HasSubstr("\\setmaxinstruments{24}%\n\\input musixps\n"));
  EXPECT_THAT(text, HasSubstr("\\setsize1\\tinyvalue%\n"));
  EXPECT_THAT(text, HasSubstr("\\hoffset-12pt\n\\voffset5pt\n\\def\\raisebarno{4.5\\internote}\n"));
  EXPECT_THAT(text, HasSubstr("\\setclef10\n\\settrebleclefsymbol1\\treblelowoct%\n\\setname1{Flute}\n"));
  EXPECT_THAT(text, HasSubstr("\\generalsignature{ 3}%\n\\setsign11%\n"));
  EXPECT_THAT(text, HasSubstr("\\nostartrule\n\\readmod{song}\n\\input tuplet"));
  EXPECT_THAT(text, HasSubstr("\\/\\/}}%\n\\let\\ovbkt\\uptuplet\\let\\unbkt\\downtuplet%\n\\startmuflex"));
}

TEST_F(PreambleCase, NumbersTheClefsAsMusiXTeXKnowsThem) {
  // The French violin clef is MusiXTeX's 9; its position among the letters, 7, would be the subbass clef.
  score.header.instruments = {{"Viola", 2}, {"Flute", 1}};
  // The viola's two staves give {69}, bass 6 and French violin 9. The flute's single digit needs
  // no braces, so \setclef29 means instrument 2, clef 9.
  score.header.clefs = {Clef::bass, Clef::frenchViolin, Clef::frenchViolin};
  const std::string text = preamble();
  EXPECT_THAT(text, HasSubstr("\\setstaffs12\n\\setclef1{69}\n"));
  EXPECT_THAT(text, HasSubstr("\\setstaffs21\n\\setclef29\n"));
}

TEST_F(PreambleCase, BracesInstrumentNumbersFromTen) {
  score.header.instruments.assign(10, {"Oboe", 1});
  score.header.clefs.assign(10, Clef::treble);
  score.header.instruments[9].staffCount = 2;
  score.header.clefs.push_back(Clef::bass);
  // The tenth instrument has the clefs at index 9 and 10. The swap makes them bass and treble,
  // which gives {60}.
  std::swap(score.header.clefs[9], score.header.clefs[10]);
  score.settings.instrumentSizes.assign(10, InstrumentSize::normal);
  const std::string text = preamble();
  EXPECT_THAT(text, HasSubstr("\\def\\nbinstruments{10}\n"));
  EXPECT_THAT(text, HasSubstr("\\setstaffs{10}2\n\\setclef{10}{60}\n\\setname{10}{Oboe}\n"));
}

}  // namespace
}  // namespace kwt
