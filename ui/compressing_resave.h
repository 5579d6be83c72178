#pragma once
// The last step of saving a movie from the window: the movie has been
// written with full frames, and the user now chooses a codec. Unless the
// choice is full frames, the movie is compressed in place while a progress
// window offers an abort button. Every failure is told to the user.

#include "codec/compression_options.h"

#include <filesystem>

class QWidget;

namespace senki {

class Dialogs;

// Runs the step on the movie at `movie`. `remembered` holds the previous
// choice, which the dialog offers first, and the user's choice on return.
// While the movie is compressed the events of the whole application keep
// being handled, the owner's commands among them.
void runCompressingResave(Dialogs& dialogs, QWidget* owner, const std::filesystem::path& movie,
                          CompressionOptions& remembered);

}  // namespace senki
