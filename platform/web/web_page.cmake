# The web page, built by emscripten (emcmake cmake): the console, catalogue and lookup
# libraries with the page's host, into one folder of static files, web/ in the build: the
# page, its script and module, its manifest, icon and service worker.
# Every compile and link catches exceptions (set at the top), which is how every ending
# travels; ASYNCIFY turns the key waits into awaits on the page's events.

add_library(orbitalis_web_host STATIC
  platform/web/web_host.cpp)
target_link_libraries(orbitalis_web_host PUBLIC orbitalis_picture orbitalis_web_keys orbitalis_web_text)

set(web_dir ${CMAKE_BINARY_DIR}/web)
# The link runs emscripten's JavaScript optimizer, whose parser is among Debian's node
# modules; a node from elsewhere finds it only by NODE_PATH.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
add_executable(orbitalis_web web_main.cpp)
target_link_libraries(orbitalis_web PRIVATE orbitalis_lookup orbitalis_web_host)
set(page_script ${CMAKE_SOURCE_DIR}/platform/web/orbitalis_page.js)
# ASYNCIFY instruments every function it cannot rule out of a key wait, and it rules out
# no call through a pointer or the exception wrappers: a third of the module. The functions
# below never reach a wait (the host's nextKeystroke and pause), so they stay as compiled,
# a smaller module and a sooner first frame: the library and its exception support, and the
# program's drawing, the text beside its picture, its screen and line arithmetic (those the
# compiler left as functions: a name that matches none makes the link warn). A wait
# reached through one of them would break the page there (the page's tests wait on the
# menu, in lines, after reports and endings): such a function leaves this list.
set(never_waits
  "std::*" "__cxxabiv1::*" "__cxa_*" "__dynamic_cast" "operator new*" "operator delete*"
  "byn$mgfn-shared$std::*"
  "WebHost::present*" "WebHost::bell*" "WebHost::handleResize*" "ScaledPicture::*" "sharpTaps*"
  "spokenRow*" "shownSymbol*" "Screen::*" "(anonymous namespace)::LineView::*" "orbitalis_web_key")
string(JOIN "\n" never_waits_lines ${never_waits})
set(never_waits_file ${CMAKE_BINARY_DIR}/asyncify_never_waits.txt)
file(WRITE ${never_waits_file} "${never_waits_lines}\n")
set_target_properties(orbitalis_web PROPERTIES
  OUTPUT_NAME orbitalis
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${web_dir}
  LINK_DEPENDS "${page_script};${never_waits_file}")
target_link_options(orbitalis_web PRIVATE
  -Oz
  # the small allocator: the page allocates little, and rarely
  -sMALLOC=emmalloc
  -sASYNCIFY
  -sASYNCIFY_REMOVE=@${never_waits_file}
  -sENVIRONMENT=web
  -sINITIAL_MEMORY=4MB
  # the picture scaled to the page's size where whole factors do not fit it: megabytes on a large display
  -sALLOW_MEMORY_GROWTH=1
  -sTOTAL_STACK=256KB
  -sEXPORTED_FUNCTIONS=_main,_malloc,_orbitalis_web_key
  -sINCOMING_MODULE_JS_API=[onAbort,instantiateWasm]
  --pre-js ${page_script})
configure_file(platform/web/index.html ${web_dir}/index.html COPYONLY)
configure_file(platform/web/orbitalis.webmanifest ${web_dir}/orbitalis.webmanifest COPYONLY)
configure_file(data/orbitalis.svg ${web_dir}/orbitalis.svg COPYONLY)
# The service worker names its cache by the digest of the files it keeps: stamped in after
# every build of any of them.
set(worker_template ${CMAKE_SOURCE_DIR}/platform/web/orbitalis-worker.js)
add_custom_command(OUTPUT ${web_dir}/orbitalis-worker.js
  COMMAND ${CMAKE_COMMAND} -DFOLDER=${web_dir} -DTEMPLATE=${worker_template}
          -P ${CMAKE_SOURCE_DIR}/platform/web/stamp_worker.cmake
  DEPENDS orbitalis_web ${worker_template} ${CMAKE_SOURCE_DIR}/platform/web/stamp_worker.cmake
          ${web_dir}/index.html ${web_dir}/orbitalis.webmanifest ${web_dir}/orbitalis.svg
  VERBATIM)
add_custom_target(orbitalis_web_worker ALL DEPENDS ${web_dir}/orbitalis-worker.js)
install(FILES ${web_dir}/index.html ${web_dir}/orbitalis.js ${web_dir}/orbitalis.wasm
  ${web_dir}/orbitalis.webmanifest ${web_dir}/orbitalis.svg ${web_dir}/orbitalis-worker.js
  DESTINATION ${CMAKE_INSTALL_DATADIR}/orbitalis/web)
