# cmake --install: the programs in bin, their data folder in share/zembra (where they look for it
# beside their bin folder), and what the desktop needs to list Zembra and open decks with it.
install(TARGETS zembra zembra-render RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION share/zembra)
# The default bookmark opens the examples beside the data.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION share/zembra/examples
        PATTERN "*.py" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/zembra)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/zembra.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/zembra-mime.xml
    DESTINATION share/mime/packages RENAME zembra.xml)
