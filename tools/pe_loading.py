#!/usr/bin/env python3
"""What the Windows loader reads from lumaret.exe before the program's first line.

  pe_loading.py fill-load-config EXE
      Points the image's load configuration directory at its _load_config_used
      structure. Linkers before GNU ld 2.42 leave the directory empty, so the
      loader would never see the structure; a directory the linker filled is
      left as it is, and one that points elsewhere is an error.
  pe_loading.py check EXE
      Fails unless the load configuration limits the search for the static
      imports to System32, every static import is a KnownDLL, which Windows
      always takes from System32, and the common controls and dialogs are
      delay-loaded.
"""

import re
import struct
import sys

LOAD_CONFIG = 10
DELAY_IMPORT = 13
LOAD_LIBRARY_SEARCH_SYSTEM32 = 0x800
DEPENDENT_LOAD_FLAGS_OFFSET = 0x4E

# The KnownDLLs of Windows 10 and 11 (HKLM\System\CurrentControlSet\Control\
# Session Manager\KnownDLLs), and ntdll, which every process has.
KNOWN_DLLS = {
    "advapi32.dll", "clbcatq.dll", "combase.dll", "comdlg32.dll", "coml2.dll", "difxapi.dll", "gdi32.dll",
    "gdiplus.dll", "imagehlp.dll", "imm32.dll", "kernel32.dll", "msctf.dll", "msvcrt.dll", "normaliz.dll",
    "nsi.dll", "ole32.dll", "oleaut32.dll", "psapi.dll", "rpcrt4.dll", "sechost.dll", "setupapi.dll",
    "shcore.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "wldap32.dll", "ws2_32.dll", "ntdll.dll",
}
# They load uxtheme by name as they start, before wWinMain can limit the
# search for the DLLs loaded later.
MUST_BE_DELAYED = {"comctl32.dll", "comdlg32.dll"}


class Image:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("not an executable")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE header")
        (self.machine, sections, self.symbol_table, self.symbol_count,
         optional_size) = struct.unpack_from("<HHxxxxIIH", data, pe + 4)
        self.optional = pe + 24
        if struct.unpack_from("<H", data, self.optional)[0] != 0x20B:
            raise ValueError("not a 64-bit image")
        self.checksum_offset = self.optional + 64
        self.image_size = struct.unpack_from("<I", data, self.optional + 56)[0]
        directory_count = struct.unpack_from("<I", data, self.optional + 108)[0]
        self.directories = self.optional + 112
        if directory_count <= DELAY_IMPORT:
            raise ValueError("too few data directories")
        self.sections = []
        table = self.optional + optional_size
        for index in range(sections):
            name, virtual_size, address, raw_size, raw_offset = struct.unpack_from("<8sIIII", data, table + 40 * index)
            self.sections.append((name.rstrip(b"\0").decode(), address, max(virtual_size, raw_size), raw_offset,
                                  raw_size))

    def directory(self, index):
        return struct.unpack_from("<II", self.data, self.directories + 8 * index)

    def offset(self, rva, length=1):
        for _, address, size, raw_offset, raw_size in self.sections:
            if address <= rva and rva + length <= address + min(size, raw_size):
                return raw_offset + rva - address
        return None

    def c_string(self, rva):
        start = self.offset(rva)
        if start is None:
            return None
        end = self.data.find(b"\0", start, start + 260)
        return None if end < 0 else self.data[start:end].decode("latin-1")

    def symbol_rva(self, wanted):
        if not self.symbol_table:
            return None
        strings = self.symbol_table + 18 * self.symbol_count
        index = 0
        while index < self.symbol_count:
            entry = self.symbol_table + 18 * index
            raw_name, value, section, _, _, aux = struct.unpack_from("<8sIhHBB", self.data, entry)
            if raw_name[:4] == b"\0\0\0\0":
                start = strings + struct.unpack_from("<I", raw_name, 4)[0]
                name = self.data[start:self.data.index(b"\0", start)]
            else:
                name = raw_name.rstrip(b"\0")
            if name == wanted.encode() and section > 0:
                return self.sections[section - 1][1] + value
            index += 1 + aux
        return None

    def static_imports(self):
        rva, _ = self.directory(1)
        names = []
        while rva:
            start = self.offset(rva, 20)
            lookup, _, _, name, first_thunk = struct.unpack_from("<IIIII", self.data, start)
            if not (lookup or name or first_thunk):
                break
            names.append(self.c_string(name))
            rva += 20
        return names

    def delay_imports(self):
        """The DLL names of the delay-load descriptors: from their directory
        when the linker filled it, otherwise found by their shape, since GNU
        ld leaves that directory empty."""
        rva, size = self.directory(DELAY_IMPORT)
        if rva:
            starts = [self.offset(rva + 32 * n, 32) for n in range(size // 32)]
        else:
            starts = []
            for _, _, _, raw_offset, raw_size in self.sections:
                starts.extend(range(raw_offset, raw_offset + raw_size - 32, 4))
        names = []
        for start in starts:
            attributes, name, module, iat, int_table = struct.unpack_from("<IIIII", self.data, start)
            # A descriptor that gives addresses as RVAs has attribute 1, and its
            # name, module handle, address table and name table all lie in the image.
            if attributes != 1 or not all(0 < field < self.image_size for field in (name, module, iat, int_table)):
                continue
            dll = self.c_string(name)
            if dll and re.fullmatch(r"[A-Za-z0-9_.\-]+\.dll", dll, re.IGNORECASE) and self.offset(int_table, 8):
                names.append(dll)
        return names

    def load_config(self):
        """The Size field and the DependentLoadFlags of the load configuration
        the directory points at, and the directory's own size."""
        rva, size = self.directory(LOAD_CONFIG)
        if not rva:
            return None
        start = self.offset(rva, DEPENDENT_LOAD_FLAGS_OFFSET + 2)
        if start is None:
            raise ValueError("the load configuration directory points outside the image")
        declared = struct.unpack_from("<I", self.data, start)[0]
        flags = struct.unpack_from("<H", self.data, start + DEPENDENT_LOAD_FLAGS_OFFSET)[0]
        return declared, size, flags

    def checksum(self):
        data = bytes(self.data[:self.checksum_offset]) + b"\0\0\0\0" + bytes(self.data[self.checksum_offset + 4:])
        if len(data) % 2:
            data += b"\0"
        total = 0
        for (word,) in struct.iter_unpack("<H", data):
            total += word
            total = (total & 0xFFFF) + (total >> 16)
        return ((total + (total >> 16)) & 0xFFFF) + len(self.data)


def fill_load_config(path):
    with open(path, "rb") as file:
        image = Image(bytearray(file.read()))
    rva = image.symbol_rva("_load_config_used")
    if rva is None:
        raise ValueError("no _load_config_used symbol (was the program stripped already?)")
    start = image.offset(rva, 4)
    size = struct.unpack_from("<I", image.data, start)[0]
    current = image.directory(LOAD_CONFIG)
    if current == (rva, size):
        return
    if current != (0, 0):
        raise ValueError(f"the load configuration directory points at {current}, not at _load_config_used")
    struct.pack_into("<II", image.data, image.directories + 8 * LOAD_CONFIG, rva, size)
    if struct.unpack_from("<I", image.data, image.checksum_offset)[0]:
        struct.pack_into("<I", image.data, image.checksum_offset, image.checksum())
    with open(path, "wb") as file:
        file.write(image.data)


def check(path):
    with open(path, "rb") as file:
        image = Image(file.read())
    faults = []
    config = image.load_config()
    if config is None:
        faults.append("no load configuration directory")
    else:
        declared, size, flags = config
        print(f"load configuration: {declared:#x} bytes, DependentLoadFlags {flags:#x}")
        if declared != size:
            faults.append(f"the load configuration says it has {declared:#x} bytes, its directory {size:#x}")
        if flags != LOAD_LIBRARY_SEARCH_SYSTEM32:
            faults.append(f"DependentLoadFlags is {flags:#x}, not LOAD_LIBRARY_SEARCH_SYSTEM32")
    static = image.static_imports()
    delayed = image.delay_imports()
    print("static imports:", " ".join(static))
    print("delay-loaded:", " ".join(delayed))
    unknown = [name for name in static if name.lower() not in KNOWN_DLLS]
    if unknown:
        faults.append("static imports that are not KnownDLLs: " + " ".join(unknown))
    missing = MUST_BE_DELAYED - {name.lower() for name in delayed}
    if missing:
        faults.append("not delay-loaded: " + " ".join(sorted(missing)))
    for fault in faults:
        print(f"{path}: {fault}", file=sys.stderr)
    return not faults


def main(arguments):
    if len(arguments) != 2 or arguments[0] not in ("fill-load-config", "check"):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        if arguments[0] == "fill-load-config":
            fill_load_config(arguments[1])
            return 0
        return 0 if check(arguments[1]) else 1
    except (OSError, ValueError, struct.error) as error:
        print(f"{arguments[1]}: {error}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
