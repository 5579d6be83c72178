# The territory map's fixed tables, written once in map/provinces.json: where
# each painted province is seeded, the second pieces of the provinces drawn in
# two parts, and the owners' colours. senki_province_tables(<target>) makes
# the file the definitions of map/province_tables.h's tables, a source of the
# target in the build's generated/ folder, made again whenever the file
# changes. The base map tool and the page's tests import the file itself.
#
# What the file holds is checked here, so that the program cannot be built
# from a table that says less than it seems to: every painted province from
# map/facts.json has its seed, and a colour is #rrggbb. Each table is defined
# with the length the file gives it, so that the compiler refuses one whose
# length is not the header's.

# The pair [x, y] at the keys that follow `json` as a C++ SeedPoint.
function(senki_seed_literal out json)
  list(JOIN ARGN "." where)
  string(JSON length LENGTH "${json}" ${ARGN})
  if(length EQUAL 2)
    string(JSON x GET "${json}" ${ARGN} 0)
    string(JSON y GET "${json}" ${ARGN} 1)
  endif()
  if(NOT length EQUAL 2 OR NOT x MATCHES "^[0-9]+$" OR NOT y MATCHES "^[0-9]+$")
    message(FATAL_ERROR "map/provinces.json: ${where} is not a pixel [x, y]")
  endif()
  set(${out} "{${x}, ${y}}" PARENT_SCOPE)
endfunction()

function(senki_province_tables target)
  set(source ${PROJECT_SOURCE_DIR}/map/provinces.json)
  set(output ${PROJECT_BINARY_DIR}/generated/map/province_tables_data.cpp)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source} ${PROJECT_SOURCE_DIR}/map/facts.json)
  file(READ ${source} json)
  file(READ ${PROJECT_SOURCE_DIR}/map/facts.json facts)
  string(JSON first GET "${facts}" kFirstPaintedProvince value)
  string(JSON last GET "${facts}" kLastPaintedProvince value)

  set(text "// Made from map/provinces.json, which the base map tool and the page's tests\n")
  string(APPEND text "// read too: a table is changed there, for all of them.\n\n")
  string(APPEND text "#include \"map/province_tables.h\"\n\nnamespace senki {\n")

  string(JSON about GET "${json}" kProvinceSeeds about)
  string(JSON count LENGTH "${json}" kProvinceSeeds value)
  string(APPEND text "\n// ${about}\nconst std::array<SeedPoint, ${count}> kProvinceSeeds = {{\n")
  math(EXPR expected "${last} - ${first} + 1")
  if(NOT count EQUAL expected)
    message(FATAL_ERROR "map/provinces.json: kProvinceSeeds has ${count} seeds, not one for each of provinces ${first}..${last}")
  endif()
  foreach(province RANGE ${first} ${last})
    string(JSON none ERROR_VARIABLE missing GET "${json}" kProvinceSeeds value ${province})
    if(missing)
      message(FATAL_ERROR "map/provinces.json: kProvinceSeeds has no seed for province ${province}")
    endif()
    senki_seed_literal(seed "${json}" kProvinceSeeds value ${province})
    string(APPEND text "    ${seed},  // ${province}\n")
  endforeach()
  string(APPEND text "}};\n")

  # An object's members come in the order of their names as text: the extra
  # pieces are written in the order of their provinces.
  string(JSON about GET "${json}" kExtraSeeds about)
  string(JSON count LENGTH "${json}" kExtraSeeds value)
  string(APPEND text "\n// ${about}\nconst std::array<ExtraSeed, ${count}> kExtraSeeds = {{\n")
  set(provinces "")
  math(EXPR lastItem "${count} - 1")
  foreach(item RANGE ${lastItem})
    string(JSON province MEMBER "${json}" kExtraSeeds value ${item})
    if(NOT province MATCHES "^[0-9]+$" OR province LESS first OR province GREATER last)
      message(FATAL_ERROR "map/provinces.json: kExtraSeeds names ${province}, which is no painted province")
    endif()
    list(APPEND provinces ${province})
  endforeach()
  list(SORT provinces COMPARE NATURAL)
  foreach(province IN LISTS provinces)
    senki_seed_literal(seed "${json}" kExtraSeeds value ${province})
    string(APPEND text "    {${province}, ${seed}},\n")
  endforeach()
  string(APPEND text "}};\n")

  string(JSON about GET "${json}" kOwnerPalette about)
  string(JSON count LENGTH "${json}" kOwnerPalette value)
  string(APPEND text "\n// ${about}\nconst std::array<Rgb, ${count}> kOwnerPalette = {{\n")
  math(EXPR lastItem "${count} - 1")
  foreach(owner RANGE ${lastItem})
    string(JSON colour GET "${json}" kOwnerPalette value ${owner})
    if(NOT colour MATCHES "^#[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]$")
      message(FATAL_ERROR "map/provinces.json: the colour of owner ${owner}, ${colour}, is not #rrggbb")
    endif()
    string(SUBSTRING "${colour}" 1 6 hex)
    string(TOUPPER "${hex}" hex)
    string(APPEND text "    0x${hex},  // ${owner}\n")
  endforeach()
  string(APPEND text "}};\n")

  string(APPEND text "\n}  // namespace senki\n")
  file(CONFIGURE OUTPUT ${output} CONTENT "${text}" @ONLY)
  target_sources(${target} PRIVATE ${output})
endfunction()
