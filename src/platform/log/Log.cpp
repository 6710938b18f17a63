#include "platform/log/Log.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace fw {
namespace {

// One for every console sink: they all write to the person at the terminal.
LogLevel& ConsoleLevel() {
    static LogLevel least = LogLevel::Info;
    return least;
}

// The console's state: the last line written and how many identical ones followed it unwritten.
class Console {
public:
    explicit Console(std::FILE* out) : _out(out) {}
    // Writes out a count still pending, so the stream must stay open until the console is gone.
    ~Console() { EndRun(); }
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void Write(LogLevel level, std::string_view text) {
        // Before the folding: a left-out line neither ends a run nor starts one.
        if (level < ConsoleLevel()) return;
        if (_written && level == _level && text == _text) {
            ++_repeats;
            return;
        }
        EndRun();
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        std::fprintf(_out, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
        std::fflush(_out);
        _written = true;
        _level = level;
        _text.assign(text);
    }

private:
    void EndRun() {
        if (_repeats > 0) std::fprintf(_out, "  (repeated %d more time%s)\n", _repeats, _repeats == 1 ? "" : "s");
        std::fflush(_out);
        _repeats = 0;
    }

    std::FILE* _out;
    bool _written = false;
    LogLevel _level = LogLevel::Info;
    std::string _text;
    int _repeats = 0;
};

const Log::Sink& StderrSink() {
    static const Log::Sink sink = Log::ConsoleSink(stderr);
    return sink;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink = StderrSink();
    return sink;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) { CurrentSink()(level, text); }

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = sink ? std::move(sink) : StderrSink();
    return previous;
}

Log::Sink Log::ConsoleSink(std::FILE* out) {
    // Copying a sink copies only the shared pointer, so all copies continue the same run of
    // repeats.
    auto console = std::make_shared<Console>(out);
    return [console](LogLevel level, std::string_view text) { console->Write(level, text); };
}

LogLevel Log::SetConsoleLevel(LogLevel least) { return std::exchange(ConsoleLevel(), least); }

LogCapture::LogCapture() {
    // The sink holds this object's address, so the capture must stay where it is. Nested captures
    // must end in reverse order, as each puts back the sink it found.
    _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(_previous)); }

bool LogCapture::Contains(std::string_view text) const {
    for (const LogLine& line : _lines)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const LogLine& line : _lines)
        if (line.text == text) ++n;
    return n;
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (const LogLine& line : _lines) out.push_back(line.text);
    return out;
}

}  // namespace fw
