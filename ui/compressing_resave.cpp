#include "ui/compressing_resave.h"

#include "codec/movie_reader.h"
#include "movie/compress_in_place.h"
#include "ui/dialogs.h"
#include "ui/progress_window.h"

#include <QPointer>

namespace senki {

CompressingResave::CompressingResave(Dialogs& dialogs, QWidget* owner, QObject* parent)
    : QObject(parent),
      dialogs_(dialogs),
      owner_(owner)
{
}

void CompressingResave::run(const std::filesystem::path& movie)
{
    // Every event is handled during the compression, the owner's closing among them.
    const QPointer<QWidget> owner(owner_);
    {
        MovieReader reader;
        if (Result<> opened = openMovieToCompress(reader, movie); !opened) {
            dialogs_.showWarning(owner, QString::fromStdString(opened.error().message));
            return;
        }
    }

    // Leaving the dialog without a choice compresses nothing, as choosing full frames does.
    const std::optional<CompressionOptions> choice = dialogs_.chooseCompression(owner, movie, remembered_);
    if (!choice || choice->codec == kFullFramesHandler)
        return;
    remembered_ = *choice;

    Result<> compressed;
    {
        ProgressWindow window;
        window.showCentred();
        compressed = compressInPlace(movie, *choice, [&window](int percent) { return window.report(percent); });
        window.close();
    }
    if (!compressed)
        dialogs_.showWarning(owner, QString::fromStdString(compressed.error().message));
}

}  // namespace senki
