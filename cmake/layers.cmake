# The layers of the program and, for each, the layers whose headers its files
# may include: written here once, and kept three ways. A layer's target may
# link only these (checked when the build is configured); its include path
# holds only its own folder and what it links, so another layer's header does
# not compile; and tests/style checks every #include against this table.
#
#   base → history → map → chronicle ──┐
#   base → container → codec → movie ──┴→ export → ui → app
#                                          export → cli
#
# The build goes through the browser page on the way: the war page in
# export carries the page (web/, no C++), which is bundled with what
# senki-webassets takes from the program, and that needs the date's
# letters of export. So the drawing of export (senki_export_drawing) is a
# target of its own, built before the rest of its layer:
#
#   map, export's drawing → tools/webassets → web → export (the war page)
#
# The page runs the rules of the history, the map (the painter, the names
# file), the GIF encoder and the movie's size from core (a C ABI over them,
# built to WebAssembly by a configure of its own, not a library of the
# program):
#
#   base → history → map → core → web
#   the encoders of codec, the size estimate of export ──┘
set(SENKI_LAYERS
  "base:"
  "history:base"
  "map:base history"
  "core:base history map codec export"
  "chronicle:base history map"
  "container:base"
  "codec:base container"
  "movie:base container codec"
  "export:base history map chronicle container codec movie"
  "ui:base history map chronicle container codec movie export"
  "app:base history map chronicle container codec movie export ui"
  "cli:base history map chronicle container codec movie export"
  "tools:base history map export"
)

# SENKI_USES_<layer>: the layers that <layer> may use.
foreach(entry IN LISTS SENKI_LAYERS)
  string(REGEX REPLACE ":.*" "" layer "${entry}")
  string(REGEX REPLACE "^[^:]*:" "" uses "${entry}")
  separate_arguments(uses UNIX_COMMAND "${uses}")
  set(SENKI_USES_${layer} ${uses})
  list(APPEND SENKI_LAYER_NAMES ${layer})
endforeach()
