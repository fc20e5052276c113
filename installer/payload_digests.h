// The SHA-256 of every file the installer's elevated copy installs, carried inside the
// installer itself. The elevated copy reads its files from the folder the user unpacked,
// which any program of the user can change between the system's question and the copy: it
// installs nothing unless every file is the one the installer was built with.
//
// The build links the installer with an empty block and then writes the digests into the
// program file (cmake/stamp_installer_digests.py finds the block by its magic). The
// installer's own digest is of its file with that digest's 32 bytes zero, so it can be
// written into the file it describes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "installer/sha256.h"

namespace installer {

// The layout the build script writes; no pointers, so the bytes in memory are the file's.
struct PayloadDigestBlock {
  static constexpr size_t kEntries = 8;
  char magic[16];     // "PomuranDigests" and two zero bytes; nothing else in the program holds it
  uint32_t stamped;   // 1 once the build has written the digests
  uint32_t count;     // entries in use
  struct Entry {
    char name[64];    // the file's path below the delivery folder, UTF-8, backslashes
    uint8_t sha256[32];
  } entries[kEntries];
  uint8_t installer[32];  // of the installer's file with these 32 bytes zero
};
static_assert(sizeof(PayloadDigestBlock) == 16 + 8 + 8 * 96 + 32, "the build script writes this layout");

// The block of this program (backend): the stamped one in the Windows installer, the one a
// test sets in the headless build.
const PayloadDigestBlock& EmbeddedPayloadDigests();

// Whether `bytes` are the file the block gives a digest for under `relativePath` (as the
// copy table names it, below the delivery folder). False for a name it has no digest for.
bool MatchesShippedDigest(const PayloadDigestBlock& block, const std::u16string& relativePath, std::string_view bytes);
// Whether `file` is the installer the block was stamped into: the block occurs in it once,
// and the file with the installer digest zeroed has that digest.
bool IsStampedInstaller(const PayloadDigestBlock& block, std::string_view file);

}  // namespace installer
