#pragma once
// What the viewer remembers between runs, kept by QSettings in the user's
// configuration folder (written by Qt through a temporary file and a rename).

#include "export/movie_request.h"
#include "export/war_page.h"

namespace senki {

// The choices of the last movie shared, without its file; the defaults
// before any.
MovieRequest rememberedShareMovie();
void rememberShareMovie(const MovieRequest& request);

// The choices of the last war page, the same way.
WarPageOptions rememberedWarPage();
void rememberWarPage(const WarPageOptions& options);

}  // namespace senki
