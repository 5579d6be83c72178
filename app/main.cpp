// senki: the viewer. `senki [SAVE]` opens the window, and SAVE in it as
// File > "開く" would; `senki --demo` opens the demo save it carries.

#include "app/demo_save.h"
#include "base/standard_output.h"
#include "base/stop_signals.h"
#include "base/version.h"
#include "map/base_map.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <string>

namespace {

constexpr const char* kUsage = "usage: senki [--demo] [--names FILE] [SAVE]\n"
                               "       senki --help | --version\n"
                               "\n"
                               "Opens the viewer, and the save file SAVE in it when one is given.\n"
                               "\n"
                               "  --demo          open the demo save that comes with the viewer\n"
                               "  --names FILE    name and colour the powers as the names file FILE does\n"
                               "  -h, --help      this text\n"
                               "  --version       the program's name and version\n";

constexpr int kFailure = 1;
constexpr int kUsageError = 2;

// What --help and --version print, once it is out whole.
int printed(const char* text)
{
    std::fputs(text, stdout);
    if (const senki::Result<> closed = senki::closeStandardOutput(); !closed) {
        std::fprintf(stderr, "senki: cannot write to standard output: %s\n", closed.error().message.c_str());
        return 1;
    }
    return 0;
}

int usageError(const QString& message)
{
    std::fprintf(stderr, "senki: %s\n\n%s", qPrintable(message), kUsage);
    return kUsageError;
}

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

}  // namespace

int main(int argc, char** argv)
{
    QCommandLineParser parser;
    const QCommandLineOption helpOption(QStringList{"h", "help"});
    const QCommandLineOption versionOption("version");
    const QCommandLineOption demoOption("demo");
    const QCommandLineOption namesOption("names", {}, QStringLiteral("FILE"));
    parser.addOptions({helpOption, versionOption, demoOption, namesOption});
    // Read before the application object exists: --help and --version answer
    // without a display.
    if (!parser.parse(argumentsOf(argc, argv)))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption))
        return printed(kUsage);
    if (parser.isSet(versionOption))
        return printed((std::string("senki ") + senki::kVersion + "\n").c_str());
    const QStringList saves = parser.positionalArguments();
    if (saves.size() > 1)
        return usageError("too many arguments: one SAVE at most");
    if (parser.isSet(demoOption) && !saves.isEmpty())
        return usageError("--demo opens the demo save: give no SAVE with it");

    // The command line is ours alone, so Qt is given none of it: a save named
    // like one of Qt's own options stays a save.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    senki::failWritesPastFileSizeLimit();
    // Qt's own texts (the buttons of the boxes, the file dialogs) in Japanese,
    // as the rest of the window.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    QCoreApplication::setOrganizationName(QStringLiteral("senki"));
    QCoreApplication::setApplicationName(QStringLiteral("senki"));

    QString fileName;
    if (parser.isSet(demoOption)) {
        const senki::Result<QString> demo = senki::findDemoSave();
        if (!demo) {
            std::fprintf(stderr, "senki: %s\n", demo.error().message.c_str());
            return kFailure;
        }
        fileName = *demo;
    } else if (!saves.isEmpty()) {
        fileName = QFileInfo(saves[0]).absoluteFilePath();
    }

    const senki::Result<QImage> baseMap = senki::loadBaseMap();
    if (!baseMap) {
        std::fprintf(stderr, "senki: %s\n", baseMap.error().message.c_str());
        return kFailure;
    }
    senki::QtDialogs dialogs;
    senki::MainWindow window(dialogs, *baseMap);
    window.restoreLayout();
    window.show();
    if (parser.isSet(namesOption))
        window.useNamesFile(QFileInfo(parser.value(namesOption)).absoluteFilePath());
    if (!fileName.isEmpty())
        QTimer::singleShot(0, &window, [&window, fileName] { window.openFile(fileName); });
    return app.exec();
}
