#include "app/launcher/OutputFiles.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

#include <fmt/format.h>

#include "platform/files/Paths.h"

namespace {

namespace fs = std::filesystem;

struct FlagPath {
    const char* flag;
    fs::path path;
};

// The path with links and dots resolved as far as it exists.
fs::path Resolved(const fs::path& path) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    return error ? fs::absolute(path, error).lexically_normal() : resolved;
}

// One file: the same file when both exist (a hard link too), else the same path.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    if (fs::exists(a, error) && fs::exists(b, error)) return fs::equivalent(a, b, error);
    return Resolved(a) == Resolved(b);
}

bool Inside(const fs::path& file, const fs::path& folder) {
    const fs::path relative = Resolved(file).lexically_relative(Resolved(folder));
    return !relative.empty() && *relative.begin() != "..";
}

// Why `file` cannot be written (or made, with the folders it needs), or empty.
std::string WhyNotWritable(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (status.type() != fs::file_type::not_found) {
        if (const std::string why = fw::Paths::WhyNotAFile(file); !why.empty()) return why;
        if (::access(file.c_str(), W_OK) != 0) return fmt::format("cannot be written: {}", std::strerror(errno));
        return "";
    }
    // The folders that are missing are made as it is written: the nearest one that is there must take them.
    fs::path folder = fs::absolute(file, error).parent_path();
    while (!fs::exists(folder, error) && folder.has_relative_path()) folder = folder.parent_path();
    if (!fs::is_directory(folder, error)) return fmt::format("'{}' is not a folder", folder.string());
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return fmt::format("cannot write into the folder '{}': {}", folder.string(), std::strerror(errno));
    return "";
}

}  // namespace

std::string WhyOutputsCannotBeWritten(const CommandLine& line, const fs::path& assets, const fs::path& playerData) {
    std::vector<FlagPath> outputs;
    if (line.record) outputs.push_back({"--record", *line.record});
    if (line.screenshot) outputs.push_back({"--screenshot", *line.screenshot});
    std::vector<FlagPath> inputs;
    if (line.prefs && *line.prefs != ":memory:") inputs.push_back({"--prefs", *line.prefs});
    if (line.replay) inputs.push_back({"--replay", *line.replay});

    for (size_t i = 0; i < outputs.size(); ++i) {
        const FlagPath& output = outputs[i];
        const std::string named = fmt::format("{} '{}'", output.flag, output.path.string());
        for (const FlagPath& input : inputs)
            if (SameFile(output.path, input.path))
                return fmt::format("{} is the file of {}, which the run reads: it would be written over", named,
                                   input.flag);
        if (Inside(output.path, assets))
            return fmt::format("{} is in the asset folder '{}', which the run reads", named, assets.string());
        // The store there is more than one file (SQLite's journal beside it), all of them the player's.
        if (!playerData.empty() && Inside(output.path, playerData))
            return fmt::format("{} is in the player's data folder '{}', where the preference store is kept", named,
                               playerData.string());
        for (size_t j = 0; j < i; ++j)
            if (SameFile(output.path, outputs[j].path))
                return fmt::format("{} and {} name the same file '{}'", outputs[j].flag, output.flag,
                                   output.path.string());
        if (const std::string why = WhyNotWritable(output.path); !why.empty()) return named + ": " + why;
    }
    return "";
}
