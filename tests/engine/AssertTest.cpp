// Misuse that release builds pass over in silence stops a debug build with
// a line saying what to mend.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace pe::test {
namespace {

// A reference whose memory outlives its last release, so that a second
// release meets a count of zero rather than freed memory.
struct Kept : Ref {
    static void operator delete(void*) {}
};

class AssertTest : public EngineTest {
protected:
    void SetUp() override {
#ifdef NDEBUG
        GTEST_SKIP() << "the engine's checks are compiled into debug builds only";
#endif
        EngineTest::SetUp();
    }
};

TEST_F(AssertTest, MisuseStopsWithAMessageNamingTheMistake) {
    Node* node = box({0, 0}, {1, 1});
    EXPECT_DEATH(node->addChild(nullptr), "addChild: the child is null");
    EXPECT_DEATH(node->addChild(node), "a node cannot be its own child");
    EXPECT_DEATH(Sequence::create(std::vector<FiniteTimeAction*>{}), "Sequence/Spawn: no actions given");
    EXPECT_DEATH(Sequence::create({DelayTime::create(1), nullptr}), "an action in the list is null");
    EXPECT_DEATH(
        {
            auto* loose = new Kept();
            loose->release();
            loose->release();
        },
        "this reference is already free");
}

}  // namespace
}  // namespace pe::test
