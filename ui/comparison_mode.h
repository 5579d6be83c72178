#pragma once
// What the window keeps for 移動 > "比較...": the panel that takes the
// legend's place, the commands, and what to go back to.

#include "export/record_comparison.h"
#include "ui/file_dialog.h"

#include <cstdint>

class QAction;
class QWidget;

namespace senki {

class ComparisonPanel;

struct ComparisonMode {
    bool active = false;
    ComparisonPanel* panel = nullptr;
    QAction* compareAction = nullptr;  // enabled once a history is loaded
    QAction* leaveAction = nullptr;    // Escape, enabled while comparing
    QWidget* viewBefore = nullptr;     // the view that the comparison's map replaced
    std::int32_t chosen = 0;           // the record last compared with, offered again
    RecordComparison shown;            // what the map and the panel show, the earlier record first
    FileDialog pictureDialog{FileDialogSettings::Kind::Save};
};

}  // namespace senki
