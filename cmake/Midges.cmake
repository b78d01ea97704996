# Build helpers shared by every layer, test and benchmark folder.

function(midges_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(MIDGES_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A module: the .cpp files of one folder (RECURSE: and of its sub-folders) as one library that
# may include its own headers and those of the modules it USES, nothing else. Each module's
# headers are reachable only through its own include root (build/include/<target>/<folder>, a
# link to the source folder), which a target sees only by linking the module: an include
# against the declared order fails to compile ("No such file or directory").
function(midges_module target)
  cmake_parse_arguments(ARG "RECURSE" "FOLDER" "USES;LIBS;EXCLUDE" ${ARGN})
  # A module may use only targets declared before it, so the declared order is the only order
  # and no two modules of any layer use each other.
  foreach(used ${ARG_USES})
    if(NOT TARGET ${used})
      message(FATAL_ERROR "${target} (${ARG_FOLDER}) uses ${used}, which is not declared before it")
    endif()
  endforeach()
  set(source_dir ${PROJECT_SOURCE_DIR}/${ARG_FOLDER})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${source_dir}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${source_dir}/*.cpp)
  endif()
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${source_dir}/${excluded})
  endforeach()
  set(include_root ${CMAKE_BINARY_DIR}/include/${target})
  if(ARG_RECURSE)
    get_filename_component(link_parent ${include_root}/${ARG_FOLDER} DIRECTORY)
    file(MAKE_DIRECTORY ${link_parent})
    if(NOT EXISTS ${include_root}/${ARG_FOLDER})
      file(CREATE_LINK ${source_dir} ${include_root}/${ARG_FOLDER} SYMBOLIC)
    endif()
  else()
    # Header by header, so that a sub-folder that is a module of its own stays out.
    file(GLOB headers CONFIGURE_DEPENDS ${source_dir}/*.h)
    file(MAKE_DIRECTORY ${include_root}/${ARG_FOLDER})
    foreach(header ${headers})
      get_filename_component(header_name ${header} NAME)
      if(NOT EXISTS ${include_root}/${ARG_FOLDER}/${header_name})
        file(CREATE_LINK ${header} ${include_root}/${ARG_FOLDER}/${header_name} SYMBOLIC)
      endif()
    endforeach()
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${include_root})
    target_link_libraries(${target} PUBLIC ${ARG_USES} ${ARG_LIBS})
    midges_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${include_root})
    target_link_libraries(${target} INTERFACE ${ARG_USES} ${ARG_LIBS})
  endif()
endfunction()

# One test executable per folder under tests/<layer>/, named <layer>_<folder>_tests, linking
# DEPS and, with MODULE_PREFIX, the module <prefix><folder> that the folder mirrors; the folders
# named in SKIP are left out. Test files directly in tests/<layer>/ mirror the layer folder's own
# files: <layer>_tests, linking the module <layer>.
function(midges_tests_for_layer layer)
  cmake_parse_arguments(ARG "" "MODULE_PREFIX" "DEPS;SKIP" ${ARGN})
  file(GLOB own_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.cpp)
  if(own_sources)
    midges_test_program(${layer}_tests "${own_sources}" "${ARG_DEPS}" ${layer} ${layer})
  endif()
  file(GLOB modules LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*)
  foreach(dir ${modules})
    get_filename_component(module ${dir} NAME)
    if(IS_DIRECTORY ${dir} AND NOT module IN_LIST ARG_SKIP)
      file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
      if(sources)
        set(mirrored "")
        if(ARG_MODULE_PREFIX)
          set(mirrored ${ARG_MODULE_PREFIX}${module})
        endif()
        midges_test_program(${layer}_${module}_tests "${sources}" "${ARG_DEPS}" "${mirrored}" ${layer}/${module})
      endif()
    endif()
  endforeach()
endfunction()

function(midges_test_program target sources deps module folder)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${deps} midges_test_support GTest::gmock_main)
  if(module)
    if(NOT TARGET ${module})
      message(FATAL_ERROR "tests/${folder}/ mirrors no module ${module}")
    endif()
    target_link_libraries(${target} PRIVATE ${module})
  endif()
  midges_warnings(${target})
  if(EMSCRIPTEN)
    # One test per program under node: a node start for each of hundreds of cases would take
    # longer than the cases.
    target_link_options(${target} PRIVATE ${MIDGES_NODE_LINK_OPTIONS})
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1 ${MIDGES_WEB_TEST_FILTER_${target}})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "MIDGES_ASSET_DIR=${PROJECT_SOURCE_DIR}/assets")
  else()
    # OpenAL Soft's null backend: no system sound server takes part in a test. A data home in
    # the build folder: a run a test starts without a data folder of its own never reads or
    # writes the progress of whoever plays on the machine.
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120
      PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data-home")
  endif()
endfunction()

# One benchmark executable per folder under bench/, named bench_<folder>; the folders named in
# SKIP are left out.
function(midges_bench_folders)
  cmake_parse_arguments(ARG "" "" "DEPS;SKIP" ${ARGN})
  file(GLOB modules LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir ${modules})
    get_filename_component(module ${dir} NAME)
    if(IS_DIRECTORY ${dir} AND NOT module IN_LIST ARG_SKIP)
      file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
      if(sources)
        add_executable(bench_${module} ${sources})
        target_link_libraries(bench_${module} PRIVATE ${ARG_DEPS} benchmark::benchmark)
        midges_warnings(bench_${module})
      endif()
    endif()
  endforeach()
endfunction()
