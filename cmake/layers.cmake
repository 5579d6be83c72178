# The layers of the program and, for each, the layers whose headers its files
# may include: written here once, and kept three ways. A layer's target may
# link only these (checked when the build is configured); its include path
# holds only its own folder and what it links, so another layer's header does
# not compile; and tests/style checks every #include against this table.
#
#   base → history → map ──────────────┐
#   base → container → codec → movie ──┴→ export → ui → app
#                                          export → cli
set(SENKI_LAYERS
  "base:"
  "history:base"
  "map:base history"
  "container:base"
  "codec:base container"
  "movie:base container codec"
  "export:base history map container codec movie"
  "ui:base history map container codec movie export"
  "app:base history map container codec movie export ui"
  "cli:base history map container codec movie export"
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
