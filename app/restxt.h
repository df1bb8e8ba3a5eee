#pragma once
// Language texts: every user-visible text is looked up by number in pelmoro.res.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A placeholder argument of res_txt: a text or a number, shown in its ordinary text form.
class TxtArg {
public:
    TxtArg(const std::string& s) : text_(s) {}
    TxtArg(const char* s) : text_(s) {}
    TxtArg(int v);
    TxtArg(long v);
    TxtArg(long long v);
    TxtArg(unsigned v);
    TxtArg(double v);
    TxtArg(float v);
    TxtArg(int16_t v) : TxtArg(static_cast<int>(v)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The text of number n in the current language with up to three "#" placeholders filled.
// An argument not given is "#", so its placeholder stays in the text.
std::string res_txt(int n);
std::string res_txt(int n, const TxtArg& a1);
std::string res_txt(int n, const TxtArg& a1, const TxtArg& a2);
std::string res_txt(int n, const TxtArg& a1, const TxtArg& a2, const TxtArg& a3);
// A count said in words: text `eins` (its number written in it) for exactly one, else text
// `viele` with the count in its placeholder ("1 point removed.", "3 points removed.").
std::string res_txt_anzahl(long long anzahl, int eins, int viele);

// A reader's message about a file: its path, a line break, then text n, in a message box with
// flags (platform::MsgBox's button and icon values); gives the box's answer.
int datei_meldung(const std::string& datei, int n, int flags);

// The title a file is given for a title box's text: none for the default title (text 1330),
// which only stands in the box until the user types one; a reader shows it again for an empty
// title.
std::string datei_titel(const std::string& titel);

// A text that a placeholder's words begin, begun as a sentence: its first letter upper
// case (Windows-1252), so that the German "den Track von GPS an die Liste ..." reads "Den
// Track von GPS ..."; a text that begins with a capital, a digit or a sign stays as it is.
std::string satzanfang(std::string s);

// Rebuilds pelmoro.res from pelmoro.txt in the current folder when the text form is newer
// (asks first). Throws platform::Error when the rebuild fails; pelmoro.res is then unchanged.
void res_erzeugen();

// --- The language file and its text form ---

// The command-line word that makes the first lookup rebuild the language file.
inline constexpr const char* res_rebuild_word = "$$$blx_snj$$$";
// Format version in field 1 of the header.
inline constexpr int res_version = 301;

// Scrambling of the stored texts: each byte's 8 bits are rotated 3 positions to the left when
// the file is built and 3 to the right when it is read. Lengths and numbers stay plain.
inline constexpr int res_rotation = 3;
std::string res_scramble(std::string_view s);
std::string res_unscramble(std::string_view s);

// Builds the bytes of a language file from the lines of a text form (line ends removed).
// With require_ascending, a text number that is negative or not greater than the one before
// is an error naming the line. Throws platform::Error (the message names the line) on a
// missing header, a number outside the 16-bit range or a line too long for a record.
std::string res_build_image(const std::vector<std::string>& lines, bool require_ascending);
// Reads the text form txt_path and writes the language file res_path through a temporary
// file that replaces res_path only when everything succeeded. Throws platform::Error.
void res_build_file(const std::string& txt_path, const std::string& res_path,
                    bool require_ascending);

// One text record of a language file, unscrambled.
struct ResRecord {
    int16_t number = 0;
    std::string text;
};
// Reads a whole language file image: the header text and the text records, unscrambled.
// Throws platform::Error on a cut-off or damaged file.
void res_read_image(const std::string& data, std::string& header, std::vector<ResRecord>& records);

// Called after the message "File pelmoro.res not found"; the default ends the program.
// Returns the previous hook. When the hook returns, the lookup gives "Missing text n".
using ResFatalHook = std::function<void()>;
ResFatalHook set_res_fatal_hook(ResFatalHook hook);

// True once a language file was loaded in this run: texts can be looked up without the
// start-up's file checks (message boxes shown before that keep the toolkit's own words).
bool res_txt_geladen();

// Forgets the loaded text table (the next lookup loads the language file again, as the
// first one of the run does).
void res_txt_reset();

} // namespace app
