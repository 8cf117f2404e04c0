/*
 * Checks how the "I" commands of a score line are scanned into MidiItems, and where and how bad
 * ones are refused. Commands joins an input fixture to one scanner and runs it over the whole
 * text. That scanner carries macro recording from one command to the next, so the order of
 * commands matters, and finish() must follow the last one.
 */
#include "notation/midi_command.h"

#include "input/input_fixture.h"

namespace kwt {
namespace {

using Kind = MidiItem::Kind;

/// Scans the "I" commands of a line, one after another, for a score of `instruments` instruments.
struct Commands {
  explicit Commands(std::string text, int instruments = 1)
      : input(std::move(text)), scanner(instruments, input.console) {}

  std::vector<MidiCommand> scanAll() {
    std::vector<MidiCommand> commands;
    // Anything that is not an "I" between commands, such as the notes in these texts, is skipped
    // character by character. The loop ends when the reader runs out of input.
    while (const std::optional<char> symbol = input.reader().nextNonBlank()) {
      if (*symbol == 'I') commands.push_back(scanner.scan(input.reader()));
    }
    // Reached only if no command was refused. It reports a recording still open at the end of the
    // input.
    scanner.finish();
    return commands;
  }

  // Must stay declared before the scanner, whose constructor is given this fixture's console;
  // members are built in the order of their declaration.
  InputFixture input;
  MidiCommandScanner scanner;
};

MidiItem onlyItem(std::string text, int instruments = 1) {
  const std::vector<MidiCommand> commands = Commands(std::move(text), instruments).scanAll();
  EXPECT_EQ(commands.size(), 1U);
  // These checks do not stop the function, so at() is used below: on an empty list it throws
  // instead of reading past the end.
  EXPECT_EQ(commands.at(0).items.size(), 1U);
  return commands.at(0).items.at(0);
}

TEST(MidiCommand, InstrumentsByNumberOrName) {
  // Names are two letters each and follow one another without a colon, which numbers need between
  // them. Numbers are stored one lower than written, so 41 gives 40, the same value as vl.
  EXPECT_THAT(onlyItem("Iivlva", 2).values, ElementsAre(40, 41));
  EXPECT_THAT(onlyItem("Iivlva", 2).instrumentNames, ElementsAre("vl", "va"));
  EXPECT_THAT(onlyItem("Ii1:41", 2).values, ElementsAre(0, 40));
  EXPECT_THAT(onlyItem("Iictvo", 2).values, ElementsAre(7, 54));
}

TEST(MidiCommand, SettingsForEachInstrument) {
  // Velocities and balances are stored one lower as well, 128 as 127 and 32 as 31. Transpositions
  // keep their value, and the sign that each must have also separates them.
  const struct {
    std::string_view text;
    Kind kind;
    std::vector<int> values;
  } cases[] = {
      {"Iv1:128", Kind::velocities, {0, 127}},
      {"Ib32:96", Kind::balances, {31, 95}},
      {"IT+7-7", Kind::transpositions, {7, -7}},
      {"IT-0+14", Kind::transpositions, {0, 14}},
  };
  for (const auto& [text, kind, values] : cases) {
    const MidiItem item = onlyItem(std::string(text), 2);
    EXPECT_EQ(item.kind, kind) << text;
    EXPECT_EQ(item.values, values) << text;
  }
}

TEST(MidiCommand, ItemsFollowEachOtherUpToABlank) {
  // The blank ends the command, so all seven items belong to one. The bare M closes the recording
  // that R2 opened, and its item repeats the number 2. Velocities go into the item's values, which
  // leaves its number at 0.
  const std::vector<MidiCommand> commands = Commands("It120p1.5g5dMR2Mv1 c4").scanAll();
  ASSERT_EQ(commands.size(), 1U);
  std::vector<std::pair<Kind, float>> items;
  for (const MidiItem& item : commands[0].items) items.emplace_back(item.kind, item.number);
  EXPECT_THAT(items, ElementsAre(std::pair(Kind::tempo, 120.0F), std::pair(Kind::pause, 1.5F),
                                 std::pair(Kind::gap, 5.0F), std::pair(Kind::dump, 0.0F),
                                 std::pair(Kind::record, 2.0F), std::pair(Kind::endRecording, 2.0F),
                                 std::pair(Kind::velocities, 0.0F)));
}

TEST(MidiCommand, RefusedAtTheFaultyColumn) {
  // Columns count from 1. A number out of range is reported at its last digit, as in Ii129 at
  // column 5, and a missing one at the character found in its place.
  const struct {
    std::string_view text;
    std::string_view message;
    int column;
  } cases[] = {
      {"Ix", "Illegal character in MIDI input data!", 2},
      {"Iv1:1", "Illegal character in MIDI input data!", 5},  // one value too many
      {"Itx", "Expected an integer here for the midi tempo!", 3},
      {"It3", "Midi tempo must be at least 4!", 3},
      {"Ip.", "This is not a valid number!", 3},
      {"Ipx", "Expected a number here for the pause!", 3},
      {"Ip64", "A midi pause can last at most 63.75 quarter notes!", 4},
      {"Ii0", "Expected a midi instrument number here!", 3},
      {"Ii129", "Midi instrument number must be in range 1-128!", 5},
      {"Iizz", "Unrecognized 2-letter midi instrument name!", 4},
      {"Iv0", "Expected a midi velocity number here!", 3},
      {"Iv129:", "Midi velocity must be in range 1-128!", 5},
      {"Ib200", "Midi balance must be in range 1-128!", 5},
      {"IT7", "Expected \"+\" or \"-\" for midi transposition here!", 3},
      {"IT+x", "Expected a number here!", 4},
      {"Igx", "Expected an integer here for the midi gap!", 3},
      {"IM1", "Illegal character in MidiMacro sub-command!", 3},
      {"IM", "You tried to end a MidiMacro before starting one!", 2},
      {"IMR0", "Expected MidiMacro ID number here!", 4},
      {"IMR21", "MidiMacro ID cannot exceed 20!", 5},
      {"IMP3", "Cannot play a MIDI macro before recording it!", 4},
      {"IMR1 IMP1", "You tried to play a MidiMacro before ending recording!", 9},
      {"IMR1 IMR2", "You tried to record a MidiMacro while already recording!", 8},
  };
  for (const auto& [text, message, column] : cases) {
    // Each row needs a scanner of its own, or a recording left open by one row would change the
    // result of the next.
    Commands commands{std::string(text)};
    EXPECT_EQ(failureOf([&] { commands.scanAll(); }), (Failure{std::string(message), 0, column})) << text;
  }
}

TEST(MidiCommand, StrayCharacterHintsAtTheNumberOfValues) {
  Commands commands("Iv1:1");
  try {
    commands.scanAll();
    ADD_FAILURE();
  } catch (const InputError& error) {
    // The hint travels in the exception, apart from the message and position that the table above
    // compares.
    EXPECT_EQ(error.afterwards.logText(),
              "May be too many args to i,v,b, or T. As of Ver. 2.7, should be noinst, not nv\n");
  }
}

TEST(MidiCommand, MacroPlaysAfterItsRecordingEnds) {
  const std::vector<MidiCommand> commands = Commands("IMR1\nIM\nIMP1").scanAll();
  ASSERT_EQ(commands.size(), 3U);
  EXPECT_EQ(commands[2].items.at(0).kind, Kind::play);
}

TEST(MidiCommand, RecordingNeverEndedIsRefusedAtItsStart) {
  Commands commands("Iv90\nIMR1 c4 d e f /");
  EXPECT_EQ(failureOf([&] { commands.scanAll(); }),
            (Failure{"You tried to record a MidiMacro while already recording!", 1, 2}));
}

TEST(MidiCommand, TracesEachItemAsItIsRead) {
  Commands commands("It90 Ib32:96", 2);
  commands.scanAll();
  // The blank that ends a command is traced like an item, at the end of the input too. Balances
  // appear as stored, 31 and 95.
  EXPECT_EQ(commands.input.shown(),
            concat(" #11946 In getmidi,durg:t\n"
                   " #11946 In getmidi,durg: \n"
                   " #11946 In getmidi,durg:b\n"
                   " #12077 set midibal to",
                   padded(31, 12), "\n", " #12077 set midibal to", padded(95, 12), "\n",
                   " #12086 midbc0,1,midibal1,2:", padded(0, 12), padded(0, 12), padded(31, 12),
                   padded(95, 12), "\n", " #11946 In getmidi,durg: \n"));
}

TEST(MidiCommand, InstrumentNamesAreTraced) {
  // A name and a number may be mixed: vl serves the first instrument and 1 the second. The name
  // has its own trace line after the one for the item.
  Commands commands("Iivl1", 2);
  commands.scanAll();
  EXPECT_THAT(commands.input.shown(), HasSubstr(" #11946 In getmidi,durg:i\n #12012 in getmidi, inst=vl\n"));
}

}  // namespace
}  // namespace kwt
