# Run by the `player` target (cmake/Player.cmake): copies the faces and the
# player/ folder into every destination, writing only files that changed.
foreach(variable FACES SCRIPTS ENGINE ENGINE_LICENSE DESTINATIONS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "PlayerCopy.cmake: ${variable} not given")
  endif()
endforeach()

if(NOT EXISTS "${ENGINE}")
  message(FATAL_ERROR
    "The page-flip player needs its npm packages, and player/node_modules is missing.\n"
    "Run scripts/setup (it runs `npm ci` in player/), then build again.")
endif()

foreach(destination IN LISTS DESTINATIONS)
  file(MAKE_DIRECTORY "${destination}/player")
  foreach(face IN LISTS FACES)
    get_filename_component(name "${face}" NAME)
    file(COPY_FILE "${face}" "${destination}/${name}" ONLY_IF_DIFFERENT)
  endforeach()
  foreach(script IN LISTS SCRIPTS ENGINE)
    get_filename_component(name "${script}" NAME)
    file(COPY_FILE "${script}" "${destination}/player/${name}" ONLY_IF_DIFFERENT)
  endforeach()
  # The engine's MIT licence travels with every copy of it.
  file(COPY_FILE "${ENGINE_LICENSE}" "${destination}/player/page-flip.LICENSE.txt" ONLY_IF_DIFFERENT)
endforeach()
