// The Windows installer's digests: the block the build stamped into its file, as the
// loader mapped it.
#include "installer/payload_digests.h"

namespace installer {

extern const PayloadDigestBlock kEmbeddedPayloadDigests;

const PayloadDigestBlock& EmbeddedPayloadDigests() {
  // Read through a volatile pointer: the compiler may not assume the value it was linked with.
  const PayloadDigestBlock* volatile block = &kEmbeddedPayloadDigests;
  return *block;
}

}  // namespace installer
