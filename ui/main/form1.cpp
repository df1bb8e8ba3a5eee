#include "ui/main/form1.h"

#include "platform/error.h"
#include "platform/text.h"

namespace ui {

Form1::Form1(QWidget* parent) : QMainWindow(parent) {
    setObjectName("Form1");
    setWindowTitle(platform::to_qstring(platform::app_title()));
    resize(800, 500);
}

} // namespace ui
