#pragma once
// Informational, warning and error log lines. One sink at a time receives them (the console, stderr,
// by default); tests install a LogCapture to read what was written.
//
// The console folds a run of identical lines: the first is written, the rest are counted and the count
// is written when the run ends ("  (repeated 11 more times)"), so a line logged on every swing of the
// pick does not scroll everything else away.
//
// The console can be told to leave out the lines below a level, so that a run's diagnostics do not bury
// what a person at the terminal needs. Sinks other than the console see every line, none folded and
// none left out.

#include <fmt/format.h>

#include <cstdio>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

enum class LogLevel : int32_t { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view text);

    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    // Replaces the sink; returns the one it replaced. An empty sink restores the console.
    static Sink SetSink(Sink sink);
    // A console sink writing to `out` (stderr is the default sink's). A run still being counted is
    // written out when the last copy of the sink goes.
    static Sink ConsoleSink(std::FILE* out);
    // The least level every console writes from now on (Info, every line, until told); returns the one
    // it replaces.
    static LogLevel SetConsoleLevel(LogLevel least);
};

// Collects every line written while it lives (and passes none on), then puts the old sink back.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return _lines; }
    bool Contains(std::string_view text) const;  // some line contains `text`
    int Count(std::string_view text) const;      // lines equal to `text`
    std::vector<std::string> Texts() const;
    void Clear() { _lines.clear(); }

private:
    std::vector<LogLine> _lines;
    Log::Sink _previous;
};

}  // namespace fw
