#pragma once
// 移動 > "比較...": the record shown against one the user picks, from the
// earlier of the two to the later, as the comparison's picture in the map
// view and its table of owners in the legend's place, until Escape or until
// another record is shown. The window owns it and wires its command.

#include "export/record_comparison.h"
#include "ui/file_dialog.h"
#include "ui/open_input_guard.h"

#include <QObject>

#include <cstdint>

class QAction;
class QBoxLayout;
class QMainWindow;
class QStackedLayout;

namespace senki {

class ComparisonPanel;
class Dialogs;
class HistoryStore;
class MapView;
class TerritoryPainter;
class Viewer;

// The saved picture's map is this many times the map's size, for a sheet
// that reads well where it is shared.
inline constexpr int kSheetScale = 2;

class ComparisonController : public QObject {
    Q_OBJECT
public:
    // What a comparison changes in the window: the map view's picture, the
    // view shown (the map's page among `views`), and the legend, whose place
    // the comparison's panel takes in `beside`.
    struct WindowParts {
        QMainWindow* window;
        MapView* mapView;
        QWidget* mapPage;
        QStackedLayout* views;
        QWidget* legend;
        QBoxLayout* beside;
    };

    // Compares records of the war that `viewer` shows (which outlives it),
    // and shows the viewer's comparison while there is one, its owners
    // named and coloured as the viewer's look does.
    ComparisonController(Dialogs& dialogs, const WindowParts& parts, Viewer& viewer, OpenInputsSource openInputs);

    bool active() const;
    // Asks for the record to compare the viewer's record with, and gives
    // the viewer the comparison, painted by `painter`; a cancelled choice
    // asks to leave the comparison.
    void compare(const TerritoryPainter& painter);
    // The panel's width, the legend's whose place it takes.
    void setPanelWidth(int width);
    // The hover text while comparing: the province's owners at both records.
    QString describeProvince(int province) const;

signals:
    // Escape, or the choice cancelled: the window shows its record again,
    // which ends the comparison.
    void leaveRequested();
    // The comparison's picture was saved, in words for the status bar.
    void exported(const QString& message);

private:
    // The viewer's comparison on the map and in the panel; once it has
    // ended, the legend back, and the view that the comparison's map
    // replaced unless another was chosen meanwhile.
    void showComparison();
    void savePicture();
    // The legend and the panel have one width: the window keeps its size.
    void swapBesideMap(QWidget* hidden, QWidget* shown);

    Dialogs& dialogs_;
    WindowParts parts_;
    Viewer& viewer_;
    OpenInputsSource openInputs_;
    ComparisonPanel* panel_;
    QAction* leaveAction_;                       // Escape, enabled while comparing
    bool shown_ = false;                         // the panel in the legend's place
    QWidget* viewBefore_ = nullptr;              // the view that the comparison's map replaced
    std::int32_t chosen_ = 0;                    // the record last compared with, offered again
    const TerritoryPainter* painter_ = nullptr;  // the window's, which paints the comparison
    FileDialog pictureDialog_{FileDialogSettings::Kind::Save};
};

}  // namespace senki
