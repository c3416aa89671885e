// The wind-down timer and the goodnight screen. With the timer set in the
// grown-ups' corner (10, 20 or 30 minutes of play, counted in game time
// from the launch or from the setting), the step in progress may finish
// when the time is up: the goodnight shows at the next change of screen, at
// once on the title and strip screens, and at the latest a minute after.
// It dims the light over the running screen, the children yawn and fall
// asleep, the music stops, and it stays: only the grown-ups' gate (its
// "Grown-ups" words) leaves it. No countdown is ever shown. Relaunched
// within an hour of it, the game shows it again on the main screen.
// Traced as {"ev":"goodnight","op":"show"|"leave"}; "goodnight": true in the
// dump's state while it shows.
#pragma once

namespace pe {
class Node;
}

namespace goodnight {

// Counts the play time from now (at launch, and when the timer is set).
void startClock();
// The router changed the screen: a step allowed to finish has finished.
void sceneChanged();
// Lays the goodnight over `mainScreen` when it last showed less than an hour ago.
void showAgainIfRecent(pe::Node* mainScreen);
bool showing();

// How long the step in progress may go on after the time is up, seconds.
inline constexpr float kGraceSeconds = 60;
// How long after a goodnight a relaunch shows it again, seconds.
inline constexpr long long kStaysSeconds = 3600;

}  // namespace goodnight
