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

} // namespace testsupport
