#!/usr/bin/env python3
"""The walk of a typed byte: which of Lumaret's own functions and files one
typed character passes through, from the core's entry for WM_CHAR
(type_character) to the pixels of the repaint that follows, and how many of
those calls climb back up a layer.

It builds the unit tests without optimisation or inlining (build/walk), so
that every function of src/ the byte passes is a call of its own, and runs the
first case of TypedByte.RepaintingWhatTypingInvalidatedShowsTheNewText (a
letter typed in the middle of a line, then the repaint of what that
invalidated) under valgrind's callgrind, collecting inside type_and_repaint
alone. A call climbs when the callee's layer sees the caller's: the layers and
what they see are read from src/<layer>/CMakeLists.txt.

  usage: tools/typed_byte_walk.py [--list]
"""

import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
SRC = os.path.join(ROOT, "src")
BUILD = os.path.join(ROOT, "build", "walk")
TEST = "TypedByte.RepaintingWhatTypingInvalidatedShowsTheNewText"
# Two spellings of the same function: callgrind gives a function one of these
# roles only when the patterns that name it differ.
COLLECT_IN = "*type_and_repaint*"
DUMP_AFTER = "lumaret::(anonymous namespace)::type_and_repaint*"


def build():
    if not os.path.exists(os.path.join(BUILD, "build.ninja")):
        subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
                        "-DCMAKE_CXX_COMPILER=g++", "-DCMAKE_CXX_FLAGS=-fno-inline",
                        "-DLUMARET_CHECK_INVARIANTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "--target", "lumaret_unit_tests"], check=True,
                   stdout=subprocess.DEVNULL)


def profile():
    """Runs the test under callgrind; returns the path of the first call's part."""
    out = os.path.join(BUILD, "walk.callgrind")
    for name in os.listdir(BUILD):
        if name.startswith("walk.callgrind"):
            os.remove(os.path.join(BUILD, name))
    subprocess.run(["valgrind", "--tool=callgrind", "--collect-atstart=no", f"--toggle-collect={COLLECT_IN}",
                    f"--dump-after={DUMP_AFTER}", "--compress-strings=no", "--compress-pos=no",
                    f"--callgrind-out-file={out}", os.path.join(BUILD, "lumaret_unit_tests"),
                    f"--gtest_filter={TEST}"], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return out + ".1"


def layers():
    """Each layer with the layers under it that it sees, directly or not."""
    direct = {}
    for layer in os.listdir(SRC):
        path = os.path.join(SRC, layer, "CMakeLists.txt")
        if not os.path.isfile(path):
            continue
        text = open(path).read()
        links = re.search(r"target_link_libraries\(\$\{core\}_" + layer + r" PUBLIC([^)]*)\)", text)
        direct[layer] = re.findall(r"\$\{core\}_(\w+)", links.group(1)) if links else []

    def below(layer):
        seen = set()
        for under in direct.get(layer, []):
            seen |= {under} | below(under)
        return seen

    return {layer: below(layer) for layer in direct}


def own_file(path):
    """The file under src/ (as src/...) that PATH names, or None."""
    real = os.path.realpath(path)
    return os.path.relpath(real, ROOT) if real.startswith(SRC + os.sep) else None


def layer_of(file):
    parts = file.split("/")
    return parts[1] + ("/win32" if len(parts) > 3 and parts[2] == "win32" else "")


def enclosing(fn):
    """A lambda counts as part of the function it is written in."""
    return fn.split("::{lambda(")[0] if fn else fn


def read_calls(part):
    """The functions with cost in the part, each with its file, and the calls
    between them as (caller, callee) -> count."""
    file_of, calls = {}, {}
    fl = fn = None
    callee = None
    with open(part) as profile_part:
        for line in profile_part:
            line = line.rstrip("\n")
            if line.startswith("fl="):
                fl = line[3:]
            elif line.startswith("fn="):
                fn = enclosing(line[3:])
                file_of.setdefault(fn, fl)
            elif line.startswith("cfn="):
                callee = enclosing(line[4:])
            elif line.startswith("calls=") and callee is not None:
                count = int(line[6:].split()[0])
                calls[(fn, callee)] = calls.get((fn, callee), 0) + count
                callee = None
    return file_of, calls


def main():
    listing = "--list" in sys.argv[1:]
    build()
    file_of, calls = read_calls(profile())
    seen_by = layers()
    functions = {fn: own_file(path) for fn, path in file_of.items() if path and own_file(path)}
    files = sorted(set(functions.values()))
    climbs, ports = [], {}
    for (caller, callee), count in sorted(calls.items()):
        if caller not in functions or caller == callee:
            continue
        # The ports' fakes stand where the shell's implementations are.
        callee_path = file_of.get(callee) or ""
        if os.path.realpath(callee_path).startswith(os.path.join(ROOT, "tests", "unit", "support") + os.sep):
            ports[callee] = ports.get(callee, 0) + count
        if callee not in functions:
            continue
        low, high = layer_of(functions[caller]), layer_of(functions[callee])
        if low in seen_by.get(high, set()):
            climbs.append((caller, callee, count))
    in_sources = sum(1 for f in functions.values() if f.endswith(".cpp"))
    print(f"functions of src/ visited: {len(functions)} ({in_sources} in .cpp files, the rest in headers)")
    print(f"files of src/ visited:     {len(files)}")
    print(f"calls that climb a layer:  {len(climbs)} distinct, {sum(c for _, _, c in climbs)} in all")
    print(f"calls of the ports:        {len(ports)} functions, {sum(ports.values())} calls")
    if listing:
        print("\nfiles:")
        for file in files:
            print(f"  {file}: {sum(1 for f in functions.values() if f == file)} functions")
        print("\nclimbs (caller -> callee, calls):")
        for caller, callee, count in climbs:
            print(f"  [{layer_of(functions[caller])} -> {layer_of(functions[callee])}] {caller} -> {callee} ({count})")
        print("\nports (function, calls):")
        for callee, count in sorted(ports.items()):
            print(f"  {callee} ({count})")


if __name__ == "__main__":
    main()
