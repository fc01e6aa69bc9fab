# tessaly_library(name SOURCES ... DEPS ...): one static library per folder.
function(tessaly_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# tessaly_test(name SOURCES ... DEPS ...): a GoogleTest program registered with CTest.
# Tests run from a scratch folder of their own and never on a display.
function(tessaly_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}.work)
    file(MAKE_DIRECTORY ${work})
    # TESSALY_TEST_LABELS, where a folder sets it, marks its tests (gui: those over Qt).
    set(labels LABELS "${TESSALY_TEST_LABELS}")
    if(NOT TESSALY_TEST_LABELS)
        set(labels)
    endif()
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${work}
        DISCOVERY_TIMEOUT 60
        # One value per property: the discovery splits a list at its semicolons.
        PROPERTIES ${labels} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                   ENVIRONMENT_MODIFICATION "TESSALY_TEST_DATA=set:${work}")
endfunction()
