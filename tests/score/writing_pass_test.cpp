/*
 * Compiles small scores from their source text and looks for the exact TeX between the bars: bar
 * lines, changes of key, meter and clef, voltas, breaks, boxes and slurs. compile() returns an
 * Outcome with the status, the console and log text and the TeX, whole in tex() or from the first
 * bar comment on in barsTex(). expectMusic() takes pairs of music and expected text, with one
 * Staves for them all. A block ends at "/", and without a meter change four quarters fill a bar,
 * so a sign after the fourth note falls where bar 2 begins.
 */
#include "score/writing_pass.h"

#include <string>
#include <string_view>
#include <utility>

#include "harness.h"
#include "layout/plan.h"

// Whole small scores, for the texts that stand between the bars.

namespace kwt {
namespace {

TEST(WritingPass, CountsTheBarsInComments) {
  std::string tenBars;
  for (int bar = 0; bar < 10; ++bar) tenBars += "c4 d e f /\n";
  const Outcome outcome = compile(tenBars);
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  // The newline belongs to the check: without it "% Bar count 10" would satisfy the search for bar
  // 1.
  EXPECT_THAT(outcome.barsTex(), HasSubstr("% Bar count 1\n"));
  EXPECT_THAT(outcome.barsTex(), HasSubstr("% Bar count 9\n"));
  EXPECT_THAT(outcome.barsTex(), HasSubstr("% Bar count 10\n"));
}

TEST(WritingPass, APickupIsBarZero) {
  Staves staves;
  // The pickup is one quarter long, so the first c4 is a bar by itself and d e f g is bar 1. The
  // preamble takes one off \barno to make the printed numbers agree.
  staves.pickup = "1";
  const Outcome outcome = compile("c4 d4 e f g /", staves);
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.tex(),
              HasSubstr("\\startmuflex\\startpiece\\addspace\\afterruleskip%\n\\advance\\barno by -1\n"));
  EXPECT_THAT(outcome.barsTex(), HasSubstr("% Bar count 0\n"));
  EXPECT_THAT(outcome.barsTex(), HasSubstr("% Bar count 1\n"));
}

TEST(WritingPass, AMeterChangeInTheFirstBlockEndsTheHeadersPickupInBothPasses) {
  Staves staves;
  staves.pickup = "1";
  // The header's pickup would make the first c4 a bar 0. The new meter cancels it, so three
  // quarters fill bar 1. Both logs must list the same two bars, as a pass that kept the pickup
  // would count differently.
  const Outcome outcome = compile("m3434 c4 c c | c2 c4 /", staves);
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.tex(), Not(HasSubstr("\\advance\\barno by -1")));
  EXPECT_THAT(outcome.barsTex(), testing::StartsWith("% Bar count 1\n"));
  EXPECT_THAT(outcome.barsTex(), HasSubstr("% Bar count 2\n"));
  EXPECT_THAT(outcome.log(), HasSubstr(" Starting first KWT pass\n\n  Bar 1  Bar 2\n"));
  EXPECT_THAT(outcome.log(), HasSubstr("Starting second KWT pass\n\n  Bar 1  Bar 2\n"));
  // Here bar 2 holds four quarters in a meter of three, so the second c2 crosses its end. The
  // column is that of the last character of "c2", and the line number includes the header above
  // the music.
  EXPECT_EQ(compile("m3434 c4 c c | c2 c2 /", staves).error(),
            "line 5, bar 2, column 20: This note spans a bar line");
}

TEST(WritingPass, DrawsTheBarSignsOfTheFirstNote) {
  // Each \set command chooses the look of the next bar line, so it has to stand before \xbar.
  expectMusic({
      {"c4 d e f Rl g a b c /", "% Bar count 2\n\\setleftrepeat\n\\xbar\n"},
      {"c4 d e f Rr g a b c /", "% Bar count 2\n\\setrightrepeat\n\\xbar\n"},
      {"c4 d e f Rlr g a b c /", "% Bar count 2\n\\setleftrightrepeat\n\\xbar\n"},
      {"c4 d e f Rd g a b c /", "% Bar count 2\n\\setdoublebar\n\\xbar\n"},
      {"c4 d e f RD g a b c /", "% Bar count 2\n\\setdoubleBAR\n\\xbar\n"},
      {"c4 d e f Rz g a b c /", "% Bar count 2\n\\setzalaligne\n\\xbar\n"},
  });
}

TEST(WritingPass, DrawsTheSignThatEndedTheBlockBefore) {
  // The sign is read at the end of one block but drawn with the first bar line of the next, so it
  // must be kept between them. "Rb" leaves a plain \xbar. A clef change at the same place is
  // written before the sign.
  expectMusic({
      {"c4 d e f Rd /\ng4 a b c /", "% Bar count 2\n\\setdoublebar\n\\xbar\n"},
      {"c4 d e f Rb /\ng4 a b c /", "% Bar count 2\n\\xbar\n"},
      {"c4 d e f Rz /\ng4 a b c /", "% Bar count 2\n\\setzalaligne\n\\xbar\n"},
      {"c4 d e f Rr Cb /\ng4 a b c /", "\\kwtnewclefs\n\\setrightrepeat\n\\xbar\n"},
  });
}

TEST(WritingPass, ClosesThePieceWithTheLastBlocksSign) {
  // A right repeat or a double bar needs the plain \endpiece, which ends with the sign that was
  // set; without a sign, or with "Rz", the piece ends with \Endpiece. The closing backslash in the
  // expected text shows that another command follows at once, with no brace between.
  expectMusic({
      {"c4 d e f /", "\\Endpiece\\"},
      {"c4 d e f Rr /", "\\setrightrepeat\\endpiece\\"},
      {"c4 d e f Rd /", "\\setdoublebar\\endpiece\\"},
      {"c4 d e f Rz /", "\\setzalaligne\\Endpiece\\"},
  });
  // "RD" is accepted between bars, as in the tests above, but not at the end of the piece: the
  // console gets a message, the sign is left out and the document is still written down to \bye.
  const Outcome outcome = compile("c4 d e f RD /");
  EXPECT_THAT(outcome.barsTex(), HasSubstr("\\Endpiece\\"));
  EXPECT_THAT(outcome.console(), HasSubstr("\n R? , ? not \"d\",\"r\",or\"b\",\"z\"; rptfq2:D\n"));
  EXPECT_THAT(outcome.tex(), testing::EndsWith("\\bye\n"));
}

TEST(WritingPass, WritesVoltasEndFirst) {
  // A one-character label follows the macro directly; "1.2" needs braces, or TeX would take just
  // the "1" as the argument.
  expectMusic({
      {"c4 d e f V1 g a b c /", "\\Setvolta1\\xbar\n"},
      {"c4 d e f V1.2 g a b c /", "\\Setvolta{1.2}\\xbar\n"},
  });
  // When one volta ends where another begins, \endvolta must come before \Setvolta2.
  const Outcome outcome = compile("V1 c4 d e f Vx V2 g a b c /");
  EXPECT_THAT(outcome.barsTex(), HasSubstr("\\endvolta\n\\Setvolta2"));
}

TEST(WritingPass, ClosesAnOpenVoltaBeforeTheNextStarts) {
  // Without an end given, the open volta is closed; the macros cannot hold two open voltas.
  for (const char* music :
       {"V1 c4 d e f Rr /\nV2 g a b c | Vb c0 /", "V1 c4 d e f Rr V2b g a b c | Vb c0 /"}) {
    // The two scores ask for the same thing in two ways: the second volta starts either in a new
    // block or inside the same one. Both must give the same text, with the box closed after the
    // repeat sign is set and before the new volta.
    const Outcome outcome = compile(music);
    ASSERT_EQ(outcome.status, 0) << outcome.console();
    EXPECT_THAT(outcome.barsTex(), HasSubstr("\\setrightrepeat\n\\endvoltabox\n\\Setvolta2\\xbar\n"))
        << music;
    // Two closings in a row would mean that one volta had been ended twice.
    EXPECT_THAT(outcome.barsTex(), Not(HasSubstr("\\endvoltabox\n\\endvoltabox")));
  }
  // An end given open stays open.
  const Outcome open = compile("V1 c4 d e f Vx V2 g a b c | Vb c0 /");
  // "Vx" has already ended the first volta with \endvolta, so no \endvoltabox is put in before the
  // second.
  EXPECT_THAT(open.barsTex(), HasSubstr("\\endvolta\n\\Setvolta2\\xbar\n"));
}

TEST(WritingPass, ChangesKeyAndMeterInsideASystem) {
  // The second number after K is the new signature: "+0-3" gives three flats. A key change alone
  // ends in \zchangecontext, a meter change alone in \newtimes0, and both together in one
  // \xchangecontext, with the meter written first.
  expectMusic({
      {"c4 d e f K+0-3 g a b c /",
       "\\xbar\\addspace{-\\afterruleskip}\\generalsignature{-3}\\zchangecontext\\addspace{-."
       "5\\afterruleskip}\\pnotes"},
      {"c4 d e f /\nm3434 g4 a b /", "\\generalmeter{\\meterfrac{3}{4}}\\newtimes0\\pnotes"},
      {"c4 d e f /\nm3434 K+0+2 g4 a b /",
       "\\generalmeter{\\meterfrac{3}{4}}\\generalsignature{2}\\xchangecontext\\pnotes"},
  });
}

TEST(WritingPass, ALaterInstrumentKeyChangesThatInstrumentsSignatureAlone) {
  // "Ki2" names the instrument, so \setsign2 is written and no \generalsignature. When K stands
  // beside it, the general signature comes first and the instrument's own follows, so that the
  // later command decides for instrument 2.
  expectMusic({{"c44 d e f /\nc4 d e f /\nKi2+0-3 c44 d e f /\nc4 d e f /",
                "% Bar count 2\n\\xbar\\addspace{-\\afterruleskip}\\setsign2{-3}"
                "\\zchangecontext\\addspace{-.5\\afterruleskip}\\pnotes"},
               {"c44 d e f /\nc4 d e f /\nKi2+0-3 K+0+1 c44 d e f /\nc4 d e f /",
                "\\generalsignature{1}\\setsign2{-3}\\zchangecontext"}},
              {.clefs = "bt"});
  // At a line break it is written as a key change is there.
  expectMusic({{"c44 d e f /\nc4 d e f /\nL2 Ki2+0-3 c44 d e f /\nc4 d e f /",
                "\\xbar\\addspace{-\\afterruleskip}\\setsign2{-3}\\advance\\barno-1"
                "\\xchangecontext\\addspace{-\\afterruleskip}\\zstoppiece\\KWTbarnotrue\\contpiece\\pnotes"}},
              {.clefs = "bt", .systems = 2});
}

TEST(WritingPass, AKeyChangeBeforeTheFirstNoteIsTheKeyThePieceOpensIn) {
  // A later change is counted from the header's key; three sharps raise the bar numbers.
  const Outcome outcome = compile("K+0+3 c4 d e f /\nK+0-1 g4 a b c /");
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.tex(), HasSubstr("\\def\\raisebarno{4.5\\internote}\n"));
  EXPECT_THAT(outcome.tex(), HasSubstr("\\generalsignature{ 3}%\n"));
  // The opening key belongs to the preamble, so the bars must not set it again. The later "-1" is
  // the new signature itself, one flat, and not a difference from the three sharps.
  const std::string bars = outcome.barsTex();
  EXPECT_THAT(bars, Not(HasSubstr("{3}")));
  EXPECT_THAT(bars, HasSubstr("\\generalsignature{-1}"));
}

TEST(WritingPass, AMeterChangeBeforeTheFirstNoteIsTheMeterThePieceOpensIn) {
  Staves pickup;
  pickup.pickup = "1";
  struct Case {
    std::string_view music;
    Staves staves;
    std::string_view preamble;  // what stands between the key and the indentation
  };
  for (const auto& [music, staves, preamble] : {
           // The hyphen in "m34-34" selects \meterfracS in place of \meterfrac. The second case
           // adds a header pickup, which must not keep the meter out of the preamble.
           Case{"m34-34 c4 c c | c2 c4 /", Staves{}, "\\generalmeter{\\meterfracS{3}{4}}%\n"},
           Case{"m3434 c4 c c | c2 c4 /", pickup, "\\generalmeter{\\meterfrac{3}{4}}%\n"},
           // Without a printed meter neither the header's nor any other stands at the start.
           Case{"m3400 c4 c c | c2 c4 /", Staves{}, ""},
       }) {
    const Outcome outcome = compile(music, staves);
    ASSERT_EQ(outcome.status, 0) << music << '\n' << outcome.console();
    // Joining the signature, the meter and \parindent into one string proves that nothing else
    // stands between them. In the "m3400" case the meter is empty, so \parindent must follow the
    // signature directly.
    EXPECT_THAT(outcome.tex(), HasSubstr(concat("\\generalsignature{ 0}%\n", preamble, "\\parindent")))
        << music;
    const std::string bars = outcome.barsTex();
    EXPECT_THAT(bars, Not(HasSubstr("\\generalmeter"))) << music;
    EXPECT_THAT(bars, Not(HasSubstr("\\newtimes"))) << music;
    EXPECT_THAT(bars, HasSubstr("% Bar count 2\n\\xbar\n")) << music;
  }
  // With a key change it opens the piece in both; a later meter change is written where it stands.
  const Outcome outcome = compile("m3434 K+0+2 c4 d e /\nm6868 f8 g a b c d /");
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.tex(),
              HasSubstr("\\generalsignature{ 2}%\n\\generalmeter{\\meterfrac{3}{4}}%\n\\parindent"));
  EXPECT_THAT(outcome.barsTex(),
              HasSubstr("% Bar count 2\n\\generalmeter{\\meterfrac{6}{8}}\\newtimes0\\pnotes"));
  EXPECT_THAT(outcome.barsTex(), Not(HasSubstr("{3}{4}")));
}

TEST(WritingPass, WritesAClefChangeOnTheBarLine) {
  // \setclef16 sets instrument 1 to clef 6, the bass. The change gives the same text whether it
  // stands before the first note of a bar or at the end of the block before.
  expectMusic(
      {{"c4 d e f Cb g a b c /", "\\znotes\\kwtclef66\\en\\setclef16\\kwtnewclefs\n"},
       {"c4 d e f Cb /\ng4 a b c /", "% Bar count 2\n\\znotes\\kwtclef66\\en\\setclef16\\kwtnewclefs\n"}});
}

TEST(WritingPass, BreaksLinesAndPages) {
  Staves twoSystems;
  twoSystems.systems = 2;
  expectMusic({{"c4 d e f /\ng4 a b c /", "% Bar count 2\n\\alaligne\n"}}, twoSystems);

  // Two systems on two pages leave one for each page, so bar 2 starts a page and the line break
  // becomes \stoppiece with a new page head. barsTex() starts at the first bar, so the \titles
  // found there is that of page 2.
  Staves twoPages = twoSystems;
  twoPages.pages = 2;
  const Outcome outcome = compile("c4 d e f /\ng4 a b c /", twoPages);
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.barsTex(), HasSubstr("% Bar count 2\n\\stoppiece"));
  EXPECT_THAT(outcome.barsTex(), HasSubstr("\\interstaff{"));
  EXPECT_THAT(outcome.barsTex(), HasSubstr("\\titles{"));
}

TEST(WritingPass, WritesTheTitleBlockBeforeTheFirstBar) {
  const Outcome outcome = compile("Tt\nSonata\nc4 d e f /");
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  // The title stands before the first bar comment, so it is looked for in tex() and not in
  // barsTex().
  EXPECT_THAT(outcome.tex(), HasSubstr("\\zcharnote{16}{\\titles{"));
  EXPECT_THAT(outcome.tex(), HasSubstr("{Sonata}{"));
}

TEST(WritingPass, ShowsAMultibarRest) {
  const Outcome outcome = compile("c4 d e f /\nrm4 /\ng4 a b c /");
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  // The rest takes up its four bars in the count: bars 2 to 5 are silent and the next block is bar
  // 6. The numbers in the message are padded to four characters.
  EXPECT_THAT(outcome.console(), HasSubstr("\n Multibar rest, bars   2-   5\n"));
  EXPECT_THAT(outcome.barsTex(), HasSubstr("% Bar count 6\n"));
}

TEST(WritingPass, AClefChangeAfterAMultibarRestMovesItsNumberAndTakesNoHardSpace) {
  // The first line keeps the old \mbrest in \mbrt and defines a version that passes 11.0 as the
  // third argument, whatever was given. That version puts the old macro back when it runs, so one
  // rest alone is changed; \global makes this hold outside a group too. From \kwtnewclefs the text
  // goes straight on to \xbar, with no \hardspace.
  expectMusic(
      {{"rm4 /\nCb c4 d e f /",
        "% Bar count 5\n\\let\\mbrt\\mbrest\\def\\mbrest#1#2#3{\\mbrt{#1}{#2}{11.0}\\global\\let\\mbrest"
        "\\mbrt}\\znotes\\kwtclef66\\en\\setclef16\\kwtnewclefs\n\\xbar\n"}});
}

TEST(WritingPass, ASpaceBeforeTheBarLineIsAHardSpaceAfterTheBar) {
  // The space is written after the \en that ends the notes and before the closing bar line.
  expectMusic({{"c4 d e f X2p /", "\\en\\hardspace{  2.0pt}\\Endpiece"}});
}

// The count is the total over all pages: systems(2, 2) puts one system on each page.
Staves systems(int count, int pages = 1) {
  Staves staves;
  staves.systems = count;
  staves.pages = pages;
  return staves;
}

TEST(SystemStarts, ChangeKeyAndMeterAtTheLineBreak) {
  // The new key is written at the end of the old line, and \barno is set back by one before
  // \xchangecontext. The new meter is written twice, at the end of the old line and at the start
  // of the new one. Meanwhile \barnoadd is emptied, with its meaning kept in \bnat, and it is put
  // back after the break.
  expectMusic(
      {{"c4 d e f /\nL2 K+0+1 g4 a b c /",
        "% Bar count 2\n\\xbar\\addspace{-\\afterruleskip}\\generalsignature{1}\\advance\\barno-1"
        "\\xchangecontext\\addspace{-\\afterruleskip}\\zstoppiece\\KWTbarnotrue\\contpiece"},
       {"c4 d e f /\nL2 m3434 g4 a b /",
        "% Bar count 2\n\\generalmeter{\\meterfrac{3}{4}}\\let\\bnat\\barnoadd\\def\\barnoadd{\\empty}"
        "\\xchangecontext\\addspace{-\\afterruleskip}\\zalaligne\\let\\barnoadd\\bnat\n"
        "\\generalmeter{\\meterfrac{3}{4}}\\addspace{-\\afterruleskip}\\zchangecontext\n"}},
      systems(2));
}

TEST(SystemStarts, AKeyChangeAtAPageStartEndsTheOldPage) {
  // The staves of these pages stand far apart, so each page is filled down to its bottom.
  expectMusic({{"c4 d e f /\nL2 K+0+1 g4 a b c /",
                "\\xbar\\addspace{-\\afterruleskip}\\generalsignature{1}\\zchangecontext\\addspace{-"
                "\\afterruleskip}\\zstoppiece\\KWTbarnotrue\\vfill\\eject\\interstaff{10.0}\\contpiece\n"}},
              systems(2, 2));
}

TEST(SystemStarts, StartAMovementWithItsInstruments) {
  // The piece opens with two staves and so needs two blocks for each system; after the movement's
  // change of instruments a single block is enough. The meter is written again although it is
  // still 4/4.
  Staves staves = systems(2);
  staves.clefs = "tt";
  const Outcome outcome = compile("c4 d e f /\nc4 d e f /\nL2Mn11t g4 a b c /", staves);
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.barsTex(),
              HasSubstr("% Bar count 2\n\\newmovement001\\generalmeter{\\meterfrac{4}{4}}\\alaligne\n"));
}

TEST(SystemStarts, BoxAShortSystemAndACoda) {
  // ".6" and ".5" are shares of the line width. The short system opens an \hbox with a \vbox in
  // it. The coda asked for at the very start of the next system closes that \vbox alone and opens
  // another after \hfill, on the same line. The final two braces close the coda's \vbox and the
  // shared \hbox.
  const Outcome outcome = compile("c4 d e f /\nL2S.6 g4 a b c /\nL3 LC.5 c4 d e f /", systems(3));
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  const std::string music = outcome.barsTex();
  EXPECT_THAT(music, HasSubstr("% Bar count 2\n\\stoppiece\\parindent 0pt\n\\vskip\\parskip\n"
                               "\\hbox to\\hsize{\\vbox{\\hsize=.60\\hsize\\contpiece\n"
                               "\\makeatletter\\fil@begin\\makeatother\n"));
  EXPECT_THAT(
      music,
      HasSubstr("% Bar count 3\n\\endpiece}\\advance\\barno1\\startbarno\\barno"
                "\\hfill\\vbox{\\hsize=.50\\hsize\\contpiece\n\\makeatletter\\fil@begin\\makeatother\n"));
  EXPECT_THAT(music, HasSubstr("\\Endpiece}}\\"));
}

// The short system's box closes where the next system starts, so the coda cannot share its line.
TEST(SystemStarts, BoxACodaOnALineOfItsOwn) {
  // Ordinary music now stands between the two, so "}}" closes both boxes at bar 3. The coda then
  // opens an \hbox of its own, and the \hfill before its \vbox pushes it to the right.
  const Outcome outcome = compile("c4 d e f /\nL2S.6 g4 a b c /\nL3 c4 d e f /\nLC.5 g4 a b c /", systems(3));
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  const std::string music = outcome.barsTex();
  EXPECT_THAT(music, HasSubstr("% Bar count 3\n\\stoppiece}}\\advance\\barno1\n\\contpiece\n"
                               "\\makeatletter\\fil@begin\\makeatother\n"));
  EXPECT_THAT(music, HasSubstr("% Bar count 4\n\\stoppiece\\parindent 0pt\n\\vskip\\parskip\n"
                               "\\hbox to\\hsize{\\hfill\\vbox{\\hsize=.50\\hsize\\contpiece\n"
                               "\\makeatletter\\fil@begin\\makeatother\n"));
  EXPECT_THAT(music, HasSubstr("\\Endpiece}}\\"));
}

TEST(SystemStarts, DefineTheFigureDropOfEachSystem) {
  // The low c of the first system takes its figures down to 6 steps.
  const Outcome outcome = compile("c4 6 d e f /\nL2 g4 a b c /", systems(2));
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.tex(), HasSubstr("\\input kwt\n\\def\\fixdrop{\\advance\\sysno by 1\\ifcase\\sysno%\n"
                                       "\\figdrop= 6 \\figdtwo= 4 \\or%\n"));
  EXPECT_THAT(outcome.tex(), HasSubstr("\\figdtwo= 4 \\fi}%\n\\setmaxslurs"));
  EXPECT_THAT(outcome.barsTex(), HasSubstr("% Bar count 2\n\\fixdrop\\alaligne\n"));
}

TEST(SystemStarts, EndAndRestartAPostScriptSlurAtTheBreak) {
  // The slur ends at the height of d before the break and starts again at the same height after
  // it. The second \off undoes the first, so the notes that follow are not shifted.
  expectMusic({{"Apl c4 ( d e f /\nL2 g4 a ) b c /",
                "% Bar count 2\n\\znotes\\roffset{-.4}{\\tslur0{d}}\\en\\alaligne\n"
                "\\znotes\\off{-\\afterruleskip}\\isd0{d}{-.7}\\off{\\afterruleskip}\\en\\pnotes"}},
              systems(2));
}

TEST(SystemStarts, InThreeSharpsRaiseTheBarNumberOverATopStaffWrittenT) {
  // The clefs are given from the bottom: the last letter is the top staff's, and the digit "0" is not "t".
  for (const auto& [clefs, raised] : {std::pair{"t", true}, std::pair{"btt", true}, std::pair{"tb", false},
                                      std::pair{"0", false}, std::pair{"8", false}}) {
    const std::string staff = "c4 d e f /\n";
    std::string music;
    // One block for each clef letter, as each staff needs its own music for the bar.
    for (std::size_t count = std::string_view(clefs).size(); count > 0; --count) music += staff;
    const Outcome outcome = compile(music, {.clefs = clefs, .key = 3});
    ASSERT_EQ(outcome.status, 0) << clefs << outcome.console();
    EXPECT_EQ(outcome.tex().find("\\def\\raisebarno{4.5\\internote}\n") != std::string::npos, raised)
        << clefs;
  }
}

// The raised value is meant for one bar number, so 3.5 is put back after the break. The g46 is
// four steps above the c46, which turns 7.5 into 11.5.
TEST(SystemStarts, RaiseTheBarNumberOverAnUpSlurFromTheSystemBefore) {
  // The slur starts on level 43, the treble staff's middle line is 35 and the bar number stands 3 over it.
  expectMusic({{"c45 d e (u c46 /\nL2 g45 a ) b c /",
                "% Bar count 2\n\\def\\raisebarno{7.5\\internote}\\alaligne\n"
                "\\def\\raisebarno{3.5\\internote}\\pnotes"},
               // The stop stands higher still, and the raise takes two digits.
               {"c45 d e (u c46 | g46 ) a b c /", "\\def\\raisebarno{11.5\\internote}"},
               // The search ends at the first stop, here on a rest, that has no level.
               {"c45 d e (u c46 | r4 ) (u g46 ) b c /", "\\def\\raisebarno{7.5\\internote}"},
               // The middle line is that of the bar before: a clef changed at the break does not count.
               {"c45 d e (u c46 | Cb g43 a ) b c /", "\\def\\raisebarno{7.5\\internote}"}},
              systems(2));
}

/// A rating keeps no text, but every system must come out spaced as in the document, or the optimiser judges
/// layouts that it does not write.
TEST(WritingPass, RatesEachSystemAsItsDocumentSpacesIt) {
  // The score and the console used below are references into this object, so it must outlive them.
  MeasuredText text(pianoScore(1, 4));
  const MeasuredScore& measured = text.measured;
  Console& console = text.console;
  const Layout layout = planLayout(measured, {}, console);
  // Without this check two empty lists of spacings would compare equal and prove nothing.
  ASSERT_EQ(layout.systems.size(), 4U);

  TexDocument document(true);
  MidiScore midi(measured.score, console, false);
  const std::vector<float> written =
      writeScore(measured.score, layout, "song", document, midi, console, false);
  // The floats are compared without a tolerance: rating and writing must reach the same values,
  // not close ones.
  EXPECT_EQ(rateSystems(measured.score, layout, console), written);
}

}  // namespace
}  // namespace kwt
