#pragma once
// Nothing the window writes replaces a file that it reads: the save it shows,
// or the names file in use.

#include <filesystem>
#include <functional>

class QWidget;

namespace senki {

class Dialogs;

// The files the window reads, as the system spells them; empty while there is none.
struct OpenInputs {
    std::filesystem::path save;
    std::filesystem::path names;
};
using OpenInputsSource = std::function<OpenInputs()>;

// True, after telling the user, when `output` leads to one of `inputs`.
bool outputIsAnInput(Dialogs& dialogs, QWidget* owner, const std::filesystem::path& output, const OpenInputs& inputs);

}  // namespace senki
