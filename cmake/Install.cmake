# `cmake --install build/release --prefix DIR`: the program, its content (authored and generated),
# a desktop entry and the icon in the hicolor theme. The program finds its content at
# ../share/vestora from its own folder, so bin/ and share/ keep these names whatever the prefix.
install(TARGETS vestora RUNTIME DESTINATION bin)
string(JOIN "|" build_only ${VESTORA_BUILD_ONLY_CONTENT})
install(DIRECTORY "${VESTORA_CONTENT_DIR}/" DESTINATION share/vestora
  REGEX "^${VESTORA_CONTENT_DIR}/(${build_only})(/.*)?$" EXCLUDE
  PATTERN "*.md" EXCLUDE)
install(DIRECTORY "${VESTORA_GENERATED_DIR}/sprites" "${VESTORA_GENERATED_DIR}/sounds" DESTINATION share/vestora
  PATTERN ".*" EXCLUDE)

# The desktop entry names the installed program by its full path: a prefix outside PATH works too.
install(CODE "
  set(exec \"\${CMAKE_INSTALL_PREFIX}/bin/vestora\")
  file(READ \"${VESTORA_CONTENT_DIR}/desktop/vestora.desktop\" entry)
  string(REPLACE \"@VESTORA_EXEC@\" \"\${exec}\" entry \"\${entry}\")
  file(WRITE \"${VESTORA_GENERATED_DIR}/desktop/vestora.desktop\" \"\${entry}\")")
install(FILES "${VESTORA_GENERATED_DIR}/desktop/vestora.desktop" DESTINATION share/applications)
install(FILES "${VESTORA_CONTENT_DIR}/desktop/vestora.svg" DESTINATION share/icons/hicolor/scalable/apps)
foreach(size ${VESTORA_ICON_SIZES})
  install(FILES "${VESTORA_GENERATED_DIR}/icons/${size}/vestora.png" DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
