#include "platform/files/Paths.h"

#include <cstdlib>
#include <system_error>

#include "platform/log/Log.h"

namespace fw {
namespace {

// An unset and an empty variable mean the same to the XDG rules, and we follow them for ours too.
const char* Environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

std::filesystem::path Paths::UserDataDir() {
    std::filesystem::path base;
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = Environment("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = Environment("HOME"))
        base = std::filesystem::path(home) / ".local" / "share";
    else
        base = std::filesystem::current_path();  // no home at all (a bare service): stay where we were started
    std::filesystem::path dir = base / "fencewright";

    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) Log::Warning("cannot create the user data folder '{}': {}", dir.string(), error.message());
    return dir;
}

std::filesystem::path Paths::AssetsDir() {
    if (const char* assets = Environment("FW_ASSETS")) return assets;

    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        std::filesystem::path installed = executable.parent_path().parent_path() / "assets";
        if (std::filesystem::is_directory(installed, error)) return installed;
    }
    return std::filesystem::path(FW_SOURCE_DIR) / "assets";
}

std::string Paths::WhyNotAFile(const std::filesystem::path& path) {
    std::error_code error;
    switch (std::filesystem::status(path, error).type()) {
        case std::filesystem::file_type::regular: return "";
        case std::filesystem::file_type::not_found: return "no such file";
        case std::filesystem::file_type::directory: return "a folder, not a file";
        case std::filesystem::file_type::character:
        case std::filesystem::file_type::block: return "a device, not a file";
        case std::filesystem::file_type::fifo: return "a pipe, not a file";
        case std::filesystem::file_type::socket: return "a socket, not a file";
        case std::filesystem::file_type::none: return "cannot be looked at: " + error.message();
        default: return "not a regular file";
    }
}

}  // namespace fw
