#pragma once
// How the window and its controllers run a command: an exception that it
// raises ends it and reaches the error box, and none crosses Qt's event
// loop; the window carries on with the state reached.

#include "ui/dialogs.h"

#include <exception>
#include <utility>

namespace senki {

template <typename Command>
void runGuarded(Dialogs& dialogs, QWidget* owner, Command&& command)
{
    try {
        std::forward<Command>(command)();
    } catch (const std::exception& error) {
        dialogs.showError(owner, QString::fromUtf8(error.what()));
    } catch (...) {
        dialogs.showError(owner, QStringLiteral("予期しないエラーが発生しました"));
    }
}

}  // namespace senki
