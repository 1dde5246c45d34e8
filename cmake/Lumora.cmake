# Build conventions shared by every subsystem folder.

set(LUMORA_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# lumora_subsystem(NAME [DIRS ...] [DEPS ...] [UI_DEPS ...])
# Every .cpp directly in the folder, and in each of the sub-folders DIRS,
# goes into the core library lumora_NAME; the files under ui/ go into
# lumora_NAME_ui, which may use Qt Widgets.
function(lumora_subsystem name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;UI_DEPS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(dir ${ARG_DIRS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
  endforeach()
  file(GLOB core_sources CONFIGURE_DEPENDS ${patterns})
  add_library(lumora_${name} STATIC ${core_sources})
  target_include_directories(lumora_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(lumora_${name} PRIVATE ${LUMORA_WARNINGS})
  target_link_libraries(lumora_${name} PUBLIC Qt6::Core ${ARG_DEPS})
  file(GLOB ui_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  if(ui_sources)
    add_library(lumora_${name}_ui STATIC ${ui_sources})
    target_compile_options(lumora_${name}_ui PRIVATE ${LUMORA_WARNINGS})
    target_link_libraries(lumora_${name}_ui PUBLIC lumora_${name} Qt6::Widgets ${ARG_UI_DEPS})
  endif()
endfunction()

# lumora_tests(LABEL [LIBS ...])
# Every *_test.cpp in the current folder and its sub-folders becomes one
# GoogleTest executable labelled LABEL; all run with the offscreen platform.
function(lumora_tests label)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(src ${tests})
    get_filename_component(base ${src} NAME_WE)
    set(target ${label}_${base})
    add_executable(${target} ${src})
    target_compile_options(${target} PRIVATE ${LUMORA_WARNINGS})
    target_link_libraries(${target} PRIVATE lumora_test_main ${ARG_LIBS})
    # Tests that open Access files point the converter at the conversion
    # program of this build (programs find it beside themselves).
    target_compile_definitions(${target} PRIVATE LUMORA_MDB_CONVERT="$<TARGET_FILE:lumora-mdb-convert>")
    add_dependencies(${target} lumora-mdb-convert)
    # Fixtures shared by the sub-folders of one test folder.
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
      LABELS ${label}
      TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=de_DE.UTF-8;LANG=de_DE.UTF-8;LUMORA_SOURCE_DIR=${CMAKE_SOURCE_DIR};LUMORA_BINARY_DIR=${CMAKE_BINARY_DIR};LUMORA_SHARED_DIR=${CMAKE_SOURCE_DIR}/../shared")
  endforeach()
endfunction()

# lumora_fuzz_test(NAME LABEL label CORPUS folder LIMIT option SOURCES ...
#                  [DEPENDS ...] [ARGS ...] [LIBS ...])
# A libFuzzer program and the test that runs it. The main build may use
# another compiler, so clang++ builds the program straight from its sources
# (ARGS before them, LIBS after). Each run starts from the committed seeds,
# which are only read; new inputs go to a fresh folder in the build tree, a
# crashing input beside it. LIMIT bounds the run ("-runs=N"). SOURCES may
# repeat a file (the foundation's lists, see foundation/CMakeLists.txt).
# Without clang++ the test is reported as skipped.
function(lumora_fuzz_test name)
  cmake_parse_arguments(ARG "" "LABEL;CORPUS;LIMIT" "SOURCES;DEPENDS;ARGS;LIBS" ${ARGN})
  # The foundation's shared lists overlap; a unit compiled twice would not link.
  list(REMOVE_DUPLICATES ARG_SOURCES)
  find_program(LUMORA_CLANGXX NAMES clang++ clang++-14)
  if(NOT LUMORA_CLANGXX)
    message(STATUS "clang++ not found: the fuzz test ${name} will be skipped")
    add_test(NAME ${name} COMMAND sh -c "echo 'clang++ not found: ${name} does not run'; exit 77")
    set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL} SKIP_RETURN_CODE 77)
    return()
  endif()
  set(bin ${CMAKE_BINARY_DIR}/tests/${name})
  add_custom_command(OUTPUT ${bin}
    COMMAND ${LUMORA_CLANGXX} -gline-tables-only -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
            -I${CMAKE_SOURCE_DIR} ${ARG_ARGS} ${ARG_SOURCES} ${ARG_LIBS} -o ${bin}
    DEPENDS ${ARG_SOURCES} ${ARG_DEPENDS}
    COMMENT "Building ${name} with clang++"
    COMMAND_EXPAND_LISTS
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${bin})
  set(run_dir ${CMAKE_BINARY_DIR}/tests/${name}.run)
  add_test(NAME ${name}
    COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1/corpus\" && exec \"$2\" ${ARG_LIMIT} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \"-artifact_prefix=$1/\" \"$1/corpus\" \"$3\""
            sh ${run_dir} ${bin} ${ARG_CORPUS})
  set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 300)
endfunction()
