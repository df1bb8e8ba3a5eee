/*
 * Connects the alignment of altitudes and the track download to their dialogs by putting two
 * functions into the hooks of draw and gps. Both functions copy the caller's record into the
 * widgets, show the dialog, and copy the user's input back into the same record once it has
 * closed. track_edit_dialoge_installieren has to run before either hook is used.
 */
#include "ui/edit/track_edit_dialoge.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "draw/track_loeschen.h"
#include "gps/trk_transfer.h"
#include "platform/text.h"
#include "ui/dialogs/alt_align.h"
#include "ui/edit/seltrack.h"

namespace ui {

namespace {

QString q(const std::string& s) { return platform::to_qstring(s); }

void alt_align_zeigen(draw::HoehenDialog& h) {
    // Created at the first question and reused, so the three texts of both rows are written anew
    // each time.
    static Alt_Align* d = nullptr;
    if (!d) d = new Alt_Align();
    for (size_t k = 0; k < 2; ++k) {
        d->neu[k]->setText(q(h.neu[k]));
        d->alt[k]->setText(q(h.alt[k]));
        d->unit[k]->setText(q(h.unit[k]));
    }
    d->exec();
    for (size_t k = 0; k < 2; ++k) h.neu[k] = platform::from_qstring(d->neu[k]->text());
}

// The choice among the downloaded tracks: plain entries, no ranges.
void tracks_waehlen(gps::SelTrackListe& l) {
    SelTrack& d = seltrack_fenster();
    d.sequence->clear();
    d.Tracklist->clear();
    for (size_t k = 0; k < l.Tracklist.size(); ++k) {
        // The entry's TABs become wide gaps.
        d.Tracklist->addItem(q(platform::Replace(l.Tracklist[k], "\t", "    ")));
        d.Tracklist->item(static_cast<int>(k))->setSelected(k < l.gewaehlt.size() && l.gewaehlt[k]);
    }
    d.Label1->setText(q(l.Label1));
    d.incl->hide();
    d.zeigen();
    // The flags may be fewer than the tracks; surplus entries start unselected and are not
    // reported back.
    for (int k = 0; k < d.Tracklist->count() && k < static_cast<int>(l.gewaehlt.size()); ++k)
        l.gewaehlt[static_cast<size_t>(k)] = d.Tracklist->item(k)->isSelected();
}

} // namespace

void track_edit_dialoge_installieren() {
    draw::track_loeschen_nachbarn().alt_align_zeigen = alt_align_zeigen;
    gps::trk_nachbarn().seltrack_zeigen = tracks_waehlen;
}

} // namespace ui
