#include "midi/midi_score.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "midi/midi_checks.h"
#include "midi/midi_file.h"
#include "model/duration.h"
#include "support/numeric.h"

namespace kwt {
namespace {

constexpr int kDefaultTempo = 96;
constexpr int kSixteenthsDenominator = 16;
constexpr int kMostChordNotes = 20;  // that sound with one main note

/// The settings of the last "I" commands of the piece: where the first command of the writing pass does
/// not set them yet, those hold.
MidiSettings settingsAtStart(const Score& score) {
  MidiSettings settings(countOf(score.header.instruments));
  forEachSymbol(score, [&](const Symbol& symbol) {
    if (const auto* command = std::get_if<MidiCommand>(&symbol.value)) {
      for (const MidiItem& item : command->items) settings.apply(item);
    }
  });
  return settings;
}

int barLengthOf(Meter meter) {
  return meter.numerator * durationOfCode(meter.denominator).value_or(0);
}

SoundingHead headOf(Level level, const HeadOptions& head, const SourcePosition& position, int transposition) {
  std::optional<AccidentalKind> accidental;
  if (head.accidental) accidental = head.accidental->kind;
  return {level + transposition, accidental, position};
}

bool showsChordAccidental(const Note& note) {
  return std::any_of(note.chord.begin(), note.chord.end(),
                     [](const ChordNote& head) { return head.accidental && head.accidental->printed; });
}

/// Whether a block has a second voice on the top staff of the header.
bool hasSecondVoiceOnTopStaff(const Score& score) {
  const int topStaff = countOf(score.header.clefs) - 1;
  for (const ScannedBlock& block : score.blocks) {
    int staff = 0;
    for (const Symbol& symbol : block.symbols) {
      const auto* end = std::get_if<VoiceEndSymbol>(&symbol.value);
      if (!end) continue;
      if (!end->secondVoiceFollows) {
        ++staff;
      } else if (staff == topStaff) {
        return true;
      }
    }
  }
  return false;
}

SourcePosition positionOf(const Voice& voice) {
  return voice.notes.empty() ? SourcePosition{} : voice.notes.front().position;
}

template <class Item>
Item& grownTo(std::vector<Item>& items, int index) {
  if (index >= countOf(items)) items.resize(index + 1);
  return items[index];
}

}  // namespace

MidiScore::MidiScore(const Score& score, Console& console, bool collects)
    : score_(score),
      console_(console),
      settings_(countOf(score.header.instruments)),
      meter_(score.header.meter),
      barLength_(score.header.pickupLength > 0 ? score.header.pickupLength : score.header.barLength),
      fullBarLength_(score.header.barLength),
      keyBeforeBlock_(score.header.key) {
  if (const std::optional<OpeningMeter>& opening = score.settings.openingMeter) {
    // "m" before the first note of the piece: the piece opens in that meter, with no pickup.
    meter_ = opening->meter;
    fullBarLength_ = barLengthOf(meter_);
    barLength_ = fullBarLength_;
  }
  const Symbol* first = firstMidiCommand(score);
  if (!first) return;
  settings_ = settingsAtStart(score);
  if (!collects) return;
  topStaffHasSecondVoice_ = hasSecondVoiceOnTopStaff(score);
  checkScoreForMidi(score, first->position);
  collects_ = true;
}

void MidiScore::start() {
  if (!collects_) return;
  const Header& header = score_->header;
  Meter meter = meter_;
  if (header.pickupBeats > kTolerance && !score_->settings.openingMeter) {
    const std::optional<Meter> pickup = pickupMeterOf(header.pickupBeats, header.meter.denominator);
    if (!pickup) console_->say("Problem finding meter for pickup bar");
    meter = pickup.value_or(Meter{1, header.meter.denominator});
  }
  conductor_.setMeter(meter.numerator, meter.denominator);
}

void MidiScore::apply(const MidiCommand& command) {
  for (const MidiItem& item : command.items) {
    traceItem(item);
    settings_.apply(item);
    if (item.kind == MidiItem::Kind::balances) {
      traceBalances(console_, channelBalance(0), channelBalance(1), instrumentBalance(0),
                    instrumentBalance(1));
    }
    if (collects_) sound(item);
  }
  // The blank that ends the command is read as an item too, unless the end of a recording came just before.
  if (command.items.empty() || command.items.back().kind != MidiItem::Kind::endRecording) {
    traceMidiItem(console_, ' ');
  }
  if (collects_ && !gotTempo_) {
    conductor_.setTempo(kDefaultTempo);
    gotTempo_ = true;
  }
}

void MidiScore::traceItem(const MidiItem& item) {
  traceMidiItem(console_, letterOf(item.kind));
  for (const std::string& name : item.instrumentNames) traceInstrumentName(console_, name);
  if (item.kind == MidiItem::Kind::balances) {
    for (const int balance : item.values) traceBalance(console_, balance);
  }
}

/// The events of an item, and what it does to the streams.
void MidiScore::sound(const MidiItem& item) {
  using Kind = MidiItem::Kind;
  switch (item.kind) {
    case Kind::tempo:
      conductor_.setTempo(nearest(item.number));
      gotTempo_ = true;
      break;
    case Kind::pause:
      pause(item.number);
      break;
    case Kind::record:
      startRecording(nearest(item.number));
      break;
    case Kind::play:
      play(nearest(item.number));
      break;
    case Kind::endRecording:
      endRecording();
      break;
    default:
      break;
  }
}

/// The pan position of the first or second channel, 0 for none. The channels of the whole piece count, also
/// before their voices have sounded: the top staff has the first, and the second too when it has two voices.
int MidiScore::channelBalance(int index) const {
  const int topStaff = countOf(score_->header.clefs) - 1;
  const int staff = index == 0 || topStaffHasSecondVoice_ ? topStaff : topStaff - 1;
  if (!collects_ || staff < 0) return 0;
  return settings_.instruments[instrumentOfStaff(score_->header, staff)].balance;
}

int MidiScore::instrumentBalance(int index) const {
  return index < countOf(settings_.instruments) ? settings_.instruments[index].balance
                                                : InstrumentSound{}.balance;
}

/// Every voice rests, and the meter of the silence is announced, then that of the bar again.
void MidiScore::pause(float quarters) {
  const int sixteenths = nearest(4 * quarters);
  const int duration = kSixteenth * sixteenths;
  conductor_.setMeter(sixteenths, kSixteenthsDenominator);
  for (auto& [line, channel] : channels_) channel.addRest(static_cast<float>(duration));
  elapsed_ += static_cast<float>(duration);
  conductor_.advance(kTicksPerSixtyFourth * duration);
  conductor_.setMeter(barLength_ * meter_.denominator / kWhole, meter_.denominator);
}

void MidiScore::startRecording(int macro) {
  recording_ = Recording{macro, conductor_.clock(), elapsed_};
  carryTime();
  for (auto& [line, channel] : channels_) channel.startRecording(macro);
  conductor_.stream().startRecording(macro);
}

void MidiScore::endRecording() {
  if (!recording_) return;
  const int macro = recording_->macro;
  grownTo(macros_, macro) = Macro{conductor_.clock() - recording_->startTicks};
  carryTime();
  for (auto& [line, channel] : channels_) channel.endRecording(macro);
  conductor_.stream().endRecording(macro);
  recording_.reset();
}

/// The recorded stretch of every stream sounds again here. A voice that began after it was recorded
/// rests as long.
void MidiScore::play(int macro) {
  if (macro >= countOf(macros_) || !macros_[macro]) return;
  const int ticks = macros_[macro]->ticks;
  const float duration = static_cast<float>(ticks) / kTicksPerSixtyFourth;
  carryTime();
  for (auto& [line, channel] : channels_) {
    if (channel.hasMacro(macro)) {
      channel.play(macro);
    } else {
      channel.addRest(duration);
    }
  }
  conductor_.stream().play(macro);
  conductor_.skip(ticks);
  elapsed_ += duration;
}

/// Pending rests become events, so that a macro begins or ends at the same time on every stream.
void MidiScore::carryTime() {
  for (auto& [line, channel] : channels_) channel.carryTime(settings_.gap);
  conductor_.carryTime();
}

void MidiScore::changeMeter(Meter meter) {
  meter_ = meter;
  fullBarLength_ = barLengthOf(meter);
  barLength_ = fullBarLength_;
  if (collects_) conductor_.setMeter(meter.numerator, meter.denominator);
}

void MidiScore::changeKey(int key, int timeInBlock) {
  if (!collects_) return;
  // A change after the last note of the block before comes first.
  announceRemainingKeys();
  KeyChangeAt change{timeInBlock, key, false};
  if (timeInBlock <= 0) {
    conductor_.setKey(key);
    change.announced = true;
  }
  nextBlockKeys_.push_back(change);
}

void MidiScore::startBlock(const Block& block) {
  if (!collects_) return;
  announceRemainingKeys();
  keyBeforeBlock_ = keyAt(std::numeric_limits<float>::max());
  blockKeys_ = std::exchange(nextBlockKeys_, {});
  std::stable_sort(blockKeys_.begin(), blockKeys_.end(),
                   [](const KeyChangeAt& a, const KeyChangeAt& b) { return a.time < b.time; });

  blockLines_.clear();
  for (const Voice& voice : block.voices) {
    blockLines_.push_back(voiceLineOf(score_->header, block, voice));
    channelFor(blockLines_.back(), positionOf(voice));
  }
  const int length = std::accumulate(block.barLengths.begin(), block.barLengths.end(), 0);
  for (auto& [line, channel] : channels_) {
    if (std::find(blockLines_.begin(), blockLines_.end(), line) == blockLines_.end()) {
      channel.addRest(static_cast<float>(length));
    }
  }
}

/// A voice line that sounds for the first time has rested since the start.
NoteStream& MidiScore::channelFor(const VoiceLine& line, const SourcePosition& where) {
  const auto found = channels_.find(line);
  if (found != channels_.end()) return found->second;
  if (countOf(channels_) == kMostNoteChannels) {
    throw InputError(where, "Sorry but MIDI does not work with more than 15 voices!");
  }
  NoteStream& channel = channels_[line];
  float restBefore = elapsed_;
  if (recording_) {
    // It rests in the macro being recorded only from the recording's start.
    if (recording_->startTime > kTolerance) {
      channel.addRest(recording_->startTime);
      channel.carryTime(settings_.gap);
    }
    channel.startRecording(recording_->macro);
    restBefore -= recording_->startTime;
  }
  if (restBefore > kTolerance) channel.addRest(restBefore);
  return channel;
}

/// A key change inside the bar is announced at its time.
void MidiScore::announceKeysIn(const BarLayout& bar) {
  for (KeyChangeAt& change : blockKeys_) {
    if (change.announced || change.time >= bar.start + bar.length) continue;
    const int intoBar = std::max(0, change.time - bar.start);
    conductor_.setKeyAt(change.key, conductor_.clock() + kTicksPerSixtyFourth * intoBar);
    change.announced = true;
  }
}

/// A key change after the last note of a block holds from the next block on.
void MidiScore::announceRemainingKeys() {
  for (KeyChangeAt& change : blockKeys_) {
    if (!change.announced) conductor_.setKey(change.key);
    change.announced = true;
  }
}

int MidiScore::keyAt(float timeInBlock) const {
  int key = keyBeforeBlock_;
  float latest = -1;
  for (const KeyChangeAt& change : blockKeys_) {
    const auto time = static_cast<float>(change.time);
    if (time <= timeInBlock + kTolerance && time >= latest) {
      key = change.key;
      latest = time;
    }
  }
  return key;
}

void MidiScore::addBar(const BarLayout& bar) {
  if (!collects_) return;
  announceKeysIn(bar);
  // The channel and the sound of each voice, looked up once for all its notes in the bar.
  std::vector<VoiceSound>& voices = *barVoices_;
  voices.clear();
  for (int voice = 0; voice < countOf(bar.voices); ++voice) {
    const Voice& written = *bar.voices[voice].voice;
    NoteStream& channel = channelFor(blockLines_[voice], positionOf(written));
    channel.startBar();
    voices.push_back({&channel, &soundOf(*bar.block, written)});
  }
  for (const Event& event : bar.events) soundEvent(bar, event, voices[event.voice]);
  for (int voice = 0; voice < countOf(bar.voices); ++voice) {
    carryAccidentals(bar.voices[voice], voices[voice]);
  }

  conductor_.advance(kTicksPerSixtyFourth * bar.length);
  elapsed_ += static_cast<float>(bar.length);
  if (bar.isPickup()) {
    conductor_.setMeter(meter_.denominator * fullBarLength_ / kWhole, meter_.denominator);
  }
  barLength_ = fullBarLength_;
}

void MidiScore::soundEvent(const BarLayout& bar, const Event& event, const VoiceSound& where) {
  const Note& note = bar.noteOf(event);
  NoteStream& channel = *where.channel;
  const InstrumentSound& sound = *where.sound;
  const std::span<const SlurEnd> ends = tieEndsOf(note, sound.transposition);
  if (note.isRest) {
    channel.addRest(event.duration);
    channel.markSlurs(ends, false);
    return;
  }
  channel.markSlurs(ends, note.accidental.has_value());
  if (countOf(note.chord) > kMostChordNotes) {
    throw FatalError(Transcript().print().say("21 chord notes is too many for midi processor"));
  }
  const Touch touch{.key = keyAt(static_cast<float>(bar.start) + event.time),
                    .gap = settings_.gap,
                    .velocity = sound.velocity,
                    .relativeAccidentals = relativeAccidentals_};
  const std::span<const SoundingHead> chord = chordHeadsOf(note, sound.transposition);
  channel.addNote(headOf(note.level, note, note.position, sound.transposition), chord, event.duration, touch,
                  console_);
}

void MidiScore::carryAccidentals(const BarVoice& voice, const VoiceSound& where) {
  if (voice.notes.empty() || voice.notes.back().isRest) return;
  const Note& last = voice.notes.back();
  const int transposition = where.sound->transposition;
  where.channel->carryAccidentals(headOf(last.level, last, last.position, transposition),
                                  chordHeadsOf(last, transposition), showsChordAccidental(last));
}

std::span<const SoundingHead> MidiScore::chordHeadsOf(const Note& note, int transposition) {
  chordHeads_->clear();
  for (const ChordNote& chordNote : note.chord) {
    chordHeads_->push_back(headOf(chordNote.level, chordNote, chordNote.position, transposition));
  }
  return *chordHeads_;
}

/// Only unnamed slurs and ties join notes of the same pitch.
std::span<const SlurEnd> MidiScore::tieEndsOf(const Note& note, int transposition) {
  tieEnds_->clear();
  for (const SlurMark& mark : note.slurs) {
    if (mark.id != kUnnamedSlur && mark.id != kUnnamedTie) continue;
    std::optional<Level> level;
    if (mark.level) level = *mark.level + transposition;
    tieEnds_->push_back({mark.isStart, level});
  }
  return *tieEnds_;
}

const InstrumentSound& MidiScore::soundOf(const Block& block, const Voice& voice) const {
  const int instrument = block.staves[voice.staff].instrument;
  return settings_.instruments[std::clamp(instrument, 0, countOf(settings_.instruments) - 1)];
}

std::vector<OutputFile> MidiScore::files(const std::string& jobName) {
  if (!collects_) return {};
  console_->report(" ");
  console_->report("Writing " + jobName + ".mid");
  MidiFileContents contents{.jobName = jobName,
                            .conductor = &conductor_.stream(),
                            .conductorChannel = conductorChannelOf(countOf(channels_)),
                            .dump = settings_.dump};
  for (const auto& [line, channel] : channels_) {
    const int instrument = instrumentOfStaff(score_->header, line.staff);
    const InstrumentSound& sound = settings_.instruments[instrument];
    contents.tracks.push_back({.stream = &channel.stream(),
                               .channel = midiChannelOf(countOf(contents.tracks)),
                               .program = sound.program,
                               .pan = sound.balance,
                               .name = score_->header.instruments[instrument].name});
  }
  return writeMidiFiles(contents, console_);
}

}  // namespace kwt
