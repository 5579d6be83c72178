/*
 * Builds each picture of a movie from one record. frameContent turns a movie request into what the
 * frames show, and a FrameComposer keeps that content with the history, the painter and the scale.
 * compose reads the record, paints its owners, writes the date, the title and the captions of the
 * events under way, adds the legend's column when one is asked for, and scales the result. The
 * composer keeps references to the history and the painter, so both must outlive it.
 */
#include "export/frame_composer.h"

#include "export/caption_text.h"
#include "export/date_overlay.h"
#include "export/movie_legend.h"
#include "export/movie_request.h"
#include "history/calendar.h"
#include "history/history_store.h"
#include "map/base_map.h"
#include "map/pixel_image.h"
#include "map/territory_painter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace senki {

namespace {

constexpr int kCaptionLineHeight = kDateCellHeight + kTextLineGap;

}  // namespace

FrameContent frameContent(const MovieRequest& request, const HistoryStore& history)
{
    FrameContent content;
    content.title = QString::fromStdString(request.title);
    content.frontLines = request.frontLines;
    // With no legend asked for, the optional stays empty, and compose then returns the map alone
    // without a legend column.
    if (request.legend)
        content.legend = OwnerLook(request.names);
    // The history is searched for events only when captions are asked for; otherwise captions
    // stays empty and captionsAt finds nothing.
    if (request.captions) {
        content.captions = findWarEvents(history);
        content.captionLook = OwnerLook(request.names);
    }
    return content;
}

QSize pictureSize(bool withLegend)
{
    return {kMapWidth + (withLegend ? kMovieLegendWidth : 0), kMapHeight};
}

FrameComposer::FrameComposer(const HistoryStore& history, const TerritoryPainter& painter, int scale,
                             FrameContent content)
    : history_(history),
      painter_(painter),
      scale_(scale),
      content_(std::move(content))
{
}

std::vector<const WarEvent*> FrameComposer::captionsAt(std::int32_t record) const
{
    std::vector<const WarEvent*> lines;
    // An event stays on screen from its first record to its last, and for at least
    // kMinCaptionRecords records: with from 10, to 10 and a minimum of 3, records 10 to 12 show
    // it.
    for (const WarEvent& event : content_.captions)
        if (event.from <= record && record <= std::max(event.to, event.from + kMinCaptionRecords - 1))
            lines.push_back(&event);
    // When more than kMaxCaptions events are under way, the first ones in the captions' order are
    // dropped and the last kMaxCaptions are kept.
    if (lines.size() > std::size_t(kMaxCaptions))
        lines.erase(lines.begin(), lines.end() - kMaxCaptions);
    return lines;
}

QImage FrameComposer::compose(std::int32_t record) const
{
    const HistoryRecord shown = history_.readRecord(record);
    Pixels painted = painter_.paint(shown.ownerCodes);
    // Front lines go onto the painted pixels before these become an image, so the date and the
    // captions are drawn over them.
    if (content_.frontLines)
        painter_.drawFrontLines(painted.view(), shown.ownerCodes);
    QImage map = imageOf(std::move(painted));
    const QString date = QString::fromStdString(recordDateText(record));
    if (content_.letters == DateLetters::Outlined)
        drawDateOverlayOutlined(map, date, content_.title);
    else
        drawDateOverlay(map, date, content_.title);
    // Each caption on a line of its own: its names cut short where it would
    // run past the map, and its end when that is not enough.
    const QFontMetrics metrics(dateOverlayFont());
    const int width = map.width() - 2 * kCaptionMargin;
    // fits lets fittedEventText test its shorter wordings against the width; elidedText then cuts
    // whatever still runs past it.
    const auto fits = [&](const QString& line) { return metrics.horizontalAdvance(line) <= width; };
    const std::vector<const WarEvent*> captions = captionsAt(record);
    for (std::size_t line = 0; line < captions.size(); ++line)
        drawOutlinedText(
            map, QPoint(kCaptionMargin, kCaptionMargin + int(line) * kCaptionLineHeight),
            metrics.elidedText(fittedEventText(*captions[line], content_.captionLook, fits), Qt::ElideRight, width));
    if (!content_.legend)
        return scaledSharp(map, scale_);

    // The map fills the first kMapWidth columns and the legend the rest; the legend lists the
    // owners on this record's map and is made as high as the map.
    QImage picture(pictureSize(true), QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        painter.drawImage(0, 0, map);
        painter.drawImage(kMapWidth, 0, movieLegend(ownersOnTheMap(shown.ownerCodes), *content_.legend, kMapHeight));
    }
    return scaledSharp(picture, scale_);
}

}  // namespace senki
