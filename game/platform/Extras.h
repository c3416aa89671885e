// The facade the game calls for platform services. It forwards to its
// implementation and answers fixed texts when it has none.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ExtrasImpl.h"

class Extras {
public:
    // A new facade with the platform's implementation; the caller owns it.
    static Extras* create();

    Extras() = default;
    Extras(const Extras&) = delete;
    Extras& operator=(const Extras&) = delete;

    // Replaces the implementation with the platform's and returns it.
    ExtrasImpl* createObject();
    // Replaces the implementation (null: none).
    void setImplementation(std::unique_ptr<ExtrasImpl> impl);
    ExtrasImpl* getImplementation() const { return impl_.get(); }

    const char* getUniqueID();
    const char* getVersion();
    bool isInternetConnected() const { return false; }

    void doVibrate();
    void loadAds(int kind);
    void showAds(int kind);
    void hideAds(int kind);
    void signInUser();
    void signOutUser();
    void showAllAchievements();
    void showAllLeaderboards();
    void unlockAchievementThis(std::string id);
    void incrementAchievementThis(std::string id, int steps);
    void updateLeaderboardThis(std::string id, std::int64_t score);
    void showShareContent();
    void openAppStore();
    void showFBPage();
    void showTwitterPage();
    void openMoreGamePage();
    void savePhoto(std::string path);
    void sharePhoto(std::string path);

private:
    std::unique_ptr<ExtrasImpl> impl_;
};
