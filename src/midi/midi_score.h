#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "midi/channel_map.h"
#include "midi/conductor.h"
#include "midi/midi_settings.h"
#include "midi/note_stream.h"
#include "model/bar_layout.h"
#include "notation/score.h"
#include "support/console.h"
#include "support/state.h"

namespace kwt {

/// What the piece sounds like, gathered during the writing pass. It collects nothing in a score without an
/// "I" command, nor in a pass that is to write no MIDI file.
///
/// The settings of the "I" commands start from the last values that the whole score gives, and each
/// command sets them again where it stands. Every voice line of the piece has a channel of its own, and
/// every channel rests while its voice is silent, so that all of them keep in time.
class MidiScore {
 public:
  /// Refuses, at its first "I", more staves than MIDI has channels for, and any meter too wide for a meter
  /// event. A voice line beyond the channels is refused where it first sounds.
  MidiScore(const Score& score, Console& console, bool collects);

  /// The opening meter. Called once, when the writing pass starts.
  void start();

  // Commands, in the order of the input, while their block is interpreted.

  /// Traces the items of the command again, in every pass.
  void apply(const MidiCommand& command);
  void changeMeter(Meter meter);

  /// `key` is the key that sounds, with the offset of any transposition; from `timeInBlock` on the notes
  /// of every staff sound in it.
  void changeKey(int key, int timeInBlock);
  /// "Ar": from now on an accidental adds to the sharp or flat of the key.
  void useRelativeAccidentals() { relativeAccidentals_ = true; }

  /// Called when a block has been interpreted, before its bars.
  void startBlock(const Block& block);

  void addBar(const BarLayout& bar);

  /// The .mid file and, after "Id", its dump. Reports on the console and in the log.
  std::vector<OutputFile> files(const std::string& jobName);

  bool operator==(const MidiScore& other) const = default;

 private:
  struct KeyChangeAt {
    int time = 0;  // from the start of the block
    int key = 0;
    bool announced = false;  // its event is on the conductor track

    bool operator==(const KeyChangeAt& other) const = default;
  };

  struct Recording {
    int macro = 0;
    int startTicks = 0;
    float startTime = 0;  // sixty-fourths from the start of the piece

    bool operator==(const Recording& other) const = default;
  };

  /// A macro that has been recorded: how long it lasts.
  struct Macro {
    int ticks = 0;

    bool operator==(const Macro& other) const = default;
  };

  /// Where a voice of the bar sounds: its channel, and the sound of its instrument.
  struct VoiceSound {
    NoteStream* channel = nullptr;
    const InstrumentSound* sound = nullptr;
  };

  void sound(const MidiItem& item);
  void traceItem(const MidiItem& item);
  void pause(float quarters);
  void startRecording(int macro);
  void endRecording();
  void play(int macro);
  void carryTime();
  int channelBalance(int index) const;
  int instrumentBalance(int index) const;

  NoteStream& channelFor(const VoiceLine& line, const SourcePosition& where);
  void announceKeysIn(const BarLayout& bar);
  void announceRemainingKeys();
  int keyAt(float timeInBlock) const;
  void soundEvent(const BarLayout& bar, const Event& event, const VoiceSound& where);
  void carryAccidentals(const BarVoice& voice, const VoiceSound& where);
  // Each fills room of its own: the span holds until its next call.
  std::span<const SoundingHead> chordHeadsOf(const Note& note, int transposition);
  std::span<const SlurEnd> tieEndsOf(const Note& note, int transposition);
  const InstrumentSound& soundOf(const Block& block, const Voice& voice) const;

  Outside<const Score> score_;
  Outside<Console> console_;
  bool collects_ = false;  // the score has MIDI commands and this pass keeps the file
  MidiSettings settings_;
  bool relativeAccidentals_ = false;
  bool gotTempo_ = false;
  bool topStaffHasSecondVoice_ = false;  // so the first two channels are the top staff's

  Conductor conductor_;
  std::map<VoiceLine, NoteStream, ChannelOrder> channels_;
  float elapsed_ = 0;  // sixty-fourths: the time that a channel which starts now has rested

  Meter meter_;
  int barLength_ = 0;      // of the next bar; shorter than a full one before a pickup
  int fullBarLength_ = 0;  // of the meter

  int keyBeforeBlock_ = 0;
  std::vector<KeyChangeAt> nextBlockKeys_;  // of the block being interpreted
  std::vector<KeyChangeAt> blockKeys_;      // of the block whose bars are being added
  std::vector<VoiceLine> blockLines_;       // of each voice of that block

  // Room that each bar and each note fills afresh.
  Scratch<std::vector<VoiceSound>> barVoices_;     // of each voice of the bar
  Scratch<std::vector<SoundingHead>> chordHeads_;  // of the note
  Scratch<std::vector<SlurEnd>> tieEnds_;          // at the note

  std::optional<Recording> recording_;
  std::vector<std::optional<Macro>> macros_;  // by number
};

}  // namespace kwt
