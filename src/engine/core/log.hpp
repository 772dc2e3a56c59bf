#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);  // "info", "warning", "error"

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// Writes "level: message" lines to stderr, of `least` and the levels above it.
class StderrLogSink final : public LogSink {
  public:
    explicit StderrLogSink(LogLevel least = LogLevel::Info) : least_(least) {}
    void Write(LogLevel level, std::string_view message) override;

  private:
    LogLevel least_;
};

struct LogEntry {
    LogLevel level;
    std::string message;
    friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

// Keeps every message so that tests can read what was logged.
class CapturingLogSink final : public LogSink {
  public:
    void Write(LogLevel level, std::string_view message) override;
    const std::vector<LogEntry>& Entries() const { return entries_; }
    // Number of entries of this level whose message contains `text`.
    int Count(LogLevel level, std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
    void Clear() { entries_.clear(); }

  private:
    std::vector<LogEntry> entries_;
};

// The platform log. Sinks are borrowed and must outlive the log or be removed first.
class Log {
  public:
    void Info(std::string_view message) { Write(LogLevel::Info, message); }
    void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    void Error(std::string_view message) { Write(LogLevel::Error, message); }
    void Write(LogLevel level, std::string_view message);

    void AddSink(LogSink& sink);
    void RemoveSink(LogSink& sink);

    // While held, info messages are dropped (warnings and errors still pass): for work done
    // ahead of time whose messages belong to the moment it is asked for, not to now.
    class InfoHold {
      public:
        explicit InfoHold(Log& log) : log_(log) { ++log_.infoHolds_; }
        ~InfoHold() { --log_.infoHolds_; }
        InfoHold(const InfoHold&) = delete;
        InfoHold& operator=(const InfoHold&) = delete;

      private:
        Log& log_;
    };

  private:
    std::atomic<int> infoHolds_{0};
    std::mutex mutex_;  // the texture scaler may log from a caller other than the main thread
    std::vector<LogSink*> sinks_;
};

}  // namespace engine
