/*
 * Loads the base map from its resource, refuses a missing or wrongly sized image, and returns it
 * as RGB32.
 */
#include "map/base_map.h"

namespace senki {

Result<QImage> loadBaseMap()
{
    QImage image(QStringLiteral(":/map/base_map.png"));
    if (image.isNull() || image.width() != kMapWidth || image.height() != kMapHeight)
        return fail("the base map resource is missing or damaged");
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace senki
