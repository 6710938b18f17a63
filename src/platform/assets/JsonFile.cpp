#include "platform/assets/JsonFile.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>

#include "platform/assets/AssetReads.h"
#include "platform/files/Paths.h"

namespace fw {
namespace {

struct TextPosition {
    size_t line = 1;
    size_t column = 1;
};

TextPosition PositionOf(std::string_view text, size_t offset) {
    TextPosition at;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++at.line;
            at.column = 1;
        } else {
            ++at.column;
        }
    }
    return at;
}

// Offset of the first bracket that opens level MaxJsonDepth + 1, or npos. Brackets inside strings
// do not count; the scan is linear and uses no recursion.
size_t FindTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// nlohmann's message without its "[json.exception.parse_error.101] parse error at line L, column C: "
// prefix (the position is given in our own words).
std::string ParserReason(const std::string& what) {
    std::string reason = what;
    if (reason.starts_with('[')) reason = reason.substr(reason.find("] ") == std::string::npos ? 0 : reason.find("] ") + 2);
    const size_t column = reason.find("column ");
    const size_t colon = column == std::string::npos ? std::string::npos : reason.find(": ", column);
    return colon == std::string::npos ? reason : reason.substr(colon + 2);
}

}  // namespace

std::optional<Json> ParseAssetJson(std::string_view text, const std::string& file, AssetProblems& problems) {
    if (text.size() > MaxAssetFileBytes) {
        AddProblem(problems, {file, "", fmt::format("the file is {} bytes, more than the {} allowed", text.size(), MaxAssetFileBytes)});
        return std::nullopt;
    }
    if (const size_t deep = FindTooDeep(text); deep != std::string_view::npos) {
        const TextPosition at = PositionOf(text, deep);
        AddProblem(problems, {file, "", fmt::format("nested deeper than {} levels at line {}, column {}", MaxJsonDepth, at.line, at.column)});
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        const TextPosition at = PositionOf(text, error.byte == 0 ? 0 : error.byte - 1);
        AddProblem(problems, {file, "", fmt::format("malformed JSON at line {}, column {}: {}", at.line, at.column, ParserReason(error.what()))});
        return std::nullopt;
    } catch (const Json::exception& error) {
        // A number too large for a double (1e999) ends the parse without a position.
        AddProblem(problems, {file, "", fmt::format("malformed JSON: {}", ParserReason(error.what()))});
        return std::nullopt;
    }
}

std::optional<Json> ReadAssetJson(const std::filesystem::path& path, const std::string& file, AssetProblems& problems) {
    std::error_code error;
    if (const std::string why = Paths::WhyNotAFile(path); !why.empty()) {
        AddProblem(problems, {file, "", why});
        return std::nullopt;
    }
    // Checked before reading, so a huge file is never loaded into memory.
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > MaxAssetFileBytes) {
        AddProblem(problems, {file, "", error ? "cannot read the file: " + error.message()
                                              : fmt::format("the file is {} bytes, more than the {} allowed", size, MaxAssetFileBytes)});
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        AddProblem(problems, {file, "", "cannot read the file"});
        return std::nullopt;
    }
    AssetReads::Heard(file, text);
    return ParseAssetJson(text, file, problems);
}

}  // namespace fw
