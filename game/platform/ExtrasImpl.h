// What a platform offers the game: ads, vibration, IDs, sign-in,
// achievements, leaderboards, sharing, the store and social pages, and a
// place for the player's photos.
// One implementation per platform sits behind the Extras facade.
#pragma once

#include <cstdint>
#include <string>

class Extras;

class ExtrasImpl {
public:
    virtual const char* getUniqueID() = 0;
    virtual const char* getVersion() = 0;
    virtual void doVibrate() = 0;
    virtual void loadAds(int kind) = 0;
    virtual void showAds(int kind) = 0;
    virtual void hideAds(int kind) = 0;
    virtual void signInUser() = 0;
    virtual void signOutUser() = 0;
    virtual void showAllAchievements() = 0;
    virtual void showAllLeaderboards() = 0;
    virtual void unlockAchievementThis(std::string id) = 0;
    virtual void incrementAchievementThis(std::string id, int steps) = 0;
    virtual void updateLeaderboardThis(std::string id, std::int64_t score) = 0;
    virtual void showShareContent() = 0;
    virtual void openAppStore() = 0;
    virtual void showFBPage() = 0;
    virtual void showTwitterPage() = 0;
    virtual void openMoreGamePage() = 0;
    // Hands a photo the game has written (a PNG at `path`) to the player:
    // the gallery on a phone, a download in a browser.
    virtual void savePhoto(std::string path) = 0;
    // Shares a photo of the album (a grown-up asked, past the gate).
    virtual void sharePhoto(std::string path) = 0;
    virtual ~ExtrasImpl() = default;
};

// Which implementation createExtrasObject makes off Android.
enum class ExtrasBackend {
    Desktop,  // logs, opens addresses, uses the clipboard and haptics
    Jni,      // calls the Java host class through the JNI bridge
};
void setExtrasBackend(ExtrasBackend backend);

// The platform's implementation for `owner`; the caller owns the result.
// Android always gets the JNI implementation.
ExtrasImpl* createExtrasObject(Extras* owner);
