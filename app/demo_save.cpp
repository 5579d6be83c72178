/*
 * Looks for the demo save first at the installed path and then at the build-tree path, each
 * resolved against the program's own folder. The first that is a plain file wins; otherwise the
 * failure names both paths tried.
 */
#include "app/demo_save.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace senki {

Result<QString> findDemoSave()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    QStringList tried;
    for (const char* relative : {SENKI_INSTALLED_DEMO_SAVE, SENKI_BUILD_TREE_DEMO_SAVE}) {
        const QString candidate = QDir::cleanPath(programDir.absoluteFilePath(QString::fromUtf8(relative)));
        if (QFileInfo(candidate).isFile())
            return candidate;
        tried << candidate;
    }
    return fail("Cannot find the demo save; looked for " + tried.join(" and ").toStdString());
}

}  // namespace senki
