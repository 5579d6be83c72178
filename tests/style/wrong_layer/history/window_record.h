#pragma once
// A history header that reaches up into the window: what the layer check must refuse.

#include "history/history_record.h"
#include "ui/main_window.h"
