#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Instructions of the measured loops, counted by callgrind: the benchmark run again under it with
// instrumentation off but around each loop, so that a ratio of two rows is one of the work done,
// which a noisy machine cannot move.

// The row whose body runs now: the count of its loop is written out under this name.
void SetCountedRow(std::string name);

// Around one measured loop, from before its first iteration to after its last: under callgrind its
// instructions are counted and written out under the row's name with its iterations; outside
// callgrind nothing happens.
class CountedLoop {
  public:
    explicit CountedLoop(const benchmark::State& state);
    ~CountedLoop();
    CountedLoop(const CountedLoop&) = delete;
    CountedLoop& operator=(const CountedLoop&) = delete;

  private:
    const benchmark::State& state_;
};

// The instructions per iteration of each row run, by row; or why none were counted.
struct InstructionCounts {
    std::map<std::string, double> per_iteration;
    std::string failure;
};

// Runs this benchmark program under callgrind on these rows, told by `flag` that it is the counting
// run, which gives each row a few iterations.
InstructionCounts CountInstructions(const std::string& program,
                                    const std::vector<std::string>& rows, const std::string& flag);
