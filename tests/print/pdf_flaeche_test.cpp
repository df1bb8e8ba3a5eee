// The drawing surface of the printer on a PDF file: every figure in every drawing mode.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "print/ausgabe.h"

namespace {

using platform::LinienArt;

TEST(QtDruckerFlaeche, PdfTakesEveryFigureInEveryMode) {
    QTemporaryDir dir;
    const std::string datei = dir.filePath("zeichnung.pdf").toStdString();
    print::QtDrucker d("PDF", true, datei);
    EXPECT_EQ(d.scale_mode(), platform::scale_mm);
    // A4 is 210 mm wide, and a margin of 10 mm on either side leaves 190.
    EXPECT_NEAR(d.scale_width(), 190, 0.5);
    // Dots per millimetre at 300 dpi: 300 / 25.4 is about 11.81.
    EXPECT_NEAR(d.faktor_x(), 300 / 25.4, 1e-6);
    // The figures have no expectation of their own: a round passes when no call throws, and the
    // file is checked at the end.
    for (int16_t m : {platform::mode_copy_pen, platform::mode_mask_pen, platform::mode_not_xor_pen,
                      platform::mode_invert}) {
        d.draw_mode = m;
        d.draw_width = 3;
        d.line(10, 10, 100, 50, 0x0000FFu);
        d.line(20, 20, 60, 40, 0u, LinienArt::box);
        d.line(20, 60, 60, 80, 0x00FF00u, LinienArt::vollbox);
        d.circle(100, 100, 20, 0xFF0000u);
    }
    d.draw_mode = platform::mode_copy_pen;
    d.CurrentX = 10;
    d.CurrentY = 150;
    d.print("Pelmoro");
    d.CurrentX = 100;
    d.text_gedreht("gedreht", 45);
    QImage bild(4, 4, QImage::Format_RGB32);
    bild.fill(Qt::red);
    EXPECT_TRUE(d.paint_picture(bild, 10, 200, 20, 20, 0, 0, 4, 4, true));
    // The document is ended before the file is opened, because the checks below read the finished
    // PDF from disk.
    d.end_doc();
    QFile f(QString::fromStdString(datei));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(4) == "%PDF");
    EXPECT_GT(f.size(), 1000);
}

} // namespace
