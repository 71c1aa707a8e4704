# dslg_install_man_page(SOURCE COMPONENT): installs a manual page, compressed, in section
# 1 of the package of COMPONENT. Its .TH line gets the version and date of
# packaging/changelog, so the pages always name the version they came with.
function(dslg_install_man_page source component)
  get_filename_component(name ${source} NAME)
  set(page ${CMAKE_BINARY_DIR}/man/${name})
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${source} -DOUTPUT=${page} -DVERSION=${DSLG_VERSION}
            "-DDATE=${DSLG_RELEASE_DATE}" -P ${CMAKE_SOURCE_DIR}/cmake/man_page_version.cmake
    COMMAND gzip -9nf ${page}
    DEPENDS ${source} ${CMAKE_SOURCE_DIR}/cmake/man_page_version.cmake
            ${CMAKE_SOURCE_DIR}/packaging/changelog
    VERBATIM)
  add_custom_target(man_page_${name} ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endfunction()
