#!/usr/bin/python3
"""Reads a built Windows program's resources with icoutils' wrestool and checks them:
the icon group and its frames, the version information, string 1 and the manifest.

    resource_check.py PROGRAM --version 1.1.0 --description TEXT --level asInvoker [--string1 TEXT]

Prints one line per finding and exits 1 when anything is missing or wrong."""
import argparse
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

ICON_SIZES = [16, 24, 32, 48, 256]
MAKER = "ルルカ工房"
PRODUCT = "ぽむらんセーバー"
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}
NS = {
    "v1": "urn:schemas-microsoft-com:asm.v1",
    "v3": "urn:schemas-microsoft-com:asm.v3",
    "compat": "urn:schemas-microsoft-com:compatibility.v1",
    "ws2005": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
    "ws2016": "http://schemas.microsoft.com/SMI/2016/WindowsSettings",
}

problems = []


def expect(condition, text):
    print(("ok       " if condition else "PROBLEM  ") + text)
    if not condition:
        problems.append(text)


def resource(program, kind, name):
    """The raw bytes of one resource, or b"" when the program has none of that type and name."""
    run = subprocess.run(["wrestool", "-x", "--raw", "-t%d" % kind, "-n%s" % name, program],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return run.stdout if run.returncode == 0 else b""


def check_icon(program):
    group = resource(program, 14, 1)
    expect(len(group) >= 6, "icon group 1 exists")
    if len(group) < 6:
        return
    _, kind, count = struct.unpack_from("<HHH", group, 0)
    frames = []
    for i in range(count):
        if 6 + 14 * (i + 1) > len(group):
            break
        w, h, _, _, _, bits, size, ident = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        frames.append((w or 256, h or 256, bits, size, ident))
    expect(kind == 1 and sorted(f[0] for f in frames) == ICON_SIZES and all(f[0] == f[1] for f in frames),
           "icon sizes %s are %s" % ([f[0] for f in frames], ICON_SIZES))
    for w, _, bits, size, ident in frames:
        data = resource(program, 3, ident)
        expect(len(data) == size and bits == 32, "icon frame %d px: 32-bit, %d bytes present" % (w, size))


def version_strings(data):
    """The fixed file version and the strings of every StringFileInfo table of a
    VS_VERSION_INFO resource."""
    def node(offset):
        length, value_length, kind = struct.unpack_from("<HHH", data, offset)
        end = offset + length
        key_end = offset + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = data[offset + 6:key_end].decode("utf-16-le")
        pos = (key_end + 2 + 3) & ~3
        value = data[pos:pos + value_length * (2 if kind == 1 else 1)]
        pos = (pos + len(value) + 3) & ~3
        children = []
        while pos < end:
            child = node(pos)
            children.append(child)
            pos = (pos + child[3] + 3) & ~3
        return key, value, children, length

    key, fixed, children, _ = node(0)
    if key != "VS_VERSION_INFO" or len(fixed) < 52:
        return None, {}
    ms, ls = struct.unpack_from("<II", fixed, 8)
    file_version = "%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16)
    strings = {}
    for child_key, _, tables, _ in children:
        if child_key != "StringFileInfo":
            continue
        for _, _, entries, _ in tables:
            for name, value, _, _ in entries:
                strings[name] = value.decode("utf-16-le").rstrip("\0")
    return file_version, strings


def check_version(program, version, description):
    data = resource(program, 16, 1)
    expect(len(data) > 0, "version information exists")
    if not data:
        return
    fixed, strings = version_strings(data)
    expect(fixed == version, "fixed file version %s is %s" % (fixed, version))
    for name, want in [("CompanyName", MAKER), ("ProductName", PRODUCT), ("FileDescription", description),
                       ("FileVersion", version), ("ProductVersion", version)]:
        expect(strings.get(name) == want, "%s %r is %r" % (name, strings.get(name), want))
    copyright_line = strings.get("LegalCopyright", "")
    expect("Copyright" in copyright_line and MAKER in copyright_line, "LegalCopyright %r names the maker" % copyright_line)


def check_string1(program, text):
    # String block 1 holds strings 0 to 15, each a length and that many UTF-16 units.
    data = resource(program, 6, 1)
    strings, pos = [], 0
    while pos + 2 <= len(data) and len(strings) < 16:
        (count,) = struct.unpack_from("<H", data, pos)
        strings.append(data[pos + 2:pos + 2 + 2 * count].decode("utf-16-le"))
        pos += 2 + 2 * count
    found = strings[1] if len(strings) > 1 else None
    expect(found == text, "string 1 %r is %r" % (found, text))


def check_manifest(program, level):
    data = resource(program, 24, 1)
    expect(len(data) > 0, "manifest (type 24, id 1) exists")
    if not data:
        return
    try:
        root = ET.fromstring(data)
    except ET.ParseError as error:
        expect(False, "manifest is well-formed XML: %s" % error)
        return
    controls = [a for a in root.iterfind("v1:dependency/v1:dependentAssembly/v1:assemblyIdentity", NS)
                if a.get("name") == "Microsoft.Windows.Common-Controls"]
    expect(len(controls) == 1 and controls[0].get("version") == "6.0.0.0"
           and controls[0].get("publicKeyToken") == "6595b64144ccf1df", "manifest asks for Common Controls 6")
    levels = [e.get("level") for e in root.iterfind(
        "v3:trustInfo/v3:security/v3:requestedPrivileges/v3:requestedExecutionLevel", NS)]
    expect(levels == [level], "execution level %s is %s" % (levels, level))
    ids = {e.get("Id", "").lower() for e in root.iterfind("compat:compatibility/compat:application/compat:supportedOS", NS)}
    for ident, name in SUPPORTED_OS.items():
        expect(ident in ids, "supportedOS %s" % name)
    settings = "v3:application/v3:windowsSettings/"
    aware = [e.text for e in root.iterfind(settings + "ws2005:dpiAware", NS)]
    awareness = [e.text for e in root.iterfind(settings + "ws2016:dpiAwareness", NS)]
    expect(aware == ["true/pm"], "dpiAware %s is true/pm (2005 settings)" % aware)
    expect(awareness == ["PerMonitorV2, PerMonitor"], "dpiAwareness %s is PerMonitorV2, PerMonitor (2016 settings)"
           % awareness)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--version", required=True)
    parser.add_argument("--description", required=True)
    parser.add_argument("--level", required=True)
    parser.add_argument("--string1")
    args = parser.parse_args()
    check_icon(args.program)
    check_version(args.program, args.version, args.description)
    if args.string1 is not None:
        check_string1(args.program, args.string1)
    check_manifest(args.program, args.level)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
