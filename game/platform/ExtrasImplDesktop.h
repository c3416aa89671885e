// Platform services on a desktop: there is no ad network, player account or
// share sheet, so those requests are logged and dropped; the store and social
// pages open in the browser, sharing copies a short text to the clipboard and
// vibration rumbles a haptic device when one is connected (both through the
// engine's device).
#pragma once

#include <string>

#include "platform/ExtrasImpl.h"

class ExtrasImplDesktop : public ExtrasImpl {
public:
    explicit ExtrasImplDesktop(Extras* owner);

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
    // The photo already lies in the user's pictures folder; a host that
    // hands files on (a browser's download) gets it.
    void savePhoto(std::string path) override;
    // The share sheet where the platform has one (a browser); else the
    // photos' folder opens and a note says where it is.
    void sharePhoto(std::string path) override;

private:
    void openSetting(const char* what, const std::string& url);

    Extras* owner_;
    std::string version_;
};
