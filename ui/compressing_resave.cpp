/*
 * Asks for a codec for a movie already written with full frames and, unless the dialog is left or
 * full frames is chosen, compresses the movie in place on a BackgroundJob while a ProgressWindow
 * follows that job. The early returns emit ended() themselves; otherwise the job's completion
 * handler does, after closing the progress window.
 */
#include "ui/compressing_resave.h"

#include "codec/movie_reader.h"
#include "movie/compress_in_place.h"
#include "ui/dialogs.h"
#include "ui/progress_window.h"

#include <QScopedValueRollback>

namespace senki {

CompressingResave::CompressingResave(Dialogs& dialogs, QWidget* owner, QObject* parent)
    : QObject(parent),
      dialogs_(dialogs),
      owner_(owner)
{
}

CompressingResave::~CompressingResave() = default;

void CompressingResave::stop()
{
    job_.stop();
    progress_.reset();
}

void CompressingResave::run(const std::filesystem::path& movie)
{
    std::optional<CompressionOptions> choice;
    {
        // The rollback restores choosing_ when the block closes, even on the early return, so
        // busy() is already false when ended() is emitted.
        const QScopedValueRollback<bool> choosing(choosing_, true);
        MovieReader reader;
        if (Result<> opened = openMovieToCompress(reader, movie); !opened) {
            dialogs_.showWarning(owner_, QString::fromStdString(opened.error().message));
            emit ended();
            return;
        }
        // Leaving the dialog without a choice compresses nothing, as choosing full frames does.
        choice = dialogs_.chooseCompression(owner_, movie, remembered_);
    }
    if (!choice || choice->codec == kFullFramesHandler) {
        emit ended();
        return;
    }
    // Only a real compression choice is remembered, so cancelling or choosing full frames keeps
    // the earlier offer.
    remembered_ = *choice;

    progress_ = std::make_unique<ProgressWindow>();
    progress_->follow(job_);
    progress_->showCentred();
    // The work runs on another thread after run() returns, so the path and a copy of the options
    // are captured by value.
    job_.start<void>([movie, options = *choice](
                         const ProgressCallback& progress) { return compressInPlace(movie, options, progress); },
                     [this](const Result<>& compressed) {
                         // The progress window is closed before any warning box, so the two are
                         // never shown together.
                         progress_.reset();
                         if (!compressed)
                             dialogs_.showWarning(owner_, QString::fromStdString(compressed.error().message));
                         emit ended();
                     });
}

}  // namespace senki
