#pragma once
// Installs platform::ScriptedBoxes for one test: an unexpected question fails the test.
#include <gtest/gtest.h>

#include <memory>

#include "platform/boxes.h"

namespace testsupport {

class ScriptedBoxesScope {
public:
    ScriptedBoxesScope();
    ~ScriptedBoxesScope();
    platform::ScriptedBoxes& boxes() { return *boxes_; }
    platform::ScriptedBoxes* operator->() { return boxes_; }

private:
    platform::ScriptedBoxes* boxes_;
    std::unique_ptr<platform::Boxes> previous_;
};

// Called by every test main after InitGoogleTest: each test runs inside a ScriptedBoxesScope
// of its own, so that a box it did not script (none answered, none recorded on purpose)
// fails it. A test that answers boxes installs its own scope over this one.
void scripted_boxes_for_every_test();

} // namespace testsupport
