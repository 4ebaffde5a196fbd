#pragma once

// Wall-clock timing shared by the benchmarks that take their own medians.
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace benchsupport {

inline double Milliseconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace benchsupport
