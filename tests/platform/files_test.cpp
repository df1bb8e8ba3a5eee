#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/error.h"
#include "platform/files.h"
#include "support/temp_dir.h"

using namespace platform;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the lifetime of the object.
class EnvScope {
public:
    EnvScope(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvScope() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

mode_t mode_of(const std::string& p) {
    struct stat st {};
    stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

} // namespace

TEST(Files, ReadsAFileInPieces) {
    TempDir dir;
    std::string inhalt;
    for (int i = 0; i < 1000; ++i) inhalt += std::to_string(i) + "\r\n";
    const std::string pfad = dir.write("a.txt", inhalt);
    FileReader r;
    ASSERT_TRUE(r.open(pfad));
    EXPECT_EQ(r.size(), inhalt.size());
    // Two passes in pieces of different sizes give the file, then nothing more.
    for (size_t stueck : {size_t{7}, size_t{4096}}) {
        std::string buf;
        while (r.read(buf, stueck) > 0) {
        }
        EXPECT_TRUE(r.at_end());
        EXPECT_FALSE(r.failed());
        EXPECT_EQ(buf, inhalt);
        EXPECT_EQ(r.read(buf, stueck), 0u);
        ASSERT_TRUE(r.rewind());
        EXPECT_FALSE(r.at_end());
    }
    // An empty file ends at once; a folder and a missing file cannot be opened.
    FileReader leer;
    ASSERT_TRUE(leer.open(dir.write("leer.txt", "")));
    std::string buf;
    EXPECT_EQ(leer.read(buf, 10), 0u);
    EXPECT_TRUE(leer.at_end());
    // A named pipe is taken in whole when opened, then read and rewound as a file is.
    const std::string pipe = dir.file("pipe.txt");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::thread schreiber([&] { std::ofstream(pipe, std::ios::binary) << inhalt; });
    FileReader p;
    const bool offen = p.open(pipe);
    schreiber.join();
    ASSERT_TRUE(offen);
    EXPECT_EQ(p.size(), inhalt.size());
    for (int pass = 0; pass < 2; ++pass) {
        std::string teile;
        while (p.read(teile, 1000) > 0) {
        }
        EXPECT_TRUE(p.at_end());
        EXPECT_FALSE(p.failed());
        EXPECT_EQ(teile, inhalt);
        ASSERT_TRUE(p.rewind());
    }
    FileReader f;
    EXPECT_FALSE(f.open(dir.path()));
    EXPECT_FALSE(f.open(dir.file("fehlt.txt")));
    EXPECT_FALSE(f.open(""));
    EXPECT_EQ(f.read(buf, 10), 0u);
}

TEST(Files, ExistenceOfFilesAndFolders) {
    TempDir dir;
    dir.write("plain.wp", "x");
    dir.write("sub/inner.t", "y");
    fs::create_symlink(dir.file("plain.wp"), dir.file("link.wp"));
    fs::create_symlink(dir.file("gone.wp"), dir.file("dangling.wp"));
    // a name in the code page lies on the disk in UTF-8
    dir.write("M\xC3\xBCller.wp", "z");
    struct Case {
        std::string path;
        bool file, folder;
    } cases[] = {
        {dir.file("plain.wp"), true, false},    {dir.file("sub"), false, true},
        {dir.file("sub/inner.t"), true, false}, {dir.file("link.wp"), true, false},
        {dir.file("dangling.wp"), false, false}, {dir.file("missing"), false, false},
        {dir.file("M\xFCller.wp"), true, false}, {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file_exists(c.path), c.file) << c.path;
        EXPECT_EQ(folder_exists(c.path), c.folder) << c.path;
    }
    EXPECT_TRUE(is_hidden_name(".hidden"));
    EXPECT_FALSE(is_hidden_name("seen.wp"));
    EXPECT_FALSE(is_hidden_name(""));
}

TEST(Files, ListsFoldersSortedWithoutFollowingLinks) {
    TempDir dir;
    dir.write("b.wp", "1");
    dir.write("a.t", "2");
    dir.write(".hidden", "3");
    dir.write("sub/x.wp", "4");
    dir.write("\xC3\xA4.gpx", "5");
    fs::create_symlink(dir.path(), dir.file("loop"));           // a link to a folder
    fs::create_symlink(dir.file("b.wp"), dir.file("c_link.wp")); // a link to a file
    std::vector<DirEntry> got = list_dir(dir.path());
    struct Want {
        std::string name;
        bool dir, file, link, hidden;
    } want[] = {
        {".hidden", false, true, false, true}, {"a.t", false, true, false, false},
        {"b.wp", false, true, false, false},   {"c_link.wp", false, true, true, false},
        {"loop", false, false, true, false},   {"sub", true, false, false, false},
        {"\xE4.gpx", false, true, false, false},
    };
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].name, want[i].name);
        EXPECT_EQ(got[i].is_dir, want[i].dir) << want[i].name;
        EXPECT_EQ(got[i].is_file, want[i].file) << want[i].name;
        EXPECT_EQ(got[i].is_symlink, want[i].link) << want[i].name;
        EXPECT_EQ(got[i].hidden, want[i].hidden) << want[i].name;
    }
}

TEST(Files, ListingAMissingFolderThrowsWithItsName) {
    TempDir dir;
    const std::string missing = dir.file("nothing here");
    try {
        list_dir(missing);
        FAIL() << "no error";
    } catch (const Error& e) {
        std::string text = e.what();
        EXPECT_NE(text.find(std::strerror(ENOENT)), std::string::npos) << text;
        EXPECT_NE(text.find(missing), std::string::npos) << text;
    }
}

TEST(Files, ModificationTimes) {
    TempDir dir;
    std::string f = dir.write("t.wp", "x");
    ASSERT_TRUE(set_file_mtime(f, 1000000000.5));
    std::optional<double> t = file_mtime(f);
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(*t, 1000000000.5);
    ASSERT_TRUE(set_file_mtime(f, 631152000.0)); // 1990-01-01 00:00 UTC
    EXPECT_EQ(file_mtime(f), 631152000.0);
    EXPECT_FALSE(file_mtime(dir.file("missing")));
    EXPECT_FALSE(set_file_mtime(dir.file("missing"), 1.0));
}

TEST(Files, RemoveAndRenameReportTheSystemsReason) {
    TempDir dir;
    std::string a = dir.write("a.wp", "A");
    std::string b = dir.write("a.wpb", "B");
    rename_file(a, b);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(dir.read("a.wpb"), "A");
    remove_file(b);
    EXPECT_FALSE(fs::exists(b));
    struct Case {
        const char* what;
        void (*run)(const TempDir&);
    } failures[] = {
        {"remove missing", [](const TempDir& d) { remove_file(d.file("missing")); }},
        {"rename missing", [](const TempDir& d) { rename_file(d.file("missing"), d.file("x")); }},
    };
    for (const Case& c : failures) {
        try {
            c.run(dir);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(std::strerror(ENOENT)), std::string::npos) << c.what;
        }
    }
    // a folder is not removed as a file
    fs::create_directory(dir.file("sub"));
    EXPECT_THROW(remove_file(dir.file("sub")), Error);
    EXPECT_TRUE(fs::is_directory(dir.file("sub")));
}

TEST(Files, ReadsAndWritesWholeFilesAtomically) {
    TempDir dir;
    std::string f = dir.write("data.wp", "old");
    ASSERT_EQ(chmod(f.c_str(), 0604), 0);
    std::string binary("a\0\r\n\xFF", 5);
    ASSERT_TRUE(write_file_atomic(f, binary));
    std::string got;
    ASSERT_TRUE(read_file(f, got));
    EXPECT_EQ(got, binary);
    EXPECT_EQ(mode_of(f), 0604u);
    // only the file itself is left in the folder
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    // writing through a link replaces the target and keeps the link
    fs::create_symlink(f, dir.file("link.wp"));
    ASSERT_TRUE(write_file_atomic(dir.file("link.wp"), "via link"));
    EXPECT_TRUE(fs::is_symlink(dir.file("link.wp")));
    EXPECT_EQ(dir.read("data.wp"), "via link");

    // failures leave what was there
    EXPECT_FALSE(write_file_atomic(dir.file("no/such/x.wp"), "x"));
    dir.write("folder/keep", "k");
    EXPECT_FALSE(write_file_atomic(dir.file("folder"), "x"));
    EXPECT_EQ(dir.read("folder/keep"), "k");
    EXPECT_FALSE(read_file(dir.file("folder"), got));
    EXPECT_FALSE(read_file(dir.file("missing"), got));

    // a new file gets the usual rights, not those of a private temporary file
    mode_t mask = umask(027);
    ASSERT_TRUE(write_file_atomic(dir.file("new.wp"), ""));
    umask(mask);
    EXPECT_EQ(mode_of(dir.file("new.wp")), 0640u);
}

TEST(Files, WritesAFileInPiecesAtomically) {
    TempDir dir;
    auto entries = [&] { return std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()); };
    std::string f = dir.write("data.gpx", "old");
    ASSERT_EQ(chmod(f.c_str(), 0604), 0);
    {
        AtomicWriter w(f);
        ASSERT_TRUE(w.ok());
        w.write("<gpx>");
        w.write(std::string_view("\0\r\n", 3));
        w.write("");
        w.write("</gpx>");
        EXPECT_EQ(dir.read("data.gpx"), "old");  // the old file stays until the commit
        EXPECT_EQ(entries(), 2);
        ASSERT_TRUE(w.commit());
        EXPECT_FALSE(w.commit());                 // once only
    }
    EXPECT_EQ(dir.read("data.gpx"), std::string("<gpx>\0\r\n</gpx>", 14));
    EXPECT_EQ(mode_of(f), 0604u);
    EXPECT_EQ(entries(), 1);

    // no commit (an exception on the way, say): the old file stays, the temporary one goes
    try {
        AtomicWriter w(f);
        w.write("half");
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(dir.read("data.gpx"), std::string("<gpx>\0\r\n</gpx>", 14));
    EXPECT_EQ(entries(), 1);

    // no folder, a folder in the way, no name: nothing is written
    for (const std::string& bad : {dir.file("no/such/x.gpx"), dir.file("sub"), std::string()}) {
        if (bad == dir.file("sub")) dir.write("sub/keep", "k");
        AtomicWriter w(bad);
        EXPECT_FALSE(w.ok()) << bad;
        w.write("x");
        EXPECT_FALSE(w.commit()) << bad;
    }
    EXPECT_EQ(dir.read("sub/keep"), "k");
    EXPECT_EQ(entries(), 2);

    // a write that fails on the way (the file size limit stands in for a full disk)
    {
        AtomicWriter w(f);
        ASSERT_TRUE(w.ok());
        bool after_small = false, after_big = true;
        {
            testsupport::FileSizeLimit limit(8);
            ASSERT_TRUE(limit.ok());
            w.write("12345");
            after_small = w.ok();
            w.write("6789012345");
            after_big = w.ok();
        }
        EXPECT_TRUE(after_small);
        EXPECT_FALSE(after_big);
        w.write("more");
        EXPECT_FALSE(w.commit());
    }
    EXPECT_EQ(dir.read("data.gpx"), std::string("<gpx>\0\r\n</gpx>", 14));
    EXPECT_EQ(entries(), 2);
}

// A file without any write right (mode 444) is not replaced, by either writer, although its
// folder would let a new file take its name; not even for the administrator, whom the system
// itself would let write it. A file with a write right is replaced.
TEST(Files, AFileTheUserMayNotWriteIsNotReplaced) {
    TempDir dir;
    for (mode_t m : {0444u, 0400u, 0555u, 0044u}) {
        SCOPED_TRACE(m);
        const std::string f = dir.write("locked.gpx", "old");
        ASSERT_EQ(chmod(f.c_str(), m), 0);
        EXPECT_FALSE(file_writable(f));
        EXPECT_FALSE(write_file_atomic(f, "new"));
        {
            AtomicWriter w(f);
            EXPECT_FALSE(w.ok());
            w.write("new");
            EXPECT_FALSE(w.commit());
        }
        EXPECT_EQ(dir.read("locked.gpx"), "old");
        EXPECT_EQ(mode_of(f), m);
        EXPECT_EQ(dir.entries(), 1);
        ASSERT_EQ(chmod(f.c_str(), 0600), 0);
        fs::remove(f);
    }
    // Through a link the target's rights count.
    const std::string f = dir.write("locked.gpx", "old");
    ASSERT_EQ(chmod(f.c_str(), 0444), 0);
    fs::create_symlink(f, dir.file("link.gpx"));
    EXPECT_FALSE(write_file_atomic(dir.file("link.gpx"), "new"));
    EXPECT_EQ(dir.read("locked.gpx"), "old");
    EXPECT_TRUE(file_writable(dir.file("missing.gpx")));
    for (mode_t m : {0644u, 0200u, 0464u}) {
        ASSERT_EQ(chmod(f.c_str(), m), 0);
        if (m == 0464u && geteuid() != 0) continue; // a group right alone is not the owner's
        EXPECT_TRUE(file_writable(f)) << m;
        EXPECT_TRUE(write_file_atomic(f, "new")) << m;
        EXPECT_EQ(mode_of(f), m);
        ASSERT_EQ(chmod(f.c_str(), 0644), 0);
        EXPECT_EQ(dir.read("locked.gpx"), "new");
        ASSERT_TRUE(write_file_atomic(f, "old"));
    }
}

// A file replaced with a backup name: while the new one is written the old file keeps its
// name and the older backup stays; once the new file is complete the old one is the backup
// and the new one has the name. A write that fails changes neither file.
TEST(Files, TheReplacedFileBecomesTheBackupOnlyOnceTheNewOneIsComplete) {
    TempDir dir;
    const std::string f = dir.write("list.wp", "second");
    const std::string b = dir.write("list.wpb", "first");
    ASSERT_EQ(chmod(f.c_str(), 0640), 0);
    ASSERT_TRUE(set_file_mtime(f, 1000000000.0));
    {
        AtomicWriter w(f, b);
        ASSERT_TRUE(w.ok());
        w.write("thi");
        w.write("rd");
        EXPECT_EQ(dir.read("list.wp"), "second");
        EXPECT_EQ(dir.read("list.wpb"), "first");
        ASSERT_TRUE(w.commit());
    }
    EXPECT_EQ(dir.read("list.wp"), "third");
    EXPECT_EQ(dir.read("list.wpb"), "second");
    EXPECT_EQ(mode_of(b), 0640u);
    EXPECT_EQ(file_mtime(b), 1000000000.0);
    EXPECT_EQ(dir.entries(), 2);

    // Failures: the disk fills up; the writer is given up; the backup may not be written or
    // is a folder. Neither file changes and nothing is left beside them.
    struct Fall {
        const char* was;
        std::string backup;
        bool voll;
        bool kein_commit;
    };
    const std::string sperre = dir.write("locked.wpb", "locked");
    ASSERT_EQ(chmod(sperre.c_str(), 0444), 0);
    fs::create_directory(dir.file("folder.wpb"));
    const Fall faelle[] = {
        {"full disk", b, true, false},
        {"no commit", b, false, true},
        {"read-only backup", sperre, false, false},
        {"folder as backup", dir.file("folder.wpb"), false, false},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.was);
        const long vorher = dir.entries();
        {
            std::unique_ptr<testsupport::FileSizeLimit> grenze;
            if (c.voll) grenze = std::make_unique<testsupport::FileSizeLimit>(4);
            {
                AtomicWriter w(f, c.backup);
                w.write("fourth");
                if (!c.kein_commit) EXPECT_FALSE(w.commit());
            }
            if (!c.kein_commit) EXPECT_FALSE(write_file_atomic(f, "fourth", c.backup));
        }
        EXPECT_EQ(dir.read("list.wp"), "third");
        EXPECT_EQ(dir.read("list.wpb"), "second");
        EXPECT_EQ(dir.read("locked.wpb"), "locked");
        EXPECT_EQ(dir.entries(), vorher);
    }

    // No file to replace: no backup is made, an older one stays.
    fs::remove(f);
    ASSERT_TRUE(write_file_atomic(f, "new", b));
    EXPECT_EQ(dir.read("list.wp"), "new");
    EXPECT_EQ(dir.read("list.wpb"), "second");
}

// A medium that cannot give a file a second name (here: a backup on another file system)
// gets a copy of the old file with its rights and its last-write time.
TEST(Files, TheBackupIsACopyWhereTheOldFileCannotHaveASecondName) {
    TempDir dir;
    struct stat a {}, s {};
    if (::stat(dir.path().c_str(), &a) != 0 || ::stat("/dev/shm", &s) != 0 || a.st_dev == s.st_dev ||
        ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second file system to write to";
    std::string tmpl = "/dev/shm/pelmoro-test-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    const std::string b = tmpl + "/list.wpb";
    const std::string f = dir.write("list.wp", "old");
    ASSERT_EQ(chmod(f.c_str(), 0604), 0);
    ASSERT_TRUE(set_file_mtime(f, 1200000000.0));
    EXPECT_TRUE(write_file_atomic(f, "new", b));
    std::string got;
    EXPECT_TRUE(read_file(b, got));
    EXPECT_EQ(got, "old");
    EXPECT_EQ(dir.read("list.wp"), "new");
    EXPECT_EQ(mode_of(b), 0604u);
    EXPECT_EQ(file_mtime(b), 1200000000.0);
    fs::remove_all(tmpl);
}

TEST(Files, CurrentFolder) {
    TempDir dir;
    fs::create_directory(dir.file("\xC3\xB6rt"));
    testsupport::CurrentFolderScope keep(dir.path());
    ASSERT_TRUE(set_current_folder(dir.file("\xF6rt")));
    EXPECT_EQ(current_folder(), fs::canonical(dir.path()).string() + "/\xF6rt");
    EXPECT_FALSE(set_current_folder(dir.file("missing")));
    EXPECT_FALSE(set_current_folder(""));
}

TEST(Files, FindsNamesWithoutRegardToCase) {
    TempDir dir;
    dir.write("Datum.ini", "");
    dir.write("symbol_2.ini_", "");
    dir.write("a.txt", "");
    dir.write("A.TXT", "");
    dir.write("\xC3\x84rger.ini", ""); // "Ärger.ini" on disk
    struct Case {
        std::string name;
        std::optional<std::string> found;
    } cases[] = {
        {"datum.ini", "Datum.ini"},       {"DATUM.INI", "Datum.ini"},  {"SYMBOL_2.INI_", "symbol_2.ini_"},
        {"a.txt", "a.txt"},               {"A.TXT", "A.TXT"},          {"\xE4rger.INI", "\xC4rger.ini"},
        {"datum.in", std::nullopt},       {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(find_name_nocase(dir.path(), c.name), c.found) << c.name;
    EXPECT_EQ(find_name_nocase(dir.file("missing"), "x"), std::nullopt);
}

TEST(Files, WritableProgramFolderIsTheExecutablesFolder) {
    if (geteuid() != 0) {
        // as a normal user an unwritable folder shows the fallback; root may write anywhere
        TempDir cfg;
        EnvScope xdg("XDG_CONFIG_HOME", cfg.path());
        TempDir exe;
        exe.write("Datum.ini", "d");
        ASSERT_EQ(chmod(exe.path().c_str(), 0555), 0);
        EXPECT_EQ(init_program_folder(exe.path()), cfg.file("pelmoro"));
        EXPECT_EQ(cfg.read("pelmoro/Datum.ini"), "d");
    }
    TempDir exe;
    EXPECT_EQ(init_program_folder(exe.path()), exe.path());
    EXPECT_EQ(program_folder(), exe.path());
}

TEST(Files, UserProgramFolderIsCreatedAndFilled) {
    TempDir exe, cfg;
    exe.write("Datum.ini", "shipped datum");
    exe.write("pelmoro.res", "shipped res");
    exe.write("pelmoro", "program");
    ASSERT_EQ(chmod(exe.file("pelmoro").c_str(), 0755), 0);
    exe.write("sub/other", "not copied");
    fs::create_symlink(exe.file("Datum.ini"), exe.file("link.ini"));
    const std::string folder = cfg.file("config/pelmoro");
    cfg.write("config/pelmoro/pelmoro.res", "user res");
    fs::permissions(folder, fs::perms::owner_all);

    {
        EnvScope xdg("XDG_CONFIG_HOME", cfg.file("config"));
        EXPECT_EQ(user_program_folder(exe.path()), folder);
    }
    EXPECT_EQ(cfg.read("config/pelmoro/Datum.ini"), "shipped datum");
    EXPECT_EQ(cfg.read("config/pelmoro/pelmoro.res"), "user res"); // a user's file is kept
    EXPECT_FALSE(fs::exists(folder + "/pelmoro"));
    EXPECT_FALSE(fs::exists(folder + "/sub"));
    EXPECT_FALSE(fs::exists(folder + "/link.ini"));

    // without XDG_CONFIG_HOME the folder lies in ~/.config, created private
    TempDir home;
    EnvScope no_xdg("XDG_CONFIG_HOME", "");
    EnvScope h("HOME", home.path());
    EXPECT_EQ(user_program_folder(exe.path()), home.file(".config/pelmoro"));
    EXPECT_EQ(mode_of(home.file(".config/pelmoro")), 0700u);
    EXPECT_EQ(home.read(".config/pelmoro/Datum.ini"), "shipped datum");
}

TEST(Files, DriveTypeFromTheMountTable) {
    TempDir root;
    // block devices: sdz is removable, sdy is not; partitions are links into their disk
    root.write("sys/sdz/removable", "1\n");
    root.write("sys/sdy/removable", "0\n");
    fs::create_directories(root.file("sys/sdz/sdz1"));
    fs::create_directories(root.file("sys/sdy/sdy1"));
    fs::create_symlink(root.file("sys/sdz/sdz1"), root.file("sys/sdz1"));
    fs::create_symlink(root.file("sys/sdy/sdy1"), root.file("sys/sdy1"));
    fs::create_directories(root.file("m/stick/data"));
    fs::create_directories(root.file("m/disk"));
    fs::create_directories(root.file("m/my stick"));
    const std::string base = fs::canonical(root.path()).string();
    const std::string mounts = root.write(
        "mounts", "/dev/sda1 / ext4 rw 0 0\n"
                  "proc /proc proc rw 0 0\n"
                  "/dev/sdz1 " + base + "/m/stick vfat rw 0 0\n"
                  "/dev/sdy1 " + base + "/m/disk ext4 rw 0 0\n"
                  "/dev/sdz1 " + base + "/m/my\\040stick vfat rw 0 0\n"
                  "/dev/sdx1 /media/user/CARD vfat rw 0 0\n"
                  "/dev/sdw1 /run/media/user/USB vfat rw 0 0\n"
                  "/dev/sda2 /boot ext4 rw 0 0\n");
    const std::string sys = root.file("sys");
    struct Case {
        std::string path;
        int type;
    } cases[] = {
        {root.file("m/stick"), 2},      {root.file("m/stick/data"), 2}, {root.file("m/my stick"), 2},
        {root.file("m/disk"), 3},       {root.path(), 3},               {root.file("m/missing"), 1},
        {"", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(drive_type_in(c.path, mounts, sys), c.type) << c.path;

    EnvScope h("HOME", root.file("m"));
    std::vector<std::string> points = mount_points_in(mounts, sys);
    std::vector<std::string> want = {"/",
                                     root.file("m"),
                                     base + "/m/stick",
                                     base + "/m/my stick",
                                     "/media/user/CARD",
                                     "/run/media/user/USB"};
    EXPECT_EQ(points, want);
    // the system's own table works too
    EXPECT_EQ(mount_points().front(), "/");
}
