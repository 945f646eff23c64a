# The page-flip player, copied into the application folder twice: Data/flash
# (album and template-set preview, e-album) and Data/ScreenSaver. Each copy is
# the three faces (Book.html, Flip.html, Screen.html) beside a player/ folder
# with our scripts and the page-flip engine from player/node_modules, which
# scripts/setup installs with `npm ci` from the committed package-lock.json.
set(VTL_PLAYER_SOURCE "${CMAKE_SOURCE_DIR}/player")
set(VTL_PLAYER_FACES
  "${VTL_PLAYER_SOURCE}/faces/Book.html"
  "${VTL_PLAYER_SOURCE}/faces/Flip.html"
  "${VTL_PLAYER_SOURCE}/faces/Screen.html")
set(VTL_PLAYER_SCRIPTS
  "${VTL_PLAYER_SOURCE}/src/bookdata.js"
  "${VTL_PLAYER_SOURCE}/src/music.js"
  "${VTL_PLAYER_SOURCE}/src/player.js"
  "${VTL_PLAYER_SOURCE}/src/player.css")
set(VTL_PLAYER_ENGINE "${VTL_PLAYER_SOURCE}/node_modules/page-flip/dist/js/page-flip.browser.js")
set(VTL_PLAYER_ENGINE_LICENSE "${VTL_PLAYER_SOURCE}/node_modules/page-flip/LICENSE")
set(VTL_PLAYER_DESTINATIONS "${VTL_APP_DIR}/Data/flash" "${VTL_APP_DIR}/Data/ScreenSaver")

if(NOT EXISTS "${VTL_PLAYER_ENGINE}")
  message(WARNING "player/node_modules is missing: run scripts/setup before building (the player target fails until then)")
endif()

# The copy runs on every build; it only writes files that changed, and it is
# the place that says what to do when the npm packages are not installed.
add_custom_target(player ALL
  COMMAND "${CMAKE_COMMAND}"
          "-DFACES=${VTL_PLAYER_FACES}"
          "-DSCRIPTS=${VTL_PLAYER_SCRIPTS}"
          "-DENGINE=${VTL_PLAYER_ENGINE}"
          "-DENGINE_LICENSE=${VTL_PLAYER_ENGINE_LICENSE}"
          "-DDESTINATIONS=${VTL_PLAYER_DESTINATIONS}"
          -P "${CMAKE_SOURCE_DIR}/cmake/PlayerCopy.cmake"
  COMMENT "Copying the page-flip player into the application folder"
  VERBATIM)
add_dependencies(player app_folder)

foreach(destination "Data/flash" "Data/ScreenSaver")
  install(FILES ${VTL_PLAYER_FACES} DESTINATION "${destination}")
  install(FILES ${VTL_PLAYER_SCRIPTS} "${VTL_PLAYER_ENGINE}" DESTINATION "${destination}/player")
  install(FILES "${VTL_PLAYER_ENGINE_LICENSE}" DESTINATION "${destination}/player"
          RENAME "page-flip.LICENSE.txt")
endforeach()
