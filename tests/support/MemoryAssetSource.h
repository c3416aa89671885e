// Assets held in memory by name, for tests that must show a reader takes its
// bytes from the installed asset source and never from the asset folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "engine/io/AssetSource.h"

namespace pe::test {

class MemoryAssetSource final : public AssetSource {
public:
    void add(const std::string& name, std::string bytes) { files_[name] = std::vector<uint8_t>(bytes.begin(), bytes.end()); }
    // A file's bytes under an asset name.
    void addFile(const std::string& name, const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        files_[name] = std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // Names that were read (not only looked up).
    std::set<std::string> namesRead() const {
        std::lock_guard lock(mutex_);
        return read_;
    }

protected:
    bool existsChecked(const std::string& name) const override { return files_.contains(name); }
    std::optional<std::vector<uint8_t>> readChecked(const std::string& name) const override {
        auto it = files_.find(name);
        if (it == files_.end()) return std::nullopt;
        std::lock_guard lock(mutex_);
        read_.insert(name);
        return it->second;
    }

private:
    std::map<std::string, std::vector<uint8_t>> files_;
    mutable std::mutex mutex_;
    mutable std::set<std::string> read_;
};

}  // namespace pe::test
