#pragma once
// Text output in the classic print model, shared by the printer and the drawing window: a
// print position (CurrentX, CurrentY) in the surface's scale unit, a current font and text
// colour, text printed with or without a line end, measured text, filled boxes.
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

class QPainter;
class QPrinter;

namespace print {

class Ausgabe {
public:
    virtual ~Ausgabe() = default;

    float CurrentX = 0;
    float CurrentY = 0;

    virtual void set_font_name(const std::string& name) = 0;
    virtual std::string font_name() const = 0;
    virtual void set_font_size(float points) = 0;
    virtual float font_size() const = 0;
    virtual void set_font_underline(bool on) = 0;
    virtual bool font_underline() const = 0;
    // Colours as RGB values with red in the low byte.
    virtual void set_fore_color(int32_t rgb) = 0;
    virtual int32_t fore_color() const = 0;

    // The width and height of the printable area (of the window's inner area).
    virtual float scale_width() const = 0;
    virtual float scale_height() const = 0;
    // Width and height of a text in the current font; an empty text is one line high.
    virtual float text_width(const std::string& text) const = 0;
    virtual float text_height(const std::string& text) const = 0;

    // Prints text at the print position and moves it as described above.
    void print(const std::string& text, bool line_end = true);
    // An empty line.
    void print_line() { print(std::string(), true); }
    // A filled box from (x0, y0) to (x1, y1) without a frame.
    virtual void fill_box(float x0, float y0, float x1, float y1, int32_t rgb) = 0;

protected:
    // Draws text with its top left corner at (x, y) in the current font and colour.
    virtual void draw_text(float x, float y, const std::string& text) = 0;
};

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
    // The PDF file that holds the document begun so far; "" for a printer or when no
    // document was begun.
    virtual std::string pdf_ziel() const { return std::string(); }
};

// The printer object over QPrinter: the named printer, or with pdf a PDF file (A4, 10 mm
// margins). The document begins with the
// first output and ends with end_doc or kill_doc; a discarded PDF file is removed.
class QtDrucker : public Drucker {
public:
    QtDrucker(const std::string& device_name, bool pdf, const std::string& pdf_datei = "");
    ~QtDrucker() override;

    // The PDF file that the next document goes to (PDF output only).
    void set_pdf_datei(const std::string& datei);
    const std::string& pdf_datei() const { return pdf_datei_; }
    bool ist_pdf() const { return pdf_; }
    std::string pdf_ziel() const override;

    void set_font_name(const std::string& name) override;
    std::string font_name() const override { return font_name_; }
    void set_font_size(float points) override;
    float font_size() const override { return font_size_; }
    void set_font_underline(bool on) override;
    bool font_underline() const override { return underline_; }
    void set_fore_color(int32_t rgb) override { color_ = rgb; }
    int32_t fore_color() const override { return color_; }
    float scale_width() const override;
    float scale_height() const override;
    float text_width(const std::string& text) const override;
    float text_height(const std::string& text) const override;
    void fill_box(float x0, float y0, float x1, float y1, int32_t rgb) override;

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
    void draw_text(float x, float y, const std::string& text) override;

private:
    // Begins the document at the first output; throws platform::Error when the printer
    // cannot be opened.
    QPainter& painter();
    double px_per_mm() const;

    std::string device_name_;
    std::string pdf_datei_;
    bool pdf_ = false;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    std::string font_name_ = "Arial";
    float font_size_ = 10;
    bool underline_ = false;
    int32_t color_ = 0;
    int16_t quality_ = -4;
    int32_t page_ = 1;
};

// The family that stands for a font name of the printouts (Arial: Liberation Sans, Courier:
// Liberation Mono).
std::string font_family(const std::string& name);

} // namespace print
