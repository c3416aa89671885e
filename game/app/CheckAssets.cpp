#include "app/CheckAssets.h"

#include <cstdio>
#include <filesystem>

#include "app/AssetCatalog.h"
#include "engine/io/Assets.h"

// Lists the assets the game can ask for that are missing or unreadable in
// `dir` (default: the pack); exit status 1 if any is.
int runCheckAssetsCommandLine(const std::vector<std::string>& args) {
    if (args.size() > 2) {
        std::fprintf(stderr, "pimbrella: --check-assets takes at most one folder, not also %s\n", args[2].c_str());
        return 2;
    }
    std::filesystem::path dir = args.size() > 1 ? std::filesystem::path(args[1]) : pe::assetRoot();
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(dir, ec);
    if (!std::filesystem::is_directory(status)) {
        const char* what = std::filesystem::exists(status) ? "is not a folder" : "does not exist";
        std::fprintf(stderr, "pimbrella: asset folder %s %s\n", dir.string().c_str(), what);
        return 1;
    }
    std::vector<std::string> bad = missingOrUnreadableAssets(dir);
    for (const std::string& line : bad) std::printf("%s\n", line.c_str());
    std::fprintf(stderr, "%zu of %zu assets missing or unreadable in %s\n", bad.size(), allAssetNames().size(),
                 dir.string().c_str());
    return bad.empty() ? 0 : 1;
}

