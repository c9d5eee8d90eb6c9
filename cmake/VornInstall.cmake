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
