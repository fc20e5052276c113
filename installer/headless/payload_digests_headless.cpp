// The headless build's digests: a block the tests fill in for the delivery they make
// (installer/headless/payload_digests_fake.h).
#include "installer/headless/payload_digests_fake.h"

namespace installer {

PayloadDigestBlock& TestPayloadDigests() {
  static PayloadDigestBlock block = {};
  return block;
}

const PayloadDigestBlock& EmbeddedPayloadDigests() { return TestPayloadDigests(); }

}  // namespace installer
