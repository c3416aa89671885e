package org.pimbrella.app;

/**
 * Sign-in, achievements and leaderboards. The game offers these requests but
 * makes none of them today; a games-services SDK implements this and is
 * returned from {@link PimbrellaActivity#createPlayerServices()}.
 *
 * <p>All calls come on the UI thread.
 */
public interface PlayerServices {
    void signIn();

    void signOut();

    void showAchievements();

    void showLeaderboards();

    void unlockAchievement(String id);

    void incrementAchievement(String id, int steps);

    void submitScore(String leaderboardId, long score);
}
