#pragma once
// The content of a GPX file's gpx element, read from the file in pieces instead of holding
// the whole text and its normal form: the elements come out one after another exactly as
// xml_get(x, "", false) cuts them from the normalised content (app/xml.h), while only the
// piece in use is in memory.
//
// A first pass over the file finds where the gpx element starts and ends (the reader refuses
// a file cut short before it takes anything over); a second pass normalises the content as
// the elements are asked for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace formats {

class GpxStrom {
public:
    // Opens the file; false when it cannot be read.
    bool oeffnen(const std::string& datei);
    // Looks for the gpx element: false when the file has no whole one (no "<gpx", no
    // "</gpx>" after it, or no "<gpx>" or "<gpx " opening) or its content is empty. A read
    // error throws platform::Error.
    bool pruefen();
    // The content holds "<rte".
    bool hat_routen() const { return hat_rte_; }
    // The element walk over the content (naechstes) meets a trk element, as far as the check
    // pass can tell: see tracks_sicher.
    bool hat_tracks() const { return hat_trk_; }
    // hat_tracks is what the walk gives. Not so in a file with waypoints or routes (the pass
    // follows the walk only while they are absent, as only then the note stands for the walk)
    // and in damaged markup the pass does not follow (an element of the content without its
    // close tag, whose end the walk takes from the text, a name that runs on beyond its tag,
    // an element of more than about 160 MB); the walk itself then tells.
    bool tracks_sicher() const { return tracks_sicher_; }
    // The number of wpt tags in the file: about the number of waypoints it holds.
    size_t wpt_tags() const { return wpt_tags_; }

    // The next element: its name and content, valid until the next call. False when no
    // element is left.
    bool naechstes(std::string_view& name, std::string_view& inhalt);

    // Bytes of the file passed so far, and the file's size.
    double gelesen() const { return static_cast<double>(roh_basis_ + ri_); }
    double groesse() const { return static_cast<double>(datei_.size()); }

    // The size of the pieces read from the file (tests use small ones).
    static void stueck_setzen(size_t bytes);

private:
    // A place in the normal form: the file position of the tag whose normal form holds it,
    // and the offset in that normal form.
    struct Stelle {
        uint64_t tag = 0;
        size_t off = 0;
        size_t laenge = 0; // of the tag in the file
        bool da = false;
        bool operator<(const Stelle& o) const { return tag != o.tag ? tag < o.tag : off < o.off; }
    };
    // A candidate opening of the content with the first "</gpx>" after it, whether a "<rte"
    // stands between, and the element walk over it as the check pass follows it: the name of
    // the element the walk is in (empty between elements) and where that began, how many
    // elements of that name inside it are open, whether the walk has met a trk element or
    // ended, and whether it went where the pass cannot follow.
    struct Anfang {
        Stelle auf, zu;
        bool rte = false;
        bool trk = false;
        std::string im;
        uint64_t im_von = 0;
        uint64_t im_offen = 0;
        bool walk_ende = false;
        bool unsicher = false;
        bool folgt() const { return auf.da && !zu.da && !rte && !trk && !walk_ende; }
    };
    void tag_sehen(uint64_t pos, std::string_view tag);
    static void walk_schritt(Anfang& a, std::string_view r, uint64_t pos);
    bool roh_lesen(size_t mindestens);
    bool fuellen();
    size_t suchen(std::string_view muster, size_t ab);
    void kuerzen();

    std::string name_;
    platform::FileReader datei_;
    std::string roh_;        // the part of the file being normalised
    uint64_t roh_basis_ = 0; // file position of roh_[0]
    size_t ri_ = 0;          // first construct in roh_ not yet normalised

    Stelle erstes_gpx_;      // first "<gpx"
    Stelle zu_nach_erstem_;  // first "</gpx>" after it
    Anfang mit_gt_, mit_blank_; // "<gpx>" and "<gpx "
    const Anfang* anfang_ = nullptr;
    bool hat_rte_ = false;
    bool hat_trk_ = false;
    bool tracks_sicher_ = true;
    size_t wpt_tags_ = 0;

    std::string buf_;        // normalised content from the current element on
    size_t pos_ = 0;
    bool fertig_ = false;    // buf_ reaches the end of the content
    bool trimmen_ = false;   // blanks at the content's end are dropped
};

} // namespace formats
