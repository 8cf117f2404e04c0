#include "notation/scan_fixture.h"

namespace kwt {
namespace {

// Leaves room for the breaks under test: L2 to L6 and P2 are within it, while L7 and P3 run past
// its end.
const Staves kTwoPagesSixSystems{.pages = 2, .systems = 6};

// Each line is a whole bar that ends with its own slash. With one staff the lines are successive
// blocks; with several staves they serve as one bar for each staff.
std::string bars(int count) {
  std::string text;
  for (int bar = 0; bar < count; ++bar) text += "c0 /\n";
  return text;
}

// Lengths are in 64ths of a whole note: 3/4 and 6/8 give 48, 2/2 gives 64 and 12/8 gives 96. The
// meter stands in the second block so that it is a change and not the opening meter.
TEST(MeterCommands, SetTheBarLengthInBothForms) {
  for (const auto& [meter, length] : {std::pair{"m3/4/3/4", 48},
                                      {"m3434", 48},
                                      {"m6868", 48},
                                      {"m2/2/2/2", 64},
                                      {"m12/8/12/8", 96},
                                      {"m128128", 96}}) {
    const Scanned scanned = scan(concat("c0 /\n", meter, " c",
                                        length == 48   ? "2d"
                                        : length == 64 ? "0"
                                                       : "0d",
                                        " /"));
    EXPECT_THAT(scanned.score.blocks[1].barLengths, ElementsAre(length)) << meter;
    EXPECT_TRUE(scanned.rhythms[1].bars[0].meterChange) << meter;
  }
  // The first pair sets the length and the second is the printed form, so a 0 is accepted as
  // printed numerator though it is refused in the first pair.
  const MeterCommand command = scan("m3/4/0/4 c2d /").first<MeterCommand>();
  EXPECT_EQ(command.meter.numerator, 3);
  EXPECT_EQ(command.printed.numerator, 0);
  EXPECT_EQ(command.printed.denominator, 4);
  // A negative printed numerator asks for another printed form, in both forms alike.
  for (const std::string_view meter : {"m3/4/-3/4", "m34-34"}) {
    const Meter printed = scan(concat(meter, " c2d /")).first<MeterCommand>().printed;
    EXPECT_EQ(printed.numerator, -3) << meter;
    EXPECT_EQ(printed.denominator, 4) << meter;
  }
}

TEST(MeterCommands, AMeterBeforeTheFirstNoteIsTheOneThePieceOpensIn) {
  const Scanned scanned = scan("m34-34 c2d /\nm6868 c2d /");
  ASSERT_TRUE(scanned.score.settings.openingMeter.has_value());
  EXPECT_EQ(scanned.score.settings.openingMeter->meter.numerator, 3);
  EXPECT_EQ(scanned.score.settings.openingMeter->meter.denominator, 4);
  EXPECT_EQ(scanned.score.settings.openingMeter->printed.numerator, -3);
  EXPECT_TRUE(scanned.first<MeterCommand>().opensPiece);
  // The first system makes room for the opening meter anyway; the later change takes room in its bar.
  EXPECT_FALSE(scanned.rhythms[0].bars[0].meterChange);
  EXPECT_TRUE(scanned.rhythms[1].bars[0].meterChange);
  EXPECT_FALSE(scan("c0 /").score.settings.openingMeter.has_value());
}

// A sign is refused before the denominator of the first pair, and before the printed numerator it
// needs a digit after it. The last input is given twice because two parts of its output are
// checked.
TEST(MeterCommands, RefuseFaultyMeters) {
  expectFailures({
      {"m0/4/0/4 c0 /", "line 5, bar 1, column 4: Digit 0 not allowed here"},
      {"m0404 c0 /", "Digit 0 not allowed here"},
      {"mo4 c0 /", R"(line 5, bar 1, column 2: Illegal character in "m" command for meter change)"},
      {"m3x34 c0 /", R"(Illegal character in "m" command for meter change)"},
      {"m3/4/-/4 c0 /", R"(line 5, bar 1, column 6: Illegal character in "m" command for meter change)"},
      {"m3/-4/3/4 c0 /", R"(line 5, bar 1, column 4: Illegal character in "m" command for meter change)"},
      {"m3534 c0 /", "You entered an invalid note-length value:"},
      {"c0 m3434 /", "Meter change only OK in voice 1, at start of block"},
      {"c0 m3434 /", " voice number is           1"},
  });
}

// K-0+3 leaves the piece in key 3, and later changes are added to that: K+0+2 is recorded as 5. A
// change inside a bar counts that bar in barsBefore, so the one in the third bar has 3, whereas
// the one that opens the second bar has 1. The command itself keeps the key as typed, -1.
TEST(KeyCommands, ChangeTheKeyOrTransposeThePiece) {
  const Scanned scanned = scan("K-0+3 c0 /\nK+0+2 c4 d e f /\nc2 Kn+0-1 d /");
  EXPECT_EQ(scanned.score.settings.key, 3);
  ASSERT_EQ(countOf(scanned.score.settings.keyChanges), 2);
  EXPECT_EQ(scanned.score.settings.keyChanges[0].barsBefore, 1);
  EXPECT_EQ(scanned.score.settings.keyChanges[0].key, 5);
  EXPECT_FALSE(scanned.score.settings.keyChanges[0].insideBar);
  EXPECT_EQ(scanned.score.settings.keyChanges[1].barsBefore, 3);
  EXPECT_TRUE(scanned.score.settings.keyChanges[1].insideBar);
  EXPECT_EQ(scanned.first<KeyCommand>(0).kind, KeyCommand::Kind::transposition);
  const KeyCommand natural = scanned.first<KeyCommand>(2);
  EXPECT_TRUE(natural.ignoreNaturals);
  EXPECT_EQ(natural.key, -1);

  // Instruments are typed from 1 and stored from 0, in the order written, so i2 comes first as
  // instrument 1.
  const Scanned instruments = scan("Ki2+2+3i1-1-1 c0 /\nc0 /", {.clefs = "tb"});
  EXPECT_EQ(countOf(instruments.first<KeyCommand>().instruments), 2);
  ASSERT_EQ(countOf(instruments.score.settings.instrumentKeys), 2);
  EXPECT_EQ(instruments.score.settings.instrumentKeys[0].instrument, 1);
  EXPECT_EQ(instruments.score.settings.instrumentKeys[0].key, 3);
}

// The limit of nine holds for the transposed key too: 9 from the first block and 2 from the second
// make 11. Instrument 2 is out of range because the score has one staff here.
TEST(KeyCommands, RefuseFaultyCommands) {
  expectFailures({
      {"c0 /\nK+2+3 c0 /", "Transposition must be at top of first input block"},
      {"K+0+2 c4 K+0+3 d e f /", "Only one key change allowed per input block"},
      {"Kx c0 /", R"("K" (transpose or key change) must be followed by "+,-,i,n")"},
      {"K+x c0 /", "1st +/- must be followed by a number"},
      {"K+0x c0 /", R"(1st number after "K" must be followed by "+,-")"},
      {"K+0+10 c0 /", "Key signature cannot have more than 9 sharps or flats"},
      {"K-0+9 c0 /\nK+0+2 c0 /", "Key signature cannot have more than 9 sharps or flats"},
      {"Ki2+1+1 c0 /", "Instrument number out of range"},
      {"Kix c0 /", "There must be an instrument number here"},
      {"Ki1x c0 /", R"(1st character after instrument number must be "+,-")"},
      {"Ki1+x c0 /", "There must be a transposition amount here"},
      {"Ki1+1x c0 /", R"(1st character after transposition amount must be "+,-")"},
      {"Ki1+1+x c0 /", "There must be a key indicator here"},
      {"Ki1+1+1x c0 /", R"(There must be blank or "i" here)"},
  });
}

TEST(SystemCommands, SetSystemsPagesAndSizeInTheFirstBlock) {
  const Settings settings = scan("S4P1m16 c0 /").score.settings;
  EXPECT_EQ(settings.systemCount, 4);
  EXPECT_EQ(settings.pageCount, 1);
  EXPECT_EQ(settings.musicSize, 16);
  // S4m18 is marked at column 5, the last digit of the size, and S4m P1 at the blank in column 4,
  // which was itself read as the number.
  expectFailures({
      {"c0 /\nS4 c0 /", R"("S" can only be in first input block)"},
      {"Sx c0 /", R"(A digit must follow "S")"},
      {"S4Px c0 /", "Must have a number here"},
      {"S4x c0 /", R"(line 5, bar 1, column 3: Illegal character in "S" symbol)"},
      {"S4m18 c0 /", "line 5, bar 1, column 5: Musicsize must be 16, 20, 24, or 29"},
      // A blank reads as a number, 0 when no digit follows, and the symbol goes on after it.
      {"S c4 c c c /", R"(line 5, bar 1, column 3: Illegal character in "S" symbol)"},
      {"S4P c0 /", R"(line 5, bar 1, column 5: Illegal character in "S" symbol)"},
      {"S4m c0 /", R"(line 5, bar 1, column 5: Illegal character in "S" symbol)"},
      {"S4m P1 c0 /", "line 5, bar 1, column 4: Musicsize must be 16, 20, 24, or 29"},
  });
  const Settings blanks = scan("S 3P 1 c0 /").score.settings;
  EXPECT_EQ(blanks.systemCount, 3);
  EXPECT_EQ(blanks.pageCount, 1);
}

TEST(LineBreaks, AreRecordedForTheLayout) {
  // L3 and P2 are stored from 0 as system 2 and page 1, and bar 2 is the number of bars before the
  // break. After M the letters give an indent of 0.1, a gap of 2, bar numbers that run on and
  // names left out.
  const Scanned scanned =
      scan(bars(2) + "L3S.8P2Mi.1+2cr- c0 /\n" + bars(3) + "L6M c0 /\n", kTwoPagesSixSystems);
  const std::vector<LineBreak>& breaks = scanned.score.settings.lineBreaks;
  ASSERT_EQ(countOf(breaks), 2);
  EXPECT_EQ(breaks[0].bar, 2);
  EXPECT_EQ(breaks[0].system, 2);
  EXPECT_EQ(breaks[0].page, 1);
  EXPECT_FLOAT_EQ(*breaks[0].movementIndent, 0.1F);
  // L6M gives no indent of its own, yet its break has 0.1 as well.
  EXPECT_FLOAT_EQ(*breaks[1].movementIndent, 0.1F);
  const LineBreakCommand command = scanned.first<LineBreakCommand>(2);
  EXPECT_FLOAT_EQ(*command.shortWidth, 0.8F);
  EXPECT_EQ(command.movement->gap, 2);
  EXPECT_TRUE(command.movement->continuesBarNumbers);
  EXPECT_FALSE(command.movement->showsNames);
}

// Breaks must go to ever later lines, so a second L3 is refused as well as an L3 after L4. LC
// relies on an earlier L with S, which is why its own faults are tested after L3S.8. In a score of
// one instrument n12 names number 2, which does not exist, while n11 names a real one and then
// lacks its clef.
TEST(LineBreaks, RefuseFaultyBreaks) {
  expectFailures(
      {
          {"L1 c0 /", R"(line 5, bar 1, column 2: For now, "L1" not allowed)"},
          {"L4 c0 /\nL3 c0 /", "You already forced a line break at a later line"},
          {"L3 c0 /\nL3 c0 /", "You already forced a line break at a later line"},
          {"L7 c0 /", "Forced line break at line num > nsyst"},
          {"L3x c0 /", R"(Must have " ", "P", "M", or "S" here)"},
          {"L3P3 c0 /", "line 5, bar 1, column 4: Forced page break at page num > npages"},
          {"L3Sx c0 /", "Need number to define line shortening fraction"},
          {"L3S.8x c0 /", "Illegal character in linebreak symbol"},
          {"LC.5 c0 /", R"(Cannot use "LC" without first using "L[n]S")"},
          {"L3S.8 c0 /\nLCx c0 /", "Need number to define coda length"},
          {"L3S.8 c0 /\nLC.5x c0 /", R"(Need blank or "n" here)"},
          {"L3Mx c0 /", "Illegal character after Movement break symbol"},
          {"L3M+x c0 /", "Integer required here"},
          {"L3Mix c0 /", "Decimal number required here"},
          {"L3Mrx c0 /", R"(Must have "+" or "-" after "r" as movement break option)"},
          {"L3Mn2 c0 /", "New number of instruments must be <= original"},
          {"L3Mnx c0 /", "Illegal new number of instruments x at movement break"},
          {"L3Mn:3 c0 /", "Illegal new number of instruments 3  at movement break"},
          {"L3Mn1x c0 /", "Illegal instrument number x at movement break"},
          {"L3Mn12 c0 /", "New instrument number must be <= original noinst"},
          {"L3Mn11 c0 /", "Must have t,s,m,a,n,r,b,f or 1-7 as clef symbol here"},
      },
      kTwoPagesSixSystems);
}

// The P follows the fraction without a blank; it must be read as a page break and not draw a
// warning about a missing blank.
TEST(LineBreaks, AfterAShortSystemTakePagesAndMovementsWithoutAWarning) {
  std::string console;
  const Scanned scanned =
      scanText(scoreText(bars(2) + "L3S.8P2 c0 /\n" + bars(3), kTwoPagesSixSystems), &console);
  EXPECT_THAT(console, Not(HasSubstr("Need blank here")));
  EXPECT_EQ(scanned.score.settings.lineBreaks[0].page, 1);
  const Scanned coda = scan(bars(2) + "L3S.8 c0 /\nLC.5n c0 /\n" + bars(2), kTwoPagesSixSystems);
  EXPECT_TRUE(coda.first<CodaCommand>(3).hidesBarNumber);
}

// L2 goes past the single system of the header, which here has 0 pages. That brings a question and
// not an error as L7 does above: Y lets the run go on to status 0, and n ends it with 1.
TEST(LineBreaks, AskBeforeTheyOverruleTheLayout) {
  MemoryHost host;
  host.files["song.kwt"] = scoreText("c0 /\nL2 c0 /", {.pages = 0, .systems = 1});
  host.answers = {"Y"};
  const Outcome yes = runOn(host);
  EXPECT_EQ(yes.status, 0) << yes.console();
  EXPECT_THAT(yes.console(), HasSubstr("WARNING! You forced a line break at line"));
  host.answers = {"n"};
  EXPECT_EQ(runOn(host).status, 1);
}

// Each of these commands takes the whole next line as its text, and a signed number after Tt or h
// is its raise. All stand ahead of the first slash, so all are found in block 0.
TEST(TextCommands, TakeTheNextLineAsTheirText) {
  const Scanned scanned = scan("Tt-4\nThe Title\nTt\nAgain\nh+2\nA heading\nl\nAllegro\nc0 /");
  const std::vector<TitleCommand> titles = scanned.all<TitleCommand>();
  ASSERT_EQ(countOf(titles), 2);
  EXPECT_EQ(titles[0].raise, -4);
  EXPECT_EQ(titles[0].text, "The Title");
  EXPECT_EQ(scanned.score.settings.titleLines, 4);
  EXPECT_EQ(scanned.first<HeadingCommand>().raise, 2);
  EXPECT_EQ(scanned.first<HeadingCommand>().text, "A heading");
  EXPECT_EQ(scanned.first<LowerTextCommand>().text, "Allegro");
  EXPECT_TRUE(scanned.score.settings.hasHeading);
}

// 190 mm are 190 / 25.4 * 72 = 538.6 points, stored as 539, and 10 inches are 720. With a digit
// after them, h and l are page sizes and not text commands, and a number without a unit is in
// points.
TEST(TextCommands, SetThePageSizeInTheFirstBlock) {
  const Settings settings = scan("w190m h10i c0 /").score.settings;
  EXPECT_FLOAT_EQ(settings.page.width, 539);
  EXPECT_FLOAT_EQ(settings.page.height, 720);
  EXPECT_TRUE(settings.hasHeading);
  EXPECT_FLOAT_EQ(scan("l500 c0 /").score.settings.page.width, 500);
  EXPECT_FLOAT_EQ(scan("h800p c0 /").score.settings.page.height, 800);
}

// The faults cover place as well as form: h and l as text commands have to open their line and
// also their block, so after c2 d, which fills a bar, h is marked in bar 2. In P9999999 the
// seventh digit is marked as the one too many.
TEST(TextCommands, RefuseFaultyCommands) {
  expectFailures({
      {"Tx\nc0 /", R"(Must put "i", "t", or "c" after "T")"},
      {"hx c0 /", R"(Illegal character after "l", "w", or "h")"},
      {"  h\ntext\nc0 /", R"(line 5, bar 1, column 3: "h" or "l" must be first character in line)"},
      {"l+5\ntext\nc0 /", R"("+" or "-" not permitted here)"},
      {"h+x\ntext\nc0 /", "There must be a digit here"},
      {"w \nc0 /", R"(Symbol "w" (width) must be followed by a digit)"},
      {"w7.5ix c0 /", "line 5, bar 1, column 6: This character should be a blank"},
      {"w7.5q c0 /", R"(Illegal unit; must be "p","i",or"m")"},
      {"c0 /\nw500 c0 /", "Symbol must go at top of first input block"},
      {"c2 d\nh\ntext\nc2 /", R"(line 6, bar 2, column 1: You entered "h" not at beginning of block)"},
      {"c2 d\nl\ntext\nc2 /", R"(You entered "l" not at beginning of block)"},
      {"c0 P /", "Only allowed at beginning of block"},
      {"Px c0 /", R"(Only "l","r","c" or digit allowed after "P")"},
      {"Pc\"abc c0 /", "Missing close quote after page number command (P)"},
      {"P9999999 c0 /", "line 5, bar 1, column 8: This number is too large"},
  });
}

// otherSide depends on the page number: odd pages are at home on the right and even ones on the
// left, so P3l and P12r ask for the other side and P2l does not.
TEST(TextCommands, NumberThePages) {
  EXPECT_TRUE(scan("P3l c0 /").first<PageNumbersCommand>().otherSide);
  EXPECT_FALSE(scan("P2l c0 /").first<PageNumbersCommand>().otherSide);
  // An escaped quote does not end the header, and its backslash is kept in the text.
  const PageNumbersCommand header = scan("P12rc\"Violin \\\"1\\\"\" c0 /").first<PageNumbersCommand>();
  EXPECT_EQ(header.firstPage, 12);
  EXPECT_TRUE(header.otherSide);
  EXPECT_EQ(header.newHeader, "Violin \\\"1\\\"");
  const PageNumbersCommand kept = scan("Pc c0 /").first<PageNumbersCommand>();
  EXPECT_EQ(kept.firstPage, 1);
  EXPECT_TRUE(kept.showsHeader);
  EXPECT_FALSE(kept.newHeader);
}

TEST(BlockCommands, RefuseFaultyCommands) {
  expectFailures({
      {"C9 c0 /", "Must have t,s,m,a,n,r,b,f or 0-8 after C"},
      {"Rrl c0 /", R"(Illegal character after "R*" (repeat/double bar))"},
      {"Rlrx c0 /", R"(line 5, bar 1, column 4: Must have blank after "R**" (repeat/double bar))"},
      {"c0 //\nRl c0 /", "Repeats can only go in voice 1"},
      {"Wx c0 /", "Expected a number to start here"},
      {"c0 I t90 /", "MIDI stuff only allowed at start of block"},
  });
  // These two need more staves: a volta in the second one, and MIDI with 16, made of the first
  // line and 15 more bars.
  expectFailures({{"c0 /\nV1 c0 /", "Voltas are only allowed in voice #1"}}, {.clefs = "tb"});
  expectFailures({{"It90 c0 /\n" + bars(15), "Sorry but MIDI does not work with more than 15 voices"}},
                 {.clefs = std::string(16, 't')});
}

TEST(BlockCommands, CarryTheirSigns) {
  // Rlr and Rdl set leftRepeat apart from the sign that ends the bar. Rlr has rightRepeat as its
  // sign, Rb a single bar and Rz an invisible one.
  const Scanned scanned = scan("Rlr C8 c2 Rb Cf V2b W1.5 d Rz /\nRdl c0 RD /");
  const std::vector<BarSignCommand> signs = scanned.all<BarSignCommand>();
  ASSERT_EQ(countOf(signs), 3);
  EXPECT_TRUE(signs[0].leftRepeat);
  EXPECT_EQ(signs[0].sign, EndSign::rightRepeat);
  EXPECT_EQ(signs[1].sign, EndSign::singleBar);
  EXPECT_EQ(signs[2].sign, EndSign::invisibleBar);
  EXPECT_EQ(scanned.all<ClefCommand>()[0].clef, Clef::octaveTreble);
  EXPECT_EQ(scanned.first<VoltaCommand>().text, "2");
  EXPECT_TRUE(scanned.first<VoltaCommand>().closed);
  EXPECT_FLOAT_EQ(*scanned.rhythms[0].bars[0].minimumSpace, 1.5F);
  EXPECT_TRUE(scanned.all<BarSignCommand>(1)[0].leftRepeat);
  EXPECT_EQ(scanned.all<BarSignCommand>(1)[1].sign, EndSign::finalBar);

  std::string console;
  scanText(scoreText("V1 c2 V2 d /"), &console);
  // The warning's own lines are plain, without the blank that a message takes on the console.
  EXPECT_THAT(console, testing::StartsWith("\n*******WARNING********\n"));
  EXPECT_THAT(console, HasSubstr("There is more than one volta in this input block."));
  EXPECT_THAT(console, HasSubstr("^\nThis may work in a score, but WILL NOT work in parts.\n"
                                 "Safest to have only 1 volta per block, at the start of the block\n"));
}

// Ae tightens the staves when there are eight but not when there are seven, nor when i1.2 comes
// with it. An Av in the second block leaves its flag unset.
TEST(Options, SetWhatTheLayoutNeeds) {
  EXPECT_TRUE(scan(concat("Ae ", bars(8)), {.clefs = "tttttttt"}).score.settings.tightStaves);
  EXPECT_FALSE(scan(concat("Ae ", bars(7)), {.clefs = "ttttttt"}).score.settings.tightStaves);
  EXPECT_FALSE(scan(concat("Aei1.2 ", bars(8)), {.clefs = "tttttttt"}).score.settings.tightStaves);
  EXPECT_FALSE(scan("c0 /\nAv c0 /").score.settings.neverFillFirstPage);

  // The letters run together behind one A. The l+c after p belongs to the slur option and makes no
  // entry of its own, which leaves seven kinds in the order typed.
  const Scanned scanned = scan("Aa1.2eopl+cTKS- c0 /");
  const Settings& settings = scanned.score.settings;
  EXPECT_FLOAT_EQ(settings.barSkip, 1.2F);
  EXPECT_TRUE(settings.optimise);
  EXPECT_EQ(settings.slurStyle, SlurStyle::postScript);
  EXPECT_TRUE(settings.tupletPackage);
  EXPECT_EQ(settings.instrumentSizes[0], InstrumentSize::small);
  std::vector<Option::Kind> kinds;
  for (const Option& option : scanned.first<OptionsCommand>().options) kinds.push_back(option.kind);
  EXPECT_THAT(kinds, ElementsAre(Option::Kind::barSkip, Option::Kind::equalSystems, Option::Kind::optimise,
                                 Option::Kind::postScriptSlurs, Option::Kind::tuplets,
                                 Option::Kind::keyboardRests, Option::Kind::instrumentSizes));

  const Settings preset = scan("Ac4 c0 /").score.settings;
  EXPECT_FLOAT_EQ(preset.page.width, 499);
  EXPECT_FLOAT_EQ(preset.page.height, 745);
  EXPECT_FLOAT_EQ(preset.page.horizontalOffset, -24);
}

TEST(Options, RefuseFaultyLetters) {
  expectFailures({
      {"Aax c0 /", R"(After "Aa", need decimal number)"},
      {"Aca c0 /", R"(Only "l" or "4" is allowed here)"},
      {"AVx c0 /", R"(Only "+" or "-" is allowed here)"},
      {"AV+x c0 /", R"(A number for vert shift before \eject must start here)"},
      {"AV+1-x c0 /", R"(A number for vert shift after \eject must start here)"},
      {"Ap+x c0 /", R"(Only letters allowed here are "s","h","t","c")"},
      {"c0 AN3\"part\" /", R"("AN" must start in column 1)"},
      {"AN3part\nc0 /", R"("AN" must be followed by inst. #, then quote)"},
      {"AN3\"part\nc0 /", R"(In "AN", file name must be in quotes)"},
      {"Ax c0 /", R"(line 5, bar 1, column 2: After "A" must follow one of abcdeiILNprRsSTvV)"},
      {"Ax c0 /", " For AS, since ver. 2.7, must only have noinst args."},
  });
  // ASs0 gives two sizes to three staves, one too few.
  expectFailures({{"ASs0 c0 /\nc0 /\nc0 /", R"(After "AS", need nv instances of "s,t,-,0")"}},
                 {.clefs = "ttt"});
  EXPECT_EQ(compile("AN3\"part.kwt\"\nc0 /").status, 0);
}

}  // namespace
}  // namespace kwt
