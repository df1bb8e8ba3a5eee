#include "support/scripted_boxes_fixture.h"

namespace testsupport {

ScriptedBoxesScope::ScriptedBoxesScope() {
    auto b = std::make_unique<platform::ScriptedBoxes>();
    b->on_unexpected = [](const std::string& text) {
        ADD_FAILURE() << "unexpected question: " << text;
    };
    boxes_ = b.get();
    previous_ = platform::set_boxes(std::move(b));
}

ScriptedBoxesScope::~ScriptedBoxesScope() {
    if (!boxes_->msg_answers.empty() || !boxes_->input_answers.empty())
        ADD_FAILURE() << "answers left unused: " << boxes_->msg_answers.size() << " message, "
                      << boxes_->input_answers.size() << " input";
    platform::set_boxes(std::move(previous_));
}

namespace {

// Opens a scope when a test starts (before its fixture is made) and closes it when the test
// has ended (after its fixture is gone).
class SkriptBoxenJeTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { scope_ = std::make_unique<ScriptedBoxesScope>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { scope_.reset(); }

private:
    std::unique_ptr<ScriptedBoxesScope> scope_;
};

} // namespace

void scripted_boxes_for_every_test() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SkriptBoxenJeTest);
}

} // namespace testsupport
