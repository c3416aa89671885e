// A fresh director for every test, with a running scene to put nodes in.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace pe::test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::reset(); }

    static constexpr float kFrame = 1.0f / 60;
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kFrame);
    }
    // A node with a size, added to the scene.
    Node* box(Vec2 pos, Size size, Vec2 anchor = {0.5f, 0.5f}) {
        Node* n = Node::create();
        n->setContentSize(size);
        n->setAnchorPoint(anchor);
        n->setPosition(pos);
        scene->addChild(n);
        return n;
    }

    Scene* scene = nullptr;
};

}  // namespace pe::test
