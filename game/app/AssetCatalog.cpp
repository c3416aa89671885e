/*
 * Joins the generated manifest and one strip picture per row of the activity chain into a single
 * list of names, then tests an asset source against it. The list is built on the first call and
 * kept for the process. The check walks it in order, picks a test by file extension, and turns
 * each failure into a line of text.
 */
#include "app/AssetCatalog.h"

#include <cstdint>
#include <optional>

#include "app/ActivityChain.h"
#include "engine/io/AssetFormats.h"
#include "engine/io/AssetSource.h"
#include "engine/io/ParticleDescription.h"
#include "engine/io/Plist.h"

namespace {

namespace fs = std::filesystem;

std::string plistProblem(std::string_view name, const std::vector<uint8_t>& bytes) {
    std::string_view xml(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::optional<pe::PlistValue> top = pe::parsePlist(xml, name);
    if (!top) return "not a property list";
    if (!top->isDict()) return "property list without a top dictionary";
    if (!top->has("maxParticles")) return "";
    // A particle description: its numbers must be ones the engine draws.
    pe::ParticleConfig particles = pe::parseParticleConfig(xml, name);
    std::string beyond;
    // The separator is left out before the first name only, so fields a and b come out as "a, b".
    for (const std::string& field : particles.outOfBounds) beyond += (beyond.empty() ? "" : ", ") + field;
    return beyond.empty() ? "" : "a particle description with numbers beyond what the engine draws: " + beyond;
}

// Empty when the file reads as its kind, else what is wrong.
std::string problemOf(const pe::AssetSource& source, std::string_view name) {
    // These tests run from the outside in, so that the message names the first thing wrong and the
    // format tests below get at least one byte.
    if (!source.exists(name)) return "missing";
    std::optional<std::vector<uint8_t>> bytes = source.read(name);
    if (!bytes) return "cannot be read";
    if (bytes->empty()) return "empty";
    std::string ext = fs::path(name).extension().string();
    std::span<const uint8_t> b(*bytes);
    if (ext == ".png") return pe::pngProblem(b);
    if (ext == ".plist") return plistProblem(name, *bytes);
    if (ext == ".mp3") return pe::mp3Problem(b);
    if (ext == ".wav") return pe::wavProblem(b);
    if (ext == ".ttf") return pe::fontProblem(b);
    // A file with any other extension needs only to exist, be readable and hold something. The
    // comparison is exact, so ".PNG" ends here too.
    return "";
}

}  // namespace

std::span<const std::string_view> allAssetNames() {
    // The views in names point into these strings, so this vector must live as long as that one
    // and must not change once built.
    static const std::vector<std::string> strips = [] {
        std::vector<std::string> out;
        for (const activities::Activity& a : activities::chain()) out.push_back(activities::stripPicture(a));
        return out;
    }();
    static const std::vector<std::string_view> names = [] {
        std::span<const std::string_view> manifest = manifestAssetNames();
        std::vector<std::string_view> out(manifest.begin(), manifest.end());
        out.insert(out.end(), strips.begin(), strips.end());
        return out;
    }();
    return names;
}

std::vector<std::string> missingOrUnreadableAssets(const std::filesystem::path& dir) {
    return missingOrUnreadableAssets(pe::FolderAssetSource(dir));
}

std::vector<std::string> missingOrUnreadableAssets(const pe::AssetSource& source) {
    std::vector<std::string> problems;
    for (std::string_view name : allAssetNames()) {
        std::string problem = problemOf(source, name);
        if (!problem.empty()) problems.push_back(std::string(name) + ": " + problem);
    }
    return problems;
}
