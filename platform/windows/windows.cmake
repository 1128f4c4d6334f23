# orbitalis.exe for 64-bit Windows, cross-compiled with mingw-w64 and linked statically
# (one file, no libraries to ship), and the zip a user unpacks.
add_library(orbitalis_windows_host STATIC
  platform/windows/console_host.cpp
  platform/windows/standard_handles.cpp)
target_link_libraries(orbitalis_windows_host PUBLIC orbitalis_windows_keys orbitalis_common orbitalis_snapshots)

add_executable(orbitalis windows_main.cpp)
target_link_libraries(orbitalis PRIVATE orbitalis_lookup orbitalis_windows_host)
target_compile_definitions(orbitalis PRIVATE ORBITALIS_VERSION="${PROJECT_VERSION}")
# -municode: the entry is wmain, which receives the command line as typed.
target_link_options(orbitalis PRIVATE -static -s -municode)

# The zip holds one folder: the program, the README and the licence as text with the
# line ends Windows editors expect.
set(windows_zip_name orbitalis-${PROJECT_VERSION}-windows-x86_64)
set(windows_zip_dir ${CMAKE_BINARY_DIR}/zip/${windows_zip_name})
set(windows_zip ${CMAKE_BINARY_DIR}/${windows_zip_name}.zip)
add_custom_command(OUTPUT ${windows_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/zip ${windows_zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${windows_zip_dir}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orbitalis> ${windows_zip_dir}/orbitalis.exe
  COMMAND sed "s/$/\\r/" ${CMAKE_SOURCE_DIR}/README.md > ${windows_zip_dir}/README.txt
  COMMAND sed "s/$/\\r/" ${CMAKE_SOURCE_DIR}/LICENSE > ${windows_zip_dir}/LICENSE.txt
  COMMAND cd ${CMAKE_BINARY_DIR}/zip && zip -q -X -r ${windows_zip} ${windows_zip_name}
  DEPENDS orbitalis ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
  VERBATIM)
add_custom_target(orbitalis_zip ALL DEPENDS ${windows_zip})

# The console host linked whole into an empty program: it needs nothing beyond the libraries
# it names, as every library of the native build is checked.
add_executable(link_check_orbitalis_windows_host tools/link_check.cpp)
target_link_libraries(link_check_orbitalis_windows_host PRIVATE
  "$<LINK_LIBRARY:WHOLE_ARCHIVE,orbitalis_windows_host>")
