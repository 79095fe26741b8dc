# The try-it page's runtime in share/appgen/web, included by the top-level build: the page's
# skeleton, script and styles, the terminal's pictures drawn by the desktop's own artwork
# (tools/artwork_export), and the terminal's core built for WebAssembly by a sub-build of this
# folder (CMakeLists.txt) in build/web when Emscripten's em++ is there. Without it the rest
# builds, and `appgen-cli page` says what is missing. The sanitizers' build leaves it out.
# The guide's pictures of the page are the browser test's screenshots kept in docs/images.
file(GLOB web_pictures ${PROJECT_SOURCE_DIR}/docs/images/web-page-*.png)
install(FILES ${web_pictures} DESTINATION ${CMAKE_INSTALL_DOCDIR}/images COMPONENT gui)

if(APPGEN_SANITIZE OR APPGEN_FUZZ)
    set(APPGEN_WEB_CORE OFF)
    return()
endif()

set(APPGEN_WEB_DIR ${PROJECT_BINARY_DIR}/share/appgen/web)
set(web_files)
foreach(file page.html page.js page.css)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/${file} ${APPGEN_WEB_DIR}/${file} COPYONLY)
    list(APPEND web_files ${APPGEN_WEB_DIR}/${file})
endforeach()

add_custom_command(OUTPUT ${APPGEN_WEB_DIR}/artwork.json
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
        $<TARGET_FILE:artwork_export> ${APPGEN_WEB_DIR}/artwork.json
    DEPENDS artwork_export
    COMMENT "Drawing the terminal's pictures for the web page"
    VERBATIM)
add_custom_target(web_artwork ALL DEPENDS ${APPGEN_WEB_DIR}/artwork.json)
list(APPEND web_files ${APPGEN_WEB_DIR}/artwork.json)

option(APPGEN_BUILD_WEB "Build the web page's core when Emscripten's em++ is there" ON)
if(APPGEN_BUILD_WEB)
    find_program(APPGEN_EMXX em++)
    find_program(APPGEN_EMCMAKE emcmake)
endif()
set(APPGEN_WEB_JOBS 2 CACHE STRING "Parallel jobs of the WebAssembly sub-build")
if(APPGEN_BUILD_WEB AND APPGEN_EMXX AND APPGEN_EMCMAKE)
    set(APPGEN_WEB_CORE ON)
    include(ExternalProject)
    ExternalProject_Add(web_core
        SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}
        BINARY_DIR ${PROJECT_BINARY_DIR}/web
        CONFIGURE_COMMAND ${APPGEN_EMCMAKE} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR>
            -G ${CMAKE_GENERATOR} -DCMAKE_BUILD_TYPE=Release -DAPPGEN_WEB_OUTPUT=${APPGEN_WEB_DIR}
            -DAPPGEN_WERROR=${APPGEN_WERROR}
        BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> -j ${APPGEN_WEB_JOBS}
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${APPGEN_WEB_DIR}/appgen_core.js ${APPGEN_WEB_DIR}/appgen_core.wasm)
    list(APPEND web_files ${APPGEN_WEB_DIR}/appgen_core.js ${APPGEN_WEB_DIR}/appgen_core.wasm)
else()
    set(APPGEN_WEB_CORE OFF)
    message(STATUS "The web page's core is not built: it needs Emscripten's em++ "
        "(apt-get install emscripten) and APPGEN_BUILD_WEB")
endif()

# The policy's hashes of the fixed scripts, beside them (NAME.sha256): `appgen-cli page` reads
# them instead of hashing the scripts on every run.
set(hashed_scripts ${APPGEN_WEB_DIR}/page.js)
if(APPGEN_WEB_CORE)
    list(APPEND hashed_scripts ${APPGEN_WEB_DIR}/appgen_core.js)
endif()
set(script_hashes)
foreach(script IN LISTS hashed_scripts)
    add_custom_command(OUTPUT ${script}.sha256
        COMMAND web_script_hash ${script} ${script}.sha256
        DEPENDS web_script_hash ${script}
        COMMENT "Hashing ${script} for the web page's policy"
        VERBATIM)
    list(APPEND script_hashes ${script}.sha256)
endforeach()
add_custom_target(web_script_hashes ALL DEPENDS ${script_hashes})
if(APPGEN_WEB_CORE)
    add_dependencies(web_script_hashes web_core)
endif()
list(APPEND web_files ${script_hashes})

# With appgen-cli, whose page command reads them; the desktop program depends on it.
install(FILES ${web_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/appgen/web COMPONENT cli)
