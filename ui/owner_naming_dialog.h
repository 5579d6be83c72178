#pragma once
// The name and colour that the player gives an owner, from the legend: a
// name (up to kMaxOwnerNameLength characters), and a colour chosen in the
// system's colour dialog or the game's own kept. A code that the map paints
// no colour for takes a name only.

#include "map/owner_names.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

namespace senki {

class OwnerNamingDialog : public QDialog {
public:
    // For `owner`, starting from `current`; `gameColour` is the palette's
    // colour of the code, nothing for a code that paints none.
    OwnerNamingDialog(QWidget* parent, std::uint8_t owner, const OwnerNaming& current, std::optional<Rgb> gameColour);

    OwnerNaming naming() const;

private:
    void showColour();

    QLineEdit* name_;
    QPushButton* colour_ = nullptr;
    QPushButton* gameColourButton_ = nullptr;
    std::optional<Rgb> gameColour_;
    std::optional<Rgb> chosen_;  // nothing: the game's colour
};

}  // namespace senki
