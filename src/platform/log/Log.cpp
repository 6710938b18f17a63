#include "platform/log/Log.h"

#include <cstdio>

namespace fw {
namespace {

void WriteToStderr(LogLevel level, std::string_view text) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

Log::Sink& CurrentSink() {
    static Log::Sink sink = WriteToStderr;
    return sink;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) { CurrentSink()(level, text); }

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = sink ? std::move(sink) : Sink(WriteToStderr);
    return previous;
}

LogCapture::LogCapture() {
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
