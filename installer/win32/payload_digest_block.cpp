// The installer's digest block as the linker lays it out: empty, with its magic, for the
// build to fill in (payload_digests.h). It lives in a file of its own so that no code that
// reads it can see its empty initial value and fold it into constants.
#include "installer/payload_digests.h"

namespace installer {

extern const PayloadDigestBlock kEmbeddedPayloadDigests;
__attribute__((used)) const PayloadDigestBlock kEmbeddedPayloadDigests = {
    {'P', 'o', 'm', 'u', 'r', 'a', 'n', 'D', 'i', 'g', 'e', 's', 't', 's', 0, 0}, 0, 0, {}, {}};

}  // namespace installer
