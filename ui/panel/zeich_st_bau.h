#pragma once
// Building the drawing control panel's controls: a control placed in twips as the panel is
// laid out, with its name and, for a member of a control array, its index.
#include <QWidget>

#include "ui/base/translation.h"
#include "ui/base/twips.h"

namespace ui {

template <class W>
W* neu(QWidget* eltern, const char* name, double l, double t, double b, double h, int index = -1) {
    W* w = new W(eltern);
    w->setObjectName(QLatin1String(name));
    if (index >= 0) w->setProperty(index_property, index);
    w->setGeometry(px_from_twips(w, l), px_from_twips(w, t), px_from_twips(w, b), px_from_twips(w, h));
    return w;
}

} // namespace ui
