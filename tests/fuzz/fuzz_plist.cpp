// Property lists: the XML reader, the sprite-sheet and particle readers on
// top of it, the "{x,y}" strings and the inflater of embedded textures.
// Whatever the bytes, they answer with a value or nothing, never a crash.
#include <string_view>

#include "FuzzSupport.h"
#include "engine/io/ParticleDescription.h"
#include "engine/io/Plist.h"
#include "engine/io/SpriteSheet.h"

namespace {

// Every accessor on every value, as the readers and the game may call them.
void walk(const pe::PlistValue& v, int depth) {
    (void)v.asString("x");
    (void)v.asInteger(7);
    (void)v.asInt(7);
    (void)v.asReal(7);
    (void)v.asFloat(7);
    (void)v.asBool(true);
    (void)v.asData();
    (void)v["frames"];
    (void)v[size_t{0}];
    (void)pe::parsePlistRect(v.asString());
    for (const auto& [key, value] : v.entries()) walk(value, depth + 1);
    for (const pe::PlistValue& item : v.items()) walk(item, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto value = pe::parsePlist(text)) walk(*value, 0);

    (void)pe::parsePlistPoint(text);
    (void)pe::parsePlistSize(text);
    (void)pe::parsePlistRect(text);
    (void)pe::inflateBytes({data, size});

    static fuzz::MemoryFile file("plist");
    const auto& path = file.write({data, size});
    pe::SpriteSheet sheet = pe::readSpriteSheet(path);
    for (const pe::SpriteSheetFrame& f : sheet.frames) (void)sheet.find(f.name);
    (void)pe::readParticleConfig(path);
    return 0;
}
