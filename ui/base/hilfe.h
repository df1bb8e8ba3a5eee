#pragma once
// The help: each help topic of the program is one of the help pages shipped beside the
// program (help/en and help/de, in the language chosen), opened in the user's browser. A
// topic without a page opens nothing.
#include <QString>

#include <functional>
#include <string>

class QUrl;

namespace ui {

// The topics the windows ask for; 0 is the contents.
inline constexpr int hilfe_inhalt = 0;

// The page of a topic ("main.html"); empty for a topic without a page.
QString hilfe_seite(int topic);
// The folder holding help/: the program's folder when its pages are there, else the
// executable's folder (an install whose program folder is the user's settings folder).
std::string hilfe_ordner();
// Sets the folder in place of the rule above (tests); empty restores the rule.
void set_hilfe_ordner(const std::string& ordner);

// Opens the topic's page with oeffnen; false after a message when there is no page or it
// could not be opened.
bool hilfe_zeigen(int topic, const std::function<bool(const QUrl&)>& oeffnen);

} // namespace ui
