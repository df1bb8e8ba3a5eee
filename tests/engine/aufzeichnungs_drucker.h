/*
 * Lets a test run drawing code against a print::Drucker and read back afterwards which calls
 * arrived. Lines, boxes, circles and rotated texts each start as an entry from neu, get their
 * coordinates and are appended to aufrufe in call order; nur filters that list by kind. The ends
 * of a print job go to the separate list ereignisse, so their order relative to the drawing calls
 * is not kept. The remaining drawing calls leave no trace.
 */
#pragma once
// A printer for the drawing tests that prints nothing and records its lines, circles and
// rotated texts with the state they were made in: millimetres on a 300 dpi device, each
// character 2 mm wide and a line 5 mm high, so that positions can be computed by hand.
#include <optional>
#include <string>
#include <vector>

#include "platform/aufzeichnung.h"
#include "platform/error.h"
#include "print/ausgabe.h"

namespace enginetest {

class AufzeichnungsDrucker : public print::Drucker {
public:
    AufzeichnungsDrucker() { set_scale_mode(platform::scale_mm); }

    std::vector<platform::Aufruf> aufrufe;
    // Returns copies in call order, so a result stays valid when aufrufe grows or is cleared.
    std::vector<platform::Aufruf> nur(platform::Aufruf::Art art) const {
        std::vector<platform::Aufruf> r;
        for (const platform::Aufruf& a : aufrufe)
            if (a.art == art) r.push_back(a);
        return r;
    }
    bool messen_scheitert = false; // text measures throw, as a failing printer driver does
    std::vector<std::string> ereignisse;

    // Dots, from a width in millimetres: 2700 / 25.4 * 300 is about 31890.
    double device_width() const override { return 2700 / 25.4 * 300; }
    double device_height() const override { return 1900 / 25.4 * 300; }
    double dpi_x() const override { return 300; }
    double dpi_y() const override { return 300; }
    float text_width(const std::string& t) const override {
        if (messen_scheitert) throw platform::Error("printer driver failure");
        // Counts bytes, not letters: "Hof 12" gives 12 mm, but a UTF-8 umlaut counts twice.
        return 2.0f * static_cast<float>(t.size());
    }
    float text_height(const std::string&) const override {
        if (messen_scheitert) throw platform::Error("printer driver failure");
        return 5;
    }
    void text_gedreht(const std::string& text, double grad) override {
        platform::Aufruf a = neu(platform::Aufruf::Art::text_gedreht, static_cast<uint32_t>(fore_color()));
        // The text has no position argument, so the caller must set CurrentX and CurrentY first;
        // they are left unchanged here.
        a.x1 = CurrentX;
        a.y1 = CurrentY;
        a.text = text;
        a.winkel = grad;
        aufrufe.push_back(a);
    }
    void cls() override {}
    void line(float x1, float y1, float x2, float y2, std::optional<uint32_t> farbe,
              platform::LinienArt art) override {
        // Every kind other than linie is recorded as box, so a test cannot tell an outlined box
        // from a filled one.
        platform::Aufruf a = neu(art == platform::LinienArt::linie ? platform::Aufruf::Art::linie
                                                                   : platform::Aufruf::Art::box,
                                 farbe.value_or(static_cast<uint32_t>(fore_color())));
        a.x1 = x1;
        a.y1 = y1;
        a.x2 = x2;
        a.y2 = y2;
        aufrufe.push_back(a);
        // The position moves to the end point, where a following text or line may start; circle
        // leaves it alone.
        CurrentX = x2;
        CurrentY = y2;
    }
    void circle(float x, float y, float r, std::optional<uint32_t> farbe) override {
        platform::Aufruf a = neu(platform::Aufruf::Art::kreis, farbe.value_or(static_cast<uint32_t>(fore_color())));
        a.x1 = x;
        a.y1 = y;
        // x2 carries the radius here, and y2 is not set.
        a.x2 = r;
        aufrufe.push_back(a);
    }
    void pset(float, float, std::optional<uint32_t>) override {}
    void fill_box(float, float, float, float, int32_t) override {}
    bool paint_picture(const QImage&, float, float, float, float, double, double, double, double, bool) override {
        return true;
    }
    std::string device_name() const override { return "Recorder"; }
    // Ignored: orientation() stays landscape whatever is requested.
    void set_orientation(int16_t) override {}
    int16_t orientation() const override { return print::querformat; }
    void set_print_quality(int16_t) override {}
    int16_t print_quality() const override { return 300; }
    int32_t page() const override { return 1; }
    void new_page() override {}
    void end_doc() override { ereignisse.push_back("end"); }
    void kill_doc() override { ereignisse.push_back("kill"); }

protected:
    void draw_text(float, float, const std::string&) override {}

private:
    // Copies pen and font settings by value, so later changes to the printer do not alter entries
    // already recorded.
    platform::Aufruf neu(platform::Aufruf::Art art, uint32_t farbe) const {
        platform::Aufruf a;
        a.art = art;
        a.farbe = farbe;
        a.draw_width = draw_width;
        a.draw_mode = draw_mode;
        a.font_size = font_size();
        a.font_bold = font_bold();
        return a;
    }
};

} // namespace enginetest
