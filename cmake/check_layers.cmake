# Checks that every include under src/ points down the layers (the test layer_includes):
#   core/      includes core/ only, and no Qt Gui or Qt Widgets header;
#   data/      includes core/ and data/ only, and no Qt Gui or Qt Widgets header;
#   drawing/   includes core/ and drawing/ only, and no Qt Widgets header;
#   a subsystem's procedures, stores and form models (every folder but panels/) include
#              nothing of ui/, app/ or any panels/ folder, and no Qt Widgets header.
# Panels, ui/ and app/ may include anything below them.
#
#   cmake -DSOURCE_DIR=<checkout> -DWIDGETS_DIR=<QtWidgets headers> -DGUI_DIR=<QtGui headers>
#         -P check_layers.cmake

foreach(var SOURCE_DIR WIDGETS_DIR GUI_DIR)
  if(NOT IS_DIRECTORY "${${var}}")
    message(FATAL_ERROR "check_layers: ${var} is not a folder: '${${var}}'")
  endif()
endforeach()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
set(faults "")
set(checked 0)
foreach(file ${files})
  string(REGEX MATCH "^[^/]+" layer ${file})
  set(allowed "")
  set(no_gui FALSE)
  if(layer STREQUAL "core")
    set(allowed "core")
    set(no_gui TRUE)
  elseif(layer STREQUAL "data")
    set(allowed "core|data")
    set(no_gui TRUE)
  elseif(layer STREQUAL "drawing")
    set(allowed "core|drawing")
  elseif(layer MATCHES "^(ui|app)$" OR file MATCHES "(^|/)panels/")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${SOURCE_DIR}/src/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    set(why "")
    if(line MATCHES "include[ \t]*\"([^\"]+)\"")
      set(header ${CMAKE_MATCH_1})
      if(NOT header MATCHES "/")
        # A header of the same folder.
      elseif(header MATCHES "^(ui|app)/" OR header MATCHES "(^|/)panels/")
        set(why "a header of the user interface")
      elseif(allowed AND NOT header MATCHES "^(${allowed})/")
        set(why "a header of a layer above ${layer}/")
      endif()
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

if(checked EQUAL 0)
  message(FATAL_ERROR "check_layers: no file of core/, data/ or the procedures found under ${SOURCE_DIR}/src")
endif()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Includes that point up the layers (app -> panels -> ui -> procedures -> "
                      "stores -> data -> core):\n${text}")
endif()
message(STATUS "check_layers: ${checked} files of core/, data/, drawing/ and the procedures include only what is below them")
