#pragma once
// A drawing window for whole passes offscreen: it takes the size it is given, on a screen of
// fixed height; with stur it keeps its size (a tiling window manager).
#include <cmath>

#include "engine/blatt.h"
#include "platform/bild_flaeche.h"

namespace enginetest {

class TestFenster : public engine::ZeichFenster {
public:
    explicit TestFenster(platform::BildFlaeche& b) : b_(b) {}
    float breite() const override { return static_cast<float>(b_.device_width()); }
    float hoehe() const override { return static_cast<float>(b_.device_height()); }
    void groesse_setzen(float w, float h) override {
        ++anfragen;
        if (!stur) b_.groesse_setzen(static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
    }
    float bildschirm_hoehe() const override { return 1000; }
    bool stur = false;
    int anfragen = 0;

private:
    platform::BildFlaeche& b_;
};

} // namespace enginetest
