#pragma once
// The state and the handlers of the dialog T_write, in which the track upload asks for every
// track whether it goes into the receiver's active log or becomes a named saved track, and
// what to do with a track that is longer than the target holds (send it anyway, compress
// it, split it into saved tracks). The dialog is only hidden after an answer, so its choices
// stay for the next track and the next upload; the window (ui) shows and changes this state.
#include <array>
#include <cstdint>
#include <string>

namespace gps {

struct TWrite {
    bool act = true;                // "ACTIVE LOG"
    bool saved = false;             // "Saved track"
    bool saved_enabled = true;
    std::string Tracknam;           // the saved track's name
    bool Tracknam_visible = false;
    std::string has;                // what the track is
    // In: the track's points, the points already sent into the active log and the saved
    // tracks already sent, each with a leading blank. Out: "" send all (or skip when no
    // target is selected), "C" compress, "S" split, "#" end the upload.
    std::string com;
    std::string toolong_caption;
    int toolong_do = 1;             // 0 anyway, 1 compress, 2 split
    std::array<bool, 3> toolong_do_enabled{true, true, true};
    std::string toolong_do2_caption;
    int hoehe = 1728;               // twips: 1728 without the frame "too long", 3084 with it
    bool visible = false;
    bool geladen = false;

    void Form_Load();
    void Form_Activate();
    // The option buttons as the user's click (or the job's selection) sets them.
    void act_Click();
    void saved_Click();
    void toolong_do_Click(int index);
    void OKButton_Click();
    void CancelButton_Click();
    void Abbr_Click();

    // The pending choice: "", "C" or the number of pieces of a split.
    std::string pending;
};

TWrite& t_write();
void reset_t_write();

} // namespace gps
