#pragma once
// The last step of saving a movie from the window: the movie has been
// written with full frames, and the user now chooses a codec. Unless the
// choice is full frames, the movie is compressed in place on a worker
// thread while a progress window offers an abort button; the window goes on
// meanwhile. Every failure is told to the user.

#include "codec/compression_options.h"
#include "ui/background_job.h"

#include <QObject>

#include <filesystem>
#include <memory>

class QWidget;

namespace senki {

class Dialogs;
class ProgressWindow;

class CompressingResave : public QObject {
    Q_OBJECT
public:
    // Shows its dialogs and boxes over `owner`.
    CompressingResave(Dialogs& dialogs, QWidget* owner, QObject* parent = nullptr);
    ~CompressingResave() override;

    // Starts the step on the movie at `movie`: the codec is asked for at
    // once, the compression runs on; ended() tells when the step is over.
    void run(const std::filesystem::path& movie);
    // From run() until ended().
    bool busy() const { return choosing_ || job_.running(); }
    // Stops a compression under way: the movie stays as it was, uncompressed.
    void stop();

    // The choice that the dialog offers first: the user's last.
    const CompressionOptions& remembered() const { return remembered_; }
    void remember(const CompressionOptions& choice) { remembered_ = choice; }

signals:
    // The step is over, the movie compressed or left as it was.
    void ended();

private:
    Dialogs& dialogs_;
    QWidget* owner_;
    CompressionOptions remembered_;
    bool choosing_ = false;
    std::unique_ptr<ProgressWindow> progress_;
    BackgroundJob job_;  // last: its work ends before the rest goes
};

}  // namespace senki
