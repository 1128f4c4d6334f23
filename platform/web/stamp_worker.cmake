# Writes the page's service worker into the page's folder with the digest of the page's
# files in its cache's name, so that each new page is kept apart from the one before.
#   cmake -DFOLDER=WEB_FOLDER -DTEMPLATE=orbitalis-worker.js -P stamp_worker.cmake
set(listing "")
foreach(name index.html orbitalis.js orbitalis.wasm orbitalis.webmanifest orbitalis.svg)
  file(SHA256 ${FOLDER}/${name} digest)
  string(APPEND listing "${digest}  ${name}\n")
endforeach()
string(SHA256 PAGE_DIGEST "${listing}")
string(SUBSTRING ${PAGE_DIGEST} 0 16 PAGE_DIGEST)
configure_file(${TEMPLATE} ${FOLDER}/orbitalis-worker.js @ONLY)
