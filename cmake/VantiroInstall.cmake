# What an install puts where: exactly the files of the Debian package (scripts/package.sh stages
# them with `cmake --install` and adds Debian's own files). The plug-in folders are the system
# ones hosts search, not the multiarch library folder: hosts look in /usr/lib/vst3, /usr/lib/lv2
# and /usr/lib/vst. The per-user install (scripts/install.sh) does not use these rules.

set (vantiro_artefacts "${CMAKE_BINARY_DIR}/VantiroQM5217_artefacts/$<CONFIG>")

# Plug-in binaries are loaded, never run: readable, not executable.
set (vantiro_module_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set (vantiro_folder_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install (DIRECTORY "${vantiro_artefacts}/VST3/VantiroQM5217.vst3"
         DESTINATION lib/vst3
         FILE_PERMISSIONS ${vantiro_module_permissions}
         DIRECTORY_PERMISSIONS ${vantiro_folder_permissions})
install (DIRECTORY "${vantiro_artefacts}/LV2/VantiroQM5217.lv2"
         DESTINATION lib/lv2
         FILE_PERMISSIONS ${vantiro_module_permissions}
         DIRECTORY_PERMISSIONS ${vantiro_folder_permissions})
# The factory presets where hosts look for them: an LV2 presets bundle beside the plug-in's, and
# .vstpreset files in the system's VST3 preset folder (Dravon/Vantiro QM5217/<bank folder>/).
install (DIRECTORY "${VANTIRO_LV2_PRESETS_BUNDLE}"
         DESTINATION lib/lv2
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
         DIRECTORY_PERMISSIONS ${vantiro_folder_permissions})
install (DIRECTORY "${VANTIRO_VST3_PRESETS_ROOT}/"
         DESTINATION "${CMAKE_INSTALL_DATADIR}/vst3/presets"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
         DIRECTORY_PERMISSIONS ${vantiro_folder_permissions})
install (FILES "$<TARGET_FILE:VantiroQM5217_VST>"
         DESTINATION lib/vst
         RENAME VantiroQM5217.so
         PERMISSIONS ${vantiro_module_permissions})

install (TARGETS VantiroQM5217_Standalone vantiro-render RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install (FILES "${CMAKE_SOURCE_DIR}/docs/man/VantiroQM5217.1" "${CMAKE_SOURCE_DIR}/docs/man/vantiro-render.1"
         DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

# The Standalone in the desktop's menus, with the artwork tool's icon at each size.
install (FILES "${CMAKE_SOURCE_DIR}/packaging/vantiro-qm5217.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install (DIRECTORY "${CMAKE_SOURCE_DIR}/resources/icons/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")

# What the plug-in itself looks for in VANTIRO_INSTALLED_DATA_FOLDER: the factory presets, copied
# into each user's preset folder the first time an editor opens, and the manual.
install (DIRECTORY "${CMAKE_SOURCE_DIR}/resources/presets/" DESTINATION "${VANTIRO_DATA_DESTINATION}/presets" FILES_MATCHING PATTERN "*.dqmp")

if (TARGET vantiro_manual)
    install (FILES "${CMAKE_BINARY_DIR}/VantiroQM5217 Manual.pdf" DESTINATION "${VANTIRO_DATA_DESTINATION}")
endif()

install (FILES "${CMAKE_SOURCE_DIR}/packaging/debian/copyright" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${VANTIRO_PACKAGE_NAME}")
