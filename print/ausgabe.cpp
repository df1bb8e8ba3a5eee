#include "print/ausgabe.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "platform/error.h"
#include "platform/text.h"

namespace print {

void Ausgabe::print(const std::string& text, bool line_end) {
    if (!text.empty()) draw_text(CurrentX, CurrentY, text);
    if (line_end) {
        CurrentY += text_height(text);
        CurrentX = 0;
    } else {
        CurrentX += text_width(text);
    }
}

std::string font_family(const std::string& name) {
    const QString n = platform::to_qstring(name).trimmed().toLower();
    if (n == "arial" || n == "ms sans serif" || n.isEmpty()) return "Liberation Sans";
    if (n.startsWith("courier")) return "Liberation Mono";
    if (n == "times new roman") return "Liberation Serif";
    return name;
}

namespace {

QFont make_font(const std::string& name, float size, bool underline) {
    QFont f(platform::to_qstring(font_family(name)));
    f.setPointSizeF(size > 0 ? size : 1);
    f.setUnderline(underline);
    return f;
}

QColor to_qcolor(int32_t rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

} // namespace

QtDrucker::QtDrucker(const std::string& device_name, bool pdf, const std::string& pdf_datei)
    : device_name_(device_name), pdf_datei_(pdf_datei), pdf_(pdf),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    if (pdf_) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(QString::fromLocal8Bit(pdf_datei.c_str()));
        printer_->setPageSize(QPageSize(QPageSize::A4));
        printer_->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    } else {
        printer_->setPrinterName(platform::to_qstring(device_name));
    }
    printer_->setFullPage(false);
}

QtDrucker::~QtDrucker() {
    if (painter_ && painter_->isActive()) painter_->end();
}

std::string QtDrucker::pdf_ziel() const {
    return pdf_ && painter_ && painter_->isActive() ? pdf_datei_ : std::string();
}

void QtDrucker::set_pdf_datei(const std::string& datei) {
    pdf_datei_ = datei;
    if (pdf_) printer_->setOutputFileName(QString::fromLocal8Bit(datei.c_str()));
}

double QtDrucker::px_per_mm() const {
    return printer_->resolution() / 25.4;
}

QPainter& QtDrucker::painter() {
    if (!painter_) painter_ = std::make_unique<QPainter>();
    if (!painter_->isActive()) {
        if (pdf_ && pdf_datei_.empty()) throw platform::Error("No PDF file was chosen");
        if (!painter_->begin(printer_.get()))
            throw platform::Error("The printer " + device_name_ + " cannot be opened");
        page_ = 1;
    }
    return *painter_;
}

void QtDrucker::set_font_name(const std::string& name) {
    font_name_ = name;
}

void QtDrucker::set_font_size(float points) {
    font_size_ = points;
}

void QtDrucker::set_font_underline(bool on) {
    underline_ = on;
}

float QtDrucker::scale_width() const {
    return static_cast<float>(printer_->pageLayout().paintRect(QPageLayout::Millimeter).width());
}

float QtDrucker::scale_height() const {
    return static_cast<float>(printer_->pageLayout().paintRect(QPageLayout::Millimeter).height());
}

float QtDrucker::text_width(const std::string& text) const {
    const QFontMetricsF fm(make_font(font_name_, font_size_, underline_), printer_.get());
    return static_cast<float>(fm.horizontalAdvance(platform::to_qstring(text)) / px_per_mm());
}

float QtDrucker::text_height(const std::string&) const {
    const QFontMetricsF fm(make_font(font_name_, font_size_, underline_), printer_.get());
    return static_cast<float>(fm.height() / px_per_mm());
}

void QtDrucker::fill_box(float x0, float y0, float x1, float y1, int32_t rgb) {
    QPainter& p = painter();
    const double k = px_per_mm();
    p.fillRect(QRectF(QPointF(x0 * k, y0 * k), QPointF(x1 * k, y1 * k)).normalized(), to_qcolor(rgb));
}

void QtDrucker::draw_text(float x, float y, const std::string& text) {
    QPainter& p = painter();
    const QFont f = make_font(font_name_, font_size_, underline_);
    p.setFont(f);
    p.setPen(to_qcolor(color_));
    const QFontMetricsF fm(f, printer_.get());
    const double k = px_per_mm();
    p.drawText(QPointF(x * k, y * k + fm.ascent()), platform::to_qstring(text));
}

void QtDrucker::set_orientation(int16_t o) {
    printer_->setPageOrientation(o == querformat ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int16_t QtDrucker::orientation() const {
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? querformat : hochformat;
}

void QtDrucker::new_page() {
    painter();
    if (!printer_->newPage()) throw platform::Error("The printer " + device_name_ + " cannot start a new page");
    ++page_;
    CurrentX = 0;
    CurrentY = 0;
}

void QtDrucker::end_doc() {
    if (painter_ && painter_->isActive()) painter_->end();
    page_ = 1;
    CurrentX = 0;
    CurrentY = 0;
}

void QtDrucker::kill_doc() {
    if (painter_ && painter_->isActive()) {
        if (!pdf_) printer_->abort();
        painter_->end();
        if (pdf_) QFile::remove(QString::fromLocal8Bit(pdf_datei_.c_str()));
    }
    page_ = 1;
    CurrentX = 0;
    CurrentY = 0;
}

} // namespace print
