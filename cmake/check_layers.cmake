# Checks that every include under src/ points down the layers (the test layer_includes):
#   core/      includes core/ only, and no Qt Gui or Qt Widgets header;
#   data/      includes core/ and data/ only, and no Qt Gui or Qt Widgets header;
#   drawing/   includes core/ and drawing/ only, and no Qt Widgets header;
#   a subsystem's procedures, stores and form models (every folder but panels/) include
#              nothing of ui/, app/ or any panels/ folder, and no Qt Widgets header;
#   a subsystem, its panels/ included, includes no header of a subsystem above it in the
#              order below, and its libraries (src/<subsystem>/**/CMakeLists.txt) link
#              none of such a subsystem.
# Panels, ui/ and app/ may include anything below them. Every folder of src/ is a layer
# or a subsystem of the order.
#
#   cmake -DSOURCE_DIR=<checkout> -DWIDGETS_DIR=<QtWidgets headers> -DGUI_DIR=<QtGui headers>
#         -P check_layers.cmake

# The subsystems from the bottom: each one may include and link only those before it.
set(subsystems reference agents catalogue deeds parcels operations declarations reports perceptions)

foreach(var SOURCE_DIR WIDGETS_DIR GUI_DIR)
  if(NOT IS_DIRECTORY "${${var}}")
    message(FATAL_ERROR "check_layers: ${var} is not a folder: '${${var}}'")
  endif()
endforeach()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
set(faults "")
set(checked 0)
set(subsystem_files 0)
foreach(file ${files})
  string(REGEX MATCH "^[^/]+" layer ${file})
  list(FIND subsystems ${layer} rank)
  set(allowed "")
  set(no_gui FALSE)
  set(interface FALSE)
  if(layer STREQUAL "core")
    set(allowed "core")
    set(no_gui TRUE)
  elseif(layer STREQUAL "data")
    set(allowed "core|data")
    set(no_gui TRUE)
  elseif(layer STREQUAL "drawing")
    set(allowed "core|drawing")
  elseif(layer MATCHES "^(ui|app)$")
    continue()
  elseif(rank LESS 0)
    list(APPEND faults "src/${file} lies in ${layer}/, which is neither a layer nor a subsystem of the order")
    continue()
  else()
    math(EXPR subsystem_files "${subsystem_files} + 1")
    if(file MATCHES "/panels/")
      set(interface TRUE)
    endif()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${SOURCE_DIR}/src/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    set(why "")
    if(line MATCHES "include[ \t]*\"([^\"]+)\"")
      set(header ${CMAKE_MATCH_1})
      string(REGEX MATCH "^[^/]+" target ${header})
      list(FIND subsystems ${target} target_rank)
      if(NOT header MATCHES "/")
        # A header of the same folder.
      elseif(rank GREATER_EQUAL 0 AND target_rank GREATER rank)
        set(why "a header of ${target}/, above ${layer}/ in the order of the subsystems")
      elseif(interface)
        # Panels may include the interface and anything below it.
      elseif(header MATCHES "^(ui|app)/" OR header MATCHES "(^|/)panels/")
        set(why "a header of the user interface")
      elseif(allowed AND NOT header MATCHES "^(${allowed})/")
        set(why "a header of a layer above ${layer}/")
      endif()
    elseif(interface)
      # Panels may include Qt Widgets.
    elseif(line MATCHES "include[ \t]*<([^>]+)>")
      set(header ${CMAKE_MATCH_1})
      if(header MATCHES "^QtWidgets(/|$)" OR (NOT header MATCHES "/" AND EXISTS ${WIDGETS_DIR}/${header}))
        set(why "a Qt Widgets header")
      elseif(no_gui AND (header MATCHES "^QtGui(/|$)" OR (NOT header MATCHES "/" AND EXISTS ${GUI_DIR}/${header})))
        set(why "a Qt Gui header")
      endif()
    endif()
    if(why)
      list(APPEND faults "src/${file} includes ${why}: ${line}")
    endif()
  endforeach()
endforeach()

# The libraries of a subsystem link none of a subsystem above it: first the subsystem that
# defines each library, then the libraries each folder's CMakeLists.txt names.
file(GLOB_RECURSE lists RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*/CMakeLists.txt)
set(subsystem_lists "")
foreach(list ${lists})
  string(REGEX MATCH "^[^/]+" layer ${list})
  list(FIND subsystems ${layer} rank)
  if(rank GREATER_EQUAL 0)
    list(APPEND subsystem_lists ${list})
    file(STRINGS ${SOURCE_DIR}/src/${list} lines REGEX "^[ \t]*[^# \t]")
    string(REGEX MATCHALL "noval_[a-z]+_library\\([ \t]*[A-Za-z0-9_]+" definitions "${lines}")
    foreach(definition ${definitions})
      string(REGEX REPLACE ".*\\([ \t]*" "" library "${definition}")
      set(owner_${library} ${layer})
    endforeach()
  endif()
endforeach()
foreach(list ${subsystem_lists})
  string(REGEX MATCH "^[^/]+" layer ${list})
  list(FIND subsystems ${layer} rank)
  file(STRINGS ${SOURCE_DIR}/src/${list} lines REGEX "^[ \t]*[^# \t]")
  string(REGEX MATCHALL "noval_[A-Za-z0-9_]+" names "${lines}")
  foreach(name ${names})
    if(DEFINED owner_${name})
      list(FIND subsystems ${owner_${name}} target_rank)
      if(target_rank GREATER rank)
        list(APPEND faults "src/${list} links ${name} of ${owner_${name}}/, above ${layer}/ in the order of the subsystems")
      endif()
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0 OR subsystem_files EQUAL 0 OR NOT subsystem_lists)
  message(FATAL_ERROR "check_layers: no file of core/, data/ or the subsystems found under ${SOURCE_DIR}/src")
endif()
if(faults)
  list(JOIN faults "\n" text)
  list(JOIN subsystems ", " order)
  message(FATAL_ERROR "Includes and links that point up the layers (app -> panels -> ui -> procedures -> "
                      "stores -> data -> core) or the subsystems (from the bottom: ${order}):\n${text}")
endif()
message(STATUS "check_layers: ${checked} files of core/, data/, drawing/ and the subsystems include, and "
               "the libraries of the subsystems link, only what is below them")
