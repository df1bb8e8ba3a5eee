#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/comma_locale.h"

#include "support/sanitizer_options.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testsupport::numbers_as_at_start();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
