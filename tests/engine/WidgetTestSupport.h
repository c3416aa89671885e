// Touch driving and event recording for the widget and list view tests.
#pragma once

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Event.h"
#include "engine/ui/Widget.h"

namespace pe::test {

inline const char* eventName(ui::TouchEventType t) {
    switch (t) {
        case ui::TouchEventType::BEGAN: return "began";
        case ui::TouchEventType::MOVED: return "moved";
        case ui::TouchEventType::ENDED: return "ended";
        case ui::TouchEventType::CANCELED: return "canceled";
    }
    return "?";
}

class WidgetTest : public EngineTest {
protected:
    EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }
    void touch(TouchPhase phase, Vec2 at, int id = 0) {
        dispatcher().dispatchTouch(phase, id, at);
        AutoreleasePool::instance().drain();
    }
    void down(Vec2 at) { touch(TouchPhase::Began, at); }
    void move(Vec2 at) { touch(TouchPhase::Moved, at); }
    void up(Vec2 at) { touch(TouchPhase::Ended, at); }
    // A finger going from `from` to `to` in `steps` moves, one frame after each.
    void drag(Vec2 from, Vec2 to, int steps, bool lift = true) {
        down(from);
        for (int i = 1; i <= steps; ++i) {
            move(from + (to - from) * (float(i) / steps));
            frames(1);
        }
        if (lift) up(to);
    }

    // Records "<tag> <event>" for every touch event of the widget.
    void record(ui::Widget* w) {
        w->addTouchEventListener([this](Ref* sender, ui::TouchEventType t) {
            events.push_back(std::to_string(static_cast<Node*>(sender)->getTag()) + " " + eventName(t));
        });
    }
    std::vector<std::string> events;
};

}  // namespace pe::test
