# The bundled catalogue: every source under data/ is built by vtl-template into
# the application folder, where the program finds it:
#   data/templates/**/ID.tpl   -> Data/template/ID.tpt
#   data/products/ID.product   -> Data/Album/ID.abm and Packages/ID.TPK
#   (drawn by the tool)        -> Data/Thumb/0.abt, 1.abt, 2.abt
# and, for a person to look at, one contact sheet per size class in
# build/catalogue/. Each file is its own build output: a rebuild redoes only
# what changed (a template's pictures are known through its depfile). Nothing
# here is committed.
set(VTL_CATALOGUE_SOURCE "${CMAKE_SOURCE_DIR}/data")
set(VTL_CATALOGUE_WORK "${CMAKE_BINARY_DIR}/catalogue")
set(catalogue_template_dir "${VTL_APP_DIR}/Data/template")
set(catalogue_album_dir "${VTL_APP_DIR}/Data/Album")
set(catalogue_thumb_dir "${VTL_APP_DIR}/Data/Thumb")
set(catalogue_package_dir "${VTL_APP_DIR}/Packages")
file(MAKE_DIRECTORY "${VTL_CATALOGUE_WORK}")

file(GLOB_RECURSE catalogue_template_sources CONFIGURE_DEPENDS "${VTL_CATALOGUE_SOURCE}/templates/*.tpl")
file(GLOB catalogue_product_sources CONFIGURE_DEPENDS "${VTL_CATALOGUE_SOURCE}/products/*.product")
list(SORT catalogue_template_sources)
list(SORT catalogue_product_sources)

set(catalogue_outputs "")
set(catalogue_template_ids "")
set(catalogue_templates "")
foreach(source IN LISTS catalogue_template_sources)
  get_filename_component(id "${source}" NAME_WLE)
  # Every template lands in the one template folder: identifiers are unique.
  if(id IN_LIST catalogue_template_ids)
    message(FATAL_ERROR "data/: two templates are named \"${id}\" (${source} and ${catalogue_source_of_${id}})")
  endif()
  list(APPEND catalogue_template_ids "${id}")
  set(catalogue_source_of_${id} "${source}")
  set(output "${catalogue_template_dir}/${id}.tpt")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND vtl-template build "${source}" "${output}" --depfile "${VTL_CATALOGUE_WORK}/${id}.d"
    DEPENDS "${source}" vtl-template
    DEPFILE "${VTL_CATALOGUE_WORK}/${id}.d"
    COMMENT "Template ${id}"
    VERBATIM)
  list(APPEND catalogue_templates "${output}")
endforeach()

foreach(source IN LISTS catalogue_product_sources)
  get_filename_component(id "${source}" NAME_WLE)
  # The templates a product names, so that it is packed again when one changes.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
  file(STRINGS "${source}" naming_lines REGEX "^[ \t]*(cover|flyleaf|spread)[ \t]")
  set(product_templates "")
  foreach(line IN LISTS naming_lines)
    string(REGEX REPLACE "^[ \t]*[a-z]+[ \t]+" "" named "${line}")
    separate_arguments(named UNIX_COMMAND "${named}")
    foreach(template_id IN LISTS named)
      if(template_id IN_LIST catalogue_template_ids)
        list(APPEND product_templates "${catalogue_template_dir}/${template_id}.tpt")
      endif()
      # An unknown name is left to vtl-template, which says which one is missing.
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES product_templates)
  set(package "${catalogue_package_dir}/${id}.TPK")
  set(album "${catalogue_album_dir}/${id}.abm")
  add_custom_command(
    OUTPUT "${package}" "${album}"
    COMMAND vtl-template product "${source}" "${catalogue_template_dir}" "${package}" "${album}"
    DEPENDS "${source}" ${product_templates} vtl-template
    COMMENT "Product ${id}"
    VERBATIM)
  list(APPEND catalogue_outputs "${package}" "${album}")
endforeach()

set(catalogue_mockups "${catalogue_thumb_dir}/0.abt" "${catalogue_thumb_dir}/1.abt" "${catalogue_thumb_dir}/2.abt")
add_custom_command(
  OUTPUT ${catalogue_mockups}
  COMMAND vtl-template mockups "${catalogue_thumb_dir}"
  DEPENDS vtl-template
  COMMENT "Book mock-ups"
  VERBATIM)

# Contact sheets, one per size class that has templates.
set(catalogue_sheets "")
foreach(size_class 0 1 2)
  set(sheet_templates "")
  foreach(source IN LISTS catalogue_template_sources)
    file(STRINGS "${source}" size_line REGEX "^[ \t]*size[ \t]")
    set(class_of_source "")
    if(size_line MATCHES "landscape")
      set(class_of_source 0)
    elseif(size_line MATCHES "square")
      set(class_of_source 1)
    elseif(size_line MATCHES "portrait")
      set(class_of_source 2)
    endif()
    if(class_of_source STREQUAL "${size_class}")
      get_filename_component(id "${source}" NAME_WLE)
      list(APPEND sheet_templates "${catalogue_template_dir}/${id}.tpt")
    endif()
  endforeach()
  if(NOT sheet_templates)
    continue()
  endif()
  set(sheet "${VTL_CATALOGUE_WORK}/sheet-${size_class}.png")
  add_custom_command(
    OUTPUT "${sheet}"
    COMMAND vtl-template sheet "${catalogue_template_dir}" "${sheet}" --kind ${size_class}
    DEPENDS ${sheet_templates} vtl-template
    COMMENT "Contact sheet of size class ${size_class}"
    VERBATIM)
  list(APPEND catalogue_sheets "${sheet}")
endforeach()

add_custom_target(catalogue ALL
  DEPENDS ${catalogue_templates} ${catalogue_outputs} ${catalogue_mockups} ${catalogue_sheets})

install(FILES ${catalogue_templates} DESTINATION "Data/template")
install(FILES ${catalogue_mockups} DESTINATION "Data/Thumb")
foreach(output IN LISTS catalogue_outputs)
  if(output MATCHES "\\.abm$")
    install(FILES "${output}" DESTINATION "Data/Album")
  else()
    install(FILES "${output}" DESTINATION "Packages")
  endif()
endforeach()
