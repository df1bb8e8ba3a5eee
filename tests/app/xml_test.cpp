// XML element and attribute reading, UTF-8 pairs and the GPX file search.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>

#include "app/xml.h"
#include "platform/error.h"
#include "support/temp_dir.h"

namespace {

TEST(XmlGet, SnippetsWithTag) {
    struct Case {
        std::string xml, tag;
        bool flag;
        std::string result, rest;  // rest: xml afterwards
    };
    const std::string wpt = "<wpt lat=\"47.5\" lon=\"8.25\"><name>A</name></wpt>";
    const Case cases[] = {
        {"<name>Ab</name><x/>", "name", true, "Ab", "<x/>"},
        {"<name>Ab</name><x/>", "name", false, "Ab", "<name>Ab</name><x/>"},
        {wpt, "lat", false, "47.5\"", wpt},
        {wpt, "lon", false, "8.25\"><name>A</name></wpt>", wpt},
        {"<wpt lat=\"47.5\" lon=\"8.25\"> <name>A</name></wpt>", "lon", true, "8.25\">",
         "<name>A</name></wpt>"},
        {"<p xlat=\"1\"/>", "lat", false, "1\"/>", "<p xlat=\"1\"/>"},
        // A blank before the equals sign is dropped; with flag the rest keeps that change.
        {"<p lat =\"1\" b  =\"2\"/>", "lat", true, "1\"", "b=\"2\"/>"},
        {"<p lat =\"1\" b  =\"2\"/>", "b", false, "2\"/>", "<p lat =\"1\" b  =\"2\"/>"},
        // An element with attributes: the content starts with them.
        {"<trkpt lat=\"1\"><ele>5</ele></trkpt>x", "trkpt", true, "lat=\"1\"><ele>5</ele>", "x"},
        {"<a b =\"1\">t</a>", "a", false, "b=\"1\">t", "<a b =\"1\">t</a>"},
        // Without a closing tag the rest is the content.
        {"<name>Ab", "name", true, "Ab", ""},
        {"<name>", "name", true, "", ""},
        // Letter case counts; a missing attribute gives an empty text and empties xml on flag.
        {"<Name>Ab</Name>", "name", false, "", "<Name>Ab</Name>"},
        {"<Name>Ab</Name>", "name", true, "", ""},
        {"", "name", true, "", ""},
        // "<tag>" is preferred to "<tag " wherever it stands.
        {"<a x=\"1\">one</a><a>two</a>", "a", true, "two", ""},
        // A line feed after a cut is dropped with it.
        {"<n>\nv</n>\nrest", "n", true, "v", "rest"},
        {"<p a=\"1\"  \n  b=\"2\"  ", "a", true, "1\"", " \n  b=\"2\""},
    };
    for (const Case& c : cases) {
        std::string s = c.xml;
        EXPECT_EQ(app::xml_get(s, c.tag, c.flag), c.result) << c.xml << " / " << c.tag;
        EXPECT_EQ(s, c.rest) << c.xml << " / " << c.tag;
        app::XmlText x(c.xml);
        EXPECT_EQ(app::xml_get(x, c.tag, c.flag), c.result) << "cursor: " << c.xml << " / " << c.tag;
        EXPECT_EQ(x.str(), c.rest) << "cursor: " << c.xml << " / " << c.tag;
    }
}

TEST(XmlGet, NextElementLoops) {
    struct Case {
        std::string xml;
        bool flag;
        std::vector<std::string> results;  // until the TAB alone
    };
    const Case cases[] = {
        {"<a><a>x</a></a><b>y</b>", false, {"a\t<a>x</a>", "b\ty"}},
        // Inner elements of the same name count as nested with attributes too, with blanks
        // before their ">", and to any depth; a self-closed one does not.
        {"<a x=\"1\"><a y=\"2\"></a><b>1</b></a><c>2</c>", false, {"a\tx=\"1\"><a y=\"2\"></a><b>1</b>", "c\t2"}},
        {"<a><a  >1</a></a><c>2</c>", false, {"a\t<a  >1</a>", "c\t2"}},
        {"<a><a><a>1</a></a></a><c>2</c>", false, {"a\t<a><a>1</a></a>", "c\t2"}},
        {"<a x=\"1\"><a y=\"2\"/><b>1</b></a><c>2</c>", false, {"a\tx=\"1\"><a y=\"2\"/><b>1</b>", "c\t2"}},
        // The second "<pt>" counts as nested, so no end is found and the rest is the content.
        {"<pt lat=\"1\"/><pt>z</pt>", false, {"pt\tlat=\"1\"/><pt>z</pt>"}},
        {"<pt lat=\"1\"/><pt>z</pt>", true, {"pt\tlat=\"1\"", "pt\tz"}},
        // No "/>" at all: with flag the closing tag ends the element.
        {"<pt>z</pt>", true, {"pt\tz"}},
        // Cut in the middle: the rest is the content, then nothing is left.
        {"<gpx><trk><name>T", false, {"gpx\t<trk><name>T"}},
        {"<gpx", false, {"gpx\t"}},
        {"text only", false, {}},
        {"", true, {}},
        // A blank right after "<": the name is cut at the next blank after trimming.
        {"< a>1</a>  ", false, {"a>1</a>\t"}},
    };
    for (const Case& c : cases) {
        for (int cursor = 0; cursor < 2; ++cursor) {
            std::string s = c.xml;
            app::XmlText x(c.xml);
            auto next = [&]() { return cursor ? app::xml_get(x, "", c.flag) : app::xml_get(s, "", c.flag); };
            for (const std::string& want : c.results) EXPECT_EQ(next(), want) << c.xml << " cursor " << cursor;
            EXPECT_EQ(next(), "\t") << c.xml << " cursor " << cursor;
            EXPECT_EQ(next(), "\t") << c.xml << " cursor " << cursor;
        }
    }
}

// The cursor text must give exactly what the plain string form gives, on any text and any
// mix of calls: random texts made of the characters that matter.
TEST(XmlGet, CursorAgreesWithPlainStringOnRandomTexts) {
    std::mt19937 rng(12345);
    const std::string pieces[] = {"<a>", "</a>", "<b>", "</b>", "<a ", "<b ", "/>", ">", "<", " ",
                                  "  ", "=\"", "\"", "lat", "x", "1", "\n", "a", "b", " =\"",
                                  "<lat>", "</lat>", "lat=\"", "\r"};
    const std::string tags[] = {"", "", "a", "b", "lat", "x", "a b", "="};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        int n = std::uniform_int_distribution<int>(0, 30)(rng);
        bool with_cr = round % 5 == 0;
        for (int i = 0; i < n; ++i) {
            const std::string& p = pieces[std::uniform_int_distribution<int>(0, 23)(rng)];
            if (p == "\r" && !with_cr) continue;
            text += p;
        }
        std::string s = text;
        app::XmlText x(text);
        for (int step = 0; step < 8; ++step) {
            const std::string& tag = tags[std::uniform_int_distribution<int>(0, 7)(rng)];
            bool flag = (rng() & 1) != 0;
            std::string before = s;
            std::string want = app::xml_get(s, tag, flag);
            std::string got = app::xml_get(x, tag, flag);
            ASSERT_EQ(got, want) << "text [" << before << "] tag [" << tag << "] flag " << flag;
            ASSERT_EQ(x.str(), s) << "text [" << before << "] tag [" << tag << "] flag " << flag;
        }
    }
}

TEST(XmlGet, ReadsAllPointsOfALargeTrack) {
    std::string gpx = "<gpx><trk><name>T</name><trkseg>";
    for (int i = 0; i < 20000; ++i)
        gpx += "<trkpt lat=\"47." + std::to_string(i) + "\" lon=\"8.1\"><ele>" + std::to_string(i) +
               "</ele></trkpt>";
    gpx += "</trkseg></trk></gpx>";
    app::XmlText x(gpx);
    std::string trk = app::xml_get(x, "trkseg", false);
    app::XmlText seg(trk);
    int n = 0;
    for (;;) {
        std::string e = app::xml_get(seg, "", false);
        if (e == "\t") break;
        ASSERT_EQ(e.substr(0, 6), "trkpt\t");
        std::string content = e.substr(6);
        ASSERT_EQ(app::xml_get(content, "ele", false), std::to_string(n));
        ASSERT_EQ(app::xml_get(content, "lat", false), "47." + std::to_string(n) + "\"");
        ++n;
    }
    EXPECT_EQ(n, 20000);
}

TEST(Utf8Decode, Pairs) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"\xC3\xA4", "\xE4"},
        {"M\xC3\xBCller", "M\xFCller"},
        {"\xE2\x82\xAC", std::string("\x82\xAC")},  // three bytes: the first two as a pair
        {"\xC3", ""},                                // the second byte is missing
        {"a", "a"},
        {"a\xC3", "a\xC3"},          // a lead byte at the end stays
        {"ab\xC3\xA9", "ab\xE9"},    // a pair at the very end
        {"\xC3\xC3\xA4", "\xC3\xE4"},
        {"\xC5\x81", "A"},           // above 255: the low eight bits
        {"\x80\x80", "\x80\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(app::utf8_decode(c.in), c.out) << c.in;
}

TEST(GpxFilesFind, FolderTreeWithAndWithoutTrailingSlash) {
    testsupport::TempDir tmp;
    tmp.write("a.gpx", "x");
    tmp.write("c.txt", "x");
    ASSERT_EQ(mkdir(tmp.file("sub").c_str(), 0700), 0);
    tmp.write("sub/b.GPX", "x");
    ASSERT_EQ(mkdir(tmp.file("sub/deeper").c_str(), 0700), 0);
    tmp.write("sub/deeper/d.gpx", "x");
    // A link back to the top must not be followed (it would loop).
    ASSERT_EQ(symlink(tmp.path().c_str(), tmp.file("sub/loop").c_str()), 0);

    EXPECT_EQ(app::gpx_files_find(tmp.path() + "/", 0), "a.gpx|sub/b.GPX|sub/deeper/d.gpx");
    EXPECT_EQ(app::gpx_files_find(tmp.path(), 0), "/a.gpx|/sub/b.GPX|/sub/deeper/d.gpx");
    ASSERT_EQ(mkdir(tmp.file("empty").c_str(), 0700), 0);
    EXPECT_EQ(app::gpx_files_find(tmp.file("empty"), 0), "");
    EXPECT_THROW(app::gpx_files_find(tmp.file("missing"), 0), platform::Error);
}

} // namespace

namespace {

// The view walk gives what the cursor walk gives, on random texts without carriage returns.
TEST(XmlNextElement, AgreesWithTheElementWalkOfXmlGet) {
    std::mt19937 rng(777);
    const std::string pieces[] = {"<a>", "</a>", "<b>", "</b>", "<a ", "<b ", "/>", ">", "<",
                                  " ",   "  ",   "x",   "1",    "\n",  "<a x=\"1\">", "</b> "};
    for (int round = 0; round < 5000; ++round) {
        std::string text;
        const int n = std::uniform_int_distribution<int>(0, 24)(rng);
        for (int i = 0; i < n; ++i) text += pieces[std::uniform_int_distribution<int>(0, 15)(rng)];
        app::XmlText x(text);
        std::string_view v(text);
        size_t pos = 0;
        for (int step = 0; step < 10; ++step) {
            const std::string want = app::xml_get(x, "", false);
            std::string_view name, content;
            const bool da = app::xml_next_element(v, pos, name, content);
            const size_t tab = want.find('\t');
            if (tab == 0) {
                ASSERT_FALSE(da) << "[" << text << "] step " << step;
                break;
            }
            ASSERT_TRUE(da) << "[" << text << "] step " << step;
            ASSERT_EQ(std::string(name) + "\t" + std::string(content), want) << "[" << text << "] step " << step;
        }
    }
}

// A tag in the file that already stands in normal form is copied as it is; every other one
// comes out as the tag's own normalisation gives it.
TEST(XmlNormalize, TagsAreNormalisedAsAlone) {
    std::mt19937 rng(4711);
    const char zeichen[] = {'a', 'b', '/', '=', '"', '\'', ' ', ' ', '\t', '\r', '\n', '&', 'x', '<'};
    for (int round = 0; round < 20000; ++round) {
        std::string tag = "<";
        const int n = std::uniform_int_distribution<int>(0, 14)(rng);
        for (int i = 0; i < n; ++i) {
            const char c = zeichen[std::uniform_int_distribution<size_t>(0, sizeof zeichen - 1)(rng)];
            if (c == '<' && i == 0) continue; // a construct of its own
            tag += c;
        }
        // One construct: no "<" but the first, then the end.
        tag.erase(std::remove(tag.begin() + 1, tag.end(), '<'), tag.end());
        if (round % 3 == 0) tag += "/";
        tag += '>';
        if (tag.size() > 1 && (tag[1] == '!' || tag[1] == '?')) continue;
        ASSERT_EQ(app::xml_normalize(tag), app::xml_normalize_tag(tag)) << "[" << tag << "]";
    }
    EXPECT_EQ(app::xml_normalize("<wpt lat=\"1\" lon=\"2\"><name>x</name></wpt>"),
              "<wpt lat=\"1\" lon=\"2\"><name>x</name></wpt>");
    EXPECT_EQ(app::xml_normalize("<a  b = '1' c=\"x\ty\" />"), "<a b=\"1\" c=\"x y\"></a>");
}

// A text normalised in pieces of any size (each call gets what is left of the constructs not
// yet done and the next bytes) gives the normal form of the whole, and the scan sees the same
// tags at the same places.
TEST(XmlNormalize, InPiecesAsAWhole) {
    std::mt19937 rng(2112);
    const std::string teile[] = {"<a>", "</a>", "<b x='1>2'>", "<c y=\"<d>\"/>", "<!-- <e> -->", "<![CDATA[<f> & ]]>",
                                 "<?pi <g>?>", "<!DOCTYPE h [<!ENTITY i \"<j>\">]>", "text", " \r\n\t ", "&amp;",
                                 "<", ">", "<!--", "<![CDATA[", "]]>", "'", "\"", "<k\r\n l = \"m\" />", "\xC3\xBC"};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (int k = std::uniform_int_distribution<int>(0, 20)(rng); k > 0; --k)
            text += teile[std::uniform_int_distribution<size_t>(0, std::size(teile) - 1)(rng)];
        const std::string soll = app::xml_normalize(text);
        std::vector<std::pair<size_t, std::string>> soll_tags;
        app::xml_scan_piece(text, 0, true, [&](size_t p, std::string_view t) { soll_tags.emplace_back(p, std::string(t)); });
        for (size_t stueck : {size_t{1}, size_t{2}, size_t{5}, size_t{11}}) {
            std::string out, buf;
            std::vector<std::pair<size_t, std::string>> tags;
            size_t gelesen = 0, i = 0, j = 0;
            std::string buf2;
            size_t basis2 = 0;
            for (;;) {
                const bool ende = gelesen == text.size();
                i = app::xml_normalize_piece(buf, i, out, ende);
                j = app::xml_scan_piece(buf2, j, ende, [&](size_t p, std::string_view t) {
                    tags.emplace_back(basis2 + p, std::string(t));
                });
                if (ende) break;
                buf.erase(0, i);
                i = 0;
                buf2.erase(0, j);
                basis2 += j;
                j = 0;
                const std::string mehr = text.substr(gelesen, stueck);
                gelesen += mehr.size();
                buf += mehr;
                buf2 += mehr;
            }
            ASSERT_EQ(out, soll) << "[" << text << "] pieces of " << stueck;
            ASSERT_EQ(tags, soll_tags) << "[" << text << "] pieces of " << stueck;
        }
    }
}

} // namespace
