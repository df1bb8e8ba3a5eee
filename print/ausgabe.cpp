/*
 * Prints through a QPainter on a QPrinter, where an active painter means that a document is
 * running. The first drawing access or page change begins the document; ending or discarding it
 * stops the painter but keeps the object for the next one. A PDF file therefore has to be named
 * before the first output. Sizes are computed in printer dots from the page layout, so they follow
 * the orientation.
 */
#include "print/ausgabe.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "app/restxt.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/qt_malflaeche_impl.h"
#include "platform/text.h"

template class platform::QtMalflaeche<print::Drucker>;

namespace print {

namespace {
constexpr int drucker_dpi = 300;
// "#: the file could not be written"
constexpr int txt_nicht_geschrieben = 10130;
}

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
    // Replaces the resolution that HighResolution mode brings along. The size methods read the
    // value back from the printer instead of using the constant.
    printer_->setResolution(drucker_dpi);
    // Puts the origin at the corner of the printable area, matching the paintRect that
    // device_width and device_height measure.
    printer_->setFullPage(false);
    scale_mode_ = platform::scale_mm;
}

QtDrucker::~QtDrucker() {
    // A document still running is ended here, not discarded, while the printer it paints on still
    // exists.
    if (painter_ && painter_->isActive()) painter_->end();
}

std::string QtDrucker::pdf_ziel() const {
    return pdf_ && painter_ && painter_->isActive() ? pdf_datei_ : std::string();
}

void QtDrucker::set_pdf_datei(const std::string& datei) {
    pdf_datei_ = datei;
    if (pdf_) printer_->setOutputFileName(QString::fromLocal8Bit(datei.c_str()));
}

double QtDrucker::dpi_x() const {
    return printer_->resolution();
}

double QtDrucker::dpi_y() const {
    return printer_->resolution();
}

double QtDrucker::device_width() const {
    // Millimetres to dots: A4 upright with 10 mm margins leaves 190 mm, which at 300 dpi is about
    // 2244 dots.
    return printer_->pageLayout().paintRect(QPageLayout::Millimeter).width() * dpi_x() / 25.4;
}

double QtDrucker::device_height() const {
    return printer_->pageLayout().paintRect(QPageLayout::Millimeter).height() * dpi_y() / 25.4;
}

void QtDrucker::cls() {
    CurrentX = 0;
    CurrentY = 0;
}

QPaintDevice* QtDrucker::messgeraet() const {
    // Returns the printer without going through painter(), so asking for it begins no document.
    return printer_.get();
}

QPainter& QtDrucker::painter() {
    if (!painter_) painter_ = std::make_unique<QPainter>();
    if (!painter_->isActive()) {
        // Both PDF checks come before begin(), so a refused file is not opened for writing and the
        // painter stays inactive; the next output tries again.
        if (pdf_ && pdf_datei_.empty()) throw platform::Error("No PDF file was chosen");
        // A file the user may not write is not written over, as no other file is.
        if (pdf_ && !platform::file_writable(pdf_datei_))
            throw platform::Error(app::res_txt(txt_nicht_geschrieben, pdf_datei_));
        if (!painter_->begin(printer_.get()))
            throw platform::Error("The printer " + device_name_ + " cannot be opened");
        painter_->setRenderHint(QPainter::Antialiasing, false);
        zustand_vergessen();
        page_ = 1;
    }
    return *painter_;
}

void QtDrucker::set_orientation(int16_t o) {
    printer_->setPageOrientation(o == querformat ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int16_t QtDrucker::orientation() const {
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? querformat : hochformat;
}

void QtDrucker::new_page() {
    // Begins the document if none is running. A page change as the very first call thus leaves
    // page 1 blank and makes the page number 2.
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
        // The job must be aborted before the painter ends, since ending would complete it. A PDF
        // is removed only after end() has finished with the file. Because all this needs an active
        // painter, a PDF already completed by end_doc is not deleted.
        if (!pdf_) printer_->abort();
        painter_->end();
        if (pdf_) QFile::remove(QString::fromLocal8Bit(pdf_datei_.c_str()));
    }
    page_ = 1;
    CurrentX = 0;
    CurrentY = 0;
}

} // namespace print
