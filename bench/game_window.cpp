// The game in a shown desktop window, run by the desktop loop as a player
// runs it: for the main screen and the activity strip at rest, the
// intervals between frames (median and 99th percentile), the frames drawn
// and presented of those stepped, and the processor time the whole process
// takes a second (the software GL's threads included).
//
//   DISPLAY=:N bench_game_window FILE.json [SECONDS]   (768 x 1024; SECONDS a screen, default 5)
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/backends/sdl/DesktopLoop.h"
#include "engine/host/FrameStep.h"
#include "game_bench.h"

namespace {

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}
double wallSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

struct Run {
    std::vector<double> intervalsMs;
    unsigned long stepped = 0, drawn = 0;
    double cpuPerSecond = 0;
    double mean() const {
        double sum = 0;
        for (double v : intervalsMs) sum += v;
        return intervalsMs.empty() ? 0 : sum / intervalsMs.size();
    }
    double quantile(double q) const {
        std::vector<double> v = intervalsMs;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))];
    }
};

// The loop for `seconds` on the running screen, after a second to settle.
Run runFor(double seconds) {
    constexpr double kSettle = 1.0;
    Run run;
    pe::Director* d = pe::Director::getInstance();
    double start = wallSeconds(), last = 0, cpu0 = 0, wall0 = 0;
    unsigned long drawn0 = 0;
    pe::DesktopCallbacks callbacks;
    callbacks.afterFrame = [&] {
        double now = wallSeconds();
        if (now - start < kSettle) return;
        if (wall0 == 0) {
            wall0 = now, cpu0 = processSeconds(), drawn0 = d->getDrawnFrames();
        } else {
            run.intervalsMs.push_back((now - last) * 1000);
            ++run.stepped;
        }
        last = now;
        if (now - wall0 >= seconds) {
            run.cpuPerSecond = (processSeconds() - cpu0) / (now - wall0);
            run.drawn = d->getDrawnFrames() - drawn0;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    };
    pe::runDesktopLoop(callbacks);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_game_window FILE.json [SECONDS]\n");
        return 2;
    }
    double seconds = argc > 2 ? std::atof(argv[2]) : 5;
    gamebench::Game game(gamebench::Drawing::Window, {768, 1024});
    if (!game.drawsPixels()) {
        std::fprintf(stderr, "no shown GL window: is DISPLAY set?\n");
        return 1;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) return 1;
    std::fprintf(out, "{\"gl\": \"%s\", \"screens\": [", game.glRenderer().c_str());
    const std::pair<int, const char*> screens[] = {{1, "main screen"}, {2, "activity strip"}};
    for (const auto& [n, name] : screens) {
        game.route(n);
        Run r = runFor(seconds);
        std::fprintf(out, "%s{\"n\": %d, \"name\": \"%s\", \"median_ms\": %.3f, \"mean_ms\": %.3f, \"p99_ms\": %.3f, \"stepped\": %lu, "
                          "\"drawn\": %lu, \"cpu_per_s\": %.4f}",
                     n == 1 ? "" : ", ", n, name, r.quantile(0.5), r.mean(), r.quantile(0.99), r.stepped, r.drawn,
                     r.cpuPerSecond);
        std::printf("%s: frame intervals median %.2f ms (mean %.2f), 99th percentile %.2f ms; %lu of %lu frames drawn; "
                    "%.3f processor-seconds a second\n",
                    name, r.quantile(0.5), r.mean(), r.quantile(0.99), r.drawn, r.stepped, r.cpuPerSecond);
    }
    std::fprintf(out, "]}\n");
    std::fclose(out);
    return 0;
}
