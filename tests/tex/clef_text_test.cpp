/*
 * Compares the TeX commands for clefs with exact text, both for single commands and for changes
 * written to a document. A change also updates the ensemble, so each later command depends on the
 * changes before it.
 */
#include "tex/clef_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kwt {
namespace {

TEST(ClefText, TheSmallClefNamesTheClefAndItsLine) {
  const struct {
    Clef clef;
    // The last digit counts staff steps from the bottom line, two per line: treble's 2 is the
    // second line and bass's 6 the fourth.
    std::string_view text;
  } cases[] = {{Clef::treble, "\\kwtclef02"},       {Clef::soprano, "\\kwtclef10"},
               {Clef::alto, "\\kwtclef34"},         {Clef::bass, "\\kwtclef66"},
               {Clef::frenchViolin, "\\kwtclef70"}, {Clef::octaveTreble, "\\kwtclef82"}};
  for (const auto& [clef, text] : cases) EXPECT_EQ(smallClef(clef), text);
}

/// Instrument 1 has a bass and a treble staff, instrument 2 one treble staff.
Ensemble pianoAndFlute() {
  Ensemble ensemble;
  const Clef piano[] = {Clef::bass, Clef::treble};
  const Clef flute[] = {Clef::treble};
  // Staves are numbered through across instruments: the piano holds 0 and 1, the flute 2.
  ensemble.addInstrument(0, piano);
  ensemble.addInstrument(1, flute);
  return ensemble;
}

TEST(ClefText, AChangeSetsTheClefsOfTheWholeInstrument) {
  Ensemble ensemble = pianoAndFlute();
  TexDocument document(true);
  writeClefChange(document, ensemble, 1, Clef::frenchViolin);
  writeClefChange(document, ensemble, 2, Clef::bass);
  // Changing staff 1 repeats the unchanged bass as 6 before the new 9, in staff order. Two digits
  // need braces, a single one does not.
  EXPECT_EQ(document.text(), "\\setclef1{69}%\n\\setclef26%\n");
  EXPECT_EQ(ensemble.staves[1].clef, Clef::frenchViolin);
}

TEST(ClefText, TheOctaveMarkIsSetAndUndoneWithTheClef) {
  Ensemble ensemble = pianoAndFlute();
  TexDocument document(true);
  writeClefChange(document, ensemble, 2, Clef::octaveTreble);
  writeClefChange(document, ensemble, 2, Clef::alto);
  EXPECT_EQ(document.text(),
            "\\setclef20%\n\\settrebleclefsymbol2\\treblelowoct%\n"
            "\\setclef23%\n\\settrebleclefsymbol2\\trebleclef%\n");
  // The flag has to fall with the mark, as it records what the staff currently shows.
  EXPECT_FALSE(ensemble.staves[2].octaveSymbol);
}

TEST(ClefText, InstrumentNumbersFromTenTakeBraces) {
  // Ids count from zero but are printed from one, so 9 becomes 10. Without braces TeX would take
  // only the first digit as the argument.
  EXPECT_EQ(setTrebleSymbol(9, true), "\\settrebleclefsymbol{10}\\treblelowoct%");
  Ensemble ensemble;
  const Clef treble[] = {Clef::treble};
  for (int id = 0; id < 12; ++id) ensemble.addInstrument(id, treble);
  EXPECT_EQ(setClef(ensemble, 11), "\\setclef{12}0");
}

}  // namespace
}  // namespace kwt
