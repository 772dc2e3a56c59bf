#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace fp::bench {

// Prints as the console reporter does and keeps each benchmark's real time per iteration, by run
// name, for the figures a program prints at the end: the median when the run is repeated, else
// the last run. Times are kept in the unit asked for (1e3 for milliseconds, 1e9 for nanoseconds).
class RunTimeReporter : public benchmark::ConsoleReporter {
  public:
    explicit RunTimeReporter(double unitsPerSecond) : unitsPerSecond_(unitsPerSecond) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.iterations > 0;
            const std::string name = run.run_name.str();
            if (median || (single && !medians_.count(name))) {
                times[name] = run.GetAdjustedRealTime() /
                              benchmark::GetTimeUnitMultiplier(run.time_unit) * unitsPerSecond_;
            }
            if (median) {
                medians_.insert(name);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The time of `name`, or 0 when it did not run.
    double Time(const std::string& name) const {
        const auto found = times.find(name);
        return found == times.end() ? 0.0 : found->second;
    }

    std::map<std::string, double> times;

  private:
    double unitsPerSecond_;
    std::set<std::string> medians_;
};

}  // namespace fp::bench
