// The GPX file read in pieces: for every piece size the elements come out exactly as the walk
// of xml_get over the whole normalised content gives them (the content cut out from behind
// "<gpx>" or "<gpx " to the first "</gpx>"), and a file without a whole gpx element is
// refused alike. Hand-made edges (a BOM, CRLF, comments, CDATA and declarations that hold
// tags, "<gpx/>", a file cut in the middle of an element, an element without its close tag)
// and randomly assembled files.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/xml.h"
#include "formats/gpx_stream.h"
#include "support/temp_dir.h"

namespace {

using Elemente = std::vector<std::pair<std::string, std::string>>;

// The defaults describe a refused file: both readings return the untouched value when they refuse,
// so a file refused by both compares equal in every field without a special case.
struct Ergebnis {
    bool gueltig = false;
    bool routen = false;
    bool tracks = false; // the walk meets a trk element
    Elemente elemente;
    bool operator==(const Ergebnis&) const = default;
};

// The content of the gpx element as the whole normalised text gives it, walked by xml_get.
Ergebnis ganz_lesen(const std::string& datei) {
    Ergebnis e;
    std::string text = app::xml_normalize(datei);
    // An opening and a close tag somewhere behind it both have to be there; a file cut after an
    // element or inside its close tag leaves here with gueltig false.
    const size_t anfang = text.find("<gpx");
    if (anfang == std::string::npos || text.find("</gpx>", anfang) == std::string::npos) return e;
    // A bare gpx tag anywhere wins over one with attributes, even if it stands later. In the case
    // with a second gpx tag behind the end, the content therefore starts after that second tag
    // and, as no close tag follows it, runs to the end of the file.
    const char* offen = text.find("<gpx>") != std::string::npos ? "<gpx>" : "<gpx ";
    const size_t o = text.find(offen);
    if (o == std::string::npos) return e;
    const size_t bis = text.find("</gpx>", o + 5);
    if (bis != std::string::npos) text.erase(bis);
    // Both forms of the opening are five characters long, so o + 5 fits either; after the form
    // with attributes the rest of that tag is still at the front of the content. The tail has to
    // be erased first, because erasing the front would shift bis.
    text.erase(0, o + 5);
    if (text.empty()) return e;
    e.gueltig = true;
    // A plain search of the text, so a match inside another element counts too, whereas tracks
    // needs the walk. It has to run before the text is moved into x.
    e.routen = text.find("<rte") != std::string::npos;
    app::XmlText x(std::move(text));
    for (;;) {
        // Each call gives the next element as name, TAB and content. A result without a TAB ends
        // the walk, and so does an empty name, which is why elements behind an empty tag are not
        // listed.
        const std::string el = app::xml_get(x, "", false);
        const size_t tab = el.find('\t');
        if (tab == std::string::npos || tab == 0) break;
        // The split is at the first TAB, so later ones stay in the content.
        e.elemente.emplace_back(el.substr(0, tab), el.substr(tab + 1));
        if (e.elemente.back().first == "trk") e.tracks = true;
    }
    return e;
}

// Reads the same file through the stream in pieces of the given size. The size is static and set
// before the file is opened. The views naechstes fills are copied into strings at once, so the
// result outlives the stream.
Ergebnis in_stuecken_lesen(const std::string& pfad, size_t stueck) {
    formats::GpxStrom::stueck_setzen(stueck);
    Ergebnis e;
    formats::GpxStrom s;
    EXPECT_TRUE(s.oeffnen(pfad));
    // Opening has to succeed even for an empty file; refusing a file without a whole gpx element
    // is left to pruefen, and the default returned here equals the refusal of ganz_lesen.
    if (!s.pruefen()) return e;
    e.gueltig = true;
    e.routen = s.hat_routen();
    // The check pass's note, where it is sure of it; else the walk's (as the reader does).
    std::string_view name, inhalt;
    while (s.naechstes(name, inhalt)) e.elemente.emplace_back(std::string(name), std::string(inhalt));
    e.tracks = s.hat_tracks();
    if (!s.tracks_sicher()) {
        // Starting again from false matters, since an unsure true from hat_tracks would otherwise
        // survive the loop.
        e.tracks = false;
        for (const auto& el : e.elemente) e.tracks = e.tracks || el.first == "trk";
    }
    return e;
}

class GpxStromTest : public testing::Test {
protected:
    // The piece size outlives the stream and the test, so a test that stops early would hand its
    // small pieces to later tests of this process.
    void TearDown() override { formats::GpxStrom::stueck_setzen(size_t{1} << 20); }

    // Works out the whole-text answer once and holds the piecewise readings against it. The fields
    // are compared one by one, so a failure names the field, the case and the piece size, and
    // EXPECT lets the remaining sizes still run.
    void vergleichen(const std::string& datei, const std::string& was) {
        const std::string pfad = dir.write("s.gpx", datei);
        const Ergebnis soll = ganz_lesen(datei);
        // Pieces of 1 put a border between any two bytes, the next sizes move the borders through
        // the markup, and 1 MiB takes each of these files in one piece. Code that runs after a
        // call reads with this last size.
        for (size_t stueck : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{8}, size_t{13}, size_t{64}, size_t{1} << 20}) {
            const Ergebnis ist = in_stuecken_lesen(pfad, stueck);
            EXPECT_EQ(ist.gueltig, soll.gueltig) << was << ", pieces of " << stueck;
            EXPECT_EQ(ist.routen, soll.routen) << was << ", pieces of " << stueck;
            EXPECT_EQ(ist.tracks, soll.tracks) << was << ", pieces of " << stueck;
            EXPECT_EQ(ist.elemente, soll.elemente) << was << ", pieces of " << stueck;
        }
    }

    testsupport::TempDir dir;
};

const char kWpt[] = "<wpt lat=\"47.5\" lon=\"8.25\">\n  <ele>12</ele>\n  <name>A &amp; B</name>\n</wpt>\n";

TEST_F(GpxStromTest, HandMadeEdges) {
    const std::string kopf = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\">\n";
    const std::string w = kWpt;
    // Only file and label are listed, since ganz_lesen supplies the expected result. The cut at 30
    // characters falls behind the wpt open tag (27 characters), the line break and two blanks,
    // just before ele. The 300 blanks and 200 letters spread one tag and one text over several
    // pieces even at size 64.
    const std::vector<std::pair<std::string, std::string>> faelle = {
        {kopf + w + w + "</gpx>\n", "plain"},
        {"\xEF\xBB\xBF" + kopf + w + "</gpx>\r\n", "byte-order mark"},
        {"<?xml version=\"1.0\"?>\r\n<gpx\r\n version=\"1.1\">\r\n<wpt\r\n lat='1'\r\n lon='2'>\r\n<name>x\r\ny</name>\r\n</wpt>\r\n</gpx>\r\n", "CRLF"},
        {kopf + "<!-- </gpx> <wpt lat=\"1\"> <rte> -->" + w + "</gpx>", "comment holding tags"},
        {kopf + "<wpt lat=\"1\" lon=\"2\"><cmt><![CDATA[<b>bold</b> & </wpt> </gpx>]]></cmt></wpt></gpx>", "CDATA holding tags"},
        {"<!DOCTYPE gpx [ <!ENTITY x \"<gpx>\"> ]>" + kopf + w + "</gpx>", "declaration"},
        {kopf + w + "<rte><name>R</name><rtept lat=\"1\" lon=\"2\"/></rte></gpx>", "route"},
        {kopf + w + "</gpx><rte></rte>", "route behind the end"},
        {kopf + "<a x=\"<rte\"/>" + w + "</gpx>", "<rte in an attribute"},
        {"<gpx/>", "empty element"},
        {"<gpx></gpx>", "empty content"},
        {"<gpx> </gpx>", "blank content"},
        {"<gpx >" + w + "</gpx  >", "blanks in the tags"},
        {kopf + w, "cut after an element"},
        {kopf + w.substr(0, 30), "cut in the middle of an element"},
        {kopf + w + "</gp", "cut in the close tag"},
        {kopf + w + "</gpx>" + "<gpx>" + w, "<gpx> behind the end"},
        {"<x a=\"<gpx b\">" + w + "</gpx>", "<gpx in an attribute"},
        {"<gpxfoo>" + w + "</gpx>", "no opening"},
        {kopf + "<wpt lat=\"1\" lon=\"2\"><name>open</name>" + w + "</gpx>", "element without its close tag"},
        {kopf + "<wpt lat=\"1\" lon=\"2\"><name>x</name>" + "</gpx>", "the only close tag missing"},
        {kopf + "<wpt><wpt>inner</wpt>outer</wpt>" + w + "</gpx>", "nested of the same name"},
        {kopf + w + "   \n\t  </gpx>", "blanks before the end"},
        {kopf + "<trk><name>t</name><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk>" + w + "</gpx>", "track"},
        {kopf + "<trk\r\n><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>", "track alone, CRLF in its tag"},
        {kopf + "<trk/></gpx>", "empty track"},
        {kopf + "<trk\tname=\"a\"></trk></gpx>", "track tag with a TAB"},
        {kopf + "<trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg><trks/></gpx>", "track parts without a track"},
        {kopf + w + "</gpx><trk></trk>", "track behind the end"},
        {"<trk>" + kopf + w + "</gpx>", "track before the opening"},
        {kopf + "<a x=\"<trk>\"/>" + w + "</gpx>", "<trk> in an attribute"},
        {kopf + "<!-- <trk> -->" + w + "</gpx>", "<trk> in a comment"},
        {kopf + "<wpt lat=\"1\" lon=\"2\" name=\"a > b\"/>" + "</gpx>", "quoted >"},
        {kopf + "<wpt lat=\"1\"" + std::string(300, ' ') + "lon=\"2\">" + std::string(200, 'x') + "</wpt></gpx>", "long tag and text"},
        {kopf + "<><wpt lat=\"1\"></wpt></gpx>", "empty name"},
        {kopf + "<x><trk></x></trk></gpx>", "a close tag of a track that was not opened"},
        {kopf + "<metadata>a/>b<trk/></gpx>", "an element without its close tag ended by a \"/>\" of the text"},
        {"", "empty file"},
        {"<gpx", "opening cut"},
    };
    for (const auto& [datei, was] : faelle) vergleichen(datei, was);
}

// A track is one the walk meets: a trk element at the top level of the content, not one inside
// another element. The check pass is sure of it in all these files.
TEST_F(GpxStromTest, TracksAreTheTrkElementsTheWalkMeets) {
    const std::string kopf = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\">\n";
    const std::string trk = "<trk><name>t</name><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk>";
    struct Fall {
        std::string inhalt;
        // Stated by hand rather than taken from ganz_lesen, so that an error shared by both
        // readings would still show.
        bool tracks;
        const char* was;
    };
    const Fall faelle[] = {
        {trk, true, "a track"},
        {"<metadata><name>m</name><extensions>" + trk + "</extensions></metadata>", false, "in metadata"},
        {"<extensions>" + trk + "</extensions>", false, "in extensions"},
        {"<extensions><trk/></extensions>", false, "an empty one in extensions"},
        {"<extensions>" + trk + "</extensions>" + trk, true, "in extensions, then one"},
        {"<extensions><extensions></extensions>" + trk + "</extensions>", false, "in nested extensions"},
        {"<extensions a=\"1\"><extensions b=\"2\"></extensions>" + trk + "</extensions>", false,
         "behind an inner element of the same name with attributes"},
        {"<extensions a=\"1\"><extensions\n  b=\"2\"\n><extensions c='3'  ></extensions></extensions>"
         "<extensions\n></extensions>" + trk + "</extensions>",
         false, "behind inner elements of the same name to depth three, blanks and line breaks in their tags"},
        {"<extensions a=\"1\"><extensions a=\"2\"/>" + trk + "</extensions>" + trk, true,
         "behind a self-closed inner element of the same name, then one"},
        {"<extensions><extensions><extensions></extensions></extensions>" + trk + "</extensions>", false,
         "in extensions nested to depth three"},
        {"<metadata>\n<trk\n>\n</metadata >\n<trk\tname='a'/>", true, "blanks in the tags"},
        {"<trkseg>" + trk + "</trkseg>", false, "in a segment without a track"},
        {"<trks/><trkx></trkx>", false, "other names"},
        {"<><trk/>", false, "behind an empty name, where the walk ends"},
        {"<!-- <trk> --><![CDATA[<trk>]]><a b=\"<trk>\"/>", false, "in a comment, a section and an attribute"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const std::string datei = kopf + f.inhalt + "\n</gpx>\n";
        vergleichen(datei, f.was);
        // A separate stream asks the check pass alone: naechstes is not called, so hat_tracks has
        // to be right straight after pruefen.
        formats::GpxStrom s;
        ASSERT_TRUE(s.oeffnen(dir.write("t.gpx", datei)));
        ASSERT_TRUE(s.pruefen());
        EXPECT_TRUE(s.tracks_sicher());
        EXPECT_EQ(s.hat_tracks(), f.tracks);
    }
}

// Files put together from pieces of markup at random, well-formed or not.
TEST_F(GpxStromTest, RandomFilesReadAsAWhole) {
    // Besides whole tags the list holds halves such as an open comment, a lone quote or a cut
    // close tag, so that pieces joined by chance can open something that swallows what follows.
    const std::vector<std::string> teile = {
        "<gpx>", "<gpx version=\"1.1\">", "</gpx>", "<gpx/>", "<wpt lat=\"1\" lon=\"2\">", "</wpt>", "<wpt>",
        "<name>n</name>", "<ele>5</ele>", "<rte>", "</rte>", "<rtept lat='3' lon='4'/>", "<trk>", "</trk>",
        "<!-- c -->", "<!-- </gpx> -->", "<![CDATA[<x>&]]>", "<?pi x?>", "<!DOCTYPE d [<!x>]>", " ", "\r\n",
        "\t", "text", "&amp;", "<a b = 'c'>", "</a>", "<a/>", "/>", ">", "<", "\"", "'", "<gpx", "</gp",
        "<!--", "<![CDATA[", "]]>", "-->", "x=\"<rte\"", "\xC3\xBC", "<extensions>", "</extensions>",
        "<metadata>", "</metadata>", "<trk/>", "<trk a='1'>", "<extensions a='1'>", "< trk>", "<trkseg>",
    };
    const std::vector<std::string> punkte = {
        kWpt, "<wpt lat=\"1\" lon=\"2\"/>", "<rte><rtept lat=\"1\" lon=\"2\"></rtept></rte>", "<trk></trk>", "  ",
        "<extensions><trk></trk></extensions>", "<metadata><trk/></metadata>",
    };
    // The seed is fixed and the C++ standard sets the generator's sequence; with plain remainders
    // instead of the library's distributions, file n is the same in each run and a failing number
    // can be found again.
    std::mt19937 zufall(21);
    auto einige = [&](const std::vector<std::string>& aus, int hoechstens) {
        std::string t;
        // The count is drawn once, from 0 to hoechstens: for 3 the remainder by 4 gives 0 to 3.
        for (int i = static_cast<int>(zufall() % static_cast<unsigned>(hoechstens + 1)); i > 0; --i) t += aus[zufall() % aus.size()];
        return t;
    };
    for (int n = 0; n < 400; ++n) {
        // Mostly a gpx element around points and stray markup, sometimes nothing of the kind.
        std::string datei = einige(teile, 3);
        if (zufall() % 8 != 0) datei += zufall() % 2 ? "<gpx>" : "<gpx version=\"1.1\">";
        // Zero to eleven parts, about two in three of them from punkte, whose entries are whole
        // elements or blanks.
        for (int i = static_cast<int>(zufall() % 12); i > 0; --i)
            datei += zufall() % 3 ? punkte[zufall() % punkte.size()] : teile[zufall() % teile.size()];
        // About one file in six gets no close tag here. The parts added behind it can bring
        // another gpx tag, which moves the content that ganz_lesen cuts out.
        if (zufall() % 6 != 0) datei += "</gpx>";
        datei += einige(teile, 3);
        vergleichen(datei, "random file " + std::to_string(n) + ": " + datei);
    }
}

TEST_F(GpxStromTest, AFileThatCannotBeRead) {
    formats::GpxStrom s;
    EXPECT_FALSE(s.oeffnen(dir.file("missing.gpx")));
    // The same stream object is tried again after its failed opening; a folder has to be refused
    // here already, not first in pruefen.
    EXPECT_FALSE(s.oeffnen(dir.path()));
}

} // namespace
