/*
 * Gathers problems without repeats and renders them as text, escaping bytes a terminal could act
 * on. Escaping happens only in ToString, so the stored fields keep their raw bytes and AddProblem
 * compares those.
 */
#include "platform/assets/AssetProblem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace fw {
namespace {

// The length of the UTF-8 sequence of a printable character at `at`, or 0 for a byte to escape: a
// control character (C0, DEL, C1), a stray or overlong byte, a surrogate, or a sequence cut short.
size_t PrintableSequence(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return lead >= 0x20 && lead != 0x7f ? 1 : 0;
    // 0xc0 and 0xc1 could only begin overlong forms and 0xf5 upwards would pass U+10FFFF, so they
    // get length 0, as do stray continuation bytes.
    const size_t length = lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3 : lead >= 0xf0 && lead <= 0xf4 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    // Strips the length marker from the lead byte: for 0xe2 the length is 3, 0x7f >> 3 is 0x0f,
    // and 2 remains.
    uint32_t code = lead & (0x7f >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3f);
    }
    // Indexed by length: the smallest code that needs that many bytes. 0xe0 0x80 0x80 decodes to
    // 0, below 0x800, so it is refused as overlong.
    const uint32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < lowest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return code >= 0x80 && code < 0xa0 ? 0 : length;
}

std::string EscapeForTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (const size_t length = PrintableSequence(text, i)) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            // Skips one byte, not the whole broken sequence, so a good character right after it is
            // still found.
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(text[i]));
            ++i;
        }
    }
    return out;
}

}  // namespace

std::string AssetProblem::ToString() const {
    if (pointer.empty()) return EscapeForTerminal(file + ": " + message);
    return EscapeForTerminal(file + ":" + pointer + ": " + message);
}

void AddProblem(AssetProblems& problems, AssetProblem problem) {
    if (std::find(problems.begin(), problems.end(), problem) == problems.end()) problems.push_back(std::move(problem));
}

// The separators are added after ToString has escaped newlines to \x0a, so a message with a
// newline in it cannot split into two lines.
std::string JoinProblems(const AssetProblems& problems) {
    std::string out;
    for (const AssetProblem& p : problems) {
        if (!out.empty()) out += '\n';
        out += p.ToString();
    }
    return out;
}

}  // namespace fw
