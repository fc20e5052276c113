// Checking files against the digests the installer carries.
#include "installer/payload_digests.h"

#include <cstddef>
#include <cstring>

#include "platform/text/text.h"

namespace installer {

// Works on bytes the caller has already read and opens no file itself. Both functions answer false
// for an unstamped block. One finds an entry by name and compares its hash; the other finds the
// block's own bytes inside the installer's file and hashes that file with the digest field zeroed.
bool MatchesShippedDigest(const PayloadDigestBlock& block, const std::u16string& relativePath, std::string_view bytes) {
  if (block.stamped != 1 || block.count > PayloadDigestBlock::kEntries) return false;
  const std::string name = platform::ToUtf8(relativePath);
  for (uint32_t i = 0; i < block.count; ++i) {
    const auto& entry = block.entries[i];
    // Comparing lengths first keeps a mere prefix from matching; strnlen stays inside a 64-byte
    // name that has no terminating zero.
    if (strnlen(entry.name, sizeof(entry.name)) != name.size() || name.compare(0, name.size(), entry.name, name.size()) != 0)
      continue;
    const Sha256Digest digest = Sha256(bytes);
    return std::memcmp(digest.data(), entry.sha256, digest.size()) == 0;
  }
  return false;
}

bool IsStampedInstaller(const PayloadDigestBlock& block, std::string_view file) {
  if (block.stamped != 1) return false;
  // Everything of the block but the installer digest, as it lies in this program's file.
  const std::string_view prefix(reinterpret_cast<const char*>(&block), offsetof(PayloadDigestBlock, installer));
  const size_t at = file.find(prefix);
  if (at == std::string_view::npos || file.find(prefix, at + 1) != std::string_view::npos) return false;
  const size_t digestAt = at + prefix.size();
  // The subtraction cannot wrap, because the prefix was found and so digestAt is at most
  // file.size().
  if (file.size() - digestAt < sizeof(block.installer) ||
      std::memcmp(file.data() + digestAt, block.installer, sizeof(block.installer)) != 0)
    return false;
  std::string zeroed(file);
  std::memset(&zeroed[digestAt], 0, sizeof(block.installer));
  const Sha256Digest digest = Sha256(zeroed);
  return std::memcmp(digest.data(), block.installer, digest.size()) == 0;
}

}  // namespace installer
