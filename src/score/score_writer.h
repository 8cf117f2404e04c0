#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "interpret/interpreter.h"
#include "markings/slurs.h"
#include "midi/midi_score.h"
#include "model/layout.h"
#include "notation/score.h"
#include "notes/bar_writer.h"
#include "score/automatic_beams.h"
#include "score/lay_out_bar.h"
#include "score/preamble.h"
#include "score/system_spacing.h"
#include "score/writing_pass.h"
#include "support/console.h"
#include "support/state.h"
#include "tex/document.h"

namespace kwt {

/// What the start of a bar holds in the first voice: its bar signs, with the sign that ended the block
/// before merged in, and whether the key changes there.
struct BarOpening {
  BarSigns signs;
  bool keyChange = false;
};

/// Extra space before or after a page break, as in "\null\vskip2.5\Internote%", in the characters it needs.
std::string extraSpaceText(float space);

/// The glue at the bottom of a page, from the glue planned for its top.
std::string bottomGlueText(float topGlue);

/// One writing pass over the whole piece. Everything it keeps starts afresh with each pass, so that the
/// trial passes of the optimiser see the same piece as the pass that writes it, and all of it is plain
/// values, so that a trial pass can be copied at a system start, compared, and put back there. Its steps, in
/// the order of a bar, live in files of their own: the bar prologue, the changes inside a system, the system
/// and page starts, movements and boxed systems, and the end of the piece.
class ScoreWriter {
 public:
  ScoreWriter(const Score& score, const Layout& layout, PassRecord& record, std::string jobName,
              TexDocument& document, MidiScore& midi, Console& console, bool verbose);

  /// Writes the piece.
  void write();

  /// Writes the bars of one system, from the start of the pass or of the system, up to the start of the
  /// next; the last goes on to the end of the piece, and then this returns false.
  bool writeSystem();

  int systemsStarted() const { return systemsStarted_; }
  int barsStarted() const { return barCount_; }

  /// A state of a trial pass kept at a system start need not hold the notes of the bars written, which the
  /// pass has emptied there. This takes them out, and gives for each voice how many it took, for
  /// `putBackWrittenNotes`.
  std::vector<int> takeOutWrittenNotes();
  void putBackWrittenNotes(const std::vector<int>& counts);

  bool operator==(const ScoreWriter& other) const = default;

  /// Reads the layout from `layout` from here on, and tells of it in `record`.
  void useLayout(const Layout& layout, PassRecord& record) {
    layout_ = layout;
    record_ = record;
  }

 private:
  // The driver.
  void start();
  void writeOpeningLines();
  void openBlock(const ScannedBlock& scanned);
  void closeBlock(const Block& block);
  bool nextBarStartsSystem() const;
  void forgetWrittenBars();
  int notesWritten(const Voice& voice) const;  // of the open block
  void finishPiece();
  void writeBar(Block& block, int index);
  void writeBarEndSpace(const Block& block, int index);
  bool movementPending() const { return state_.movement.pending.has_value(); }
  static Note* firstNote(Block& block, int voice, int index);
  // The layout is read through these, which note what they read; the number of systems belongs to the
  // frame, which every trial shares.
  const PageLayout& pageLayout() const;
  const SystemLayout& systemLayout(int index) const;
  int systemStart(int index) const;
  int systemCount() const;
  static void noteRead(std::vector<int>& reads, int index);
  int shownBarNumber() const { return barCount_ + barNumberOffset_; }

  // The bar prologue.
  BarOpening writeBarPrologue(Block& block, int index, bool startsSystem);
  void showProgress(Block& block, int index);
  void writeRestAfterMultibarRest(const Block& block, int index, bool clefOnBarLine);
  static std::vector<std::optional<Clef>> takeClefsOnBarLine(Block& block, int index);
  void writeBarStartSpace(const std::vector<std::optional<Clef>>& clefs);
  void writeClefsOnBarLine(const std::vector<std::optional<Clef>>& clefs);
  void mergeEndSign(BarSigns& signs);
  void writeBarSign(const BarSigns& signs, bool startsSystem);
  void writeVoltas(const BarSigns& signs);

  // Inside a system.
  void writeChangesInSystem(const Block& block, int index, const BarOpening& opening);
  void writeKeyChangeInSystem(const Block& block, int index);
  void openCodaInSystem();
  void enterCodaBox();
  /// Stops the line and opens a box of `width` of the line on the next, its groups begun by `opening`; the
  /// bars set in it are counted from here.
  void openBoxOnNewLine(std::string_view opening, float width);

  // Key and meter texts shared by the steps.
  void takeMeterChange();
  void writeMeter();
  void writeInstrumentKeys();
  void writeIgnoreNaturals();
  std::string keyAtBarLine() const;
  void shiftMultibarRest(const Block& block, int index);

  // System and page starts.
  void startSystem(Block& block, int index, BarOpening& opening);
  void closeSystem();
  void readSystem();
  void raiseBarNumber(const Block& block, int index, std::optional<SlurWriter::HighSlur> highSlur);
  void writeLineBreak(const Block& block, int index, BarOpening& opening);
  void writeKeyChangeAtSystemStart();
  void writeMeterChangeAtSystemStart(const Block& block, int index);
  void changePage(const Block& block, int index, const BarOpening& opening);
  /// True when it closed the open box.
  bool endPage(const BarOpening& opening);
  void writePageBottom();
  /// The space that "AV" asks for at a page break, when there is any.
  void writeExtraSpace(float steps);
  void openPage(const Block& block, int index, bool boxEnded);
  void writeTitleLine();
  void changeMovement(BarOpening& opening);
  void changeBoxAtSystemStart();
  int barsInBox() const;

  // The end.
  void endPiece();
  void writeFinalBar();

  Outside<const Score> score_;
  Outside<const Layout> layout_;
  Outside<PassRecord> record_;
  std::string jobName_;
  Outside<TexDocument> document_;
  Outside<MidiScore> midi_;
  Outside<Console> console_;
  bool verbose_;

  ScoreState state_;
  Interpreter interpreter_;
  SlurWriter slurs_;
  BarWriter bars_;
  Scratch<BarLayout> bar_;
  Scratch<BarLayoutRoom> barRoom_;
  std::optional<Segment> lastSegment_;  // of the bar just written
  LineMeasures line_;
  BeatGrouping beats_;

  // Where the pass stands.
  bool started_ = false;
  int nextBlock_ = 0;  // index in the score of the next block to interpret
  bool blockOpen_ = false;
  int nextBar_ = 0;                   // in the open block
  int barsForgotten_ = 0;             // of the open block: the notes of those before it are emptied
  EndSign blockEnd_ = EndSign::none;  // of the last block whose bars are all written

  // Bars.
  int barCount_ = 0;         // bars begun in this pass
  int barNumberOffset_ = 0;  // from the count to the number shown: a pickup, the extra bars of multibar rests
  bool firstBlock_ = true;
  BarPlace place_;
  BarEnd previousEnd_;
  bool multibarRestBefore_ = false;  // the bar just written was the block's multibar rest
  bool followsMultibarRest_ = false;
  bool clefWritten_ = false;         // in this bar's prologue
  EndSign endSign_ = EndSign::none;  // ended the block before, and not drawn yet
  bool leftRepeatAtSystemStart_ = false;
  bool voltaOpen_ = false;

  // Systems and pages.
  int systemsStarted_ = 0;
  int system_ = -1;         // index in the layout of the system being written
  float systemIndent_ = 0;  // share of the line width
  SystemMetrics metrics_;
  SystemAccount account_;
  int systemsOnPage_ = 0;  // started on this page; 0 again once its last system has started
  int page_ = 0;
  PageSetting pageSetting_;
  int barNumberBase_ = 3;         // steps above the top staff
  int barNumberRaise_ = 0;        // for this system, over a slur
  bool barNumberRaised_ = false;  // at this system start, to be lowered again after the break

  // Boxed short systems and codas.
  int boxFirstBar_ = 0;      // the bar count when the last box opened
  int boxMultibarBars_ = 0;  // bars that multibar rests in the open box stand for
  int boxMultibarRests_ = 0;
  bool boxEndsWithPage_ = false;  // a page ended while a short-system box was open
};

}  // namespace kwt
