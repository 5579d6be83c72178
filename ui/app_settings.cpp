#include "ui/app_settings.h"

#include <QSettings>

namespace senki {

namespace {
const QString kShareMovie = QStringLiteral("shareMovie/");
}  // namespace

MovieRequest rememberedShareMovie()
{
    const QSettings settings;
    MovieRequest request;
    request.format = MovieFormat(settings.value(kShareMovie + "format", int(request.format)).toInt());
    request.scale = settings.value(kShareMovie + "scale", request.scale).toInt();
    request.first = settings.value(kShareMovie + "first", request.first).toInt();
    request.last = settings.value(kShareMovie + "last", -1).toInt();
    request.framesPerRecord = settings.value(kShareMovie + "framesPerRecord", request.framesPerRecord).toInt();
    request.frameRate = settings.value(kShareMovie + "frameRate", request.frameRate).toInt();
    request.holdSeconds = settings.value(kShareMovie + "holdSeconds", request.holdSeconds).toDouble();
    request.title = settings.value(kShareMovie + "title").toString().toStdString();
    request.maxBytes = settings.value(kShareMovie + "maxBytes", 0).toLongLong();
    return request;
}

void rememberShareMovie(const MovieRequest& request)
{
    QSettings settings;
    settings.setValue(kShareMovie + "format", int(request.format));
    settings.setValue(kShareMovie + "scale", request.scale);
    settings.setValue(kShareMovie + "first", request.first);
    settings.setValue(kShareMovie + "last", request.last);
    settings.setValue(kShareMovie + "framesPerRecord", request.framesPerRecord);
    settings.setValue(kShareMovie + "frameRate", request.frameRate);
    settings.setValue(kShareMovie + "holdSeconds", request.holdSeconds);
    settings.setValue(kShareMovie + "title", QString::fromStdString(request.title));
    settings.setValue(kShareMovie + "maxBytes", qlonglong(request.maxBytes));
}

}  // namespace senki
