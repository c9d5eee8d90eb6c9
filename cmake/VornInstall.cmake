# What `cmake --install` (and `make install PREFIX=...`) puts where, besides
# the programs (installed by their own folders) and the library
# (vorndll/CMakeLists.txt, into PREFIX/lib/vorn). The programs find all of
# it from their own folder (core/paths), never from the source or build tree.
set(VORN_DATA ${CMAKE_SOURCE_DIR}/data)

# PREFIX/share/vorn: the data files the program looks up after its settings
# folder, the help, the sample font and the sample dot matrix file.
install(FILES ${VORN_DATA}/VORNSMPE.PS ${VORN_DATA}/SORT.CSL ${VORN_DATA}/ADDKP.KPL ${VORN_DATA}/SAMPLE.DMF
        DESTINATION ${VORN_INSTALL_DATA_SUBDIR})
install(DIRECTORY ${VORN_DATA}/help ${VORN_DATA}/sample DESTINATION ${VORN_INSTALL_DATA_SUBDIR})

# The manual pages and vorn-cli's bash completion, made at build time from
# the programs' own --help texts (cmake/MakeDocs.cmake), so they never drift.
set(VORN_DOCS_DIR ${CMAKE_BINARY_DIR}/docs)
function(vorn_generated_doc target kind out)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VORN_DOCS_DIR}/home
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DKIND=${kind} -DOUT=${out}
            -DVERSION=${PROJECT_VERSION} -DHOME_DIR=${VORN_DOCS_DIR}/home
            -P ${CMAKE_SOURCE_DIR}/cmake/MakeDocs.cmake
    DEPENDS ${target} ${CMAKE_SOURCE_DIR}/cmake/MakeDocs.cmake ${CMAKE_SOURCE_DIR}/cmake/vorn-cli.completion.in
    COMMENT "Making ${out} from ${target} --help"
    VERBATIM)
endfunction()
vorn_generated_doc(vorn-cli cli-man ${VORN_DOCS_DIR}/vorn-cli.1)
vorn_generated_doc(vorn-cli cli-completion ${VORN_DOCS_DIR}/vorn-cli)
add_custom_target(vorn_cli_docs ALL DEPENDS ${VORN_DOCS_DIR}/vorn-cli.1 ${VORN_DOCS_DIR}/vorn-cli)
install(FILES ${VORN_DOCS_DIR}/vorn-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VORN_DOCS_DIR}/vorn-cli DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
if(TARGET vorn)
  vorn_generated_doc(vorn editor-man ${VORN_DOCS_DIR}/vorn.1)
  add_custom_target(vorn_editor_docs ALL DEPENDS ${VORN_DOCS_DIR}/vorn.1)
  install(FILES ${VORN_DOCS_DIR}/vorn.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The desktop: the entry, the AppStream metainfo, the icon and the MIME
# types the system lacks (PFM and dot matrix files).
install(FILES ${VORN_DATA}/vorn.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VORN_DATA}/org.vorn.Vorn.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VORN_DATA}/icons/vorn.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${VORN_DATA}/vorn-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME vorn.xml)
# A direct install (no DESTDIR: packages leave this to their triggers)
# brings the prefix's MIME and desktop databases up to date, so that the
# new types are known at once.
install(CODE "set(VORN_DATADIR \"${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    find_program(VORN_UPDATE_MIME update-mime-database)
    find_program(VORN_UPDATE_DESKTOP update-desktop-database)
    if(VORN_UPDATE_MIME)
      execute_process(COMMAND ${VORN_UPDATE_MIME} "${CMAKE_INSTALL_PREFIX}/${VORN_DATADIR}/mime")
    endif()
    if(VORN_UPDATE_DESKTOP)
      execute_process(COMMAND ${VORN_UPDATE_DESKTOP} -q "${CMAKE_INSTALL_PREFIX}/${VORN_DATADIR}/applications")
    endif()
  endif()
]])
