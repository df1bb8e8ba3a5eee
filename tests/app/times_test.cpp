// Time texts, time-zone rules and date text parsing.
#include <gtest/gtest.h>

#include <string>

#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/locale.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"

namespace {

using platform::DateSerial;
using platform::TimeSerial;

// Each test runs in an empty current folder holding the language file built from the
// shipped text form.
class Times : public ::testing::Test {
protected:
    Times() : cwd_(dir_.path()) {
        app::reset_state();
        app::res_txt_reset();
        app::res_build_file(std::string(PELMORO_TEST_DATA) + "/../../data/pelmoro.txt",
                            dir_.file("pelmoro.res"), false);
        platform::locale() = platform::Locale{};
    }
    ~Times() override {
        app::res_txt_reset();
        app::reset_state();
        platform::locale() = platform::Locale{};
    }
    // The offset in hours that zeitzone gives for rule at the UTC moment d.
    static double hours(const std::string& rule, platform::Date d) {
        app::state().zeitzone_liste = rule;
        return app::zeitzone(d, false) * 24.0;
    }
    testsupport::TempDir dir_;
    testsupport::CurrentFolderScope cwd_;
    testsupport::ScriptedBoxesScope boxes_;
};

platform::Date utc(int y, int mo, int d, int h, int mi, int s = 0) {
    return DateSerial(y, mo, d) + TimeSerial(h, mi, s);
}

TEST_F(Times, ZeitzoneRulesAcrossTheSwitchesAndTheYearsEnd) {
    struct Case {
        const char* rule;
        platform::Date d;
        double hours;
    };
    const Case cases[] = {
        // One hour, summer time from the last Sunday of March to the last Sunday of October.
        {"+1 L3 L10", utc(2005, 1, 15, 12, 0), 1},
        {"+1 L3 L10", utc(2005, 3, 27, 0, 59, 59), 1},
        {"+1 L3 L10", utc(2005, 3, 27, 1, 0), 2},
        {"+1 L3 L10", utc(2005, 7, 1, 12, 0), 2},
        {"+1 L3 L10", utc(2005, 10, 30, 0, 59, 59), 2},
        {"+1 L3 L10", utc(2005, 10, 30, 1, 0), 1},
        {"+1 L3 L10", utc(2005, 12, 31, 23, 59), 1},
        {"+1 L3 L10", utc(2006, 1, 1, 0, 0), 1},
        // 1 November 2009 is a Sunday: the last Sunday of October is the 25th.
        {"+1 L3 L10", utc(2009, 10, 25, 0, 59, 59), 2},
        {"+1 L3 L10", utc(2009, 10, 25, 1, 0), 1},
        {"+1 L3 L10", utc(2009, 11, 1, 1, 30), 1},
        // Lower-case letters and runs of blanks.
        {"+1  l3   l10", utc(2005, 3, 27, 1, 0), 2},
        {"+0 L3 L10", utc(2005, 3, 27, 1, 59), 0},
        {"+0 L3 L10", utc(2005, 3, 27, 2, 0), 1},
        // First Sunday of April 2005 is the 3rd; 02:00 local standard time is 07:00 UTC.
        {"-5 F4 L10", utc(2005, 4, 3, 6, 59), -5},
        {"-5 F4 L10", utc(2005, 4, 3, 7, 0), -4},
        {"-5 F4 L10", utc(2005, 10, 30, 6, 59), -4},
        {"-5 F4 L10", utc(2005, 10, 30, 7, 0), -5},
        // Summer time across the turn of the year: the switches are at 16:00 UTC the day before.
        {"+10 L10 L3", utc(2005, 1, 15, 12, 0), 11},
        {"+10 L10 L3", utc(2005, 3, 26, 15, 59), 11},
        {"+10 L10 L3", utc(2005, 3, 26, 16, 0), 10},
        {"+10 L10 L3", utc(2005, 7, 1, 12, 0), 10},
        {"+10 L10 L3", utc(2005, 10, 29, 15, 59), 10},
        {"+10 L10 L3", utc(2005, 10, 29, 16, 0), 11},
        {"+10 L10 L3", utc(2005, 12, 31, 23, 0), 11},
        {"+10 L10 L3", utc(2006, 1, 1, 0, 30), 11},
        // "+0" alone never adds summer time.
        {"+0", utc(2005, 7, 1, 12, 0), 0},
        {"+0", utc(2005, 1, 1, 12, 0), 0},
        // User rules: second and third Sunday (1 March 2005 is a Tuesday, 1 October a Saturday).
        {"+1 S3 T10", utc(2005, 3, 13, 0, 59), 1},
        {"+1 S3 T10", utc(2005, 3, 13, 1, 0), 2},
        {"+1 S3 T10", utc(2005, 10, 16, 0, 59), 2},
        {"+1 S3 T10", utc(2005, 10, 16, 1, 0), 1},
        // May 2005 starts on a Sunday: first, second and third Sunday are the 1st, 8th, 15th.
        {"+2 F5 T5", utc(2005, 5, 1, 0, 0), 3},
        {"+2 F5 T5", utc(2005, 4, 30, 23, 59), 2},
        {"+2 S5 T5", utc(2005, 5, 8, 0, 0), 3},
        {"+2 S5 T5", utc(2005, 5, 7, 23, 59), 2},
        {"+2 F5 T5", utc(2005, 5, 14, 23, 59), 3},
        {"+2 F5 T5", utc(2005, 5, 15, 0, 0), 2},
        // A half-hour zone switches at 02:00 local standard time exactly (16:30 UTC the day before).
        {"+9.5 F10 F4", utc(2005, 10, 1, 16, 29), 9.5},
        {"+9.5 F10 F4", utc(2005, 10, 1, 16, 30), 10.5},
        {"+5.5", utc(2005, 7, 1, 12, 0), 5.5},
        {"-3.5", utc(2005, 7, 1, 12, 0), -3.5},
        // An offset that is not a number counts as 0.
        {"abc", utc(2005, 7, 1, 12, 0), 0},
        {"", utc(2005, 7, 1, 12, 0), 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(hours(c.rule, c.d), c.hours)
            << c.rule << " at " << platform::general_date_text(c.d);
    }
    EXPECT_TRUE(boxes_->asked.empty());
}

// A rule whose offset lies beyond a day from UTC is no rule: it counts as empty, UTC without
// summer time and without a word, so that no date moves into another century.
TEST_F(Times, ARuleBeyondADayFromUtcCountsAsEmpty) {
    const std::string neunen(400, '9');
    for (const std::string& regel : {std::string("999999999"), std::string("+25 L3 L10"), std::string("-24.5"),
                                     std::string("-999999999 L13 L10"), neunen, std::string("1e400 L3 L10")}) {
        SCOPED_TRACE(regel.substr(0, 20));
        EXPECT_FALSE(app::zeitzone_regel_gilt(regel));
        EXPECT_DOUBLE_EQ(hours(regel, utc(2005, 7, 1, 12, 0)), 0);
        EXPECT_DOUBLE_EQ(hours(regel, utc(2005, 1, 1, 12, 0)), 0);
        app::state().zeitzone_liste = regel;
        EXPECT_EQ(platform::Year(app::time_to_local(500000000)), 2005);
        boxes_->answer(platform::vbOK);
        app::zeitzone(utc(2005, 7, 1, 12, 0), true);
        ASSERT_EQ(boxes_->asked.size(), 1u);
        EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1880, "+0"));
        boxes_->asked.clear();
    }
    for (const char* regel : {"+24", "-24 L3 L10", "+0", "", "abc", "+13.75"}) {
        EXPECT_TRUE(app::zeitzone_regel_gilt(regel)) << regel;
    }
    EXPECT_DOUBLE_EQ(hours("-24 L3 L10", utc(2005, 7, 1, 12, 0)), -23);
}

// A rule as it reads: the offset with a sign and a point as the evaluation takes it, however it
// was typed, then the summer-time words; a rule that cannot be one is none. The form evaluates
// as the rule typed does.
TEST_F(Times, ARuleIsKeptAsItReads) {
    const std::string nullen(300, '0');
    const std::pair<std::string, std::string> faelle[] = {
        {nullen, "+0"},
        {"-" + nullen, "+0"},
        {"+0", "+0"},
        {"1", "+1"},
        {"+01.50 l3 T10", "+1.5 l3 T10"},
        {"+1 L3 L10", "+1 L3 L10"},
        {"-5 F4 L10", "-5 F4 L10"},
        {"+10 L10 L3", "+10 L10 L3"},
        {"5.5", "+5.5"},
        {"abc", "+0"},
        {"  +2   S3   L10  ", "+2 S3 L10"},
        {"+" + nullen + "1 L3 L10", "+1 L3 L10"},
        {"+1 L13 L10", "+1 L13 L10"},
        {"+1 L3", "+1 L3"},
        {"", ""},
        {"   ", ""},
        {"999999999", ""},
    };
    for (const auto& [regel, form] : faelle) {
        SCOPED_TRACE(regel.substr(0, 40));
        EXPECT_EQ(app::zeitzone_regel_form(regel), form);
        EXPECT_EQ(app::zeitzone_regel_form(form), form);
        if (form.empty() || form.find("13") != std::string::npos || form == "+1 L3") continue;
        for (const double d : {utc(2005, 1, 15, 12, 0), utc(2005, 7, 1, 12, 0), utc(2005, 3, 27, 1, 30)})
            EXPECT_DOUBLE_EQ(hours(form, d), hours(regel, d));
    }
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(Times, FaultyRuleIsReportedOncePerYearAndRule) {
    const std::string rules[] = {"+1 L13 L10", "+1 L3 X0", "+1 L3"};
    const std::string words[] = {"L13", "X0", ""};
    for (int i = 0; i < 3; ++i) {
        app::reset_state();
        boxes_->asked.clear();
        boxes_->answer(platform::vbOK);
        EXPECT_DOUBLE_EQ(hours(rules[i], utc(2005, 7, 1, 12, 0)), 1) << rules[i];
        EXPECT_DOUBLE_EQ(hours(rules[i], utc(2005, 8, 1, 12, 0)), 1) << rules[i];
        ASSERT_EQ(boxes_->asked.size(), 1u) << rules[i];
        EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1830, words[i]));
        EXPECT_EQ(boxes_->asked[0].flags & 0x70, platform::vbCritical);
        // A new year evaluates the rule again.
        boxes_->answer(platform::vbOK);
        hours(rules[i], utc(2006, 8, 1, 12, 0));
        EXPECT_EQ(boxes_->asked.size(), 2u) << rules[i];
    }
}

TEST_F(Times, ZeitzoneExplainsTheRule) {
    for (char dec : {'.', ','}) {
        platform::locale().decimal = dec;
        boxes_->asked.clear();
        app::state().zeitzone_liste = "+0";
        boxes_->answer(platform::vbOK);
        app::zeitzone(utc(2005, 7, 1, 12, 0), true);
        ASSERT_EQ(boxes_->asked.size(), 1u);
        EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1880, "+0"));
        EXPECT_EQ(boxes_->asked[0].title, app::res_txt(1890));
        EXPECT_EQ(boxes_->asked[0].flags & 0x70, platform::vbExclamation);

        app::state().zeitzone_liste = "+5.5";
        boxes_->answer(platform::vbOK);
        app::zeitzone(utc(2005, 7, 1, 12, 0), true);
        EXPECT_EQ(boxes_->asked[1].text, app::res_txt(1880, dec == '.' ? "+5.5" : "+5,5"));

        app::state().zeitzone_liste = "-5 F4 L10";
        const std::string year_line =
            "\r\n\r\n" + app::res_txt(1870, " 2005", "03.04.", "30.10.");
        boxes_->answer(platform::vbOK);
        app::zeitzone(utc(2005, 7, 1, 12, 0), true);  // summer time: the second line is marked
        EXPECT_EQ(boxes_->asked[2].text,
                  app::res_txt(1850, app::res_txt(1840, "-5") + "\r\n" + app::res_txt(1860, "-4")) +
                      year_line);
        boxes_->answer(platform::vbOK);
        app::zeitzone(utc(2005, 1, 1, 12, 0), true);  // standard time: the first line is marked
        EXPECT_EQ(boxes_->asked[3].text, app::res_txt(1850, app::res_txt(1840, "-5")) + "\r\n" +
                                             app::res_txt(1860, "-4") + year_line);
    }
}

TEST_F(Times, TimeTextByKindAndModeUnderBothLocales) {
    const int32_t day = 5661 * 86400;  // 2005-07-01 00:00 UTC
    const int32_t back = -(day + 3);   // a date tag, or 1974-07-01 23:59:57 UTC in modes 3 and 4
    struct Case {
        int32_t t;
        int16_t mode;
        const char* text;  // nullptr: text 1590
    };
    const Case cases[] = {
        {0, 0, nullptr},
        {2147483647, 2, nullptr},
        // Whole days and whole days + 1: the date alone, not shifted.
        {day, 0, "2005-07-01"},
        {day + 1, 0, "2005-07-01"},
        {day + 1, 2, "2005-07-01"},
        // Any other remainder: a UTC time shifted to local summer time (-4 h).
        {day + 2, 0, "2005-06-30 20:00"},
        {day + 2, 3, "2005-06-30 20:00"},
        {day + 2, 1, "2005-06-30"},
        {day + 2, 4, "2005-06-30"},
        {day + 2, 2, "2005-06-30 20:00:02"},
        {day + 2, 5, ""},
        {day + 18 * 3600, 2, "2005-07-01 14:00:00"},
        // Negative: a date after 1989-12-31 in modes 0 to 2, a time before it in 3 and 4.
        {back, 0, "2005-07-01"},
        {back, 1, "2005-07-01"},
        {back, 2, "2005-07-01"},
        {back, 3, "1974-07-01 19:59"},
        {back, 4, "1974-07-01"},
        // The most negative value cannot be negated as a 32-bit number.
        {-2147483647 - 1, 0, "2058-01-18"},
        {-2147483647 - 1, 3, "1921-12-12 15:45"},
    };
    for (char dec : {'.', ','}) {
        platform::locale().decimal = dec;
        platform::locale().thousands = dec == '.' ? ',' : '.';
        app::state().zeitzone_liste = "-5 F4 L10";
        for (const Case& c : cases) {
            std::string want = c.text ? c.text : app::res_txt(1590);
            EXPECT_EQ(app::time_text(c.t, c.mode), want) << c.t << " mode " << c.mode << " " << dec;
        }
        EXPECT_EQ(app::date_text(0, false), app::res_txt(1590));
        EXPECT_EQ(app::date_text(2147483647, true), app::res_txt(1590));
        EXPECT_EQ(app::date_text(back, false), "2005-07-01");
        EXPECT_EQ(app::date_text(day + 2, false), "2005-06-30 20:00:02");
        EXPECT_EQ(app::date_text(day + 2, true), "2005-07-01 00:00:02");
        // date_text has no date-only rule for positive values: a whole day is a UTC time.
        EXPECT_EQ(app::date_text(day, true), "2005-07-01");
        EXPECT_EQ(app::date_text(day, false), "2005-06-30 20:00:00");
    }
}

TEST_F(Times, TimeKindAndLocalTime) {
    EXPECT_EQ(app::time_kind_text(0), "");
    EXPECT_EQ(app::time_kind_text(-(86400 * 3 + 7)), app::res_txt(1600) + " (7)");
    EXPECT_EQ(app::time_kind_text(-86400), app::res_txt(1600) + " (0)");
    EXPECT_EQ(app::time_kind_text(86400 * 9), app::res_txt(1610));
    EXPECT_EQ(app::time_kind_text(86400 * 9 + 1), app::res_txt(1620));
    EXPECT_EQ(app::time_kind_text(86400 * 9 + 2), app::res_txt(1630));
    EXPECT_EQ(app::time_kind_text(2147483647), app::res_txt(1630));
    EXPECT_EQ(app::time_kind_text(-2147483647 - 1), app::res_txt(1600) + " (11648)");

    app::state().zeitzone_liste = "+1 L3 L10";
    const int32_t t = 5661 * 86400 + 12 * 3600;  // 2005-07-01 12:00 UTC
    EXPECT_DOUBLE_EQ(app::time_to_local(t), utc(2005, 7, 1, 14, 0));
    // No special values: a whole day is shifted as well.
    EXPECT_DOUBLE_EQ(app::time_to_local(5494 * 86400), utc(2005, 1, 15, 1, 0));
    EXPECT_DOUBLE_EQ(app::time_to_local(0), utc(1989, 12, 31, 1, 0));
}

TEST_F(Times, DatumTextSek) {
    struct Case {
        const char* text;
        int32_t t;
    };
    const Case cases[] = {
        {"05-MAR-05 12:30:15", 478960215},
        {"05-mar-05 12:30:15", 478960215},
        {"05-MAR-05 12:30", 478960210},  // no seconds: 10 seconds after the minute
        {"05-MAR-57 12:30", 2119955410},
        {"05-MAR-58 12:30", 0},
        {"05-MAR-79 12:30", 0},
        {"05-MAR-80 12:30", -309958190},
        {"05-MAR-2005 12:30:15", 478960215},  // a four-digit year is read whole
        {"05-MAR-2058 12:30", 0},
        {"05-MAR-05 12:30:00AM", 478960200 - 12 * 3600},
        {"05-MAR-05 01:30:00PM", 478963800},
        {"05-MAR-05 12:30:00PM", 478960200},
        {"05-MAR-05 12:30:00pm", 478960200},  // compared in capitals
        {"05-MAR-05 12:30:7x", 478960200},    // unreadable seconds give 0
        {"05-MAR-05 12-30", 478960210},       // no colon: the next "-" separates
        {"05-MRZ-05 12:30", 478960210},
        {"05-OKT-05 12:30", 497449810},
        {"05-DIC-05 12:30", 502720210},
        {"5-MAR-05 12:30", 0},
        {"05-XYZ-05 12:30", 0},
        {"05-R,A-05 12:30", 0},  // found, but not at the start of a name
        {"32-MAR-05 12:30", 0},
        {"00-MAR-05 12:30", 0},
        {"05-MAR-05 24:00", 0},
        {"05-MAR-05 12:60", 0},
        {"05-MAR-ab 12:30", 0},
        {"", 0},
        {"05-MAR", 0},
        {"-", 0},
        {"18-JAN-58 03:14:07", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(app::datum_text_sek(c.text), c.t) << c.text;

    // User month names come first; the built-in names stay understood.
    app::state().monatsnamen = std::string("TAM,HEL,MAA,HUH,TOU,KES,HEI,ELO,SYY,LOK,MAR,JOU,") +
                               app::monatsnamen_standard;
    EXPECT_EQ(app::datum_text_sek("05-HEL-05 12:30"), 476541010);
    EXPECT_EQ(app::datum_text_sek("05-MAR-05 12:30"), 500128210);  // the user's November
    EXPECT_EQ(app::datum_text_sek("05-APR-05 12:30"), 481638610);
    EXPECT_EQ(app::datum_text_sek("05-MRZ-05 12:30"), 478960210);
}

TEST_F(Times, DatumMdySek) {
    EXPECT_EQ(app::datum_mdy_sek("03/05/2005 12:30:15"), 478960215);
    EXPECT_EQ(app::datum_mdy_sek("03/05/2005 12:30"), 478960210);
    EXPECT_EQ(app::datum_mdy_sek("13/05/2005 12:30:15"), 0);
    EXPECT_EQ(app::datum_mdy_sek("00/05/2005 12:30:15"), 0);
    EXPECT_EQ(app::datum_mdy_sek("xx/05/2005 12:30:15"), 0);
    EXPECT_EQ(app::datum_mdy_sek("01/18/2058 03:14:07"), 0);
    EXPECT_EQ(app::datum_mdy_sek(""), 0);
}

TEST_F(Times, StdMinText) {
    struct Case {
        float h;
        const char* text;
    };
    const Case cases[] = {
        {1.5f, "01:30 "}, {5.5f, "05:30 "}, {0.0f, "00:00 "}, {12.25f, "12:15 "},
        {1.999f, "02:00 "},  // rounded minutes carry into the hours
        {0.9999f, "01:00 "}, {-1.5f, "-01:30 "}, {125.0f, "125:00 "},
    };
    for (char dec : {'.', ','}) {
        platform::locale().decimal = dec;
        for (const Case& c : cases) EXPECT_EQ(app::std_min_text(c.h), c.text) << c.h;
    }
}

} // namespace
