#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// The console report, plus the real time of every benchmark run kept for the figure lines.
struct TimeKeepingReporter : benchmark::ConsoleReporter {
    struct Time {
        std::string name;
        double value;               // in `unit`
        benchmark::TimeUnit unit;   // the one the benchmark reports in
    };
    std::vector<Time> times;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) times.push_back({run.benchmark_name(), run.GetAdjustedRealTime(), run.time_unit});
    }
    // In the unit the benchmark reports; -1 when it did not run.
    double of(const std::string& name) const {
        const Time* time = find(name);
        return time ? time->value : -1;
    }
    // -1 when it did not run.
    double nanosecondsOf(const std::string& name) const {
        const Time* time = find(name);
        return time ? time->value * toNanoseconds(time->unit) : -1;
    }

private:
    const Time* find(const std::string& name) const {
        for (const Time& time : times)
            if (time.name == name) return &time;
        return nullptr;
    }
    static double toNanoseconds(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return 1;
            case benchmark::kMicrosecond: return 1e3;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kSecond: return 1e9;
        }
        return 1;
    }
};
