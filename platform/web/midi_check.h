// Whether bytes a user hands to the page are a Standard MIDI File the page's synthesizer
// can play. Checked before the file is kept, so a picture or a text file renamed to .mid
// is refused at once with a message, not found silent later in the play.
#pragma once
#include <string>

namespace platform::web {

// A header chunk "MThd" of at least 6 bytes with format 0, 1 or 2, at least one track and
// a non-zero division, followed by as many "MTrk" chunks as the header announces, each
// lying wholly inside the bytes (chunks of other kinds between them are skipped, as the
// format allows). A file cut short inside a track is refused.
bool IsStandardMidiFile(const std::string& bytes);

}  // namespace platform::web
