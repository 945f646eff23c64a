# Fails when the desktop program loads, at its start, a library that only the
# online transfers (libcurl) or the photo effects (OpenCV) need: both are
# loaded on first use, and each would add milliseconds to every start.
#   cmake -DPROGRAM=<folimora> -P startup_libraries.cmake
file(GET_RUNTIME_DEPENDENCIES EXECUTABLES "${PROGRAM}" RESOLVED_DEPENDENCIES_VAR loaded
     UNRESOLVED_DEPENDENCIES_VAR missing)
if(missing)
  message(FATAL_ERROR "unresolved libraries of ${PROGRAM}: ${missing}")
endif()
set(late)
foreach(library IN LISTS loaded)
  get_filename_component(name "${library}" NAME)
  if(name MATCHES "^lib(curl|opencv_)")
    list(APPEND late "${name}")
  endif()
endforeach()
if(late)
  message(FATAL_ERROR "${PROGRAM} loads at start what it should load on first use: ${late}")
endif()
list(LENGTH loaded count)
message(STATUS "${count} libraries at start, none of them libcurl or OpenCV")
