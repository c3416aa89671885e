// Process start to the first drawn splash frame: the game binary (next to
// this one) is started as the replay driver on GL offscreen at 768 x 1366
// with the script "frames 1, dump"; the clock runs from just before the
// process is spawned until the dump's trace line arrives, which the driver
// writes after the first frame was drawn and presented. Dynamic loading, the
// video and GL start, the store, the splash's set-up and its first frame all
// fall inside.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path gameBinary() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "pimbrella";
}

// Seconds from spawning the game until its first frame's dump line, or a
// negative number when the game did not get there.
double startToFirstFrame(const std::filesystem::path& binary, const std::filesystem::path& store) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::string exe = binary.string();
    std::vector<std::string> args = {exe, "--headless", "--render", "--screen", "768x1366", "--script", "-"};
    if (!store.empty()) args.insert(args.end(), {"--store", store.string()});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const char script[] = "frames 1\ndump\n";

    auto t0 = std::chrono::steady_clock::now();
    pid_t pid;
    int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    double seconds = -1;
    if (spawned == 0 && write(in[1], script, sizeof script - 1) == static_cast<ssize_t>(sizeof script - 1)) {
        FILE* trace = fdopen(out[0], "r");
        char line[1 << 16];
        while (trace && std::fgets(line, sizeof line, trace))
            if (std::strstr(line, "\"ev\":\"dump\"")) {
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                break;
            }
        close(in[1]);  // end of script: the game quits
        if (trace) std::fclose(trace);
        else close(out[0]);
    } else {
        close(in[1]);
        close(out[0]);
    }
    if (spawned == 0) waitpid(pid, nullptr, 0);
    return seconds;
}

// Arg 1: a launch like any after the first (the store file exists); 0: the
// first launch (no store yet: the splash writes every preference).
void BM_StartToFirstSplashFrame(benchmark::State& state) {
    bool storeKept = state.range(0) != 0;
    auto binary = gameBinary();
    if (!std::filesystem::exists(binary)) {
        state.SkipWithError("the game binary is not next to this benchmark");
        return;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char pattern[] = "/tmp/pimbrella-startbench-XXXXXX";
    std::filesystem::path scratch = mkdtemp(pattern) ? pattern : "/tmp";
    std::filesystem::path store = scratch / "UserDefault.xml";
    startToFirstFrame(binary, store);  // warms the file cache and makes the store
    std::vector<double> ms;
    for (auto _ : state) {
        std::error_code ec;
        if (!storeKept) std::filesystem::remove(store, ec);
        double s = startToFirstFrame(binary, store);
        if (s < 0) {
            state.SkipWithError("the game did not draw its first frame");
            return;
        }
        ms.push_back(s * 1000);
        state.SetIterationTime(s);
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    std::sort(ms.begin(), ms.end());
    state.counters["median_us"] = ms[ms.size() / 2] * 1000;
    state.counters["p90_us"] = ms[std::min(ms.size() - 1, ms.size() * 9 / 10)] * 1000;
    state.counters["max_us"] = ms.back() * 1000;
}
BENCHMARK(BM_StartToFirstSplashFrame)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace

BENCHMARK_MAIN();
