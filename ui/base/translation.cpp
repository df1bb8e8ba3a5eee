/*
 * Puts captions, tooltips, titles and background colours on windows, working from the text numbers
 * held in their tag property. forms_sprache serves the whole program: it loads Qt's own texts,
 * runs form_sprache on the tagged windows, then lets windows rewrite their run-time texts.
 * form_sprache gathers a window's controls first and then treats them one by one, the kind found
 * for a control deciding what it may receive. Tags and background colours are kept as dynamic
 * properties on the objects, so a later run can start from them again.
 */
#include "ui/base/translation.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QTranslator>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/helpers.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/translation_text.h"
#include "geo/state.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"

namespace ui {

namespace {

// The lowest byte is red, then green, then blue: 0xFFFF00 is red 0, green 255, blue 255.
constexpr uint32_t farbe_cyan = 0xFFFF00;
constexpr uint32_t system_fenster = 0x80000005; // the system's window (text field) colour

// The setters below cast without checking, so they must be given the kind that art_von found for
// the same object.
enum class Art {
    CheckBox,
    PictureBox,
    TextBox,
    Frame,
    OptionButton,
    CommandButton,
    Label,
    MenuItem,
    Other,      // a control with a tooltip only
    NoTooltip,  // an object that has no tooltip at all
};

// The order of the tests matters: a QMenu is also a QWidget, and check boxes and radio buttons are
// also QAbstractButtons, so the narrower class is asked first.
Art art_von(const QObject* o) {
    if (qobject_cast<const QAction*>(o) || qobject_cast<const QMenu*>(o)) return Art::MenuItem;
    const auto* w = qobject_cast<const QWidget*>(o);
    if (!w) return Art::NoTooltip;
    // Asked before the widget classes, so a label or button with this property counts as a
    // picture: it gets no caption, and its whole tag is read as the tooltip's number.
    if (w->property(picture_box_property).toBool()) return Art::PictureBox;
    if (qobject_cast<const QCheckBox*>(w)) return Art::CheckBox;
    if (qobject_cast<const QRadioButton*>(w)) return Art::OptionButton;
    if (qobject_cast<const QAbstractButton*>(w)) return Art::CommandButton;
    if (qobject_cast<const QLabel*>(w)) return Art::Label;
    if (qobject_cast<const QGroupBox*>(w)) return Art::Frame;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return Art::TextBox;
    return Art::Other;
}

bool hat_caption(Art a) {
    return a == Art::CheckBox || a == Art::Frame || a == Art::OptionButton ||
           a == Art::CommandButton || a == Art::Label || a == Art::MenuItem;
}

// Labels and command buttons are left out, so steuerelement does not touch their background.
bool hat_hintergrund(Art a) {
    return a == Art::CheckBox || a == Art::PictureBox || a == Art::TextBox || a == Art::Frame ||
           a == Art::OptionButton;
}

std::string tag_von(const QObject* o) {
    return platform::from_qstring(o->property(tag_property).toString());
}

// Text n of the current language; the number is the one at the start of the word.
std::string text_nr(const std::string& word) {
    return app::res_txt(platform::CLng(platform::Val(word)));
}

std::string ohne_amp(const std::string& s) {
    return platform::Replace(s, "&", "");
}

// A label without a buddy shows its text as it is: its access-key marks are taken out here
// ("&&" stands for one "&"), so that it reads as a label with a mark would.
QString label_text(const std::string& caption, bool buddy) {
    const QString s = platform::to_qstring(caption);
    if (buddy) return s;
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        // "Q&&A &Go" becomes "Q&A Go"; a single "&" at the very end is dropped.
        if (s[i] == u'&') {
            if (i + 1 < s.size() && s[i + 1] == u'&') out += u'&';
            ++i;
            if (i < s.size() && s[i] != u'&') out += s[i];
            continue;
        }
        out += s[i];
    }
    return out;
}

// Tooltips are shown as plain text whatever they hold.
QString tooltip_text(const std::string& text) {
    const QString s = platform::to_qstring(text);
    // Qt would render such a text as markup. Escaped, its tags show as typed, and pre-wrap keeps
    // its line breaks and runs of blanks.
    if (!Qt::mightBeRichText(s)) return s;
    return QStringLiteral("<p style='white-space:pre-wrap'>") + s.toHtmlEscaped() +
           QStringLiteral("</p>");
}

[[noreturn]] void kein_tooltip() {
    throw platform::Error("Object doesn't support this property or method");
}

// Expects a kind that hat_caption accepts: the default branch casts to QAbstractButton, which
// holds for the three button kinds left over there.
void caption_setzen(QObject* o, Art a, const std::string& text) {
    switch (a) {
    case Art::Frame:
        // A group box would take "&" as an access-key mark, so the marks are removed first.
        static_cast<QGroupBox*>(o)->setTitle(platform::to_qstring(ohne_amp(text)));
        break;
    case Art::Label:
        set_caption(static_cast<QLabel*>(o), text);
        break;
    case Art::MenuItem:
        if (auto* m = qobject_cast<QMenu*>(o))
            m->setTitle(platform::to_qstring(text));
        else
            static_cast<QAction*>(o)->setText(platform::to_qstring(text));
        break;
    default:
        static_cast<QAbstractButton*>(o)->setText(platform::to_qstring(text));
        break;
    }
}

// A button or box placed by hand (no layout) grows to the right until its new caption fits,
// as far as its window reaches: a translated caption is never cut.
void breite_passend(QObject* o, Art a) {
    if (a != Art::CheckBox && a != Art::OptionButton && a != Art::CommandButton) return;
    auto* w = static_cast<QWidget*>(o);
    QWidget* p = w->parentWidget();
    // In a layout the layout sets the width, and a window has no parent edge to stop at.
    if (!p || p->layout() || w->isWindow()) return;
    const int noetig = w->sizeHint().width();
    if (noetig <= w->width()) return;
    // At x 100 in a parent 300 wide there is room for 200: a button needing 250 gets 200. A parent
    // without a width yet sets no limit.
    const int platz = p->width() > 0 ? p->width() - w->x() : noetig;
    w->resize(std::max(w->width(), std::min(noetig, platz)), w->height());
    // Still too long for the room to the window's edge: a box that is two lines high takes
    // its caption on two lines, broken at the blank nearest the middle.
    auto* b = static_cast<QAbstractButton*>(o);
    // The width is read after the resize, so this asks whether the caption still does not fit.
    if (a == Art::CommandButton || noetig <= w->width() || w->height() < 2 * w->fontMetrics().height())
        return;
    const QString t = b->text();
    // Of two blanks equally near the middle the first wins. "Show all the points" has 19
    // characters, middle 9, and blanks at 4, 8 and 12; it breaks at 8 into "Show all" and "the
    // points".
    int bruch = -1;
    for (int i = 0; i < t.size(); ++i)
        if (t[i] == u' ' && (bruch < 0 || std::abs(i - t.size() / 2) < std::abs(bruch - t.size() / 2)))
            bruch = i;
    if (bruch > 0) b->setText(t.left(bruch) + u'\n' + t.mid(bruch + 1));
}

void tooltip_setzen(QObject* o, Art a, const std::string& text) {
    // Must come before the cast, since an action or a timer is no QWidget.
    if (a == Art::MenuItem || a == Art::NoTooltip) kein_tooltip();
    static_cast<QWidget*>(o)->setToolTip(tooltip_text(text));
}

// Colours one control and sets its texts from its tag. With the tag "30 2350" a button gets text
// 30 as caption and text 2350 as tooltip; a text box, having no caption, takes its whole tag as
// the tooltip's number. A menu item's tag may hold a caption number only, as a second one raises
// the tooltip error.
void steuerelement(QObject* o, uint32_t liste_farbe, uint32_t standard) {
    const Art a = art_von(o);
    if (hat_hintergrund(a)) {
        auto* w = static_cast<QWidget*>(o);
        const uint32_t c = back_color(w);
        // A control given a colour of its own, neither cyan nor the standard one, keeps it.
        if (c == farbe_cyan || c == standard) set_back_color(w, liste_farbe);
    }
    std::string tag = tag_von(o);
    if (hat_caption(a) && !tag.empty()) {
        // Takes the first word off the tag; what remains is the tooltip's number, and an empty
        // rest leaves the tooltip as it was.
        const std::string erstes = app::get_token(tag, " ");
        caption_setzen(o, a, text_nr(erstes));
        breite_passend(o, a);
    }
    if (!tag.empty()) tooltip_setzen(o, a, text_nr(tag));
}

// The controls of a window in the order they were made: its child widgets, actions and other
// tagged objects (timers), without other windows that it owns (a menu's popup belongs to its
// window) and without the widgets' own inner parts; the controls that a scrolled area holds
// count as the window's.
void steuerelemente(QObject* parent, std::vector<QObject*>& out) {
    // A parent goes into the list ahead of its own children. A window that is skipped is not
    // searched either, so its controls are left for its own run.
    for (QObject* c : parent->children()) {
        if (c->objectName().startsWith(QLatin1String("qt_"))) {
            // The viewport itself is not listed, just what lies in it.
            if (qobject_cast<QScrollArea*>(parent) && c->objectName() == QLatin1String("qt_scrollarea_viewport"))
                steuerelemente(c, out);
            continue;
        }
        auto* w = qobject_cast<QWidget*>(c);
        if (w && w->isWindow() && !qobject_cast<QMenu*>(w)) continue;
        if (w || qobject_cast<QAction*>(c) || c->property(tag_property).isValid())
            out.push_back(c);
        steuerelemente(c, out);
    }
}

// Empties a list and fills it again, then selects the position it had (none counts as the
// first entry), which runs the list's own selection handler.
void liste_neu(QComboBox* box, const std::vector<std::string>& texte) {
    if (!box) return;
    const int pos = box->currentIndex() < 0 ? 0 : box->currentIndex();
    {
        const QSignalBlocker still(box);
        box->clear();
        for (const std::string& t : texte) box->addItem(platform::to_qstring(t));
        // Adding to an empty combo box selects entry 0 by itself. Back at -1, the final selection
        // is a real change and signals even for position 0.
        box->setCurrentIndex(-1);
    }
    // Also raised when the new list is empty, as position 0 does not exist then.
    if (pos >= box->count()) throw platform::Error("Invalid property value");
    box->setCurrentIndex(pos);
}

void spalte_setzen(QAbstractItemView* view, int spalte, const std::string& text) {
    if (view && view->model())
        view->model()->setHeaderData(spalte, Qt::Horizontal, platform::to_qstring(text));
}

QWidget* fenster(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name) return w;
    return nullptr;
}

// Gives the control "Farbe" with index 5 its cyan back, which steuerelement replaces by the list
// colour; it therefore has to run after form_sprache.
void farbe5_cyan(const QString& fenster_name) {
    QWidget* f = fenster(fenster_name);
    if (!f) return;
    for (QWidget* w : f->findChildren<QWidget*>(QStringLiteral("Farbe")))
        if (w->property(index_property).toInt() == 5) set_back_color(w, farbe_cyan);
}

} // namespace

// Widens a hand-placed widget to its size hint, stopping 4 pixels before the parent's right edge;
// it never makes it narrower.
void breite_fuer_inhalt(QWidget* w) {
    QWidget* p = w->parentWidget();
    if (!p || p->layout()) return;
    const int noetig = w->sizeHint().width();
    if (noetig <= w->width()) return;
    const int platz = p->width() > 0 ? p->width() - w->x() - 4 : noetig;
    w->resize(std::max(w->width(), std::min(noetig, platz)), w->height());
}

// Widens a hand-placed widget to its size hint, moving it left, but not past links_min, when the
// right side has no room. In a parent 200 wide the limit is 196: a widget at x 150 that needs 80,
// with links_min 100, goes to x 116.
void ganz_zeigen(QWidget* w, int links_min) {
    QWidget* p = w->parentWidget();
    if (!p || p->layout()) return;
    constexpr const char* design = "design_geometrie";
    const QVariant d = w->property(design);
    // Each call starts from the geometry of the first one, so a shorter text gets the old place
    // and size back. A move made elsewhere in between is undone here.
    if (d.isValid()) w->setGeometry(d.toRect());
    else w->setProperty(design, w->geometry());
    const int noetig = w->sizeHint().width();
    if (noetig <= w->width()) return;
    const int rechts = p->width() - 4;
    const int breite = std::min(noetig, rechts - std::min(links_min, w->x()));
    int x = w->x();
    if (x + breite > rechts) x = std::max(links_min, rechts - breite);
    w->setGeometry(std::min(x, w->x()), w->y(), breite, w->height());
}

// Even an empty tag leaves a valid property, which is enough for forms_sprache to take up a window
// and for steuerelemente to list a timer.
void set_tag(QObject* o, const std::string& tag) {
    o->setProperty(tag_property, platform::to_qstring(tag));
}

// The buddy has to be set before the caption, because it decides whether the "&" marks stay in the
// text for Qt or are taken out.
void set_caption(QLabel* label, const std::string& caption) {
    label->setTextFormat(Qt::PlainText);
    label->setText(label_text(caption, label->buddy() != nullptr));
}

QColor to_qcolor(uint32_t colour) {
    // With the top bit set the low byte names a system colour, taken from the current palette:
    // 0x80000005 gives the text field colour.
    if (colour & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (colour & 0xFF) {
        case 0x05: return pal.color(QPalette::Base);
        case 0x0F: return pal.color(QPalette::Button);
        default: return pal.color(QPalette::Window);
        }
    }
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

void set_back_color(QWidget* w, uint32_t colour) {
    // The number is stored beside the palette so that back_color returns exactly what was set,
    // system colours included.
    w->setProperty(back_color_property, QVariant::fromValue(colour));
    QPalette pal = w->palette();
    const bool feld = art_von(w) == Art::TextBox || qobject_cast<QAbstractItemView*>(w);
    pal.setColor(feld ? QPalette::Base : QPalette::Window, to_qcolor(colour));
    w->setPalette(pal);
    // A child widget does not paint its Window colour by itself, so without this the new colour
    // would not show.
    if (!feld && !w->isWindow() && !w->property(grund_vom_eltern_property).toBool()) w->setAutoFillBackground(true);
}

uint32_t back_color(const QWidget* w) {
    const QVariant v = w->property(back_color_property);
    if (v.isValid()) return v.value<uint32_t>();
    // With no colour set, a text box reports the system's field colour and other widgets the
    // standard one, which steuerelement then swaps for the list colour.
    return art_von(w) == Art::TextBox ? system_fenster : app::state().farbe_standard;
}

// The whole tag of a window is its title's number; without a tag the title stays. "&" is also
// removed from the added text.
void titel_setzen(QWidget* window) {
    const std::string tag = tag_von(window);
    if (!tag.empty())
        window->setWindowTitle(platform::to_qstring(ohne_amp(text_nr(tag) + app::state().titel_zusatz)));
}

void form_sprache(QWidget* window) {
    const app::AppState& st = app::state();
    std::vector<QObject*> controls;
    steuerelemente(window, controls);
    // A window without controls keeps its colour and title.
    if (!controls.empty()) {
        const uint32_t c = back_color(window);
        if (c == farbe_cyan || c == st.farbe_standard) set_back_color(window, st.liste_farbe);
        titel_setzen(window);
        for (QObject* o : controls) steuerelement(o, st.liste_farbe, st.farbe_standard);
    }

    const QString name = window->objectName();
    if (name == QLatin1String("zeich_st")) {
        // Each refill selects its entry again and so runs the window's handlers, after the
        // captions are set.
        liste_neu(window->findChild<QComboBox*>(QStringLiteral("Lfarbe_sel")), app::Lfarbe_sel_texte());
        liste_neu(window->findChild<QComboBox*>(QStringLiteral("tr_interv")), app::tr_interv_texte());
        liste_neu(window->findChild<QComboBox*>(QStringLiteral("zeigen_diag_y")),
                  app::zeigen_diag_y_texte());
        liste_neu(window->findChild<QComboBox*>(QStringLiteral("zeigen_diag_x")),
                  app::zeigen_diag_x_texte());
    }
    if (name == QLatin1String("Routen")) {
        auto* liste = window->findChild<QAbstractItemView*>(QStringLiteral("W_Liste2"));
        spalte_setzen(liste, 1, app::res_txt(1650));
        spalte_setzen(liste, 2, app::res_txt(180));
    }
}

void qt_texte_laden() {
    constexpr int txt_sprachcode = 9150; // the language's code: "en", "de", ...
    static QTranslator* qt_texte = nullptr;
    static QString geladen;
    QString code = platform::to_qstring(platform::Trim(app::res_txt(txt_sprachcode))).toLower();
    // An empty text, or one that begins with "missing", counts as English.
    if (code.isEmpty() || code.startsWith(QLatin1String("missing"))) code = QStringLiteral("en");
    if (code == geladen) return;
    // Remembered before loading, so a language whose file cannot be loaded is not tried again
    // until the code changes.
    geladen = code;
    if (qt_texte) {
        QCoreApplication::removeTranslator(qt_texte);
        delete qt_texte;
        qt_texte = nullptr;
    }
    // Qt's built-in texts are English and need no translator.
    if (code == QLatin1String("en")) return;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (t->load(QLatin1String("qt_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(t);
        qt_texte = t;
    } else {
        delete t;
    }
}

void forms_sprache() {
    qt_texte_laden();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Menus are top-level widgets too, but they are translated with the window that owns them.
        if (w->property(tag_property).isValid() && !qobject_cast<QMenu*>(w)) form_sprache(w);
    }
    // Windows that write texts of their own at run time (list rows, messages, captions made
    // of several texts) write them again in the new language.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Found by name through the meta-object, so a window has to declare it as a slot or
        // invokable method without parameters. The direct call finishes before the next window's
        // turn.
        if (w->metaObject()->indexOfMethod("sprache_geaendert()") >= 0)
            QMetaObject::invokeMethod(w, "sprache_geaendert", Qt::DirectConnection);
    }
    const app::AppState& st = app::state();
    if (st.routen_geladen) farbe5_cyan(QStringLiteral("Routen"));
    if (st.zeich_st_geladen) farbe5_cyan(QStringLiteral("zeich_st"));
}

// Refills the sort list for the current position format and keeps the choice: the entry with the
// same text, else the old position, else the first entry. Position 5 in a new list of 4 gives
// entry 0.
void auswahl_fuellen(QComboBox* sort) {
    const QString text = sort->currentText();
    const int pos = sort->currentIndex();
    {
        const QSignalBlocker still(sort);
        sort->clear();
        for (const std::string& t : app::sort_liste_texte(geo::state().posform))
            sort->addItem(platform::to_qstring(t));
        // From -1 the selection below counts as a change, so the list's handler runs even if the
        // position is the same.
        sort->setCurrentIndex(-1);
    }
    bool gefunden = false;
    for (int i = 0; i < sort->count(); ++i) {
        if (sort->itemText(i) == text) {
            sort->setCurrentIndex(i);
            gefunden = true;
        }
    }
    // Nothing was selected before, so nothing is selected now.
    if (gefunden || pos < 0) return;
    sort->setCurrentIndex(pos < sort->count() ? pos : 0);
}

} // namespace ui
