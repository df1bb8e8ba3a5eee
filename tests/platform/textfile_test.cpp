/*
 * Checks reading and writing of text lines against real files in a temporary folder. The same
 * bytes go through read_lines in one call and through LineReader step by step, and both must give
 * the same lines. LineWriter collects its output and touches the target only in commit, so the
 * tests compare the file before and after that call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/textfile.h"
#include "support/temp_dir.h"

using namespace platform;
using testsupport::TempDir;

namespace {
using Lines = std::vector<std::string>;
}

// CR, LF and CR LF each end one line, and an end at the very end of the file opens no further
// empty line. In "a\n\rb" LF and CR are two ends, so an empty line lies between; in "a\r\r\nb" the
// first CR ends "a" and CR LF ends the empty line.
TEST(TextFile, SplitsLinesAtEveryLineEnd) {
    struct Case {
        std::string data;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\n", {"a", "b", "c"}},
        {"\r\n", {""}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\xE4\xF6\xFC\x80\tx \r\n", {"\xE4\xF6\xFC\x80\tx "}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::string f = dir.write("t.txt", c.data);
        Lines got;
        ASSERT_TRUE(read_lines(f, got));
        EXPECT_EQ(got, c.lines) << c.data;

        LineReader in(f);
        ASSERT_TRUE(in.is_open());
        Lines read;
        std::string line;
        // eof must turn true together with the last line, and at once for an empty file; otherwise
        // the read inside the loop would fail.
        while (!in.eof()) {
            ASSERT_TRUE(in.read_line(line));
            read.push_back(line);
        }
        EXPECT_FALSE(in.read_line(line));
        EXPECT_EQ(read, c.lines) << c.data;
    }
}

TEST(TextFile, UnreadableFilesAreRefused) {
    TempDir dir;
    Lines got{"old"};
    EXPECT_FALSE(read_lines(dir.file("missing.txt"), got));
    // On Linux a folder can be opened for reading and fails only at the first read, so the open
    // has to detect it.
    EXPECT_FALSE(read_lines(dir.path(), got));
    LineReader in;
    EXPECT_FALSE(in.open(dir.file("missing.txt")));
    EXPECT_FALSE(in.open(dir.path()));
    EXPECT_FALSE(in.is_open());
    std::string line;
    EXPECT_FALSE(in.read_line(line));
    // A reader that never opened reports the end, so a loop on eof stops at once.
    EXPECT_TRUE(in.eof());
}

TEST(TextFile, WriterWritesCrLfOnCommit) {
    TempDir dir;
    std::string f = dir.write("out.txt", "old\r\n");
    LineWriter w(f);
    w.write_line("one");
    // write adds no line end; the empty write_line that follows supplies it.
    w.write("two");
    w.write_line("");
    EXPECT_EQ(dir.read("out.txt"), "old\r\n"); // nothing written before commit
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(dir.read("out.txt"), "one\r\ntwo\r\n");
}

TEST(TextFile, WriterAppends) {
    TempDir dir;
    std::string f = dir.file("log.txt");
    // Appending to a file that does not exist yet creates it.
    LineWriter first(f, true);
    first.write_line("a");
    ASSERT_TRUE(first.commit());
    LineWriter second(f, true);
    second.write_line("b");
    ASSERT_TRUE(second.commit());
    EXPECT_EQ(dir.read("log.txt"), "a\r\nb\r\n");
}

TEST(TextFile, FailedCommitLeavesTheOldFile) {
    TempDir dir;
    LineWriter nowhere(dir.file("no/such/folder/x.txt"));
    nowhere.write_line("x");
    EXPECT_FALSE(nowhere.commit());

    std::filesystem::create_directory(dir.file("sub"));
    dir.write("sub/keep", "k");
    // Neither mode may replace a folder. The file inside would be gone if commit had moved or
    // removed the folder first.
    for (bool append : {false, true}) {
        LineWriter onto_folder(dir.file("sub"), append);
        onto_folder.write_line("x");
        EXPECT_FALSE(onto_folder.commit());
        EXPECT_EQ(dir.read("sub/keep"), "k");
    }
}
