// The EXIF reader on built photos and on two photos whose EXIF blocks exiftool wrote (in
// Intel and in Motorola order, each with a JFIF segment, a thumbnail and XMP).
#include <gtest/gtest.h>

#include <random>

#include "photo/exif_reader.h"
#include "support/temp_dir.h"
#include "photo/jpeg_bau.h"

using photo::ExifReader;
using photo::ExifValue;

namespace {

const std::string daten = std::string(PELMORO_TEST_DATA) + "/photo/";

// The value is read before the locals are destroyed, so the photo still exists while Tag runs,
// even if the reader goes back to the file.
ExifValue tag_aus(const std::string& bytes, int32_t tag) {
    testsupport::TempDir d;
    ExifReader r;
    r.Load(d.write("p.jpg", bytes));
    return r.Tag(tag);
}

// A number or an empty value turns into a marker text, so a wrong type shows up as a failed
// comparison instead of an exception from std::get.
std::string text(const ExifValue& v) {
    const auto* s = std::get_if<std::string>(&v);
    return s ? *s : std::string("<kein Text>");
}

} // namespace

TEST(ExifReader, ExiftoolPhotosInBothByteOrders) {
    ExifReader in;
    in.Load(daten + "intel.jpg");
    EXPECT_TRUE(in.loaded());
    EXPECT_EQ(text(in.Tag(0x9003)), "2010:06:01 12:00:00");
    EXPECT_EQ(text(in.Tag(0x010F)), "Pelmoro");
    ExifReader mm;
    mm.Load(daten + "motorola.jpg");
    // Motorola order keeps the terminating zero of an ASCII value.
    EXPECT_EQ(text(mm.Tag(0x9003)), std::string("2010:06:01 12:00:00\0", 20));
    EXPECT_EQ(text(mm.Tag(0x011A)), "72/1");
    // Tag 0 is no field of the photo but asks for the number of entries, which must not depend on
    // the byte order.
    EXPECT_EQ(std::get<int32_t>(mm.Tag(0)), std::get<int32_t>(in.Tag(0)));
}

// XMP travels in an APP1 segment just as EXIF does, so the reader may not settle for the first
// APP1 it meets; it has to check the identifier and go on.
TEST(ExifReader, BlockFoundBehindJfifAndXmpSegments) {
    for (const bool xmp : {false, true}) {
        fotobau::Jpeg j;
        j.jfif = true;
        j.xmp_davor = xmp;
        j.sub = {fotobau::ascii(0x9003, "2011:02:03 04:05:06")};
        EXPECT_EQ(text(tag_aus(fotobau::jpeg(j), 0x9003)), "2011:02:03 04:05:06") << xmp;
    }
}

TEST(ExifReader, FilesWithoutExifGiveEmptyValues) {
    fotobau::Jpeg ohne;
    ohne.ifd0 = {fotobau::ascii(0x010F, "x")};
    std::string kein_app1 = fotobau::jpeg(ohne);
    // The replacement has the same length, so the segment sizes still fit and only the identifier
    // is wrong.
    kein_app1.replace(kein_app1.find("Exif"), 4, "Exix");
    // The list goes from no bytes at all, through a lone or wrong start marker, to an APP1 segment
    // that ends in the middle of its length field. Lengths are given explicitly where a zero byte
    // would otherwise end the string. In each case even the entry count is empty, not 0.
    const std::vector<std::string> faelle = {
        "", "\xFF", "\xFF\xD8", std::string("\xFF\x00", 2) + fotobau::jpeg(ohne).substr(2),
        std::string("\x00\xD8", 2) + fotobau::jpeg(ohne).substr(2), kein_app1,
        std::string("\xFF\xD8\xFF\xE1\x00", 5)};
    for (size_t k = 0; k < faelle.size(); ++k) {
        testsupport::TempDir d;
        ExifReader r;
        r.Load(d.write("p.jpg", faelle[k]));
        EXPECT_FALSE(r.loaded()) << k;
        EXPECT_TRUE(photo::exif_leer(r.Tag(0x9003))) << k;
        EXPECT_TRUE(photo::exif_leer(r.Tag(0))) << k;
    }
    ExifReader fehlt;
    fehlt.Load("/nonexistent/p.jpg");
    EXPECT_TRUE(photo::exif_leer(fehlt.Tag(0x9003)));
}

TEST(ExifReader, CountsIfd0ThenSubDirectoryAndAppendsOnEveryLoad) {
    fotobau::Jpeg j;
    for (int k = 0; k < 9; ++k) j.ifd0.push_back(fotobau::kurz(true, static_cast<uint16_t>(0x0100 + k), k));
    j.ifd0.push_back(fotobau::ascii(0x0132, "IFD0"));
    // Tag 0x0100 is removed, so 0x0101 becomes the first entry. IFD0 then has 8 numbers, one text
    // and the pointer, the sub-directory 29 numbers and one text: 10 + 30 = 40.
    j.ifd0.erase(j.ifd0.begin());  // 9 entries and the pointer make 10
    for (int k = 0; k < 29; ++k) j.sub.push_back(fotobau::kurz(true, static_cast<uint16_t>(0xA400 + k), k));
    j.sub.push_back(fotobau::ascii(0x0132, "sub"));
    testsupport::TempDir d;
    const std::string p = d.write("p.jpg", fotobau::jpeg(j));
    ExifReader r;
    r.Load(p);
    EXPECT_EQ(std::get<int32_t>(r.Tag(0)), 40);
    // A tag in both directories gives IFD0's value.
    EXPECT_EQ(text(r.Tag(0x0132)), "IFD0");
    EXPECT_EQ(r.entries().front().tag, 0x0101);
    EXPECT_TRUE(std::holds_alternative<int32_t>(r.Tag(0x8769)));
    // A second Load does not clear the entries, so the count doubles to 80. The first match still
    // wins, and IFD0's value stays in front.
    r.Load(p);
    EXPECT_EQ(std::get<int32_t>(r.Tag(0)), 80);
    EXPECT_EQ(text(r.Tag(0x0132)), "IFD0");
}

TEST(ExifReader, ValuesByFieldType) {
    struct Fall {
        bool intel;
        fotobau::Eintrag e;
        ExifValue soll;
    };
    using fotobau::u16;
    using fotobau::u32;
    // Each entry is tag, field type, count and raw bytes. A single byte comes back as its whole
    // four-byte field in hex, 00000005 in Intel order and 05000000 in Motorola order. Six bytes
    // come back as decimal numbers without separators: 1, 2, 3, 4, 255, 0 give 12342550. Longer
    // texts lose their last byte in Intel order only, whether it is a zero or not: abcdef gives
    // abcde. A long of 0x80000000 no longer fits int32_t and gives an empty value, as do the types
    // 11 and 12.
    const std::vector<Fall> faelle = {
        {true, {0x0200, 3, 1, std::string("\x02\x01\0\0", 4)}, int32_t{258}},
        {true, {0x0200, 3, 2, u16(true, 2) + u16(true, 1)}, int32_t{3}},
        {false, {0x0200, 3, 2, u16(false, 2) + u16(false, 1)}, int32_t{3}},
        {true, {0x0200, 1, 1, std::string("\x05\0\0\0", 4)}, std::string("00000005")},
        {false, {0x0200, 1, 1, std::string("\x05\0\0\0", 4)}, std::string("05000000")},
        {true, {0x0200, 1, 6, std::string("\x01\x02\x03\x04\xFF\x00", 6)}, std::string("12342550")},
        {true, {0x0200, 2, 3, std::string("AB\0", 3)}, std::string("AB\0\0", 4)},
        {false, {0x0200, 2, 3, std::string("AB\0", 3)}, std::string("AB\0\0", 4)},
        {true, {0x0200, 7, 6, std::string("abcdef")}, std::string("abcde")},
        {false, {0x0200, 7, 6, std::string("abcdef")}, std::string("abcdef")},
        {true, fotobau::rational(true, 0x0200, 72, 1), std::string("72/1")},
        {false, fotobau::rational(false, 0x0200, 72, 1), std::string("72/1")},
        {true, fotobau::lang(true, 0x0200, 0x12345), int32_t{0x12345}},
        {true, fotobau::lang(true, 0x0200, 0x80000000u), ExifValue{}},
        {true, {0x0200, 11, 1, u32(true, 0x3F800000)}, ExifValue{}},
        {true, {0x0200, 12, 1, std::string(8, '\x01')}, ExifValue{}},
        // A private tag unknown to the decoder stays an entry.
        {true, {0xC6F3, 2, 5, std::string("priv\0", 5)}, std::string("priv")},
    };
    for (size_t k = 0; k < faelle.size(); ++k) {
        fotobau::Jpeg j;
        // The file's byte order must match the one the entry's bytes were built with, or the
        // numbers would be read reversed.
        j.intel = faelle[k].intel;
        j.ifd0 = {faelle[k].e};
        EXPECT_EQ(tag_aus(fotobau::jpeg(j), faelle[k].e.tag), faelle[k].soll) << k;
    }
}

// No sub-directory means no pointer entry, so the count is exactly 2. MakerNoteTag does not fall
// back on IFD0: 0x010F is there, yet the answer is empty.
TEST(ExifReader, WithoutExifPointerOnlyIfd0AndNoMakerNoteEntries) {
    fotobau::Jpeg j;
    j.ifd0 = {fotobau::ascii(0x010F, "Cam"), fotobau::kurz(true, 0x0112, 1)};
    testsupport::TempDir d;
    ExifReader r;
    r.Load(d.write("p.jpg", fotobau::jpeg(j)));
    EXPECT_EQ(std::get<int32_t>(r.Tag(0)), 2);
    EXPECT_TRUE(photo::exif_leer(r.MakerNoteTag(0x010F)));
    EXPECT_TRUE(photo::exif_leer(r.MakerNoteTag(0)));
}

// Once picFile has set a name, a later Load with another path still reads the first photo. With
// neither call made, Tag has nothing to load and gives an empty value.
TEST(ExifReader, SetPictureNameWinsAndTagLoadsOnFirstUse) {
    testsupport::TempDir d;
    const std::string a = d.write("a.jpg", fotobau::foto("2001:01:01 00:00:01"));
    const std::string b = d.write("b.jpg", fotobau::foto("2002:02:02 00:00:02"));
    ExifReader r;
    r.picFile(a);
    EXPECT_EQ(text(r.Tag(0x9003)), "2001:01:01 00:00:01");
    ExifReader s;
    s.picFile(a);
    s.Load(b);
    EXPECT_EQ(text(s.Tag(0x9003)), "2001:01:01 00:00:01");
    ExifReader leer;
    EXPECT_TRUE(photo::exif_leer(leer.Tag(0x9003)));
}

// Every cut of a real photo and byte flips from a fixed seed: the reader ends, whatever it
// finds (run under the sanitizers).
TEST(ExifReader, DamagedPhotosEndCleanly) {
    std::string bytes;
    FILE* f = std::fopen((daten + "intel.jpg").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
    fotobau::Jpeg j;
    j.intel = false;
    j.ifd0 = {fotobau::ascii(0x010F, "Cam"), fotobau::rational(false, 0x011A, 72, 1)};
    j.sub = {fotobau::ascii(0x9003, "2010:06:01 12:00:00"), {0x927C, 7, 40, std::string(40, 'M')}};
    const std::vector<std::string> vorlagen = {bytes, fotobau::jpeg(j)};
    testsupport::TempDir d;
    const std::string p = d.file("p.jpg");
    // Nothing is compared here; a case passes when both lookups return. The same file is
    // overwritten for each variant.
    auto lesen = [&](const std::string& inhalt) {
        d.write("p.jpg", inhalt);
        ExifReader r;
        r.Load(p);
        (void)r.Tag(0x9003);
        (void)r.Tag(0);
    };
    // The standard fixes the sequence of mt19937 for a given seed, so a failing variant comes up
    // again on every platform with the same library calls.
    std::mt19937 zufall(63);
    for (const std::string& v : vorlagen) {
        // Every cut up to past the EXIF block, and flips inside that part.
        const size_t ende = std::min<size_t>(v.size(), 900);
        // n starts at 0, the empty file, and includes ende itself, which gives up to 901 cuts per
        // photo.
        for (size_t n = 0; n <= ende; ++n) lesen(v.substr(0, n));
        for (int k = 0; k < 500; ++k) {
            std::string g = v;
            const int flips = 1 + static_cast<int>(zufall() % 4);
            for (int m = 0; m < flips; ++m) g[zufall() % ende] = static_cast<char>(zufall() & 0xFF);
            lesen(g);
        }
    }
}
