#pragma once
// The drawing surface over a QImage: the drawing window's persistent picture, the
// background buffer and the surface of the drawing tests. The picture is 32-bit RGB; the
// drawing modes are raster operations on its pixels.
#include <functional>
#include <memory>
#include <vector>

#include <QImage>

#include "platform/qt_malflaeche.h"

class QPainter;

namespace platform {

class BildFlaeche : public QtMalflaeche<Zeichenflaeche> {
public:
    // A white picture of width × height pixels at the given resolution (dots per inch).
    BildFlaeche(int breite, int hoehe, double dpi = 96);
    ~BildFlaeche() override;
    BildFlaeche(const BildFlaeche&) = delete;
    BildFlaeche& operator=(const BildFlaeche&) = delete;

    // The picture as drawn so far (the persistent image); drawing goes on afterwards.
    const QImage& bild();
    // Gives the picture a new size; its content and the background picture are dropped, the
    // scale goes back to pixels.
    void groesse_setzen(int breite, int hoehe);
    // Gives the picture a new size and keeps what is drawn: the old pixels stay at the
    // top-left corner and the new part shows the background picture or the back colour.
    // The background picture and the scale mode stay; a user scale grows or shrinks with the
    // picture, so that every scale unit keeps its pixels.
    void groesse_behalten(int breite, int hoehe);
    // The background picture: cls restores it at the top-left corner; an empty picture
    // removes it. Setting it paints it at once.
    void set_picture(const QImage& bild);
    const QImage& picture() const { return hintergrund_; }

    double device_width() const override { return bild_.width(); }
    double device_height() const override { return bild_.height(); }
    double dpi_x() const override { return dpi_; }
    double dpi_y() const override { return dpi_; }

    void cls() override;
    void refresh() override;
    // Small circles in copy mode with a thin solid outline (waypoint symbols, by the
    // hundred thousand), small unfilled ones with a pen 2 or 3 pixels wide (route points)
    // and small unfilled thin ones in the other drawing modes (track points on
    // semi-transparent lines) are set pixel by pixel, an unfilled one with the same pixels
    // in every mode; every other circle is painted.
    void circle(float x, float y, float r, std::optional<uint32_t> farbe = {}) override;
    // Fetches the rows of a small circle set pixel by pixel ahead.
    void circle_vormerken(float x, float y, float r) override;
    // Small filled or unfilled circles set pixel by pixel are gathered while on and set
    // tile by tile of the picture, each tile's circles in their order: the same pixels as
    // one by one, without writes scattered over the whole picture.
    void kreise_sammeln(bool an) override;
    // Called by refresh (the window shows the picture); nothing when not set.
    std::function<void()> bei_refresh;

protected:
    QPainter& maler() override;
    QPaintDevice* messgeraet() const override;
    bool raster() const override { return true; }
    // Thin solid lines go straight into the pixels: a track draws its many short segments
    // one by one, and the painter's own set-up per line would cost more than the pixels.
    bool duenne_linie(int ax, int ay, int bx, int by, uint32_t farbe) override;
    bool breite_linie(int ax, int ay, int bx, int by, uint32_t farbe) override;

private:
    void maler_ende();
    // A small circle set pixel by pixel: centre, outline and fill values.
    struct Kreis {
        int x, y;
        QRgb rand, innen;
    };
    // The picture's pixels.
    struct Pixel {
        uchar* bits;
        qsizetype bpl;
        int w, h;
    };
    // A part of the picture: columns x0 .. x1, rows y0 .. y1.
    struct Feld {
        int x0, y0, x1, y1;
    };
    // Sets a small circle with the current row half-widths, on the whole picture or the
    // part of it in the field.
    void kreis_setzen(const Kreis& k, bool fuellen);
    void kreis_setzen(const Kreis& k, bool fuellen, const Feld& feld, const Pixel& p);
    // Works out the pieces of the rows of the current half-widths.
    void stuecke_teilen();
    // Sets the gathered circles.
    void gesammelte_setzen();
    // An unfilled small circle of rp pixels stroked with the pen's width, set pixel by pixel
    // in the drawing mode.
    void ring(float x, float y, double rp, uint32_t farbe);
    // Works out the row half-widths of a small circle of rp pixels (kept for the next one).
    void halbbreiten(double rp);
    // The thin outline of a small circle of rp pixels, its pixels changed by the drawing mode.
    void umriss_im_modus(float x, float y, double rp, uint32_t farbe);

    QImage bild_;
    QImage hintergrund_;
    double dpi_;
    std::unique_ptr<QPainter> maler_;
    // The row half-widths of the last small circle set pixel by pixel, of its inside, and
    // its radius.
    double kreis_radius_ = -1;
    std::vector<int> kreis_halb_;
    std::vector<int> kreis_innen_;
    // How the rows of a circle of that size wholly inside the picture are written, filled
    // and unfilled: per row |dy| from anfang[3 |dy|] the offsets from the centre of the
    // pieces of four inside pixels, then of single inside pixels, then of the outline pixels
    // (up to anfang[3 |dy| + 3]).
    std::vector<int> voll_anfang_, voll_stuecke_;
    std::vector<int> rand_anfang_, rand_stuecke_;
    // Their outline and fill colours and the pixel values of those.
    uint32_t rand_farbe_ = 0xFFFFFFFF, fuell_farbe_ = 0xFFFFFFFF;
    QRgb rand_wert_ = 0, fuell_wert_ = 0;
    // The gathered circles (all of the current half-widths, all filled or none), and the
    // circles of each tile of the picture (tile t's from kachel_anfang_[t]).
    bool sammeln_ = false;
    bool gesammelt_fuellen_ = false;
    std::vector<Kreis> gesammelt_;
    std::vector<uint32_t> kachel_anfang_;
    std::vector<Kreis> kachel_kreise_;
};

} // namespace platform
