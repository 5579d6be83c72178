#pragma once
// No export from the window writes over the save that it shows.

#include <filesystem>
#include <functional>

class QWidget;

namespace senki {

class Dialogs;

// The save file shown, as the system spells it; empty while none is.
using OpenSave = std::function<std::filesystem::path()>;

// True, after telling the user, when `output` leads to the open save.
bool outputIsOpenSave(Dialogs& dialogs, QWidget* owner, const std::filesystem::path& output,
                      const std::filesystem::path& openSave);

}  // namespace senki
