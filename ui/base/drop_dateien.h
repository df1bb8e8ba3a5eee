#pragma once
// The files of a drop as the windows take them: local regular files only.
#include <string>
#include <vector>

class QMimeData;

namespace ui {

// The local regular files of dragged data, each with its canonical path, in order; a first
// entry that is no such file (a remote address, for one) makes the list empty, and the
// list ends before the first later entry that is none.
std::vector<std::string> lokale_dateien(const QMimeData* d);

} // namespace ui
