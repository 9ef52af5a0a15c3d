#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The DLLs velkari.exe has the loader load, read from its import table and
its delay-load table: each must be one the loader takes from the system
folder whatever lies beside the program (one of Windows' known DLLs, from
Windows 7 on), or comctl32, which the program's manifest takes from the
side-by-side store. Any other name would be looked for in the program's
own folder first, a Downloads folder for the zip's users.

  imports_test.py PROGRAM.exe MANIFEST [OBJDUMP]

With OBJDUMP (mingw-w64's), its reading of the import table must agree.
"""
import re
import struct
import subprocess
import sys

# In HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs on
# every Windows from 7 on (ntdll is always loaded from the system folder).
KNOWN_DLLS = {
    "advapi32.dll", "comdlg32.dll", "gdi32.dll", "imagehlp.dll", "imm32.dll", "kernel32.dll",
    "msctf.dll", "msvcrt.dll", "normaliz.dll", "nsi.dll", "ntdll.dll", "ole32.dll",
    "oleaut32.dll", "psapi.dll", "rpcrt4.dll", "sechost.dll", "setupapi.dll", "shell32.dll",
    "shlwapi.dll", "user32.dll", "wldap32.dll", "ws2_32.dll",
}
IMPORT_DIRECTORY, DELAY_IMPORT_DIRECTORY = 1, 13


class Image:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("not a PE file")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE header")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        if magic == 0x20B:
            self.image_base = struct.unpack_from("<Q", data, optional + 24)[0]
            directories = optional + 112
        else:
            self.image_base = struct.unpack_from("<I", data, optional + 28)[0]
            directories = optional + 96
        count = struct.unpack_from("<I", data, directories - 4)[0]
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i)
                            for i in range(count)]
        table = optional + optional_size
        self.sections = [struct.unpack_from("<8xIIII", data, table + 40 * i)
                         for i in range(sections)]

    def offset(self, rva):
        for size, address, raw_size, raw in self.sections:
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        raise ValueError("address %#x in no section" % rva)

    def string(self, rva):
        at = self.offset(rva)
        return self.data[at:self.data.index(b"\0", at)].decode("ascii")

    def directory(self, index):
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def imports(self):
        rva, size = self.directory(IMPORT_DIRECTORY)
        names = []
        if size == 0:
            return names
        at = self.offset(rva)
        while True:
            descriptor = struct.unpack_from("<IIIII", self.data, at)
            if not any(descriptor):
                return names
            names.append(self.string(descriptor[3]))
            at += 20

    def delay_imports(self):
        rva, size = self.directory(DELAY_IMPORT_DIRECTORY)
        names = []
        if size == 0:
            return names
        at = self.offset(rva)
        while True:
            descriptor = struct.unpack_from("<8I", self.data, at)
            if not any(descriptor):
                return names
            attributes, name = descriptor[0], descriptor[1]
            # An old-style descriptor holds addresses, not RVAs.
            names.append(self.string(name if attributes & 1 else name - self.image_base))
            at += 32


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    program, manifest = sys.argv[1], sys.argv[2]
    with open(program, "rb") as f:
        image = Image(f.read())
    with open(manifest, encoding="utf-8") as f:
        side_by_side = "Microsoft.Windows.Common-Controls" in f.read()
    failures = 0

    def check(condition, what):
        nonlocal failures
        print(("ok   " if condition else "FAIL ") + what)
        failures += 0 if condition else 1

    imported = image.imports()
    delayed = image.delay_imports()
    print("imports: %s" % ", ".join(imported))
    print("delay-loaded: %s" % (", ".join(delayed) or "none"))
    check(bool(imported), "the import table is read")
    for name in imported + delayed:
        lower = name.lower()
        if lower == "comctl32.dll":
            check(side_by_side, "%s comes from the side-by-side store (the manifest asks for "
                  "Microsoft.Windows.Common-Controls)" % name)
        else:
            check(lower in KNOWN_DLLS, "%s is a known DLL, loaded from the system folder only"
                  % name)
    if len(sys.argv) == 4:
        dump = subprocess.run([sys.argv[3], "-p", program], check=True, capture_output=True,
                              text=True).stdout
        listed = re.findall(r"^\s*DLL Name: (\S+)", dump, re.M)
        check(sorted(n.lower() for n in listed) == sorted(n.lower() for n in imported + delayed),
              "objdump lists the same DLLs (%s)" % ", ".join(listed))
    print("all checks passed" if failures == 0 else "some checks FAILED")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
