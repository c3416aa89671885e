// Frame times as a browser gives them: animation-frame stamps rounded to
// 0.1 ms, their differences cast to float, which often sum to a few ULPs
// below an action's duration. Header only: engine tests use it too.
#pragma once

#include <cmath>
#include <vector>

namespace test_support {

// `count` frames at `hz`, the first stamp shifted by `phaseMs`.
inline std::vector<float> browserFrames(double hz, double phaseMs, int count) {
    std::vector<float> dts;
    double last = std::round(phaseMs * 10) / 10;
    for (int k = 1; k <= count; ++k) {
        double stamp = std::round((phaseMs + k * 1000.0 / hz) * 10) / 10;
        dts.push_back(static_cast<float>((stamp - last) / 1000));
        last = stamp;
    }
    return dts;
}

}  // namespace test_support
