# vexa_test(NAME n SOURCES ... LIBS ... [LABELS ...]): one GoogleTest program whose cases ctest
# discovers. Labels say which extra runs pick the program up: concurrent (thread sanitizer),
# lifecycle and leak (address sanitizer), integration, screenshot. Each label also gets an
# aggregate target tests_<label> so a sanitizer build compiles only what it runs.
foreach(label unit concurrent lifecycle leak integration screenshot)
  add_custom_target(tests_${label})
endforeach()

function(vexa_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} vexa::test_support GTest::gtest GTest::gmock)
  vexa_target(${T_NAME})
  set(labels ${T_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  # A list value does not survive gtest's property forwarding (a second label would become a
  # property name), so discovery gets the first label and a script run after it sets them all.
  list(GET labels 0 first_label)
  # Test names come from the cases' own names (a parameterised suite names its values), never
  # from the bytes of a parameter, so they stay the same from one build to the next.
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    PROPERTIES LABELS "${first_label}" ENVIRONMENT "VEXA_CONTENT_DIR=${VEXA_CONTENT_DIR}")
  list(LENGTH labels label_count)
  if(label_count GREATER 1)
    set(label_script ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_labels.cmake)
    file(WRITE ${label_script}
      "if(${T_NAME}_TESTS)\n  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES LABELS \"${labels}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_script})
  endif()
  foreach(label ${labels})
    if(NOT TARGET tests_${label})
      add_custom_target(tests_${label})
    endif()
    add_dependencies(tests_${label} ${T_NAME})
  endforeach()
endfunction()
