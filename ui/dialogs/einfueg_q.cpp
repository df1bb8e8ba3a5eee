/*
 * Asks what to do when a new waypoint meets one already there, and returns the answer in the form
 * structure it was handed. QtEinfuegQ keeps one window and passes each question to frage, which
 * fills the controls, runs the modal loop and reads the controls back. Showing the window triggers
 * Form_Activate, which measures the texts and widens the layout to fit them, so filling must come
 * before showing. The closing handlers merely hide the window, and the answer is whatever the
 * controls then hold. A scope object installs this question in the model and later puts the former
 * one back.
 */
#include "ui/dialogs/einfueg_q.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>

#include "app/names.h"
#include "app/state.h"
#include "platform/boxes.h"
#include "platform/text.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"

namespace ui {

namespace {

constexpr uint32_t farbe_weiss = 0xFFFFFF;

// Designed positions in twips: left, top, width, height.
struct Tw {
    double x, y, w, h;
};
constexpr Tw pos_entf{420, 120, 1572, 252};
// Option buttons and the first label are a little taller than designed, so that the
// platform's indicator and text are not clipped.
constexpr Tw pos_sel[3] = {{420, 360, 6552, 252}, {420, 840, 6552, 252}, {420, 1320, 6552, 252}};
constexpr Tw pos_beschr_a{720, 600, 9852, 252};
constexpr Tw pos_beschr_n{720, 1080, 9852, 252};
constexpr Tw pos_ohne{420, 1560, 2412, 252};
constexpr Tw pos_nur{420, 1800, 2412, 492};
constexpr Tw pos_neunam{2880, 1560, 3492, 912};
// From here to pos_kom the positions count from the corner of the name panel, not of the window,
// because these controls are children of neunam.
constexpr Tw pos_bez1{120, 120, 1812, 252};
constexpr Tw pos_nam{1320, 120, 855, 288};
constexpr Tw pos_bez2{120, 480, 1992, 252};
constexpr Tw pos_kom{1320, 480, 2055, 288};
constexpr Tw pos_ok{3840, 60, 1572, 312};
constexpr Tw pos_abbr{3840, 480, 1572, 312};
// The width holds only until the first showing, when Form_Activate computes a new one from the
// texts; the height stays as designed.
constexpr double design_width = 10530;
// The room between a caption and the control beside it.
constexpr double abstand = 120;
constexpr double design_height = 2610;

void place(QWidget* w, const Tw& t) {
    w->setGeometry(px_from_twips(w, t.x), px_from_twips(w, t.y), px_from_twips(w, t.w),
                   px_from_twips(w, t.h));
}

void set_left(QWidget* w, double twips) {
    w->move(px_from_twips(w, twips), w->y());
}

std::string text_of(const QLineEdit* e) {
    return platform::from_qstring(e->text());
}

} // namespace

// --- The name and comment boxes ---

EinfuegQEdit::EinfuegQEdit(bool is_name, QWidget* parent) : QLineEdit(parent), is_name_(is_name) {}

// Handles a single printable character itself and leaves the rest, such as arrows, Backspace and
// Ctrl shortcuts, to the line edit. Replaced characters go in through insert, so a selection is
// overwritten as with normal typing.
void EinfuegQEdit::keyPressEvent(QKeyEvent* e) {
    const QString typed = e->text();
    const bool plain_char = typed.size() == 1 && typed[0].unicode() >= 32 && typed[0] != QChar(127) &&
                            !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (!plain_char) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    std::string c = platform::from_qstring(typed);
    std::string first;
    if (is_name_) {
        app::umlaut_subst(c, first);
        app::gps_char_filter(c, app::kNameWaypoint);
        // A blank that is still there after the name filter becomes a hyphen, so typing "A B"
        // gives "A-B" provided the filter lets these characters through. In the comment box blanks
        // stay, and "@" skips the substitution.
        if (c == " ") c = "-";
    } else if (c != "@") {
        app::umlaut_subst(c, first);
    }
    // A two-letter transliteration inserts both letters at the caret.
    insert(platform::to_qstring(first + c));
    // Accepting the event keeps the key from travelling on to the dialog.
    e->accept();
}

// --- The window ---

einfueg_q::einfueg_q(QWidget* parent) : QDialog(parent) {
    setObjectName("einfueg_q");
    setModal(true);
    set_tag(this, "170");
    setWindowTitle(QStringLiteral("Waypoint schon vorhanden"));
    // The window's own font measures the descriptions; the controls keep the standard font.
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSizeF(9.75);
    setFont(mono);
    const QFont standard = QApplication::font();

    entf = new QLabel(this);
    entf->setObjectName("entf");
    place(entf, pos_entf);
    // The literals are split after \xFC because a hex escape swallows all hex digits that follow
    // it, and "b" is one of them.
    const char* sel_captions[3] = {"nur alten Waypoint behalten:", "nur neuen Waypoint \xFC" "bernehmen:",
                                   "beide Waypoints \xFC" "bernehmen, neuen Waypoint umbenennen"};
    const char* sel_tags[3] = {"210", "230", ""};
    for (int i = 0; i < 3; ++i) {
        wp_sel[i] = new QRadioButton(platform::to_qstring(sel_captions[i]), this);
        wp_sel[i]->setObjectName("wp_sel");
        wp_sel[i]->setProperty(index_property, i);
        set_tag(wp_sel[i], sel_tags[i]);
        place(wp_sel[i], pos_sel[i]);
    }
    // Ticked before the signals are connected, so no handler runs. This is the choice for the
    // first question; later questions start from the option left by the one before.
    wp_sel[2]->setChecked(true);
    beschr_a = new QLabel(this);
    beschr_a->setObjectName("beschr_a");
    place(beschr_a, pos_beschr_a);
    beschr_n = new QLabel(this);
    beschr_n->setObjectName("beschr_n");
    place(beschr_n, pos_beschr_n);
    // Split for the same reason as above: the "c" of the second word would be read as a hex digit.
    ohne = new QCheckBox(platform::to_qstring("k\xFCnftig ohne R\xFC" "ckfrage"), this);
    ohne->setObjectName("ohne");
    set_tag(ohne, "220");
    place(ohne, pos_ohne);
    nur = new QCheckBox(this);
    nur->setObjectName("nur");
    place(nur, pos_nur);
    nur->setVisible(false);

    neunam = new QWidget(this);
    neunam->setObjectName("neunam");
    neunam->setProperty(picture_box_property, true);
    neunam->setAutoFillBackground(true);
    place(neunam, pos_neunam);
    Bezeichnung1 = new QLabel(QStringLiteral("neuer Name"), neunam);
    Bezeichnung1->setObjectName("Bezeichnung1");
    set_tag(Bezeichnung1, "190");
    place(Bezeichnung1, pos_bez1);
    nam = new EinfuegQEdit(true, neunam);
    nam->setObjectName("nam");
    place(nam, pos_nam);
    Bezeichnung2 = new QLabel(QStringLiteral("Beschreibung"), neunam);
    Bezeichnung2->setObjectName("Bezeichnung2");
    set_tag(Bezeichnung2, "180");
    place(Bezeichnung2, pos_bez2);
    kom = new EinfuegQEdit(false, neunam);
    kom->setObjectName("kom");
    place(kom, pos_kom);

    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName("OK");
    set_tag(OK, "30");
    place(OK, pos_ok);
    OK->setDefault(true);
    Abbr = new QPushButton(QStringLiteral("abbr"), this);
    Abbr->setObjectName("Abbr");
    set_tag(Abbr, "2350");
    place(Abbr, pos_abbr);
    Abbr->setAutoDefault(false);

    // Child widgets inherit the window's font unless they have their own, so the controls existing
    // by now are given the standard font explicitly. A control created after this line would get
    // the monospaced one.
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(standard);
    // Waypoint names and comments are outside texts: never read as rich text.
    for (QLabel* l : {entf, beschr_a, beschr_n, Bezeichnung1, Bezeichnung2}) l->setTextFormat(Qt::PlainText);

    for (int i = 0; i < 3; ++i) {
        // A change of option fires toggled twice, once for the button going off and once for the
        // one going on; only the latter counts.
        connect(wp_sel[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) wp_sel_Click(i);
        });
    }
    // toggled also fires when the window unticks the box itself.
    connect(ohne, &QCheckBox::toggled, this, &einfueg_q::ohne_Click);
    connect(OK, &QPushButton::clicked, this, &einfueg_q::OK_Click);
    connect(Abbr, &QPushButton::clicked, this, &einfueg_q::Abbr_Click);
    connect(nam, &QLineEdit::textChanged, this, &einfueg_q::nam_Change);

    resize(px_from_twips(this, design_width), px_from_twips(this, design_height));
    // Form_Load: centred vertically on the screen, translated.
    if (QScreen* screen = QApplication::primaryScreen()) {
        // Only the vertical place is set here. The horizontal one depends on the final width and
        // follows in Form_Activate.
        const QRect r = screen->availableGeometry();
        move(x(), r.top() + (r.height() - height()) / 2);
    }
    form_sprache(this);
}

// The result is in twips so that it can be added to the designed positions before anything is
// converted to pixels.
double einfueg_q::text_width(const QString& s) const {
    return twips_from_px(this, QFontMetrics(font()).horizontalAdvance(s));
}

// The size hint includes the indicator and spacing of check boxes and radio buttons, which the
// bare text width would miss.
double einfueg_q::caption_width(const QWidget* w) const {
    return twips_from_px(this, w->sizeHint().width());
}

// The name panel belongs to the third option, and stays hidden even there when the name may not be
// edited.
void einfueg_q::wp_sel_Click(int index) {
    neunam->setVisible(index == 2 && nam->isEnabled());
}

// Each toggle ticks nur again, whichever way ohne changed, so its state means something only while
// ohne is ticked.
void einfueg_q::ohne_Click() {
    nur->setVisible(ohne->isChecked());
    nur->setChecked(true);
}

// Hiding a modal dialog ends its exec loop, after which frage reads the controls.
void einfueg_q::OK_Click() {
    OK->setFocus(Qt::OtherFocusReason); // ends an edit in progress
    hide();
}

// Cancelling is turned into the answer "keep the old waypoint". The option stays selected
// afterwards, so the next question opens with it too.
void einfueg_q::Abbr_Click() {
    wp_sel[0]->setChecked(true);
    OK->setFocus(Qt::OtherFocusReason);
    hide();
}

// The window's close button ends up here as well. Without a cancel button the window stays open
// until OK is pressed.
void einfueg_q::reject() {
    if (Abbr->isVisibleTo(this)) Abbr_Click();
}

// Keeps the name within the receiver's length; a length of 0 or less sets no limit. With a limit
// of 6 and an empty comment, "STUTTGART" becomes the name "STUTTG" and the comment "ART", with the
// caret after "AR" so that typing goes on there. Setting the shortened name calls this method
// again, which then finds nothing to cut.
void einfueg_q::nam_Change() {
    const int limit = app::state().gps_name_len;
    const QString t = nam->text();
    if (limit > 0 && t.size() > limit) {
        if (kom->text().isEmpty()) {
            // The characters beyond the limit continue in the comment.
            const QString rest = t.mid(limit);
            kom->setText(rest);
            nam->setText(t.left(limit));
            kom->setFocus(Qt::OtherFocusReason);
            kom->setCursorPosition(std::min<int>(2, static_cast<int>(rest.size())));
        } else {
            // The comment already has a text that must not be overwritten, so the surplus
            // characters are dropped with a beep.
            nam->setText(t.left(limit));
            nam->setCursorPosition(static_cast<int>(nam->text().size()));
            platform::Beep();
        }
    }
    set_back_color(nam, farbe_weiss);
}

// Lays the window out afresh at each showing, since captions, language and name length can differ
// from one question to the next. The sums are done in twips and converted last.
void einfueg_q::Form_Activate() {
    ohne->setChecked(false);
    const double margin = pos_entf.x;
    // Every caption of this question keeps its whole width (in its own font); the window's
    // layout below makes room for it beside its neighbours.
    const auto ganz = [this](QWidget* w, const Tw& t) {
        w->resize(std::max(px_from_twips(this, t.w), w->sizeHint().width()), w->height());
    };
    ganz(entf, pos_entf);
    for (int i = 0; i < 3; ++i) ganz(wp_sel[i], pos_sel[i]);
    ganz(ohne, pos_ohne);
    ganz(nur, pos_nur);
    ganz(Bezeichnung1, pos_bez1);
    ganz(Bezeichnung2, pos_bez2);
    // The name and description fields stand right of both their labels, the panel grows
    // with them.
    const double feld_x = std::max(pos_nam.x, pos_bez1.x + std::max(caption_width(Bezeichnung1),
                                                                     caption_width(Bezeichnung2)) + abstand);
    set_left(nam, feld_x);
    set_left(kom, feld_x);
    // The designed gap right of the fields, 3492 - 1320 - 2055 = 117 twips, is kept. Fields pushed
    // to 1640 give 1640 + 2055 + 117 = 3812, so the panel grows from 3492 to 3812.
    const double panel_w = std::max(pos_neunam.w, feld_x + pos_kom.w + (pos_neunam.w - pos_kom.x - pos_kom.w));
    // The panel stands right of the captions of the check boxes beside it, not over them.
    double panel_x = pos_neunam.x;
    // The caption of nur counts even while that box is hidden, because ticking ohne shows it
    // without a new layout.
    if (ohne->isVisibleTo(this))
        panel_x = std::max({panel_x, pos_ohne.x + caption_width(ohne) + abstand,
                            pos_nur.x + caption_width(nur) + abstand});
    neunam->setGeometry(px_from_twips(this, panel_x), neunam->y(), px_from_twips(this, panel_w),
                        neunam->height());

    const double need_a = pos_beschr_a.x + text_width(beschr_a->text());
    const double need_n = pos_beschr_n.x + text_width(beschr_n->text());
    // The panel's room is reserved even when it is hidden, since choosing the third option shows
    // it without resizing the window.
    double need = std::max({need_a, need_n, panel_x + panel_w});
    // The distance ends before the buttons on its line; the options' captions end inside
    // the window.
    need = std::max(need, pos_entf.x + caption_width(entf) + abstand + pos_ok.w);
    for (int i = 0; i < 3; ++i)
        if (wp_sel[i]->isVisibleTo(this)) need = std::max(need, pos_sel[i].x + caption_width(wp_sel[i]));
    // For a distance text of 3000 twips the line above asks for 420 + 3000 + 120 + 1572 = 5112. If
    // that is the largest need, the width is 5532 and the buttons start at 5532 - 420 - 1572 =
    // 3540, just 120 beyond the text.
    const double width = need + margin;
    // The descriptions get the room they need.
    beschr_a->resize(px_from_twips(this, std::max(pos_beschr_a.w, need_a - pos_beschr_a.x)), beschr_a->height());
    beschr_n->resize(px_from_twips(this, std::max(pos_beschr_n.w, need_n - pos_beschr_n.x)), beschr_n->height());
    resize(px_from_twips(this, width), height());
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        // Uses the frame's width, and keeps the height at which the window already stands.
        move(r.left() + (r.width() - frameGeometry().width()) / 2, y());
    }
    set_left(OK, width - margin - pos_ok.w);
    set_left(Abbr, width - margin - pos_ok.w);
    const int limit = std::max<int>(0, app::state().gps_name_len);
    // Room for one wide letter more than the limit, so a name of full length does not scroll; a
    // limit of 6 gives the width of seven "W".
    nam->resize(px_from_twips(this, text_width(QString(limit + 1, QChar('W')))), nam->height());
}

void einfueg_q::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Form_Activate();
    activateWindow();
}

// The window is reused, so each property that differs between questions must be set here, or the
// last question's value would show through.
void einfueg_q::frage(model::EinfuegQForm& f) {
    set_back_color(neunam, f.neunam_farbe);
    ohne->setVisible(f.ohne_visible);
    ohne->setChecked(f.ohne);
    nur->setText(platform::to_qstring(f.nur_caption));
    entf->setText(platform::to_qstring(f.entf));
    wp_sel[2]->setText(platform::to_qstring(f.wp_sel2_caption));
    setWindowTitle(platform::to_qstring(f.caption));
    beschr_a->setText(platform::to_qstring(f.beschr_a));
    beschr_n->setText(platform::to_qstring(f.beschr_n));
    nam->setEnabled(f.nam_enabled);
    // The option may still be selected from the last question, in which case no toggled signal
    // comes and the panel has to be set by hand.
    neunam->setVisible(wp_sel[2]->isChecked() && f.nam_enabled);
    Abbr->setVisible(f.Abbr_visible);
    wp_sel[0]->setVisible(f.wp_sel0_visible);
    beschr_a->setVisible(f.beschr_a_visible);
    // The comment goes in before the name: nam_Change looks at it to decide whether the surplus of
    // an overlong name moves there or is cut.
    kom->setText(platform::to_qstring(f.kom));
    nam->setText(platform::to_qstring(f.nam));

    // The pointer has its normal shape while the user decides.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    exec();
    // Override cursors form a stack, so this brings back the one that was in force before the
    // question.
    QApplication::restoreOverrideCursor();

    f.nam = text_of(nam);
    f.kom = text_of(kom);
    f.wp_sel = 2;
    for (int16_t i = 0; i < 3; ++i)
        if (wp_sel[i]->isChecked()) f.wp_sel = i;
    f.ohne = ohne->isChecked();
    f.nur = nur->isChecked();
}

// Created at the first question rather than with the object, because a widget needs the running
// application.
void QtEinfuegQ::show_modal(model::EinfuegQForm& f) {
    if (!window_) window_ = std::make_unique<einfueg_q>();
    window_->frage(f);
}

EinfuegQScope::EinfuegQScope() {
    auto impl = std::make_unique<QtEinfuegQ>();
    // The raw pointer stays usable after ownership has moved to the model, as long as this scope
    // keeps the object installed.
    impl_ = impl.get();
    previous_ = model::set_einfueg_q(std::move(impl));
}

// Scopes must end in the reverse order of their creation, otherwise an older one would put back
// the wrong question.
EinfuegQScope::~EinfuegQScope() {
    model::set_einfueg_q(std::move(previous_));
}

} // namespace ui
