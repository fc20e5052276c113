// The digest block of the headless installer, which the tests stamp for the delivery they
// make, as the build stamps the Windows installer.
#pragma once
#include "installer/payload_digests.h"

namespace installer {

PayloadDigestBlock& TestPayloadDigests();

}  // namespace installer
