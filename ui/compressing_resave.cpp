#include "ui/compressing_resave.h"

#include "codec/movie_reader.h"
#include "movie/compress_in_place.h"
#include "ui/dialogs.h"
#include "ui/progress_window.h"

#include <QPointer>

namespace senki {

void runCompressingResave(Dialogs& dialogs, QWidget* ownerWidget, const std::filesystem::path& movie,
                          CompressionOptions& remembered)
{
    // Every event is handled during the compression, the owner's closing among them.
    const QPointer<QWidget> owner(ownerWidget);
    {
        MovieReader reader;
        if (Result<> opened = openMovieToCompress(reader, movie); !opened) {
            dialogs.showWarning(owner, QString::fromStdString(opened.error().message));
            return;
        }
    }

    // Leaving the dialog without a choice compresses nothing, as choosing full frames does.
    const std::optional<CompressionOptions> choice = dialogs.chooseCompression(owner, movie, remembered);
    if (!choice || choice->codec == kFullFramesHandler)
        return;
    remembered = *choice;

    Result<> compressed;
    {
        ProgressWindow window;
        window.showCentred();
        compressed = compressInPlace(movie, *choice, [&window](int percent) { return window.report(percent); });
        window.close();
    }
    if (!compressed)
        dialogs.showWarning(owner, QString::fromStdString(compressed.error().message));
}

}  // namespace senki
