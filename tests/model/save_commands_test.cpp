// The save commands end to end against a scripted file dialog and a recording writing job:
// when the dialog is asked, the backup of the old file, the job code, letters and file, the
// "OK" that success needs, what a failed job leaves behind, and which files become recently
// used ones.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "app/file_dialog.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/files.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"

namespace {

// The file dialog as the user answers it: a path ("" cancels), the letters, the file type.
class ScriptedSelfil : public app::SelfilImpl {
public:
    struct Answer {
        std::string path;
        std::string letters;
        std::string filform;
    };
    struct Call {
        app::SelfilAuftrag auftrag;
        std::string preset_path;
        std::string preset_wayp_format;
        std::string preset_track_format;
    };
    // The application owns this object once it is installed, so it only points to lists that
    // belong to the fixture, where the tests can read them.
    std::deque<Answer>* answers = nullptr;
    std::vector<Call>* calls = nullptr;
    std::vector<std::string>* recorded = nullptr; // the files said to be written

    void geschrieben(const std::string& datei) override { recorded->push_back(datei); }

    // The answer travels two ways: the path through job_datei in the application state, the
    // letters as the return value. The presets are copied on entry because job_datei is
    // overwritten below.
    std::string show(const app::SelfilAuftrag& a) override {
        calls->push_back({a, app::state().job_datei, model::state().wayp_format,
                          app::state().track_format});
        // An unplanned dialog fails the test and then acts like a cancel, so the save does not go
        // on with a leftover path.
        if (answers->empty()) {
            ADD_FAILURE() << "file dialog shown unexpectedly: " << a.caption;
            app::state().job_datei.clear();
            return a.akt;
        }
        // Taken as a copy, since pop_front would leave a reference dangling.
        Answer r = answers->front();
        answers->pop_front();
        app::state().job_datei = r.path;
        // A cancel is known by the empty path. The file type is left as it was and the letters
        // handed in come back.
        if (r.path.empty()) return a.akt;
        app::state().selfil.filform = r.filform;
        return r.letters;
    }
};

// What the writing job saw when it ran.
struct JobRun {
    std::string code;
    std::string letters;
    std::string file;
    std::string format;
    bool old_file_there = false;   // the target still existed when the job started
    bool backup_there = false;     // its backup (name + "b") existed
    std::string backup_then;       // and held this
    bool replaces = false;         // the job was to replace the file rather than go on from it
};

// Replaces the two outer ends of a save, the file dialog and the writing jobs W_C and T_C, and
// leaves the save commands between them real. Tests queue dialog and box answers, call a command,
// then read runs, dialog_calls and recorded next to the files in the temporary folder.
class SaveTest : public ::testing::Test {
protected:
    // The resets come first so that they cannot undo what is installed after them, such as the
    // path of the settings file.
    void SetUp() override {
        app::reset_state();
        model::reset_state();
        model::reset_save_state();
        app::reset_jobs();
        testsupport::load_shipped_texts();
        app::state().ini_datei = dir.file("pelmoro.ini");
        auto impl = std::make_unique<ScriptedSelfil>();
        // The pointers have to be set before the object is moved away at the call of
        // set_selfil_impl.
        impl->answers = &dialog_answers;
        impl->calls = &dialog_calls;
        impl->recorded = &recorded;
        previous_selfil = app::set_selfil_impl(std::move(impl));
        // Registering returns the job that was there before; it is kept so that TearDown can put
        // it back.
        old_wc = app::register_job("W_C", [this](const std::string& p) { writer("W_C", p); });
        old_tc = app::register_job("T_C", [this](const std::string& p) { writer("T_C", p); });
    }
    // The registered jobs capture this fixture and the dialog points into it, so both must be
    // replaced before the fixture is destroyed.
    void TearDown() override {
        app::register_job("W_C", old_wc);
        app::register_job("T_C", old_tc);
        app::set_selfil_impl(std::move(previous_selfil));
        model::reset_save_state();
        model::reset_state();
        app::reset_jobs();
        app::reset_state();
    }

    // The writing job: records what it was given and, when it is to succeed, replaces the file
    // (keeping the backup the save asks for) and answers "OK" as the real writers do.
    void writer(const std::string& code, const std::string& letters) {
        const std::string file = app::state().job_datei;
        // The files are examined before anything is written, so the record shows what the save
        // command had prepared and not what the job did.
        JobRun r{code, letters, file,
                 code == "W_C" ? model::state().wayp_format : app::state().track_format,
                 platform::file_exists(file), platform::file_exists(file + "b"), read(file + "b"),
                 app::state().job_ersetzen};
        runs.push_back(r);
        // Failure is expressed by returning without "OK"; the changed flag and the file stay
        // untouched.
        if (!writer_succeeds) return;
        // Only a replacing job asks for a backup. When it goes on from the old file, the empty
        // name means that none is made.
        const std::string backup = app::state().job_ersetzen ? app::file_backup(file) : std::string();
        // A backup that cannot be made lets the write fail as a whole, and the job then ends
        // without "OK".
        if (!platform::write_file_atomic(file, "new", backup)) return;
        app::jobs().datei_geschrieben = true;
        // Clearing the changed flag is the job's task, so a flag still set after a save means that
        // the job did not finish.
        if (code == "W_C") model::state().wayp_geaendert = false;
        else model::save_state().track_geaendert = false;
        app::jobs().akt = "OK";
    }

    std::string text(int n) { return app::res_txt(n); }
    // The marker keeps a file that is not there apart from an empty one, and lets a test check for
    // absence with a plain comparison.
    std::string read(const std::string& path) {
        std::string d;
        return platform::read_file(path, d) ? d : std::string("<missing>");
    }
    // Gives the list a file and unsaved changes; an empty path stands for a list never saved.
    void list_with_file(const std::string& path, const std::string& format) {
        model::state().wayp_datei = path;
        model::state().wayp_format = format;
        model::state().wayp_geaendert = true;
    }

    testsupport::TempDir dir;
    testsupport::ScriptedBoxesScope boxes;
    std::deque<ScriptedSelfil::Answer> dialog_answers;
    std::vector<ScriptedSelfil::Call> dialog_calls;
    std::vector<JobRun> runs;
    std::vector<std::string> recorded;
    // Set to false to let the writing job fail; it holds until the test changes it again.
    bool writer_succeeds = true;
    std::unique_ptr<app::SelfilImpl> previous_selfil;
    app::JobFn old_wc, old_tc;
};

TEST_F(SaveTest, NewListAsksInTheFolderOfTheLastFileWithItsFormat) {
    // The entry holds path and format key divided by '|'. From it the dialog is preset with the
    // folder only, "old/" without "last.gpx", and with the format "GPS".
    platform::write_file_atomic(dir.file("pelmoro.ini"),
                                "[Main]\r\nLast_W0=" + dir.file("old/last.gpx") + "|GPS\r\n");
    const std::string target = dir.file("new list.gpx");
    // The format key is the second word of the file type: "GPX GPS (*.gpx)" gives "GPS", without
    // the pattern in brackets.
    dialog_answers.push_back({target, "WR", "GPX GPS (*.gpx)"});
    model::state().wayp_geaendert = true;

    EXPECT_TRUE(model::Wayp_Datei_Speichern(0));

    ASSERT_EQ(dialog_calls.size(), 1u);
    EXPECT_EQ(dialog_calls[0].auftrag.caption, text(1950));
    EXPECT_EQ(dialog_calls[0].auftrag.akt, "W_C");
    EXPECT_EQ(dialog_calls[0].preset_path, dir.file("old") + "/");
    EXPECT_EQ(dialog_calls[0].preset_wayp_format, "GPS");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].code, "W_C");
    EXPECT_EQ(runs[0].letters, "WR");
    EXPECT_EQ(runs[0].file, target);
    EXPECT_EQ(runs[0].format, "GPS");
    EXPECT_EQ(model::state().wayp_datei, target);
    EXPECT_EQ(model::state().wayp_format, "GPS");
    EXPECT_EQ(model::save_state().form1_filnam, "new list.gpx");
    EXPECT_FALSE(model::state().wayp_geaendert);
    EXPECT_EQ(recorded, std::vector<std::string>{target});
}

// With 0 a list that has a file is saved straight to it. The file and its backup start with
// different contents, so each step of the exchange can be told apart.
TEST_F(SaveTest, ListWithFileIsBackedUpAndWrittenWithoutAsking) {
    const std::string file = dir.write("list.wp", "old");
    dir.write("list.wpb", "older");
    list_with_file(file, "Waypoints");

    EXPECT_TRUE(model::Wayp_Datei_Speichern(0));

    EXPECT_TRUE(dialog_calls.empty());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].letters, "WR");
    EXPECT_EQ(runs[0].file, file);
    EXPECT_EQ(runs[0].format, "Waypoints");
    // While the job writes, the file keeps its name and the older backup is still there.
    EXPECT_TRUE(runs[0].replaces);
    EXPECT_TRUE(runs[0].old_file_there);
    EXPECT_EQ(runs[0].backup_then, "older");
    EXPECT_EQ(read(file), "new");
    // The backup moves on by one: "old" takes the place of "older", which is then gone.
    EXPECT_EQ(read(file + "b"), "old");
    EXPECT_EQ(model::state().wayp_format, "Waypoints");
    // No dialog chose the file: the recently used files stay as they are.
    EXPECT_TRUE(recorded.empty());
    // The request to replace must not stay set after the save, or a later job could take it as its
    // own.
    EXPECT_FALSE(app::state().job_ersetzen);
}

TEST_F(SaveTest, FailedJobKeepsTheOldFileAndTheChangedFlag) {
    struct Case {
        const char* what;
        const char* name;
        const char* format;
    };
    const Case cases[] = {
        {"own format, which has a backup", "list.wp", "Waypoints"},
        {"other format, replaced only by a successful write", "list.gpx", "GPS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runs.clear();
        const std::string file = dir.write(c.name, "old");
        dir.write(std::string(c.name) + "b", "older");
        list_with_file(file, c.format);
        // Stays false beyond the loop, so the save through the dialog at the end fails as well.
        writer_succeeds = false;

        EXPECT_FALSE(model::Wayp_Datei_Speichern(0));

        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(read(file), "old");
        EXPECT_EQ(read(file + "b"), "older");
        EXPECT_TRUE(model::state().wayp_geaendert);
        EXPECT_EQ(model::state().wayp_datei, file);
        EXPECT_EQ(model::state().wayp_format, c.format);
    }
    // Chosen in the dialog, a file that was not written is no recent file.
    dialog_answers.push_back({dir.file("list.gpx"), "WR", "GPX GPS"});
    // With 1 the dialog is asked although the list has a file.
    EXPECT_FALSE(model::Wayp_Datei_Speichern(1));
    EXPECT_TRUE(recorded.empty());
}

TEST_F(SaveTest, WhichSaveMakesTheFileTheListsFile) {
    // A file becomes the list's file when the whole list went into it: letters with W and without
    // M, A or U. A list without a file is less strict and takes over even a file holding only its
    // marked waypoints, as the last case shows.
    struct Case {
        const char* what;
        const char* letters;
        const char* filform;
        bool list_has_file;
        bool becomes_list_file;
        bool warns_appended;
    };
    const Case cases[] = {
        {"all waypoints and routes", "WR", "Own Waypoints", true, true, false},
        {"only the marked waypoints", "WMR", "Own Waypoints", true, false, false},
        {"only routes", "R", "GPX GPS", true, false, false},
        {"appended to an own file", "WRA", "Own Waypoints", true, false, true},
        {"merged into an own file", "WRU", "Own Waypoints", true, false, true},
        {"appended to a GPX file", "WRA", "GPX GPS", true, false, false},
        {"marked waypoints of a list without file", "WM", "GPX GPS", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runs.clear();
        dialog_calls.clear();
        // Clears the shown file name, so an empty form1_filnam later proves that this save did not
        // set it.
        model::reset_save_state();
        const std::string own = dir.write("own.wp", "own");
        const std::string target = dir.write("target.wp", "target");
        // The previous case may have left a backup of the target, which would upset the checks
        // that none exists yet.
        if (platform::file_exists(target + "b")) platform::remove_file(target + "b");
        if (c.list_has_file) list_with_file(own, "Waypoints");
        else list_with_file("", "");
        dialog_answers.push_back({target, c.letters, c.filform});
        // Going on from a file in the own format ends with a warning that needs an answer; the
        // same letters with a GPX file bring none.
        if (c.warns_appended) boxes->answer(platform::vbOK);

        EXPECT_TRUE(model::Wayp_Datei_Speichern(1));

        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].letters, c.letters);
        // The letter A appends and U merges. Either one means that the target's old content is
        // needed.
        const bool adds = std::string(c.letters).find_first_of("AU") != std::string::npos;
        // Appending and merging go on from the file as it is, without a backup; any other save
        // replaces it, and the old file becomes the backup once the new one is written.
        EXPECT_TRUE(runs[0].old_file_there);
        EXPECT_FALSE(runs[0].backup_there);
        EXPECT_EQ(runs[0].replaces, !adds);
        EXPECT_EQ(read(target + "b"), adds ? "<missing>" : "target");
        EXPECT_EQ(recorded, std::vector<std::string>{target});
        recorded.clear();
        // Takes the word after the first blank: "Own Waypoints" gives "Waypoints", "GPX GPS" gives
        // "GPS".
        const std::string key = std::string(c.filform).substr(std::string(c.filform).find(' ') + 1);
        EXPECT_EQ(runs[0].format, key);
        if (c.becomes_list_file) {
            EXPECT_EQ(model::state().wayp_datei, target);
            EXPECT_EQ(model::state().wayp_format, key);
            EXPECT_EQ(model::save_state().form1_filnam, "target.wp");
        } else {
            EXPECT_EQ(model::state().wayp_datei, own);
            EXPECT_EQ(model::state().wayp_format, "Waypoints");
            EXPECT_EQ(model::save_state().form1_filnam, "");
        }
        if (c.warns_appended) {
            ASSERT_FALSE(boxes->asked.empty());
            // The recorder is not emptied between the cases, so the warning of this case is the
            // last entry.
            EXPECT_EQ(boxes->asked.back().text, app::res_txt(1990, target));
            EXPECT_EQ(boxes->asked.back().flags, platform::vbExclamation);
        }
    }
}

// Covers a cancel for a list with a file, and one for a new list, where the format was already
// exchanged for the preset before the dialog opened and has to be put back.
TEST_F(SaveTest, CancelledDialogRunsNoJobAndKeepsFileAndFormat) {
    platform::write_file_atomic(dir.file("pelmoro.ini"),
                                "[Main]\r\nLast_W0=" + dir.file("last.gpx") + "|GPS\r\n");
    const std::string own = dir.write("own.wp", "own");
    list_with_file(own, "Waypoints");
    dialog_answers.push_back({"", "", ""});
    EXPECT_FALSE(model::Wayp_Datei_Speichern(1));
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(read(own), "own");
    EXPECT_EQ(model::state().wayp_format, "Waypoints");

    // A new list: the preset format of the last file does not stay after a cancel.
    list_with_file("", "Waypoints");
    dialog_answers.push_back({"", "", ""});
    EXPECT_FALSE(model::Wayp_Datei_Speichern(0));
    // Shows that the preset was really in force during the dialog; without this the next check
    // could pass with no exchange at all.
    EXPECT_EQ(dialog_calls.back().preset_wayp_format, "GPS");
    EXPECT_EQ(model::state().wayp_format, "Waypoints");
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(recorded.empty());
}

TEST_F(SaveTest, ABackupThatCannotBeMadeFailsTheSaveAndChangesNoFile) {
    const std::string file = dir.write("list.wp", "old");
    // A folder in the backup's place cannot be replaced by the old file.
    ASSERT_EQ(::mkdir(dir.file("list.wpb").c_str(), 0700), 0);
    list_with_file(file, "Waypoints");
    dialog_answers.push_back({file, "WR", "Own Waypoints"});

    EXPECT_FALSE(model::Wayp_Datei_Speichern(1));

    // The job did run: the save fails inside it, when the write cannot make the backup, and the
    // missing "OK" carries that back to the command.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(read(file), "old");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("list.wpb")));
    EXPECT_TRUE(model::state().wayp_geaendert);
    EXPECT_TRUE(recorded.empty());
}

TEST_F(SaveTest, SeveralFilesAreAskedOneByOneAndTheListsFileIsSkipped) {
    const std::string own = dir.write("own.wp", "own");
    list_with_file(own, "Waypoints");
    // For several files the dialog returns one string: the first name has its full path, and the
    // others are bare names in the same folder, divided by '|'.
    dialog_answers.push_back({dir.file("a.gpx") + "|own.wp|b.gpx|c.gpx", "WR", "GPX GPS"});
    // The answers are used up in the order of the files, so this sequence must match the list
    // above, including the message for the skipped file.
    boxes->answer(platform::vbOK);     // a.gpx
    boxes->answer(platform::vbOK);     // own.wp: skipped with a message
    boxes->answer(platform::vbOK);     // b.gpx
    boxes->answer(platform::vbCancel); // c.gpx: ends the loop
    boxes->answer(platform::vbOK);     // the closing warning

    // One file was skipped and one refused, so the command as a whole reports failure although two
    // files were written.
    EXPECT_FALSE(model::Wayp_Datei_Speichern(1));

    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].file, dir.file("a.gpx"));
    EXPECT_EQ(runs[1].file, dir.file("b.gpx"));
    EXPECT_EQ(runs[1].letters, "WR");
    // Each file of several goes on from what it holds, and becomes a recent file once written.
    EXPECT_FALSE(runs[0].replaces);
    EXPECT_EQ(recorded, (std::vector<std::string>{dir.file("a.gpx"), dir.file("b.gpx")}));
    ASSERT_EQ(boxes->asked.size(), 5u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(1970, "a.gpx"));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbOKCancel | platform::vbQuestion);
    // The list's own file gets this message in place of the question, so it cannot be chosen even
    // with OK.
    EXPECT_EQ(boxes->asked[1].text, text(1960));
    EXPECT_EQ(boxes->asked[1].flags, platform::vbCritical);
    EXPECT_EQ(boxes->asked[3].text, app::res_txt(1970, "c.gpx"));
    EXPECT_EQ(boxes->asked[4].text, text(1980));
    EXPECT_EQ(read(own), "own");
    EXPECT_EQ(model::state().wayp_datei, own);
    EXPECT_EQ(model::state().wayp_format, "Waypoints");
}

TEST_F(SaveTest, TrackSavesAsKml) {
    // The save command reaches the KML track writer, from the dialog and as the current file.
    struct Case {
        const char* what;
        bool dialog;
    };
    const Case cases[] = {{"chosen in the dialog", true}, {"the current track file", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runs.clear();
        model::reset_save_state();
        const std::string kml = dir.write("track.kml", "old kml");
        if (c.dialog) {
            // Without a current track file, mode 0 has to ask in the dialog; the other case sets
            // one and goes straight to the job.
            app::state().track_datei = "";
            app::state().track_format = "";
            dialog_answers.push_back({kml, "", "KML Google (*.kml)"});
        } else {
            app::state().track_datei = kml;
            app::state().track_format = "Google";
        }
        writer_succeeds = true;

        EXPECT_TRUE(model::track_datei_speichern(0));

        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].code, "T_C");
        EXPECT_EQ(runs[0].file, kml);
        EXPECT_EQ(app::state().track_format, "Google");
        EXPECT_EQ(app::state().track_datei, kml);
        // Text 6002 is the refusal that must not appear for this format.
        for (const auto& q : boxes->asked) EXPECT_NE(q.text, text(6002)) << "no refusal";
    }
}

TEST_F(SaveTest, TrackSaves) {
    // A null letters field means that no dialog is expected, whereas "" is an answer without
    // letters, the plain save of the whole track. becomes_current is true only where the file of
    // the dialog takes over as the track's file; the save to the current file leaves it false
    // because nothing changes.
    struct Case {
        const char* what;
        bool has_file;
        int16_t modus;
        const char* letters;  // the dialog's answer
        bool succeeds;
        bool becomes_current;
    };
    const Case cases[] = {
        {"current file, no dialog", true, 0, nullptr, true, false},
        {"marked range of a track with a file", true, 1, "B", true, false},
        {"appended to another file", true, 1, "A", true, false},
        {"new track", false, 0, "", true, true},
        {"save as another file", true, 1, "", true, true},
        {"failed job", true, 0, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runs.clear();
        dialog_calls.clear();
        model::reset_save_state();
        // Both files are written anew for each case, because the previous one may have replaced
        // their contents.
        const std::string cur = dir.write("cur.t", "old track");
        const std::string other = dir.write("other.t", "other track");
        app::state().track_datei = c.has_file ? cur : "";
        app::state().track_format = "Track";
        model::save_state().track_geaendert = true;
        writer_succeeds = c.succeeds;
        // Queued only where a dialog is due: an answer left over would be taken by a later case.
        if (c.letters) dialog_answers.push_back({other, c.letters, "Own Track"});

        EXPECT_EQ(model::track_datei_speichern(c.modus), c.succeeds);

        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].code, "T_C");
        EXPECT_EQ(runs[0].letters, c.letters ? c.letters : "");
        const std::string written = c.letters ? other : cur;
        EXPECT_EQ(runs[0].file, written);
        const bool appends = c.letters && std::string(c.letters) == "A";
        EXPECT_TRUE(runs[0].old_file_there);
        EXPECT_EQ(runs[0].replaces, !appends);
        // No backup is left after a failed or appending save. Otherwise it holds the former
        // content of the file written, "other track" for one from the dialog and "old track" for
        // the current one.
        EXPECT_EQ(read(written + "b"), !c.succeeds || appends ? "<missing>" : c.letters ? "other track" : "old track");
        // Only a file chosen in the dialog and written becomes a recent file.
        EXPECT_EQ(recorded, c.letters && c.succeeds ? std::vector<std::string>{written} : std::vector<std::string>{});
        recorded.clear();
        if (c.letters) {
            EXPECT_EQ(dialog_calls.at(0).auftrag.caption, text(1810));
            EXPECT_EQ(dialog_calls.at(0).auftrag.akt, "T_C");
        }
        if (!c.succeeds) {
            EXPECT_EQ(read(cur), "old track");
            EXPECT_TRUE(model::save_state().track_geaendert);
        }
        if (c.becomes_current) {
            EXPECT_EQ(app::state().track_datei, written);
            // The window title is built from the bare file name, without its folder.
            EXPECT_EQ(model::zeich_st_filnam(), app::res_txt(1820, "other.t"));
        } else {
            EXPECT_EQ(app::state().track_datei, c.has_file ? cur : "");
        }
        // Removes the backup so that the next case does not find one it did not make.
        if (platform::file_exists(written + "b")) platform::remove_file(written + "b");
    }
}

} // namespace
