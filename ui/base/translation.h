#pragma once
// Window translation: the windows are built with placeholder captions; each window, control
// and menu item carries the numbers of its texts, and form_sprache puts the texts of the
// current language into captions and tooltips and gives the window and its input controls
// the list background colour.
//
// Conventions the window builders follow:
// - The text numbers are the dynamic property "tag" (a text): on a window one number (its
//   caption); on a check box, group box (frame), option button, push or tool button, label,
//   menu (QMenu) or menu item (QAction) a caption number, optionally a blank and a tooltip
//   number (a menu item takes one number only); on any other control one tooltip number.
//   An empty or missing tag leaves the holder alone. Every window of the program sets the
//   property (empty when it has no caption number), which is how forms_sprache finds them.
// - Background colours are kept as colour values (red in the low byte; values with the high
//   bit set are system colours, 0x8000000F the button face) in the dynamic property
//   "back_color", set through set_back_color. Without it a window, check box, option button,
//   frame or picture box has the button-face colour, a text box the system's window colour.
// - A picture box is a widget with the dynamic property "picture_box" set to true.
// - A control whose colour its parent paints beneath it (the routes window's colour options)
//   has the dynamic property "grund_vom_eltern" set to true: set_back_color stores its colour
//   and leaves the control unfilled.
// - Control arrays: the members share the object name and carry their index in the dynamic
//   property "index".
#include <QColor>

#include <cstdint>
#include <string>

class QComboBox;
class QLabel;
class QObject;
class QWidget;

namespace ui {

inline constexpr const char* tag_property = "tag";
inline constexpr const char* back_color_property = "back_color";
inline constexpr const char* picture_box_property = "picture_box";
inline constexpr const char* index_property = "index";
inline constexpr const char* grund_vom_eltern_property = "grund_vom_eltern";

void set_tag(QObject* o, const std::string& tag);

// The screen colour of a colour value (system colours from the application's palette).
QColor to_qcolor(uint32_t colour);
// Stores the colour value and paints the widget's background with it (a text box's field;
// nothing for a control whose parent paints its colour).
void set_back_color(QWidget* w, uint32_t colour);
// The widget's colour value: the stored one, else the default of its kind.
uint32_t back_color(const QWidget* w);

// Sets a label's caption with its access-key marks ("&&" shows one "&"); free texts become
// captions through app::amp_doppeln. The label shows plain text.
void set_caption(QLabel* label, const std::string& caption);

// A control placed by hand (no layout) grows to the right until its contents fit, as far as
// its parent reaches.
void breite_fuer_inhalt(QWidget* w);
// The same from the control's design place (kept from the first call, so that a change of
// the language starts from it again); where its parent's edge stops it, it moves to the left,
// at most to links_min, so that its whole caption shows.
void ganz_zeigen(QWidget* w, int links_min);

// Gives a window the caption its tag names, in the current language and with the instance
// suffix; a window without a caption number keeps its caption.
void titel_setzen(QWidget* window);
// Translates and colours one window. Errors (a tooltip number on a menu item or on an object
// without a tooltip, a list position the refilled list lacks) go to the caller.
void form_sprache(QWidget* window);
// Loads Qt's own texts (file and print dialogs, standard buttons) for the current language,
// named by its language code in the language texts; English needs none.
void qt_texte_laden();
// form_sprache on every window of the program; then every window that has the invokable
// method sprache_geaendert() (texts it writes at run time) has it run; then the cyan entries of the colour choices
// of the routes window and of the drawing control panel get their cyan back.
void forms_sprache();
// Refills the main window's sort list in the current language, keeping the chosen order by
// its text or else by its position. Selecting runs the list's handler (currentIndexChanged).
void auswahl_fuellen(QComboBox* sort);

} // namespace ui
