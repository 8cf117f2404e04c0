#pragma once

#include <string>
#include <string_view>

#include "markings/figures.h"
#include "model/note_site.h"
#include "tex/pen.h"

namespace kwt {

/// The macro and pitch of an unbeamed note or rest, printed as the value `duration`. A figured note lowers
/// the system's figures as far as it needs.
inline std::string plainNoteText(const NoteSite& /*site*/, int /*duration*/, Pen& /*pen*/,
                                 FigureDrops& /*drops*/) {
  return {};
}

/// Adds the text of a note or of its beam start, moved aside if its head is: three pieces then, else one.
inline void addAtHead(const Note& /*note*/, std::string_view /*text*/, OutputLine& /*line*/) {}

}  // namespace kwt
