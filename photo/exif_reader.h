#pragma once
// The EXIF reader of a JPEG photo: finds the APP1 segment that carries the EXIF block by
// walking the JPEG segments from the start of the file (reading nothing beyond that block),
// lets libexif decode the block, and lists the entries of the first image directory (IFD0)
// and of the Exif sub-directory, IFD0 first, each with its value converted by its field type
// into an integer or a text. A caller asks for a value by its tag number.
//
// The reader shows nothing and throws nothing: a file that cannot be read, or that holds no
// EXIF data, gives empty values.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace photo {

// A value: empty, a 32-bit integer or a text of 8-bit characters.
using ExifValue = std::variant<std::monostate, int32_t, std::string>;

// The value as a text: "" when empty, the decimal digits of an integer, a text unchanged.
std::string exif_text(const ExifValue& v);
inline bool exif_leer(const ExifValue& v) { return std::holds_alternative<std::monostate>(v); }

// One entry.
struct exif_rec {
    int32_t tag = 0;
    int16_t flag = 0;    // 0 IFD0 and the Exif sub-directory; -1 a MakerNote entry
    int32_t type = 0;    // the TIFF field type
    int32_t count = 0;   // the number of values
    int32_t offset = 0;  // offset of values stored outside the entry, from the TIFF header
    ExifValue value;
};

class ExifReader {
public:
    // Sets the picture file name; changes nothing else.
    void picFile(const std::string& name) { bild_datei_ = name; }
    // The value of the first MakerNote entry with tag n (this reader records none: empty).
    ExifValue MakerNoteTag(int32_t n) const;
    // n = 0: the number of entries (empty while there are none); else the value of the first
    // entry with tag n. Loads the picture file first while nothing was loaded.
    ExifValue Tag(int32_t n);
    // Reads the picture file (the name set before, else file) and appends its entries.
    void Load(std::string file);

    // What tests look at.
    bool loaded() const { return loaded_; }
    const std::vector<exif_rec>& entries() const { return entries_; }

private:
    // Reads the file's segments up to the APP1 segment with the EXIF identifier into
    // block_ (that segment's data after its length); false when there is none.
    bool exif_kopf_suchen();
    // Lists IFD0 and the Exif sub-directory (ed: the decoded block, an ExifData).
    void exif_ifd_lesen(const void* ed);

    std::string bild_datei_;
    std::string block_;          // the APP1 segment's data: "Exif", two bytes, the TIFF block
    int32_t exif_ifd_offset_ = 0;
    std::vector<exif_rec> entries_;
    bool loaded_ = false;
};

} // namespace photo
