// The build-time language file builder: the strict checks of the tool and its exit status.
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/restxt.h"
#include "platform/error.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

std::string fixture_path(const std::string& name) {
    return std::string(PELMORO_TEST_DATA) + "/restxt/" + name;
}

// Returns the message of a refused build, or an empty text when the build was accepted. Other
// exception types are not caught and fail the test by themselves.
std::string build_error(const std::vector<std::string>& lines, bool strict) {
    try {
        app::res_build_image(lines, strict);
    } catch (const platform::Error& e) {
        return e.what();
    }
    return "";
}

TEST(ResBuild, StrictBuildRejectsTextFormsThatWouldHideTexts) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> expected; // parts of the message
    };
    const std::vector<Case> cases = {
        {{"301\tx\t1", "10\ta", "10\tb"}, {"line 3", "10", "repeats", "line 2"}},
        {{"301\tx\t1", "10\ta", "20\tb", "", "15\tc"}, {"line 5", "15", "line 3"}},
        {{"301\tx\t1", "-4\ta"}, {"line 2", "-4", "negative"}},
        {{"301\tx\t1", "10\ta", "40000\tb"}, {"line 3", "40000", "range"}},
        {{"301\tx\t1", "10\ta", "-32769\tb"}, {"line 3", "range"}},
        {{"301\tx\t1", "10\t" + std::string(32768, 'x')}, {"line 2", "32767"}},
        {{}, {"line 1", "header"}},
    };
    for (const Case& c : cases) {
        const std::string msg = build_error(c.lines, true);
        // The size check keeps back() away from the case without lines.
        ASSERT_FALSE(msg.empty()) << "accepted: " << (c.lines.size() > 1 ? c.lines.back() : "");
        for (const std::string& part : c.expected)
            EXPECT_NE(msg.find(part), std::string::npos) << "'" << part << "' not in: " << msg;
    }
}

TEST(ResBuild, ProgramRebuildKeepsTheOrderOfTheTextForm) {
    // Only the range and the record length are checked outside the tool.
    EXPECT_EQ(build_error({"301\tx\t1", "20\ta", "10\tb", "10\tc", "-1\td"}, false), "");
    // 40000 is refused even though the falling, repeated and negative numbers above pass without
    // strict.
    EXPECT_NE(build_error({"301\tx\t1", "40000\tb"}, false), "");
    // The longest text that fits a record, and numbers written with halves to even.
    EXPECT_EQ(build_error({"301\tx\t1", "10\t" + std::string(32767, 'x')}, true), "");
    EXPECT_EQ(build_error({"301\tx\t1", "10.5\ta", "11.5\tb"}, true), ""); // 10 and 12
    // 10.5 becomes 10, so the 10 after it is a repeat.
    EXPECT_NE(build_error({"301\tx\t1", "10.5\ta", "10\tb"}, true), "");
}

// All three failures aim at the same existing file: a bad number, a bad order and a missing input.
// The successful build at the end shows that this path really is the one written, so the unchanged
// contents before it mean something.
TEST(ResBuild, FailedBuildLeavesTheOldFile) {
    testsupport::TempDir dir;
    const std::string res = dir.write("pelmoro.res", "old contents");
    EXPECT_THROW(app::res_build_file(fixture_path("number_out_of_range.txt"), res, true),
                 platform::Error);
    EXPECT_THROW(app::res_build_file(fixture_path("not_ascending.txt"), res, true),
                 platform::Error);
    EXPECT_THROW(app::res_build_file(dir.file("missing.txt"), res, true), platform::Error);
    EXPECT_EQ(dir.read("pelmoro.res"), "old contents");

    app::res_build_file(fixture_path("sample.txt"), res, true);
    EXPECT_NE(dir.read("pelmoro.res"), "old contents");
}

// Runs the tool itself when it has been built beside the tests.
TEST(ResBuild, ToolExitStatusAndMessage) {
    // Found relative to the test program's folder, so the test depends on the layout of the build
    // tree.
    const QString tool = QCoreApplication::applicationDirPath() + "/../tools/res_build/res_build";
    if (!platform::file_exists(tool.toStdString())) GTEST_SKIP() << "res_build not built";
    testsupport::TempDir dir;
    // Returns the exit code and puts the error output into err. A crash gives -1, so that it
    // cannot pass for the status 1 of a reported error.
    auto run = [&](const std::string& txt, std::string& err) {
        QProcess p;
        p.start(tool, {QString::fromStdString(txt), QString::fromStdString(dir.file("out.res"))});
        EXPECT_TRUE(p.waitForFinished(-1));
        err = p.readAllStandardError().toStdString();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    std::string err;
    EXPECT_EQ(run(fixture_path("sample.txt"), err), 0) << err;
    EXPECT_TRUE(platform::file_exists(dir.file("out.res")));
    // The tool is given no switch for strictness, yet refuses numbers out of order; the message
    // has to name the line, or the file when the input is missing.
    EXPECT_EQ(run(fixture_path("not_ascending.txt"), err), 1);
    EXPECT_NE(err.find("line 4"), std::string::npos) << err;
    EXPECT_EQ(run(dir.file("missing.txt"), err), 1);
    EXPECT_NE(err.find("missing.txt"), std::string::npos) << err;
}

} // namespace
