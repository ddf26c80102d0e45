#pragma once

#include "engine/input/TouchListener.h"

// The listener every framework touch widget takes its touches with: it swallows a touch the
// widget accepts and hands began/moved/ended to the widget's own (overridable) handlers. The
// listener comes back retained; the widget removes it from the dispatcher and releases it.
template <class Widget>
bb::TouchListener* retainSwallowingTouchListener(Widget* widget) {
    bb::TouchListener* listener = bb::TouchListener::create();
    listener->retain();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [widget](bb::Touch* t, bb::Event* e) { return widget->onTouchBegan(t, e); };
    listener->onTouchMoved = [widget](bb::Touch* t, bb::Event* e) { widget->onTouchMoved(t, e); };
    listener->onTouchEnded = [widget](bb::Touch* t, bb::Event* e) { widget->onTouchEnded(t, e); };
    return listener;
}
