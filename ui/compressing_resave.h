#pragma once
// The last step of saving a movie from the window: the movie has been
// written with full frames, and the user now chooses a codec. Unless the
// choice is full frames, the movie is compressed in place while a progress
// window offers an abort button. Every failure is told to the user.

#include "codec/compression_options.h"

#include <QObject>

#include <filesystem>

class QWidget;

namespace senki {

class Dialogs;

class CompressingResave : public QObject {
    Q_OBJECT
public:
    // Shows its dialogs and boxes over `owner`.
    CompressingResave(Dialogs& dialogs, QWidget* owner, QObject* parent = nullptr);

    // Runs the step on the movie at `movie`. While the movie is compressed
    // the events of the whole application keep being handled, the owner's
    // commands among them.
    void run(const std::filesystem::path& movie);

    // The choice that the dialog offers first: the user's last.
    const CompressionOptions& remembered() const { return remembered_; }
    void remember(const CompressionOptions& choice) { remembered_ = choice; }

private:
    Dialogs& dialogs_;
    QWidget* owner_;
    CompressionOptions remembered_;
};

}  // namespace senki
