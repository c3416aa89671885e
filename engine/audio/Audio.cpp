/*
 * Keeps the current engine in a function-local static that is built on first use and never left
 * null, so audio() can dereference it unchecked.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/NullAudio.h"

namespace pe {

namespace {
std::unique_ptr<AudioEngine>& current() {
    static std::unique_ptr<AudioEngine> engine = std::make_unique<NullAudio>();
    return engine;
}
}  // namespace

AudioEngine& audio() { return *current(); }

void setAudioEngine(std::unique_ptr<AudioEngine> engine) {
    current() = engine ? std::move(engine) : std::make_unique<NullAudio>();
}

}  // namespace pe
