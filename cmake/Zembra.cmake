# Helpers shared by every CMakeLists of the project.

# Sets ${result} to TRUE when every source file exists. Work in progress elsewhere in the tree
# then costs only its own target a configure-time warning, not everybody's build.
function(zembra_sources_exist result)
    foreach(source ${ARGN})
        if(NOT IS_ABSOLUTE ${source})
            set(source ${CMAKE_CURRENT_SOURCE_DIR}/${source})
        endif()
        if(NOT EXISTS ${source})
            message(WARNING "Not building ${CMAKE_CURRENT_SOURCE_DIR}: ${source} is missing")
            set(${result} FALSE PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${result} TRUE PARENT_SCOPE)
endfunction()

# zembra_add_library(NAME source...): one static library per subsystem folder. Each names the
# subsystems below it that it uses with target_link_libraries, so linking one library brings
# everything it needs in order.
function(zembra_add_library name)
    zembra_sources_exist(complete ${ARGN})
    if(NOT complete)
        return()
    endif()
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
endfunction()

# zembra_add_test(NAME LIBRARIES lib... SOURCES src...): a GoogleTest executable run by CTest
# headless, with the source data folder and the test's own fixtures at hand.
function(zembra_add_test name)
    cmake_parse_arguments(ARG "" "" "LIBRARIES;SOURCES" ${ARGN})
    zembra_sources_exist(complete ${ARG_SOURCES})
    if(NOT complete)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE zembra_test_main Qt6::Test)
    target_compile_options(${name} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/support/qt_printing.h)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    target_compile_definitions(${name} PRIVATE
        ZEMBRA_DATA_DIR="${CMAKE_SOURCE_DIR}/data"
        ZEMBRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        ZEMBRA_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        ZEMBRA_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
    add_dependencies(${name} zembra_data)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
