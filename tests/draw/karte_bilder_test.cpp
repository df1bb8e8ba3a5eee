// The map picture slots: reuse by name, file time and brightness, least-recently-used
// replacement, release, and pictures that cannot be read.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QImage>

#include <string>

#include "app/state.h"
#include "draw/karte_bilder.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

// A picture file of one colour in the given format ("BMP", "JPG", "GIF").
std::string bild(const testsupport::TempDir& dir, const std::string& name, QColor farbe, const char* format = "BMP",
                 int w = 40, int h = 30) {
    QImage b(w, h, QImage::Format_RGB32);
    b.fill(farbe);
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(b.save(&puffer, format));
    return dir.write(name, std::string(daten.constData(), static_cast<size_t>(daten.size())));
}

// GIF pictures are only read: one pixel of one colour, written byte by byte.
std::string gif(const testsupport::TempDir& dir, const std::string& name, QColor f) {
    std::string d = "GIF87a";
    d += std::string("\x01\x00\x01\x00\x80\x00\x00", 7);
    d += static_cast<char>(f.red());
    d += static_cast<char>(f.green());
    d += static_cast<char>(f.blue());
    d += std::string("\xFF\xFF\xFF", 3);
    d += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B", 16);
    return dir.write(name, d);
}

std::string le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

class KarteBilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        draw::reset_karten_bilder();
    }
    void TearDown() override {
        draw::reset_karten_bilder();
        app::reset_state();
    }
    testsupport::TempDir dir;
};

TEST_F(KarteBilderTest, OneSlotIsReusedUntilTheFileChanges) {
    const std::string a = bild(dir, "a.bmp", Qt::red);
    const std::string b = bild(dir, "b.jpg", Qt::blue, "JPG");
    const uint64_t n0 = draw::karten_gelesen();
    EXPECT_EQ(draw::karte_lesen(a, 0), 0);
    EXPECT_EQ(draw::karte_bild(0).pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(draw::karte_lesen(a, 0), 0);
    EXPECT_EQ(draw::karten_gelesen(), n0 + 1);

    // Without the several-maps option there is one slot: another picture replaces it.
    EXPECT_EQ(draw::karte_lesen(b, 0), 0);
    EXPECT_GT(draw::karte_bild(0).pixelColor(5, 5).blue(), 200);
    EXPECT_EQ(draw::karten_gelesen(), n0 + 2);

    // The same name with a new time is read again.
    bild(dir, "b.jpg", Qt::green, "JPG");
    platform::set_file_mtime(b, *platform::file_mtime(b) + 5);
    EXPECT_EQ(draw::karte_lesen(b, 0), 0);
    EXPECT_EQ(draw::karten_gelesen(), n0 + 3);
    EXPECT_GT(draw::karte_bild(0).pixelColor(5, 5).green(), 200);
}

TEST_F(KarteBilderTest, SeveralSlotsLeastRecentlyUsedGoesFirst) {
    auto& kb = draw::karten_bilder();
    auto& st = app::state().zeich_einst.zeich_st;
    st.zeigen_k_best.value = st.zeigen_k_best4.value = 1;
    kb.karte_cache_max = 2;  // three slots
    const std::string f[] = {bild(dir, "0.bmp", Qt::red), bild(dir, "1.bmp", Qt::green), gif(dir, "2.gif", Qt::blue),
                             bild(dir, "3.bmp", Qt::yellow)};
    EXPECT_EQ(draw::karte_lesen(f[0], 0), 0);
    EXPECT_EQ(draw::karte_lesen(f[1], 0), 1);
    EXPECT_EQ(draw::karte_lesen(f[2], 0), 2);
    const uint64_t n = draw::karten_gelesen();
    EXPECT_EQ(draw::karte_lesen(f[0], 0), 0);   // a hit makes slot 0 the newest
    EXPECT_EQ(draw::karte_lesen(f[3], 0), 1);   // slot 1 was used longest ago
    EXPECT_EQ(draw::karten_gelesen(), n + 1);
    EXPECT_EQ(draw::karte_bild(1).pixelColor(1, 1), QColor(Qt::yellow));
    EXPECT_EQ(draw::karte_lesen(f[2], 0), 2);
    EXPECT_EQ(draw::karten_gelesen(), n + 1);

    // A slot brightened by the engine serves that brightness and 0-wanting callers alike;
    // another brightness loads the file again.
    kb.karte_hell[2] = 4;
    EXPECT_EQ(draw::karte_lesen(f[2], 4), 2);
    EXPECT_NE(draw::karte_lesen(f[2], 3), 2);
    EXPECT_EQ(draw::karten_gelesen(), n + 2);

    // Release: every picture is read again.
    EXPECT_EQ(draw::karte_lesen("", 0), -1);
    EXPECT_TRUE(draw::karte_bild(0).isNull());
    EXPECT_EQ(draw::karte_lesen(f[0], 0), 0);
    EXPECT_EQ(draw::karten_gelesen(), n + 3);
}

TEST_F(KarteBilderTest, UnreadablePicturesLeaveTheSlotFree) {
    const std::string gut = bild(dir, "gut.bmp", Qt::red);
    ASSERT_EQ(draw::karte_lesen(gut, 0), 0);
    // A broken file, a missing file and a header claiming a picture beyond the allocation
    // limit: never the previous picture.
    const std::string riesig = dir.write("riesig.bmp", "BM" + le32(70) + le32(0) + le32(54) + le32(40) + le32(60000) +
                                                            le32(60000) + std::string("\x01\x00\x20\x00", 4) +
                                                            std::string(24, '\0') + std::string(16, '\x7f'));
    for (const std::string& p : {dir.write("kaputt.jpg", "\xFF\xD8\xFF garbage"), dir.file("fehlt.bmp"), riesig}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(draw::karte_lesen(p, 0), -1);
        EXPECT_TRUE(draw::karte_bild(0).isNull());
        EXPECT_EQ(draw::karte_lesen(gut, 0), 0);
    }
}

TEST_F(KarteBilderTest, BrowserPictureComesFromTheViewsHook) {
    draw::browser_bild();
    EXPECT_TRUE(draw::karten_bilder().karte_b.isNull());
    draw::karten_bilder().browser_aufnahme = [] {
        QImage b(20, 10, QImage::Format_RGB32);
        b.fill(Qt::cyan);
        return b;
    };
    draw::browser_bild();
    EXPECT_EQ(draw::karten_bilder().karte_b.size(), QSize(20, 10));
    EXPECT_EQ(draw::karten_bilder().karte_b.pixelColor(3, 3), QColor(Qt::cyan));
}

} // namespace
