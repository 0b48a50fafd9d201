#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Prints the usual table and keeps each run's processor time (the machine may be shared, so
// wall time measures the neighbours too), so that ratios between runs can follow the table.
class CpuTimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred)
                times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
    }

    // "label: ratio note" for numerator / denominator, when both ran.
    void printRatio(const char* label, const std::string& numerator, const std::string& denominator,
                    const char* note = "") const {
        const auto top = times_.find(numerator);
        const auto bottom = times_.find(denominator);
        if (top != times_.end() && bottom != times_.end() && bottom->second > 0)
            std::printf("%s: %.2f%s\n", label, top->second / bottom->second, note);
    }

private:
    std::map<std::string, double> times_;
};
