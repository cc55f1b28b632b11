#!/usr/bin/env bash
# The download: two runs of scripts/package, with the program linked anew in
# another time zone in between, give the same zip; it holds what a user needs;
# and the program unzipped into a fresh folder opens, types, saves and exits.
# Runs inside scripts/test, which provides DISPLAY, the Wine prefix and a
# running Wine server.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# Runs scripts/package with the given environment; sets $zip.
package() {
  local log=$work/package.log
  if ! env "$@" scripts/package >"$log" 2>&1 </dev/null; then
    echo "FAIL: scripts/package failed:" >&2
    tail -n 20 "$log" >&2
    exit 1
  fi
  zip=$(sed -n 's/^package: //p' "$log" | tail -n 1)
}

package TZ=UTC
cp "$zip" "$work/first.zip"
# A later run on another day links the program again: anything that
# depended on the clock or the zone would differ now.
rm -f build/win64/lumaret.exe
sleep 2
package TZ=XYZ-14
if cmp -s "$work/first.zip" "$zip"; then
  pass "two runs of scripts/package give the same bytes"
else
  fail "two runs of scripts/package gave different zips"
fi

expected_entries=$'lumaret.exe\nREADME.txt\nLICENSE\nFONT_LICENSE.txt\nRE2_LICENSE.txt'
entries=$(unzip -Z1 "$zip")
if [[ $entries == "$expected_entries" ]]; then
  pass "the zip holds lumaret.exe, README.txt, LICENSE, FONT_LICENSE.txt and RE2_LICENSE.txt in that order"
else
  fail "the zip holds: ${entries//$'\n'/, }"
fi

folder=$work/Lumaret
mkdir -p "$folder"
unzip -q "$zip" -d "$folder"
exe=$folder/lumaret.exe
version=$(sed -n 's/^#define LUMARET_VERSION_TEXT *"\(.*\)"$/\1/p' resources/version.h)

imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr '\n' ' ')
symbols=$(x86_64-w64-mingw32-nm "$exe" 2>&1)
timestamp=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^Time\/Date\t*//p')
if [[ $imports == *lib* || $symbols != *"no symbols"* ]]; then
  fail "lumaret.exe is not static and stripped: imports $imports; nm: ${symbols:0:80}"
elif [[ $timestamp != *1970* ]]; then
  fail "lumaret.exe carries a link time: $timestamp"
else
  pass "lumaret.exe is static and stripped, with no link time"
fi

# What the loader reads before the program's first line, as shipped: the
# static imports searched in System32 only, each of them a KnownDLL, and the
# common controls and dialogs delay-loaded.
if loading=$(python3 tools/pe_loading.py check "$exe" 2>&1); then
  pass "lumaret.exe takes its imports from System32 only"
else
  fail "lumaret.exe may load a DLL from beside itself: $loading"
fi

# Version texts as the program stores them, in UTF-16.
texts=$(x86_64-w64-mingw32-strings -el "$exe")
missing=()
for text in "Version $version (x64)" ProductVersion OriginalFilename InternalName FileDescription LegalCopyright \
  lumaret.exe; do
  grep -qxF -- "$text" <<<"$texts" || missing+=("$text")
done
grep -qxF -- "$version" <<<"$texts" || missing+=("$version")
if ((${#missing[@]} == 0)); then
  pass "the program's version resource and About box say $version"
else
  fail "lumaret.exe lacks the texts: ${missing[*]}"
fi

readme=$folder/README.txt
if ! cmp -s LICENSE "$folder/LICENSE" || ! cmp -s resources/FONT_LICENSE.txt "$folder/FONT_LICENSE.txt" \
  || ! cmp -s build/third_party/re2/LICENSE "$folder/RE2_LICENSE.txt"; then
  fail "LICENSE, FONT_LICENSE.txt or RE2_LICENSE.txt differ from their sources"
elif [[ $(tr -d '\r' <"$readme" | wc -l) != $(grep -c $'\r$' "$readme") ]] \
  || ! grep -q "^  Ctrl+S  *File > Save"$'\r$' "$readme" || ! grep -q "lumaret.ini" "$readme" \
  || grep -q "@" "$readme"; then
  fail "README.txt lacks CR LF line ends, the key table or the settings file, or keeps a placeholder"
else
  pass "README.txt and the licences are in place"
fi

if tests/e2e/journeys.sh "$exe" journey_type_and_save; then
  if [[ -f $folder/lumaret.ini ]]; then
    pass "the unzipped program keeps lumaret.ini beside itself"
  else
    fail "the unzipped program wrote no lumaret.ini beside itself"
  fi
else
  fail "the unzipped program failed the typing journey"
fi

((failures == 0))
