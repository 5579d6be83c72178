// The names offered for exports, from the table of cases that the page's
// names are held to as well.

#include "export/export_file_name.h"
#include "support/shared_table.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace senki {
namespace {

TEST(ExportFileNameTest, TheSharedTableOfNames)
{
    const QJsonArray cases = testing::sharedCases(SENKI_EXPORT_FILE_NAMES);
    for (const QJsonValue& value : cases) {
        const QJsonObject c = value.toObject();
        const int from = c[QStringLiteral("from")].toInt();
        EXPECT_EQ(exportFileName(c[QStringLiteral("stem")].toString().toStdString(), from,
                                 c[QStringLiteral("to")].toInt(from),
                                 c[QStringLiteral("extension")].toString().toStdString()),
                  c[QStringLiteral("name")].toString().toStdString());
    }
}

}  // namespace
}  // namespace senki
