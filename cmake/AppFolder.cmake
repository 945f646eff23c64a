# Lays out the application folder beside the programs, in the build tree and on
# install. Each folder exists once, in one canonical letter case; every lookup
# inside the tree ignores case (src/platform/app_folders).
set(VTL_APP_SUBFOLDERS
  "Data/template"
  "Data/Album"
  "Data/Thumb"
  "Data/flash"
  "Data/ScreenSaver"
  "My Albums"
  "Upload"
)

set(make_folders_script "${CMAKE_BINARY_DIR}/make_app_folders.cmake")
file(WRITE "${make_folders_script}" "")
foreach(folder IN LISTS VTL_APP_SUBFOLDERS)
  file(APPEND "${make_folders_script}" "file(MAKE_DIRECTORY \"${VTL_APP_DIR}/${folder}\")\n")
  install(DIRECTORY DESTINATION "${folder}")
endforeach()

add_custom_target(app_folder ALL
  COMMAND ${CMAKE_COMMAND} -P "${make_folders_script}"
  COMMENT "Laying out the application folder")

install(TARGETS vtl RUNTIME DESTINATION .)
