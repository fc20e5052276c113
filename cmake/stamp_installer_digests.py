#!/usr/bin/env python3
"""Writes the SHA-256 of the files the installer installs into the installer's program file.

    stamp_installer_digests.py INSTALLER NAME=FILE [NAME=FILE ...]

NAME is the file's path below the delivery folder as the installer's copy table names it
(backslashes, UTF-8), FILE where the build has it. The installer is linked with an empty
block (installer/payload_digests.h) that starts with a magic; this finds it (it must occur
once), writes the entries, marks the block stamped, and last writes the installer's own digest:
that of the whole file with those 32 bytes zero. Stamping again replaces every field.
"""
import hashlib
import struct
import sys

MAGIC = b"PomuranDigests\0\0"
ENTRIES = 8
NAME_BYTES = 64
BLOCK_BYTES = 16 + 8 + ENTRIES * (NAME_BYTES + 32) + 32


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    installer = argv[1]
    pairs = [arg.split("=", 1) for arg in argv[2:]]
    if len(pairs) > ENTRIES or any(len(pair) != 2 for pair in pairs):
        sys.exit(f"stamp: at most {ENTRIES} NAME=FILE arguments")
    with open(installer, "rb") as f:
        image = bytearray(f.read())
    at = image.find(MAGIC)
    if at < 0 or image.find(MAGIC, at + 1) >= 0:
        sys.exit(f"stamp: {installer} must hold the digest block's magic exactly once")

    block = bytearray(MAGIC + struct.pack("<II", 1, len(pairs)))
    for name, path in pairs:
        encoded = name.encode("utf-8")
        if len(encoded) >= NAME_BYTES:
            sys.exit(f"stamp: name too long: {name}")
        with open(path, "rb") as f:
            digest = hashlib.sha256(f.read()).digest()
        block += encoded.ljust(NAME_BYTES, b"\0") + digest
    block += bytes((ENTRIES - len(pairs)) * (NAME_BYTES + 32)) + bytes(32)
    assert len(block) == BLOCK_BYTES
    image[at:at + BLOCK_BYTES] = block
    own = hashlib.sha256(image).digest()
    image[at + BLOCK_BYTES - 32:at + BLOCK_BYTES] = own
    with open(installer, "wb") as f:
        f.write(image)


if __name__ == "__main__":
    main(sys.argv)
