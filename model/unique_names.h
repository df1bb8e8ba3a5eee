#pragma once
// The duplicate question (einfueg_frage), unique waypoint names (name_eindeutig) and the
// shortening of all names to the receiver's rules (namen_kuerzen).
//
// The question is asked in the window einfueg_q, which the user interface installs
// (set_einfueg_q); tests install ScriptedEinfuegQ. The window stays loaded between questions,
// so the option chosen last is preselected at the next one.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/waypoints.h"

namespace model {

// Answer codes of the duplicate question: choice + 3 * scope.
constexpr int16_t wahl_alt = 0;   // keep only the old waypoint
constexpr int16_t wahl_neu = 1;   // take only the new one; it replaces the old one
constexpr int16_t wahl_beide = 2; // keep both, the new one under a new name
constexpr int16_t bereich_fragen = 0; // ask again at the next duplicate of the same kind
constexpr int16_t bereich_alle = 1;   // apply to all further duplicates of the kind
constexpr int16_t bereich_nah = 2;    // apply while the two lie at most 1 distance unit apart

// The controls of einfueg_q as the question fills them before the window shows and reads
// them after it was hidden.
struct EinfuegQForm {
    // Set by the question.
    std::string caption;              // the window's caption
    uint32_t neunam_farbe = 0;        // background of the name panel (red in the lowest byte)
    bool ohne_visible = true;         // "from now on without asking" is offered
    std::string nur_caption;          // caption of the restriction check box
    std::string entf;                 // distance line
    std::string wp_sel2_caption;      // caption of option 2
    bool wp_sel0_visible = true;      // option 0 and the old waypoint's description shown
    std::string beschr_a;             // description of the existing waypoint
    bool beschr_a_visible = true;
    std::string beschr_n;             // description of the incoming waypoint
    bool nam_enabled = true;          // the new name can be typed (and the panel shown)
    bool Abbr_visible = false;        // the cancel button is offered
    // Set by the question and read back.
    std::string nam;                  // the new name
    std::string kom;                  // the new comment
    bool ohne = false;                // "from now on without asking"
    // Read back.
    int16_t wp_sel = 2;               // the selected option 0 .. 2
    bool nur = false;                 // the restriction of ohne
};

class EinfuegQ {
public:
    virtual ~EinfuegQ() = default;
    // Shows the window modally with the texts and states of f; on return f holds the
    // selected option, the check boxes and the texts of the name and comment boxes.
    virtual void show_modal(EinfuegQForm& f) = 0;
};

// The window in use. Without one installed, every question is answered as if OK was pressed
// at once: the option chosen last (at first option 2, keep both) and nothing else ticked.
EinfuegQ& einfueg_q();
// Installs an implementation and returns the previous one.
std::unique_ptr<EinfuegQ> set_einfueg_q(std::unique_ptr<EinfuegQ> q);

// Answers the questions from a queue (or from a rule when the queue is empty) and records
// every form shown. Like the window it keeps the option chosen last.
class ScriptedEinfuegQ : public EinfuegQ {
public:
    struct Answer {
        int16_t wp_sel = -1;               // -1 leaves the option as it is
        bool ohne = false;
        bool nur = true;                   // ticking ohne always ticks nur as well
        bool cancel = false;               // the cancel button: option 0, nothing else
        std::optional<std::string> nam;    // typed over the proposal
        std::optional<std::string> kom;
    };
    // Queues an answer for the answer code: choice + 3 * scope.
    void answer_code(int16_t code);
    void answer(const Answer& a) { answers.push_back(a); }

    void show_modal(EinfuegQForm& f) override;

    std::deque<Answer> answers;
    std::function<Answer(const EinfuegQForm&)> rule; // used when the queue is empty
    std::vector<EinfuegQForm> shown;                 // every form as it was shown
    bool record = true;                              // keep the forms in shown
    int16_t wp_sel = 2;                              // the option chosen last
    // Called for a question without a queued answer or rule (then answered with OK).
    std::function<void(const EinfuegQForm&)> on_unexpected;
};

// The duplicate question for the existing waypoint alt_wp and the incoming neu_wp. modus: -1
// an import, -2 an import of an update-only batch, 0 or more the index of the waypoint being
// edited in the editor; editor: 0 for imports, -1 from the editor. When the user keeps both
// under a new name, neu_wp takes the name and comment typed. Returns the answer code.
int16_t einfueg_frage(const wayp_rec& alt_wp, wayp_io_rec& neu_wp, int32_t modus, int editor);

// Makes name unique: counts up its trailing number until no waypoint (other than ohne, -1
// none) has the key of name and komm (letter case ignored) and, when liste (TAB name TAB
// name ... TAB) is not empty, the name is not one of its names. Only the last nine digits of a
// long digit run count as the number. When no free name can be found within the receiver's
// name length (a name of digits only that outgrows it) or within a bound of tries, text 2041
// is shown, the name stays as it was and the result is false.
bool name_eindeutig(std::string& name, const std::string& komm, int32_t ohne,
                    const std::string& liste);

// What count-ups of unique names found taken, kept between count-ups so that a later one
// skips a run of names known to be taken instead of testing each of them again. A name
// counts as its stem, the width of its trailing number and the number; runs of taken
// numbers are kept per stem and width and per context (what the caller's taken-test
// depends on). Valid only while every name noted stays taken: a name that may have become
// free must be handed to freed().
class NameResume {
public:
    // Taken numbers of one stem and width, as disjoint runs first -> last.
    class Runs {
    public:
        bool contains(long long x) const;
        void add(long long x);
        void remove(long long x);
        // Last number of the run holding x (x itself when no run holds it).
        long long run_end(long long x) const;

    private:
        std::map<long long, long long> runs_;
    };

    void clear() { groups_.clear(); }
    // The name, or a key with it in any letter case, may be free again.
    void freed(const std::string& name);
    // The runs of a stem and width in a context.
    Runs& runs(const std::string& context, const std::string& stem, size_t width);

private:
    // Upper-cased stem and width -> context and exact stem -> runs.
    std::unordered_map<std::string, std::unordered_map<std::string, Runs>> groups_;
};

// A part of a taken-test that several callers share: a name it finds taken is taken for
// each of them, so what it found is kept in a context of its own and serves them all.
struct TakenPart {
    std::string context;
    std::function<bool(const std::string&)> test;
};

// The same with the taken-test given: taken(name) is true when the name is not free.
// Shows nothing when melden is false. With resume, the names an earlier count-up in the same
// context (resume_prefix, or the shared part's) found taken are not tested again; the result
// is the same as without it.
bool name_eindeutig_mit(std::string& name, const std::function<bool(const std::string&)>& taken,
                        bool melden, NameResume* resume = nullptr,
                        const std::string& resume_prefix = std::string(),
                        const TakenPart* shared = nullptr);

// Brings every name to the receiver's length and characters; routes follow the new keys.
// still suppresses the first warning and the re-sort.
void namen_kuerzen(bool still);

} // namespace model
