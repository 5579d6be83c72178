# What both front ends know, written once: a layer's facts.json holds the
# limits, constants, timings and texts that the program and the browser page
# share. The page imports the file itself; senki_facts(<layer>) makes it a
# C++ header, <layer>/facts.h in the generated folder, each fact an inline
# constexpr of its own with its "about" as a comment:
#
#   "kMaxScale": {"value": 8, "about": "..."}                -> int
#   "kMaxRecords": {"value": 100000, "type": "std::int64_t"} -> the type given
#   "kMaxHoldSeconds": {"value": 3600, "type": "double"}
#   "kNoHistoryMessage": {"value": "..."}                    -> const char*
#   "kSpeeds": {"value": [0.25, 0.5], "type": "double"}      -> an array of it
#
# The header is made again whenever the file changes.

# A JSON value of `json` at `key` as a C++ literal.
function(senki_fact_literal out json key)
  string(JSON kind TYPE "${json}" ${key})
  string(JSON value GET "${json}" ${key})
  if(kind STREQUAL "STRING")
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    set(value "\"${value}\"")
  elseif(kind STREQUAL "BOOLEAN")
    string(TOLOWER "${value}" value)
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(senki_facts layer)
  set(source ${PROJECT_SOURCE_DIR}/${layer}/facts.json)
  set(header ${PROJECT_BINARY_DIR}/generated/${layer}/facts.h)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} json)
  set(text "#pragma once\n// Made from ${layer}/facts.json, which the browser page reads too: a fact is\n")
  string(APPEND text "// changed there, for both.\n\n#include <cstddef>\n#include <cstdint>\n\nnamespace senki {\n")
  string(JSON count LENGTH "${json}")
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON name MEMBER "${json}" ${index})
    if(name STREQUAL "about")
      continue()
    endif()
    string(JSON about ERROR_VARIABLE none GET "${json}" ${name} about)
    string(JSON type ERROR_VARIABLE untyped GET "${json}" ${name} type)
    string(JSON kind TYPE "${json}" ${name} value)
    if(kind STREQUAL "ARRAY")
      string(JSON length LENGTH "${json}" ${name} value)
      math(EXPR lastItem "${length} - 1")
      set(items "")
      foreach(item RANGE ${lastItem})
        senki_fact_literal(literal "${json}" "${name};value;${item}")
        list(APPEND items "${literal}")
      endforeach()
      string(JSON itemKind TYPE "${json}" ${name} value 0)
      list(JOIN items ", " value)
      set(value "{${value}}")
      set(suffix "[]")
    else()
      senki_fact_literal(value "${json}" "${name};value")
      set(itemKind ${kind})
      set(suffix "")
    endif()
    if(untyped)
      set(type int)
      if(itemKind STREQUAL "STRING")
        set(type "const char*")
      elseif(itemKind STREQUAL "BOOLEAN")
        set(type bool)
      endif()
    endif()
    string(APPEND text "\n")
    if(NOT none)
      string(APPEND text "// ${about}\n")
    endif()
    string(APPEND text "inline constexpr ${type} ${name}${suffix} = ${value};\n")
  endforeach()
  string(APPEND text "\n}  // namespace senki\n")
  file(CONFIGURE OUTPUT ${header} CONTENT "${text}" @ONLY)
endfunction()
