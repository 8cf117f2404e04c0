/*
 * Maps between the staves of a block, the staves and instruments of the header, and MIDI channels
 * counted from 0: index 8 gives channel 8, index 9 gives channel 10.
 */
#include "midi/channel_map.h"

namespace kwt {
namespace {

constexpr int kPercussionChannel = 9;

}  // namespace

int midiChannelOf(int index) {
  return index < kPercussionChannel ? index : index + 1;
}

int conductorChannelOf(int noteChannels) {
  return noteChannels < kMostNoteChannels ? midiChannelOf(noteChannels) : kPercussionChannel;
}

VoiceLine voiceLineOf(const Header& header, const Block& block, const Voice& voice) {
  const int instrument = block.staves[voice.staff].instrument;
  int staff = 0;
  for (int i = 0; i < instrument && i < static_cast<int>(header.instruments.size()); ++i) {
    staff += header.instruments[i].staffCount;
  }
  // A staff is matched by its place within its instrument, so only the block's earlier staves of
  // the same instrument count.
  for (int i = 0; i < voice.staff; ++i) {
    if (block.staves[i].instrument == instrument) ++staff;
  }
  return {staff, voice.isSecond};
}

int instrumentOfStaff(const Header& header, int staff) {
  int end = 0;
  for (int i = 0; i < static_cast<int>(header.instruments.size()); ++i) {
    end += header.instruments[i].staffCount;
    if (staff < end) return i;
  }
  return 0;
}

}  // namespace kwt
