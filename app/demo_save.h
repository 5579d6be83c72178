#pragma once
// Where the viewer finds the demo save it carries: in the data folder of an
// installed tree, or where the build makes it. Both are relative to the
// program's own folder, so an installed tree can be moved as a whole.

#include "base/error.h"

#include <QString>

namespace senki {

// The absolute path of the demo save; needs the application object.
Result<QString> findDemoSave();

}  // namespace senki
