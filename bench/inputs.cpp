/*
 * Writes the benchmark's input files, with bytes that depend only on the kind asked for.
 * generate_input matches the kind and calls one generator, which fills a string up to about 1 MiB
 * at a time and hands it to an Output. Write errors are not reported where they happen: Output
 * remembers them, and the generator returns what close() says at the end. Generators that need
 * random bytes each start a Random of their own, so one file never depends on another made before
 * it.
 */
#include "inputs.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace lumaret::bench {
namespace {

constexpr std::uint64_t mib = 1024 * 1024;
// The needle of the find benchmark; random text never holds it, so the
// search runs through almost the whole file.
constexpr char needle[] = "lumaret-needle";

// splitmix64: fast, and the same sequence everywhere.
class Random {
public:
    // The state steps by an odd constant, so it passes through all 2^64 values before it repeats;
    // the shifts and multiplications then mix it into the result without feeding back into the
    // state.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Scales the upper 32 bits to 0..n-1 without a division; the product of two 32-bit values
    // always fits in 64 bits. With n = 95 and an upper half of 0x80000000 the result is 47.
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>((next() >> 32) * n >> 32); }
    // Gives 0x20 to 0x7E, so never a TAB, CR or LF that would break a line or add a tab by chance.
    char printable() { return static_cast<char>(0x20 + below(95)); }

private:
    std::uint64_t state_ = 0x4C554D41524554ULL;
};

// Owns the file being written. ok() must be checked before the first put(), which hands file_ to
// fwrite as it is, and nothing may be put after close().
class Output {
public:
    explicit Output(const char* path) : file_(std::fopen(path, "wb")) {}
    ~Output() {
        if (file_ != nullptr) std::fclose(file_);
    }
    bool ok() const { return file_ != nullptr && !failed_; }
    void put(const std::string& bytes) { failed_ |= std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size(); }
    // fclose writes out what stdio still buffers, so a full disk may show only here. Clearing
    // file_ keeps the destructor from closing the file a second time.
    bool close() {
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        return closed && !failed_;
    }

private:
    std::FILE* file_;
    bool failed_ = false;
};

// The last line is finished even when it crosses `size`, so the file may come out up to 121 bytes
// longer than asked.
bool random_lines(const char* path, std::uint64_t size) {
    Output out(path);
    if (!out.ok()) return false;
    Random random;
    std::string chunk;
    std::uint64_t written = 0;
    bool needle_placed = false;
    while (written < size) {
        chunk.clear();
        while (chunk.size() < mib && written + chunk.size() < size) {
            const std::uint32_t length = random.below(121);
            const std::size_t start = chunk.size();
            for (std::uint32_t i = 0; i < length; ++i) chunk += random.printable();
            // sizeof counts the terminating zero, so the line has at least 15 bytes for the 14 of
            // the needle. At length 15 the needle starts at 15 / 2 - 7 = 0, at length 120 at 53.
            // It replaces as many bytes as it has, which leaves the line's length alone.
            if (!needle_placed && written + start > size - size / 1000 && length >= sizeof needle) {
                chunk.replace(start + length / 2 - (sizeof needle - 1) / 2, sizeof needle - 1, needle);
                needle_placed = true;
            }
            chunk += "\r\n";
        }
        out.put(chunk);
        written += chunk.size();
    }
    return out.close();
}

bool long_line(const char* path, std::uint64_t size) {
    Output out(path);
    if (!out.ok()) return false;
    Random random;
    std::string chunk;
    for (std::uint64_t written = 0; written < size; written += chunk.size()) {
        chunk.clear();
        for (std::uint64_t i = 0; i < mib && written + i < size; ++i) chunk += random.printable();
        out.put(chunk);
    }
    return out.close();
}

bool short_lines(const char* path, std::uint64_t count) {
    Output out(path);
    if (!out.ok()) return false;
    Random random;
    std::string chunk;
    for (std::uint64_t line = 0; line < count;) {
        chunk.clear();
        // `line` advances only in this inner loop; the outer one just starts the next chunk until
        // the count is reached.
        for (; chunk.size() < mib && line < count; ++line) {
            const std::uint32_t length = random.below(3);
            for (std::uint32_t i = 0; i < length; ++i) chunk += random.printable();
            chunk += '\n';
        }
        out.put(chunk);
    }
    return out.close();
}

// One line of words between separators, a TAB in every 64th byte. About one
// word in 16 is "q" on its own, and other words of letters, digits and
// underscores hold q too, so a whole-word search meets about as many
// candidates it must pass over as occurrences.
bool tab_line(const char* path, std::uint64_t size) {
    Output out(path);
    if (!out.ok()) return false;
    Random random;
    static constexpr char word_bytes[] = "abcdefghijklmnopqrstuvwxyz0123456789_";
    static constexpr char separators[] = " .,;:-()\xE9\xB0";
    std::string token;
    // Token and position outlive the chunk, so a word cut at a chunk's end goes on in the next
    // one.
    std::size_t used = 0;
    std::string chunk;
    for (std::uint64_t written = 0; written < size; written += chunk.size()) {
        chunk.clear();
        while (chunk.size() < mib && written + chunk.size() < size) {
            // Counts from the start of the file, not of the chunk: offsets 63, 127 and so on. The
            // token does not advance, so a TAB may fall inside a word, which then continues after
            // it.
            if ((written + chunk.size()) % 64 == 63) {
                chunk += '\t';
                continue;
            }
            if (used == token.size()) {
                token.clear();
                used = 0;
                if (random.below(16) == 0) {
                    token = "q";
                } else {
                    for (std::uint32_t n = 2 + random.below(7); n > 0; --n) {
                        token += word_bytes[random.below(sizeof word_bytes - 1)];
                    }
                }
                token += separators[random.below(sizeof separators - 1)];
            }
            chunk += token[used++];
        }
        out.put(chunk);
    }
    return out.close();
}

// Numbered lines "line 1" to "line N" ending in CR LF, as people indent,
// outdent and change the case of whole files.
bool numbered_lines(const char* path, std::uint64_t count) {
    Output out(path);
    if (!out.ok()) return false;
    std::string chunk;
    for (std::uint64_t line = 1; line <= count;) {
        chunk.clear();
        for (; chunk.size() < mib && line <= count; ++line) chunk += "line " + std::to_string(line) + "\r\n";
        out.put(chunk);
    }
    return out.close();
}

}  // namespace

// An unknown kind returns before `path` is opened, while a failed write leaves the partly written
// file in place.
bool generate_input(const char* kind, const char* path) {
    if (std::strcmp(kind, "lines-1g") == 0) return random_lines(path, 1024 * mib);
    if (std::strcmp(kind, "lines-100m") == 0) return random_lines(path, 100 * mib);
    if (std::strcmp(kind, "long-line-100m") == 0) return long_line(path, 100 * mib);
    if (std::strcmp(kind, "short-lines-50m") == 0) return short_lines(path, 50'000'000);
    if (std::strcmp(kind, "tab-line-100m") == 0) return tab_line(path, 100 * mib);
    if (std::strcmp(kind, "numbered-lines-1m") == 0) return numbered_lines(path, 1'000'000);
    return false;
}

}  // namespace lumaret::bench
