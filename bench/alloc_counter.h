// Counts calls to the global operator new made by this process, so benchmarks can report
// whether a measured loop allocates. The counting operators are defined in
// alloc_counter.cpp and replace the standard ones for the whole bench binary.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace tovbench {

// Calls to any form of global operator new since the process started.
std::uint64_t AllocationCount();

// Counts the allocations between construction and Report(), and stores them per iteration
// as the counter "allocs/<unit>".
class AllocationMeter {
 public:
  AllocationMeter() : start_(AllocationCount()) {}
  void Report(benchmark::State& state, const char* unit = "frame") const {
    std::uint64_t allocations = AllocationCount() - start_;
    double perIteration = state.iterations() ? double(allocations) / double(state.iterations()) : 0.0;
    state.counters[std::string("allocs/") + unit] = benchmark::Counter(perIteration);
  }

 private:
  std::uint64_t start_;
};

}  // namespace tovbench
