// The list printout to a real PDF file, read back with poppler's tools: the pages, headings,
// columns and page breaks as a reader of the paper sees them, and one page as a picture.
#include "druck_fixture.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/text.h"
#include "support/temp_dir.h"

using namespace printtest;

namespace {

QString lauf(const QString& programm, const QStringList& args) {
    QProcess p;
    p.start(programm, args);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The pages of a PDF file as text.
QStringList seiten_text(const std::string& pdf) {
    const QString t = lauf("pdftotext", {"-enc", "UTF-8", QString::fromStdString(pdf), "-"});
    QStringList s = t.split('\f');
    if (!s.isEmpty() && s.last().trimmed().isEmpty()) s.removeLast();
    return s;
}

int seiten_zahl(const std::string& pdf) {
    const QString info = lauf("pdfinfo", {QString::fromStdString(pdf)});
    const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

class PdfTest : public DruckTest {
protected:
    void SetUp() override {
        DruckTest::SetUp();
        pdf = dir.file("liste.pdf");
        auto d = std::make_unique<print::QtDrucker>("PDF", true, pdf);
        qt = d.get();
        print::drucker_setzen(std::move(d), 0);
    }
    testsupport::TempDir dir;
    std::string pdf;
    print::QtDrucker* qt = nullptr;
};

} // namespace

TEST_F(PdfTest, ThousandWaypointsAndARouteOfFiftyLegs) {
    std::string keys, speeds, instr;
    for (int i = 0; i < 1000; ++i) {
        add_wp("WP" + std::to_string(1000 + i), "Punkt " + std::to_string(i), 51 + (i % 100) * 0.01,
               10 + (i / 100) * 0.02);
        if (i < 51) {
            keys += "WP" + std::to_string(1000 + i) + "$";
            speeds += "12$";
            instr += (i == 10 ? "an der Kreuzung links halten und dem Weg bis zur Schutzhuette folgen" : "") +
                     std::string("$");
        }
    }
    add_route("Harzrunde", keys, 3, speeds, "", instr);
    auswahl.ausw_w = true;
    auswahl.ausw_r = true;
    auswahl.r_k = true;
    drucken();

    // The status names the pages the PDF has.
    const int n = seiten_zahl(pdf);
    ASSERT_GT(n, 10);
    EXPECT_EQ(app::headless_job_windows().op2_anz,
              app::res_txt(2655, " " + std::to_string(n), " 1000", " 1"));
    const QStringList seiten = seiten_text(pdf);
    ASSERT_EQ(seiten.size(), n);

    // Page 1: title, format line, column titles, first rows; no page-number line.
    EXPECT_TRUE(seiten[0].startsWith("Harz"));
    for (const char* t : {"Name", "Description", "Latitude", "Longitude", "WP1000", "Punkt 0"})
        EXPECT_TRUE(seiten[0].contains(t)) << t;
    EXPECT_FALSE(seiten[0].contains("Page 1"));
    // Later pages: the page-number line first, no column titles.
    for (int s = 1; s < n; ++s) {
        EXPECT_TRUE(seiten[s].startsWith(QString("Page %1").arg(s + 1))) << s;
        EXPECT_FALSE(seiten[s].contains("Description")) << s;
    }
    // Every waypoint once, in order, over all pages.
    const QString alle = seiten.join("\n");
    int von = 0;
    for (int i = 0; i < 1000; ++i) {
        const int p = alle.indexOf(QRegularExpression(QString("\\bWP%1\\b").arg(1000 + i)), von);
        ASSERT_GE(p, 0) << i;
        von = p;
    }
    // The route: its heading and 51 numbered rows, the last leg numbered 51, the long
    // instruction continued on the next line.
    EXPECT_TRUE(alle.contains("Route 01 Harzrunde"));
    EXPECT_TRUE(alle.contains(QRegularExpression("\\b51 ")));
    EXPECT_TRUE(alle.contains("12.0 km/h"));
    EXPECT_TRUE(alle.contains("folgen"));

    // The route's first page as a picture, kept beside the tests to look at.
    int route_seite = 0;
    for (int i = 0; i < n; ++i)
        if (seiten[i].contains("Route 01")) route_seite = i + 1;
    ASSERT_GT(route_seite, 0);
    const QString s = QString::number(route_seite);
    lauf("pdftoppm", {"-r", "60", "-f", s, "-l", s, "-png", "-singlefile", QString::fromStdString(pdf), "print_route"});
    EXPECT_FALSE(QImage("print_route.png").isNull());
}

TEST_F(PdfTest, PagePositionsAndPicture) {
    for (int i = 0; i < 80; ++i) add_wp("P" + std::to_string(100 + i), "", 51, 10);
    auswahl.ausw_w = true;
    drucken();
    ASSERT_EQ(seiten_zahl(pdf), 2);
    // A4 with 10 mm margins: the page-number line of page 2 stands at the margin of 15 mm
    // inside the printable area, at its top.
    const QString bbox = lauf("pdftotext", {"-bbox", "-f", "2", "-l", "2", QString::fromStdString(pdf), "-"});
    const QRegularExpressionMatch m =
        QRegularExpression("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Page</word>").match(bbox);
    ASSERT_TRUE(m.hasMatch()) << bbox.left(400).toStdString();
    const double mm = 72 / 25.4;
    EXPECT_NEAR(m.captured(1).toDouble(), 25 * mm, 1.5);
    EXPECT_NEAR(m.captured(2).toDouble(), 10 * mm, 2.5);
    const QRegularExpressionMatch s =
        QRegularExpression("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\"").match(bbox);
    ASSERT_TRUE(s.hasMatch());
    EXPECT_NEAR(s.captured(1).toDouble(), 210 * mm, 1);
    EXPECT_NEAR(s.captured(2).toDouble(), 297 * mm, 1);

    // The first page as a picture, kept beside the tests to look at.
    const QString bild = "print_seite1";
    lauf("pdftoppm", {"-r", "60", "-f", "1", "-l", "1", "-png", "-singlefile", QString::fromStdString(pdf), bild});
    QImage img(bild + ".png");
    ASSERT_FALSE(img.isNull());
    EXPECT_NEAR(img.width(), 210 / 25.4 * 60, 2);
    EXPECT_NEAR(img.height(), 297 / 25.4 * 60, 2);
}

TEST_F(PdfTest, AbortedPrintoutLeavesNoFile) {
    for (int i = 0; i < 3; ++i) add_wp("P" + std::to_string(i));
    auswahl.ausw_w = true;
    // The abort flag is already set when the rows show their progress.
    struct Fenster : app::HeadlessJobWindows {
        void set_anz(const std::string& t) override {
            anz = t;
            if (t.rfind("Printing", 0) == 0) app::jobs().job_abbruch = 1;
        }
    } fenster_op;
    app::JobWindows* alt = app::set_job_windows(&fenster_op);
    drucken();
    app::set_job_windows(alt);
    EXPECT_EQ(fenster_op.op2_anz, app::res_txt(2656));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
}

TEST_F(PdfTest, ARouteKeyWithoutItsWaypointKeepsTheWholePrintout) {
    for (int i = 0; i < 60; ++i) add_wp("WP" + std::to_string(100 + i), "Punkt", 51 + i * 0.01, 10);
    add_route("Runde", "WP100$WP101$lost$WP102$", 3, "$12$12$12$", "$$$$", "$$$straight on$");
    add_route("Zweite", "WP103$WP104$");
    auswahl.ausw_w = true;
    auswahl.ausw_r = true;
    auswahl.r_k = true;
    drucken();
    EXPECT_TRUE(boxes->asked.empty());
    const QStringList seiten = seiten_text(pdf);
    ASSERT_GE(seiten.size(), 2);
    const QString alle = seiten.join("\n");
    EXPECT_TRUE(alle.contains("WP159"));
    EXPECT_TRUE(alle.contains(QRegularExpression("\\b03 lost\\b")));
    EXPECT_TRUE(alle.contains("04 WP102"));
    EXPECT_TRUE(alle.contains("straight on"));
    EXPECT_TRUE(alle.contains("Route 02 Zweite"));
}

TEST_F(PdfTest, AnErrorThatStopsTheJobKeepsThePagesMadeAndSaysSo) {
    // A PDF printer that cannot start its third page.
    class Bricht : public print::QtDrucker {
    public:
        using QtDrucker::QtDrucker;
        void new_page() override {
            if (page() >= 2) throw platform::Error("The disk is full");
            QtDrucker::new_page();
        }
    };
    auto d = std::make_unique<Bricht>("PDF", true, pdf);
    print::drucker_setzen(std::move(d), 0);
    for (int i = 0; i < 150; ++i) add_wp("P" + std::to_string(1000 + i), "", 51, 10);
    auswahl.ausw_w = true;
    boxes->answer(platform::vbOK);
    drucken();
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, "The disk is full in op_Druck\r\n" + app::res_txt(9104, pdf));
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(9104, pdf));
    ASSERT_EQ(seiten_zahl(pdf), 2);
    const QStringList seiten = seiten_text(pdf);
    ASSERT_EQ(seiten.size(), 2);
    EXPECT_TRUE(seiten[0].contains("P1000"));
    EXPECT_TRUE(seiten[1].startsWith("Page 2"));
}

TEST_F(PdfTest, RouteInstructionsOnA4AreBrokenBetweenWords) {
    add_wp("START", "", 51, 10);
    add_wp("BRIDGE", "", 51.05, 10.02);
    add_wp("HUT", "", 51.1, 10.01);
    add_route("Weg", "START$BRIDGE$HUT$", 1, "$12.5$4$", "$$$",
              "$straight on$follow the river upstream until the wooden bridge, then keep left$");
    auswahl.ausw_r = true;
    auswahl.r_k = true;
    drucken();
    const QString alle = seiten_text(pdf).join("\n");
    EXPECT_TRUE(alle.contains("straight on"));
    EXPECT_FALSE(alle.contains(QRegularExpression("\\btraight\\b")));
    for (const char* w : {"follow", "river", "upstream", "wooden", "bridge,", "keep", "left"})
        EXPECT_TRUE(alle.contains(QRegularExpression(QString("\\b%1(\\s|$)").arg(QRegularExpression::escape(w))))) << w;
    const QString bild = "print_route_a4";
    lauf("pdftoppm", {"-r", "80", "-f", "1", "-l", "1", "-png", "-singlefile", QString::fromStdString(pdf), bild});
    EXPECT_FALSE(QImage(bild + ".png").isNull());
}
