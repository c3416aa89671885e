/*
 * Traces each action the game asks of the platform and then forwards it to the current
 * implementation, so with none installed the trace is the action's only effect. The ID and version
 * lookups are not traced; they turn a missing implementation or a null answer into a fixed text,
 * so a caller gets a readable string either way. create() installs the platform's implementation
 * at once, and createObject() or setImplementation() can replace it later.
 */
#include "platform/Extras.h"

#include <utility>

#include "engine/host/Trace.h"

namespace {

constexpr const char* kFallbackUniqueID = "TOVRIN1234567890";
constexpr const char* kFallbackVersion = "1.0.0";

// Every request is traced here, whichever implementation serves it, so that
// a replay shows what the game asked for even when the host ignores it.
void traceAd(const char* op, int kind) {
    pe::trace::emit("ad", {{"op", op}, {"kind", kind}});
}

// With no arguments given the trace still has an args entry, an empty array, so host events keep
// one shape.
void traceHost(const char* call, pe::trace::Object args = pe::trace::Object::array()) {
    pe::trace::emit("host", {{"call", call}, {"args", std::move(args)}});
}

}  // namespace

Extras* Extras::create() {
    auto* extras = new Extras();
    extras->createObject();
    return extras;
}

// The new implementation is built before reset() destroys the old one, and it receives this facade
// as its owner. The returned pointer is borrowed: it dangles once the implementation is replaced
// or the facade is destroyed.
ExtrasImpl* Extras::createObject() {
    impl_.reset(createExtrasObject(this));
    return impl_.get();
}

void Extras::setImplementation(std::unique_ptr<ExtrasImpl> impl) { impl_ = std::move(impl); }

const char* Extras::getUniqueID() {
    const char* id = impl_ ? impl_->getUniqueID() : nullptr;
    return id ? id : kFallbackUniqueID;
}

// The desktop implementation answers null when the settings hold no version, which comes out here
// as 1.0.0. A text from the implementation belongs to it, so copy it if it must outlast the next
// call or a replacement.
const char* Extras::getVersion() {
    const char* version = impl_ ? impl_->getVersion() : nullptr;
    return version ? version : kFallbackVersion;
}

void Extras::doVibrate() {
    traceHost("doVibrate");
    if (impl_) impl_->doVibrate();
}

void Extras::loadAds(int kind) {
    traceAd("load", kind);
    if (impl_) impl_->loadAds(kind);
}

void Extras::showAds(int kind) {
    traceAd("show", kind);
    if (impl_) impl_->showAds(kind);
}

void Extras::hideAds(int kind) {
    traceAd("hide", kind);
    if (impl_) impl_->hideAds(kind);
}

void Extras::signInUser() {
    traceHost("signInUser");
    if (impl_) impl_->signInUser();
}

void Extras::signOutUser() {
    traceHost("signOutUser");
    if (impl_) impl_->signOutUser();
}

void Extras::showAllAchievements() {
    traceHost("showAllAchievements");
    if (impl_) impl_->showAllAchievements();
}

void Extras::showAllLeaderboards() {
    traceHost("showAllLeaderboards");
    if (impl_) impl_->showAllLeaderboards();
}

void Extras::unlockAchievementThis(std::string id) {
    // The trace has to read id first: the move below may leave it empty.
    traceHost("unlockAchievementThis", {id});
    if (impl_) impl_->unlockAchievementThis(std::move(id));
}

void Extras::incrementAchievementThis(std::string id, int steps) {
    traceHost("incrementAchievementThis", {id, steps});
    if (impl_) impl_->incrementAchievementThis(std::move(id), steps);
}

void Extras::updateLeaderboardThis(std::string id, std::int64_t score) {
    traceHost("updateLeaderboardThis", {id, score});
    if (impl_) impl_->updateLeaderboardThis(std::move(id), score);
}

void Extras::showShareContent() {
    traceHost("showShareContent");
    if (impl_) impl_->showShareContent();
}

void Extras::openAppStore() {
    traceHost("openAppStore");
    if (impl_) impl_->openAppStore();
}

void Extras::showFBPage() {
    traceHost("showFBPage");
    if (impl_) impl_->showFBPage();
}

void Extras::showTwitterPage() {
    traceHost("showTwitterPage");
    if (impl_) impl_->showTwitterPage();
}

void Extras::openMoreGamePage() {
    traceHost("openMoreGamePage");
    if (impl_) impl_->openMoreGamePage();
}

void Extras::sharePhoto(std::string path) {
    traceHost("sharePhoto", {path});
    if (impl_) impl_->sharePhoto(std::move(path));
}

void Extras::savePhoto(std::string path) {
    traceHost("savePhoto", {path});
    if (impl_) impl_->savePhoto(std::move(path));
}
