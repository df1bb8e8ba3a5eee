#pragma once
// The main window. For now its shell only: later work fills its list, menus and commands.
#include <QMainWindow>

namespace ui {

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
};

} // namespace ui
