#include "ui/viewer.h"

#include <algorithm>
#include <utility>

namespace senki {

Viewer::Viewer(QObject* parent) : QObject(parent)
{
}

void Viewer::takeWar(HistoryStore history, WarSummary summary, const QString& save, std::int32_t record)
{
    history_ = std::move(history);
    summary_ = std::move(summary);
    save_ = save;
    record_ = std::clamp(record, 0, std::max(history_.lastIndex(), 0));
    emit warChanged();
    emit recordChanged();
}

void Viewer::show(std::int32_t record)
{
    if (!loaded())
        return;
    record = std::clamp(record, 0, history_.lastIndex());
    if (record == record_)
        return;
    record_ = record;
    emit recordChanged();
}

void Viewer::showAgain()
{
    if (loaded())
        emit recordChanged();
}

void Viewer::setLook(OwnerLook look)
{
    look_ = std::move(look);
    emit lookChanged();
}

void Viewer::setMarks(MapMarks marks)
{
    if (marks == marks_)
        return;
    marks_ = marks;
    emit marksChanged();
}

}  // namespace senki
