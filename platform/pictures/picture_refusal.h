// Why a picture could not be decoded, so that the user who picks it can be told: the file
// is not a kind the program reads, it is damaged, or it is a real picture this machine
// cannot hold (a progressive photo whose decoding needs more memory than the process can
// have). The decoders answer false and, where asked, say which.
#pragma once
#include <string>

namespace platform {

enum class PictureRefusal {
  kNone,
  kUnknownKind,   // not one of the kinds the decoders read
  kDamaged,       // broken, cut short, or declaring more than its bytes can hold
  kTooLarge,      // sound, but more than this machine's memory allows
  kCannotOpen,    // the file cannot be opened or read
};

// Sets `*why` when it is asked for (not null) and nothing was said yet.
inline void Refuse(PictureRefusal* why, PictureRefusal reason) {
  if (why && *why == PictureRefusal::kNone) *why = reason;
}

// The reason as a clause for a message that names the file first and goes on with what
// follows from it: "<file> は" + this + "ため、…".
std::u16string RefusalInWords(PictureRefusal why);

}  // namespace platform
