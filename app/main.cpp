// senki: the viewer. `senki [SAVE]` opens the window, and SAVE in it as
// File > "開く" would.

#include "map/base_map.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

extern "C" {
#include <libavutil/log.h>
}

namespace {

constexpr const char* kUsage = "usage: senki [SAVE]\n"
                               "\n"
                               "Opens the viewer, and the save file SAVE in it when one is given.\n";

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    av_log_set_level(AV_LOG_ERROR);  // the codecs' notes are of no use to a player
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0].startsWith('-'))) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    const senki::Result<QImage> baseMap = senki::loadBaseMap();
    if (!baseMap) {
        std::fprintf(stderr, "senki: %s\n", baseMap.error().message.c_str());
        return 1;
    }
    senki::QtDialogs dialogs;
    senki::MainWindow window(dialogs, *baseMap);
    window.show();
    if (!arguments.isEmpty()) {
        const QString fileName = QFileInfo(arguments[0]).absoluteFilePath();
        QTimer::singleShot(0, &window, [&window, fileName] { window.openFile(fileName); });
    }
    return app.exec();
}
