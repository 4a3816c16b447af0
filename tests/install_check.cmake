# Installs the program into a fresh prefix under the build tree and checks the installation as
# a Debian desktop program: the executable in bin, the shipped data in share/roadoffice, the
# desktop entry and the icon; then the installed program's headless check must find every
# shipped layout, code table and help topic from there.
# Run as: cmake -DBUILD_DIR=... -DSOURCE_DIR=... -P install_check.cmake
string(RANDOM LENGTH 8 token)
set(prefix "${BUILD_DIR}/install-check-${token}")
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  file(REMOVE_RECURSE ${prefix})
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

set(missing "")
foreach(f bin/roadoffice share/applications/roadoffice.desktop share/icons/hicolor/scalable/apps/roadoffice.svg
          share/roadoffice/reports share/roadoffice/resources/frame/cvnhelp.tsv)
  if(NOT EXISTS ${prefix}/${f})
    list(APPEND missing ${f})
  endif()
endforeach()

# Started away from the source and build trees, with no source tree named, so that only the
# installed data can be found.
set(ENV{ROADOFFICE_SOURCE_DIR} "")
set(ENV{ROADOFFICE_REPORTS} "")
execute_process(COMMAND ${prefix}/bin/roadoffice --shipped-data WORKING_DIRECTORY ${prefix}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB layouts RELATIVE ${SOURCE_DIR}/reports ${SOURCE_DIR}/reports/*.json)
set(unlisted "")
foreach(l ${layouts})
  get_filename_component(name ${l} NAME_WE)
  string(FIND "${out}" "  ${name}\n" at)
  if(at EQUAL -1)
    list(APPEND unlisted ${name})
  endif()
endforeach()
string(FIND "${out}" "Report layouts in ${prefix}/share/roadoffice/reports" fromPrefix)
file(REMOVE_RECURSE ${prefix})

if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed program's check failed (${rc}):\n${out}\n${err}")
endif()
if(fromPrefix EQUAL -1)
  message(FATAL_ERROR "the layouts were not taken from the installed data:\n${out}")
endif()
if(unlisted)
  message(FATAL_ERROR "layouts the installed program did not find: ${unlisted}\n${out}")
endif()
message(STATUS "${out}")
