#pragma once
// Text output in the classic print model, shared by the printer and the drawing window (the
// drawing surface of platform/flaeche.h): a print position (CurrentX, CurrentY) in the
// surface's scale unit, a current font and text colour, text printed with or without a line
// end, measured text, filled boxes, and the figures of the drawing.
//
// Printing a text with a line end moves CurrentY down by one line height of the current
// font and CurrentX back to 0; without a line end CurrentX stays right behind the text; an
// empty text with a line end is an empty line.
//
// The printer object (Drucker) adds pages and the document: starting a new page, the page
// number, ending the document (it goes to the printer) and discarding it, the orientation
// and the print quality. QtDrucker is the printer object over QPrinter (a CUPS printer or
// a PDF file); lengths are millimetres of the printable area.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/flaeche.h"
#include "platform/qt_malflaeche.h"

class QPainter;
class QPrinter;

namespace print {

// The print model is the drawing surface's: the printer draws everything the window draws.
using Ausgabe = platform::Zeichenflaeche;

// Orientation values of the printer object.
inline constexpr int16_t hochformat = 1;
inline constexpr int16_t querformat = 2;

class Drucker : public Ausgabe {
public:
    virtual std::string device_name() const = 0;
    virtual void set_orientation(int16_t o) = 0;
    virtual int16_t orientation() const = 0;
    // Print quality: -1 draft, -2 low, -3 medium, -4 high, or a resolution in dots per inch.
    virtual void set_print_quality(int16_t q) = 0;
    virtual int16_t print_quality() const = 0;
    // The current page number, 1 on the first page.
    virtual int32_t page() const = 0;
    virtual void new_page() = 0;
    // The document is complete and goes to the printer; nothing happens when nothing was
    // printed since the last end.
    virtual void end_doc() = 0;
    // The document is discarded; nothing of it reaches the printer.
    virtual void kill_doc() = 0;
};

// The printer object over QPrinter: the named printer, or with pdf a PDF file (A4, 10 mm
// margins). The document begins with the
// first output and ends with end_doc or kill_doc; a discarded PDF file is removed.
class QtDrucker : public platform::QtMalflaeche<Drucker> {
public:
    QtDrucker(const std::string& device_name, bool pdf, const std::string& pdf_datei = "");
    ~QtDrucker() override;

    // The PDF file that the next document goes to (PDF output only).
    void set_pdf_datei(const std::string& datei);
    const std::string& pdf_datei() const { return pdf_datei_; }
    bool ist_pdf() const { return pdf_; }

    // The printable area in printer dots and the printer's resolution (300 dots per inch,
    // so that line widths in dots stay visible on paper).
    double device_width() const override;
    double device_height() const override;
    double dpi_x() const override;
    double dpi_y() const override;
    // Paper has no picture to clear to.
    void cls() override;

    std::string device_name() const override { return device_name_; }
    void set_orientation(int16_t o) override;
    int16_t orientation() const override;
    void set_print_quality(int16_t q) override { quality_ = q; }
    int16_t print_quality() const override { return quality_; }
    int32_t page() const override { return page_; }
    void new_page() override;
    void end_doc() override;
    void kill_doc() override;

protected:
    QPainter& maler() override { return painter(); }
    QPaintDevice* messgeraet() const override;
    bool raster() const override { return false; }

private:
    // Begins the document at the first output; throws platform::Error when the printer
    // cannot be opened.
    QPainter& painter();

    std::string device_name_;
    std::string pdf_datei_;
    bool pdf_ = false;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    int16_t quality_ = -4;
    int32_t page_ = 1;
};

// The family that stands for a font name of the printouts (Arial: Liberation Sans, Courier:
// Liberation Mono).
using platform::font_family;

} // namespace print
