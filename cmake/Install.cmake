# What `cmake --install` and `cpack -G DEB` put on a system. The program keeps its build-tree
# layout inside <prefix>/lib/vellumar (program and qa.db side by side, since it always opens the
# qa.db beside itself); <prefix>/bin/vellumar is a link to it, which the program follows back to
# its folder. The control gallery, the generator and the benchmarks have no install rules.
set(VELLUMAR_APP_ID org.example.Vellumar)
set(VELLUMAR_DIST_DIR ${CMAKE_SOURCE_DIR}/dist)

install(TARGETS vellumar RUNTIME DESTINATION lib/vellumar)
install(FILES ${VELLUMAR_PROGRAM_DIR}/qa.db DESTINATION lib/vellumar)
install(TARGETS vellumar_qadb RUNTIME DESTINATION bin)

# file(INSTALL) copies a link as a link.
set(link_dir ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${link_dir})
file(CREATE_LINK ../lib/vellumar/vellumar ${link_dir}/vellumar SYMBOLIC)
install(FILES ${link_dir}/vellumar DESTINATION bin)

install(FILES ${VELLUMAR_DIST_DIR}/${VELLUMAR_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${VELLUMAR_DIST_DIR}/${VELLUMAR_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${VELLUMAR_DIST_DIR}/icons/${VELLUMAR_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${VELLUMAR_DIST_DIR}/icons/${VELLUMAR_APP_ID}-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${VELLUMAR_APP_ID}.png)
endforeach()

# Man pages are installed compressed, without a time stamp, so the package builds the same twice.
set(man_page ${CMAKE_BINARY_DIR}/dist/vellumar.1.gz)
add_custom_command(
  OUTPUT ${man_page}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
  COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" gzip ${VELLUMAR_DIST_DIR}/vellumar.1 ${man_page}
  DEPENDS ${VELLUMAR_DIST_DIR}/vellumar.1
  VERBATIM)
add_custom_target(man_page ALL DEPENDS ${man_page})
install(FILES ${man_page} DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION share/doc/vellumar RENAME copyright)
# How to bring one's own questions and answers in, for users of the installed import tool.
install(FILES ${CMAKE_SOURCE_DIR}/docs/knowledge-base.md DESTINATION share/doc/vellumar)

set(CPACK_PACKAGE_NAME vellumar)
set(CPACK_PACKAGE_VERSION ${VELLUMAR_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vellumar developers")
set(CPACK_PACKAGE_CONTACT "The Vellumar developers <brannoch@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader for the ORVANE Knowledge Base")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Vellumar shows the questions and answers of the ORVANE Knowledge Base (qa.db) in a grid and\n"
    "on a question-and-answer page, narrows them to a category, locates records by field and\n"
    "searches the answer text. The sample knowledge base is included.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries come from what the binaries link; the fonts are what the designed fonts of the
# windows are matched to, and the program looks wrong without them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
