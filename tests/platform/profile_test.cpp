#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/profile.h"
#include "support/temp_dir.h"

using namespace platform;
using testsupport::TempDir;

namespace {
const std::optional<std::string> kNone = std::nullopt;
}

TEST(Profile, ReadsValues) {
    struct Case {
        const char* file;
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"[Main]\r\nA=1\r\n", "Main", "A", "1"},
        // names match without regard to letter case and surrounding blanks
        {"[main]\r\nKEY=x\r\n", "MAIN", "key", "x"},
        {"  [ Main ]  \r\n  Foto_opt  =  0 5/1  \r\n", "Main", "Foto_opt ", "0 5/1"},
        {"[Main]\r\nscale=25000\r\n", "Main", "Scale", "25000"},
        {"[\xC4rger]\r\n\xFC=1\r\n", "\xE4RGER", "\xDC", "1"},
        // one pair of quotes is removed, blanks inside them stay
        {"[S]\r\nA=\"  x  \"\r\n", "S", "A", "  x  "},
        {"[S]\r\nA='y'\r\n", "S", "A", "y"},
        {"[S]\r\nA=\"\"z\"\"\r\n", "S", "A", "\"z\""},
        {"[S]\r\nA=\"x\r\n", "S", "A", "\"x"},
        {"[S]\r\nA=\"x'\r\n", "S", "A", "\"x'"},
        // the value is everything after the first equals sign
        {"[S]\r\nA=b=c\r\n", "S", "A", "b=c"},
        {"[S]\r\nA=\r\n", "S", "A", ""},
        // CR alone, LF alone, no final line end
        {"[S]\rA=1\rB=2", "S", "B", "2"},
        {"[S]\nA=1\nB=2\n", "S", "B", "2"},
        // the first of two sections and the first of two keys count
        {"[S]\r\nA=1\r\nA=9\r\n[s]\r\nA=2\r\nB=3\r\n", "S", "A", "1"},
        {"[S]\r\nA=1\r\n[s]\r\nB=3\r\n", "S", "B", "default"},
        // comments, keys outside any section and lines without "=" are not keys
        {"[S]\r\n;A=5\r\n", "S", "A", "default"},
        {"A=5\r\n[S]\r\n", "S", "A", "default"},
        {"[S]\r\nA\r\n", "S", "A", "default"},
        {"[S]\r\nA=1\r\n", "T", "A", "default"},
        {"[S]\r\nA=1\r\n", "S", "B", "default"},
        {"[S]\r\nA=1\r\n", "", "A", "default"},
        {"", "S", "A", "default"},
        {"[S\r\nA=1\r\n", "S", "A", "default"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::string f = dir.write("p.ini", c.file);
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "default", f), c.expected)
            << c.file << " / " << c.section << " / " << c.key;
    }
}

TEST(Profile, MissingFileGivesDefault) {
    TempDir dir;
    EXPECT_EQ(GetPrivateProfileString("Main", "A", "def", dir.file("none.ini")), "def");
    EXPECT_EQ(GetPrivateProfileInt("Main", "A", 7, dir.file("none.ini")), 7);
    EXPECT_TRUE(GetPrivateProfileKeys("Main", dir.file("none.ini")).empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.ini")));
}

TEST(Profile, LongValueIsCutToTheBuffer) {
    TempDir dir;
    std::string value(1100, 'v');
    value[1022] = 'x';
    std::string f = dir.write("p.ini", "[S]\r\nA=" + value + "\r\n");
    std::string got = GetPrivateProfileString("S", "A", "", f, 1024);
    EXPECT_EQ(got.size(), 1023u);
    EXPECT_EQ(got.back(), 'x');
    EXPECT_EQ(GetPrivateProfileString("S", "A", "", f).size(), 1100u);
}

TEST(Profile, ReadsIntegers) {
    struct Case {
        const char* value; // nullptr: key missing
        int expected;
    } cases[] = {
        {" 5", 5},       {"-12abc", -12}, {"abc", 0},         {"", 99},   {nullptr, 99},
        {"  42  ", 42},  {"\"7\"", 7},    {"3.9", 3},         {"-", 0},   {"+8", 8},
        {"0", 0},        {"1 2 3", 1},    {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::string text = "[S]\r\n";
        if (c.value) text += std::string("K=") + c.value + "\r\n";
        std::string f = dir.write("p.ini", text);
        EXPECT_EQ(GetPrivateProfileInt("S", "K", 99, f), c.expected) << (c.value ? c.value : "(missing)");
    }
}

TEST(Profile, Writes) {
    struct Case {
        const char* before; // nullptr: no file
        const char* section;
        std::optional<std::string> key;
        std::optional<std::string> value;
        const char* after; // nullptr: still no file
    } cases[] = {
        // creates file, section and key
        {nullptr, "Main", "A", "1", "[Main]\r\nA=1\r\n"},
        {"", "Main", "A", "1", "[Main]\r\nA=1\r\n"},
        // replaces the value, keeping the key's spelling, comments and other lines
        {"; note\r\n[Main]\r\nFoo = old\r\nBar=2\r\n", "MAIN", "FOO", "new",
         "; note\r\n[Main]\r\nFoo=new\r\nBar=2\r\n"},
        // a new key goes to the end of its section, before the blank lines closing it
        {"[A]\r\nx=1\r\n\r\n\r\n[B]\r\ny=2\r\n", "a", "z", "3", "[A]\r\nx=1\r\nz=3\r\n\r\n\r\n[B]\r\ny=2\r\n"},
        {"[A]\r\n\r\n[B]\r\n", "A", "z", "3", "[A]\r\nz=3\r\n\r\n[B]\r\n"},
        // a new section is appended after one blank line
        {"[A]\r\nx=1\r\n", "B", "y", "2", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
        {"[A]\r\nx=1\r\n\r\n", "B", "y", "2", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
        {"[A]\r\nx=1", "B", "y", "2", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
        // files with other line ends are written back with CR LF
        {"[A]\nx=1\ry=2\n", "A", "x", "5", "[A]\r\nx=5\r\ny=2\r\n"},
        // names are stored without surrounding blanks
        {"[Main]\r\n", " Main ", "Foto_opt ", "0 5/1", "[Main]\r\nFoto_opt=0 5/1\r\n"},
        {"[Main]\r\n", "Main", "E", "", "[Main]\r\nE=\r\n"},
        // no value deletes the key (every copy of it in the section)
        {"[A]\r\nx=1\r\ny=2\r\nX=3\r\n", "A", "x", kNone, "[A]\r\ny=2\r\n"},
        {"[A]\r\ny=2\r\n", "A", "x", kNone, "[A]\r\ny=2\r\n"},
        {nullptr, "A", "x", kNone, nullptr},
        // no key deletes the whole section with its lines
        {"[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "a", kNone, kNone, "[B]\r\ny=2\r\n"},
        {"[B]\r\ny=2\r\n\r\n[A]\r\nx=1\r\n; c\r\n", "A", kNone, kNone, "[B]\r\ny=2\r\n\r\n"},
        {nullptr, "A", kNone, kNone, nullptr},
        // duplicate sections: the first one is written
        {"[S]\r\nA=1\r\n[s]\r\nA=2\r\n", "S", "A", "5", "[S]\r\nA=5\r\n[s]\r\nA=2\r\n"},
        {"[S]\r\nA=1\r\n[s]\r\nB=2\r\n", "S", "B", "5", "[S]\r\nA=1\r\nB=5\r\n[s]\r\nB=2\r\n"},
        // a value cannot add lines to the file
        {"[Main]\r\n", "Main", "A", "1\r\n[Evil]\r\nk=v", "[Main]\r\nA=1\r\n"},
        {"[Main]\r\n", "Main", "A", "1\rB=2", "[Main]\r\nA=1\r\n"},
        {"[Main]\r\n", "Main\n[X]", "A", "1", "[Main]\r\nA=1\r\n"},
        // the section name with umlauts, by the code page's letter case
        {"[\xC4rger]\r\n", "\xE4rger", "k", "v", "[\xC4rger]\r\nk=v\r\n"},
    };
    TempDir dir;
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "w" + std::to_string(n++) + ".ini";
        std::string f = c.before ? dir.write(name, c.before) : dir.file(name);
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, f)) << name;
        if (c.after) {
            EXPECT_EQ(dir.read(name), c.after) << name;
        } else {
            EXPECT_FALSE(std::filesystem::exists(f)) << name;
        }
    }
}

TEST(Profile, WrittenValuesReadBack) {
    TempDir dir;
    std::string f = dir.file("pelmoro.ini");
    ASSERT_TRUE(WritePrivateProfileString("Main", "Pr_act", "Standard", f));
    ASSERT_TRUE(WritePrivateProfileString("Main", "Pr_0", "Standard", f));
    ASSERT_TRUE(WritePrivateProfileString("Standard", "Time", "+0", f));
    ASSERT_TRUE(WritePrivateProfileString("Main", "scale", " 50000", f));
    EXPECT_EQ(GetPrivateProfileString("main", "PR_ACT", "", f), "Standard");
    EXPECT_EQ(GetPrivateProfileInt("Main", "Scale", 0, f), 50000);
    EXPECT_EQ(GetPrivateProfileString("Standard", "Time", "", f), "+0");
    EXPECT_EQ(GetPrivateProfileKeys("Main", f), (std::vector<std::string>{"Pr_act", "Pr_0", "scale"}));
    EXPECT_EQ(GetPrivateProfileSections(f), (std::vector<std::string>{"Main", "Standard"}));
}

TEST(Profile, ListsKeysAndSections) {
    TempDir dir;
    std::string f = dir.write("p.ini", "x=0\r\n[A]\r\n; c\r\nk1=1\r\nK1=2\r\nk2=\r\n\r\n[b]\r\n[a]\r\nk3=3\r\n");
    EXPECT_EQ(GetPrivateProfileKeys("a", f), (std::vector<std::string>{"k1", "k2"}));
    EXPECT_TRUE(GetPrivateProfileKeys("B", f).empty());
    EXPECT_TRUE(GetPrivateProfileKeys("C", f).empty());
    EXPECT_EQ(GetPrivateProfileSections(f), (std::vector<std::string>{"A", "b"}));
}

TEST(Profile, EveryCallReadsTheFileAgain) {
    TempDir dir;
    std::string f = dir.write("p.ini", "[S]\r\nA=1\r\n");
    EXPECT_EQ(GetPrivateProfileString("S", "A", "", f), "1");
    dir.write("p.ini", "[S]\r\nA=2\r\n");
    EXPECT_EQ(GetPrivateProfileString("S", "A", "", f), "2");
    // a write works on the file as it is now, not as it was read before
    dir.write("p.ini", "[S]\r\nA=3\r\nB=4\r\n");
    ASSERT_TRUE(WritePrivateProfileString("S", "C", "5", f));
    EXPECT_EQ(dir.read("p.ini"), "[S]\r\nA=3\r\nB=4\r\nC=5\r\n");
}

TEST(Profile, WriteKeepsModeAndLeavesNoTemporaryFile) {
    TempDir dir;
    std::string f = dir.write("p.ini", "[S]\r\nA=1\r\n");
    ASSERT_EQ(chmod(f.c_str(), 0640), 0);
    ASSERT_TRUE(WritePrivateProfileString("S", "A", "2", f));
    struct stat st {};
    ASSERT_EQ(stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(Profile, FailedWritesReportFalseAndChangeNothing) {
    TempDir dir;
    // the file's folder does not exist
    EXPECT_FALSE(WritePrivateProfileString("S", "A", "1", dir.file("no/p.ini")));
    // the "file" is a folder: it cannot be read, so it must not be replaced
    std::filesystem::create_directory(dir.file("d.ini"));
    dir.write("d.ini/keep", "x");
    EXPECT_FALSE(WritePrivateProfileString("S", "A", "1", dir.file("d.ini")));
    EXPECT_EQ(dir.read("d.ini/keep"), "x");
    // names that would read back as something else
    std::string f = dir.write("p.ini", "[S]\r\n");
    EXPECT_FALSE(WritePrivateProfileString("S", "a=b", "1", f));
    EXPECT_FALSE(WritePrivateProfileString("S", "[T]", "1", f));
    EXPECT_FALSE(WritePrivateProfileString("S", "", "1", f));
    EXPECT_FALSE(WritePrivateProfileString("", "A", "1", f));
    EXPECT_EQ(dir.read("p.ini"), "[S]\r\n");
}
