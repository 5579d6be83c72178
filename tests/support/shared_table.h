#pragma once
// The tables of cases in tests/web/shared/, which the page's tests read too.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace senki::testing {

// The "cases" of the table at `path`; none, after a failure that names the
// file, when it cannot be read or holds none.
inline QJsonArray sharedCases(const char* path)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    const QJsonArray cases = QJsonDocument::fromJson(file.readAll()).object()[QStringLiteral("cases")].toArray();
    if (cases.isEmpty())
        ADD_FAILURE() << path << " holds no cases";
    return cases;
}

}  // namespace senki::testing
