#pragma once

#include "model/block.h"
#include "notation/header.h"

namespace kwt {

/// MIDI has sixteen channels, and the tenth is kept for percussion.
inline constexpr int kMostNoteChannels = 15;

/// A voice line that has a channel of its own: a staff of the header, and which of its voices.
struct VoiceLine {
  int staff = 0;  // of the header, from the bottom
  bool isSecond = false;

  bool operator==(const VoiceLine& other) const = default;
};

/// Channels are numbered from the top staff down, a staff's second voice before its first.
struct ChannelOrder {
  bool operator()(const VoiceLine& a, const VoiceLine& b) const {
    return a.staff != b.staff ? a.staff > b.staff : a.isSecond && !b.isSecond;
  }
};

/// The MIDI channel of the channel with this index, passing over the percussion channel.
int midiChannelOf(int index);

/// The channel of the conductor's silent events: one that no note track uses.
int conductorChannelOf(int noteChannels);

/// The voice line of a voice of a block. Movements can change which staves a block has, but a staff of
/// the header keeps its channels.
VoiceLine voiceLineOf(const Header& header, const Block& block, const Voice& voice);

/// The instrument, in the header, that a staff of the header belongs to.
int instrumentOfStaff(const Header& header, int staff);

}  // namespace kwt
