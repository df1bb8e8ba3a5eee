/*
 * Runs the linked GoogleTest cases while a QCoreApplication exists, and returns their result as
 * the exit code.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/comma_locale.h"

#include "support/sanitizer_options.h"
#include "support/scripted_boxes_fixture.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testsupport::numbers_as_at_start();
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::scripted_boxes_for_every_test();
    return RUN_ALL_TESTS();
}
