// The benchmark's standard input files, generated from a fixed seed so every
// machine measures the same bytes.
#pragma once

namespace lumaret::bench {

// Writes the input called `kind` to `path`; false for an unknown kind or a
// failed write. Kinds: lines-1g and lines-100m (random-length printable lines
// of 0 to 120 bytes ending in CR LF, with one "lumaret-needle" in the last
// thousandth), long-line-100m (printable bytes, no line break),
// short-lines-50m (50 million lines of 0 to 2 printable bytes and LF),
// tab-line-100m (words and separators with a TAB in every 64th byte, no line
// break) and numbered-lines-1m ("line 1" to "line 1000000", each ending in
// CR LF).
bool generate_input(const char* kind, const char* path);

}  // namespace lumaret::bench
