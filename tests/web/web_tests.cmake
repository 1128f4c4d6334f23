# The web page in a real browser: the page built by emscripten beside this build (a build
# of its own, in web-page/), served and typed into by Debian's chromium, each screenshot
# checked against the native program on the headless host (web_expect). Not in the
# sanitizer build: the page is the same either way.
if(ORBITALIS_SANITIZE)
  return()
endif()
find_program(EMCMAKE emcmake)
find_program(CHROMIUM chromium)
find_package(PNG QUIET)
if(NOT EMCMAKE OR NOT CHROMIUM OR NOT PNG_FOUND OR NOT EXISTS /usr/bin/python3)
  # Registered all the same, as skipped (ctest's skip code), so that a run says what it left out.
  set(web_missing "the web page's test needs emscripten, chromium, libpng and /usr/bin/python3")
  message(STATUS "${web_missing}: skipped")
  add_test(NAME web_page COMMAND sh -c "echo \"$1\"; exit 77" sh "${web_missing}")
  set_tests_properties(web_page PROPERTIES SKIP_RETURN_CODE 77)
  return()
endif()

include(ExternalProject)
ExternalProject_Add(web_page
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/web-page
  CONFIGURE_COMMAND ${EMCMAKE} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -DCMAKE_BUILD_TYPE=Release
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)

add_executable(web_expect tests/web/web_expect.cpp)
target_link_libraries(web_expect PRIVATE orbitalis_test_support orbitalis_picture PNG::PNG)
add_test(NAME web_page
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/web_page_test.py
          ${CMAKE_BINARY_DIR}/web-page/web $<TARGET_FILE:web_expect>)
set_tests_properties(web_page PROPERTIES TIMEOUT 120)
