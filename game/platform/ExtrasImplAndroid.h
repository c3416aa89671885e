// Platform services from the Java host activity: each operation calls one
// static method of the host class through the engine's JNI bridge. A method
// the host lacks is skipped; an exception a host method throws is logged and
// cleared, so the game goes on.
#pragma once

#include <string>

#include "platform/ExtrasImpl.h"

class ExtrasImplAndroid : public ExtrasImpl {
public:
    // The host activity class, as the Android start-up code names it.
    static constexpr const char* kHostClass = "org/pimbrella/app/PimbrellaActivity";

    // Reads the unique ID from the host once, here.
    explicit ExtrasImplAndroid(Extras* owner, std::string hostClass = kHostClass);

    const char* getUniqueID() override;
    const char* getVersion() override;
    void doVibrate() override;
    void loadAds(int kind) override;
    void showAds(int kind) override;
    void hideAds(int kind) override;
    void signInUser() override;
    void signOutUser() override;
    void showAllAchievements() override;
    void showAllLeaderboards() override;
    void unlockAchievementThis(std::string id) override;
    void incrementAchievementThis(std::string id, int steps) override;
    void updateLeaderboardThis(std::string id, std::int64_t score) override;
    void showShareContent() override;
    void openAppStore() override;
    void showFBPage() override;
    void showTwitterPage() override;
    void openMoreGamePage() override;
    void savePhoto(std::string path) override;
    void sharePhoto(std::string path) override;

private:
    void callVoid(const char* method);
    void callVoidWithInt(const char* method, int value);
    void callWithPath(const char* method, const std::string& path);

    Extras* owner_;
    std::string hostClass_;
    std::string uniqueID_ = "1234567890";
    std::string version_;  // the last answer, kept so its characters stay valid
};
