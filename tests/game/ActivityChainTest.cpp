// The activity chain that the scenes, the strip and the autoplay read: one
// path through every activity, each link the same both ways.
#include <gtest/gtest.h>

#include <set>

#include "app/ActivityChain.h"
#include "app/SceneRegistry.h"

namespace {

using activities::kNone;

TEST(ActivityChainTest, OnePathThroughEveryActivityLinkedBothWays) {
    auto chain = activities::chain();
    // ASSERT rather than EXPECT: the right count, with the check below that no scene repeats, is
    // what makes the loop cover the whole chain.
    ASSERT_EQ(chain.size(), static_cast<size_t>(activities::kActivityCount));
    std::set<int> scenes;
    for (size_t i = 0; i < chain.size(); ++i) {
        const activities::Activity& a = chain[i];
        SCOPED_TRACE(a.name);
        EXPECT_TRUE(scenes.insert(a.scene).second) << "scene " << a.scene << " twice";
        EXPECT_GE(a.scene, scenes::kGirlFaceSpa);
        EXPECT_LE(a.scene, scenes::kLast);
        // Neighbours are compared by position, so a link that skips an activity or loops back
        // fails here; only the two ends hold kNone.
        EXPECT_EQ(a.previous, i == 0 ? kNone : chain[i - 1].scene);
        EXPECT_EQ(a.next, i + 1 == chain.size() ? kNone : chain[i + 1].scene);
        // Compares addresses, not contents: chain() has to give a view of the very entries
        // activityOf() returns, as a copy would fail.
        EXPECT_EQ(activities::activityOf(a.scene), &a);
    }
    EXPECT_EQ(activities::activityOf(scenes::kLevel), nullptr);
}

TEST(ActivityChainTest, NavigationLeadsToTheStripAndAlongTheChain) {
    using activities::navigationTarget;
    EXPECT_EQ(navigationTarget(scenes::kGirlBackSpa, activities::kNavActivities), scenes::kLevel);
    EXPECT_EQ(navigationTarget(scenes::kGirlBackSpa, activities::kNavPrevious), kNone);
    EXPECT_EQ(navigationTarget(scenes::kGirlDressUp, activities::kNavNext), scenes::kBoyBackSpa);
    EXPECT_EQ(navigationTarget(scenes::kBoyDressUp, activities::kNavNext), kNone);
    // The main scene is no activity, so it has no next one to lead to.
    EXPECT_EQ(navigationTarget(scenes::kMain, activities::kNavNext), kNone);
}

}  // namespace
