// The store file reader: any bytes in the store file open as a store (the
// file's values, or those that could be recovered with the damaged file kept
// aside), and whatever was read survives a write and a fresh read unchanged.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzSupport.h"
#include "engine/io/Store.h"

namespace {

// In memory where the system has it: every write syncs to disk, and a disk
// would make the fuzzer slow.
std::filesystem::path scratchFolder() {
    std::error_code ec;
    std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "pimbrella-fuzz-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    static const std::filesystem::path folder = [] {
        static std::filesystem::path made = scratchFolder();
        std::atexit([] { std::filesystem::remove_all(made); });
        return made;
    }();
    const std::filesystem::path file = folder / "UserDefault.xml";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary) << input;

    pe::KeyValueStore store(file);
    if (std::filesystem::exists(folder / "UserDefault.xml.corrupt")) {
        if (bytesOf(folder / "UserDefault.xml.corrupt") != input) fuzz::broken("the file kept aside is not the damaged one");
        // What was recovered from the damaged file is on disk again at once.
        if (pe::KeyValueStore(file).size() != store.size()) fuzz::broken("the entries kept were not written back");
    }

    // The same write on the store as read and on a fresh read of its file
    // gives the same file: nothing read was lost or changed on the way.
    store.setString("fuzz", input);
    store.flush();
    const std::string written = bytesOf(file);
    pe::KeyValueStore reread(file);
    if (reread.size() != store.size()) fuzz::broken("a fresh read has another number of keys");
    if (reread.get("fuzz") != input) fuzz::broken("the value written reads back changed");
    reread.setString("fuzz", input);
    reread.flush();
    if (bytesOf(file) != written) fuzz::broken("a fresh read lost or changed what the first read had");
    return 0;
}
