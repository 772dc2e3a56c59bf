/*
 * Passes messages to borrowed sinks in the order they were added, under one mutex that also guards
 * the sink list. Sinks run while that mutex is held, so a sink must not call back into the same
 * Log, or it would lock a non-recursive mutex twice.
 */
#include "engine/core/log.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void StderrLogSink::Write(LogLevel level, std::string_view message) {
    // Relies on the enumerators' order: with least_ at Warning (1), Info (0) is dropped and Error
    // (2) passes.
    if (static_cast<int>(level) < static_cast<int>(least_)) {
        return;
    }
    const std::string_view name = LogLevelName(level);
    // A string_view need not end in a null, so the precision carries its length.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(message.size()), message.data());
}

void CapturingLogSink::Write(LogLevel level, std::string_view message) {
    entries_.push_back({level, std::string(message)});
}

int CapturingLogSink::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    }));
}

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    if (level == LogLevel::Info && infoHolds_ > 0) {
        return;
    }
    for (LogSink* sink : sinks_) {
        sink->Write(level, message);
    }
}

void Log::AddSink(LogSink& sink) {
    std::lock_guard lock(mutex_);
    sinks_.push_back(&sink);
}

void Log::RemoveSink(LogSink& sink) {
    std::lock_guard lock(mutex_);
    // Removes every entry for this sink, even if it was added twice; an unknown sink changes
    // nothing.
    std::erase(sinks_, &sink);
}

}  // namespace engine
