#pragma once
// XML and UTF-8 helpers for GPX and KML files, without an XML library.
//
// xml_get cuts elements and attributes from the front of a text. Readers that walk a whole
// file keep it in an XmlText: cutting then only moves a cursor, so reading all elements of a
// file costs time linear in its size. The std::string form gives the same results on a plain
// string (it copies the rest at every cut; meant for small element contents).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class XmlText {
public:
    XmlText() = default;
    explicit XmlText(std::string text);

    // The text that is left.
    std::string_view rest() const { return std::string_view(buf_).substr(pos_); }
    std::string str() const { return std::string(rest()); }
    bool empty() const { return pos_ >= buf_.size(); }
    size_t size() const { return buf_.size() - pos_; }

private:
    friend std::string xml_get(XmlText& xml, std::string_view tag, bool flag);

    struct Memo {
        std::string pattern;
        size_t from = 0;  // searched from this position ...
        size_t at = 0;    // ... and found the first occurrence here (npos: none)
        uint64_t used = 0;
    };
    // First occurrence of pat at or after from, npos when none; remembers the answer so that
    // searches from a cursor that only moves forward scan the text once.
    size_t find(std::string_view pat, size_t from);
    void set(std::string text);
    void normalize_rest();

    std::string buf_;
    size_t pos_ = 0;
    bool norm_ = false;    // the rest has had its blanks before '="' removed
    bool has_cr_ = false;  // carriage returns end tokens: such texts take the plain path
    std::vector<Memo> memo_;
    uint64_t clock_ = 0;
};

// tag not empty: the content of the first element tag, else the value of attribute tag
// (up to the next blank); flag also removes what was read. tag empty: the next element as
// its name, a TAB and its content, always removed; flag lets an element end at "/>".
// An element that ends at its close tag holds the elements of its own name inside it, with
// or without attributes (see xml_element_close). When no element is left the result is a
// TAB alone.
std::string xml_get(XmlText& xml, std::string_view tag, bool flag);
std::string xml_get(std::string& xml, std::string_view tag, bool flag);

// Where the element named name whose content starts at base ends: the position of the
// "</name>" that closes it. Each opening of the same name inside it ("<name>", or "<name"
// followed by white space and attributes, but not one ended by "/>") needs a close of its
// own first, to any depth. npos when no close is left for it.
size_t xml_element_close(std::string_view s, size_t base, std::string_view name);
// True when s, from its first character "<", opens an element named name as
// xml_element_close counts it; s must reach the first "<" or ">" after the name, or the end.
bool xml_opens_element(std::string_view s, std::string_view name);

// The element walk of xml_get(x, "", false) on a view of a text without carriage returns,
// without copying: from pos on, the next element's name and content; pos moves behind it.
// s may lose blanks at its end, as the walk's text does. False when no element is left.
bool xml_next_element(std::string_view& s, size_t& pos, std::string_view& name,
                      std::string_view& content);

// Each two-byte UTF-8 sequence replaced by one 8-bit character (the low eight bits of its
// code); a text of one character from code 192 on gives an empty text.
std::string utf8_decode(const std::string& s);

// The markup of a whole XML file in the one form that xml_get reads, in one pass, so that
// the files of other programs read like the program's own: comments, processing
// instructions and declarations are dropped; an empty element "<x .../>" becomes
// "<x ...></x>"; inside a tag every run of white space becomes one blank (none around "="
// or before ">") and every attribute value stands in double quotes (a double quote inside
// one becomes "&quot;", a ">" "&gt;"); the text of a CDATA section is kept with "&", "<"
// and ">" written as references. Outside the tags carriage returns and TABs are dropped
// and line feeds become blanks. Apostrophes in element text stay as they are.
std::string xml_normalize(std::string_view s);

// xml_normalize for a file read in pieces: normalizes s from position i on as far as s
// decides it, appends the result to out and returns where the first construct not yet done
// starts (a tag, comment or section that does not end within s waits for more). With at_end
// (s reaches the end of the file) all of s is done: xml_normalize(s) equals the output of
// xml_normalize_piece(s, 0, out, true).
size_t xml_normalize_piece(std::string_view s, size_t i, std::string& out, bool at_end);

// The same walk without the output: the tags are handed to tag (their position in s and
// their text as in the file), comments, sections, declarations and the text between tags are
// passed over. Returns as xml_normalize_piece does.
using XmlTagScan = std::function<void(size_t pos, std::string_view tag)>;
size_t xml_scan_piece(std::string_view s, size_t i, bool at_end, const XmlTagScan& tag);
// The normal form of one tag as xml_normalize writes it ("<x/>" gives "<x></x>").
std::string xml_normalize_tag(std::string_view tag);

// An element's text from a file as an 8-bit text: UTF-8 sequences of any length and the
// character and entity references (&amp; &lt; &gt; &quot; &apos; &#n; &#xh;) are decoded;
// characters below 256 keep their code (as utf8_decode gives them), others take their
// Windows-1252 byte, "?" when it has none. Bytes that are no UTF-8 stay as they are.
std::string xml_text_decode(std::string_view s);

// The ".gpx" files of dir and (when base >= 4) of its subfolders, relative to the starting
// folder (names start after the first base characters), joined by "|". base is 0 on the first
// call. Symbolic links to folders are not followed. An unreadable folder throws platform::Error.
std::string gpx_files_find(const std::string& dir, int32_t base);

} // namespace app
