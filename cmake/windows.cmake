# The Windows build: a GUI program with its icon and version, and the folder the zip
# holds (scripts/package-windows): the program, the Qt, QCustomPlot and MinGW DLLs, the
# plugins, the fonts, the licences and a short README.
set_target_properties(velmarin PROPERTIES WIN32_EXECUTABLE ON)

# The icon from the PNG the Linux package installs, and the version resource.
find_program(MAGICK_CONVERT convert REQUIRED)
set(windows_dir ${CMAKE_BINARY_DIR}/windows)
add_custom_command(OUTPUT ${windows_dir}/velmarin.ico
                   COMMAND ${MAGICK_CONVERT} ${CMAKE_SOURCE_DIR}/packaging/velmarin.png
                           -define icon:auto-resize=64,48,32,16 ${windows_dir}/velmarin.ico
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/velmarin.png VERBATIM)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/velmarin.rc.in ${windows_dir}/velmarin.rc @ONLY)
add_custom_target(velmarin_icon DEPENDS ${windows_dir}/velmarin.ico)
add_dependencies(velmarin velmarin_icon)
target_sources(velmarin PRIVATE ${windows_dir}/velmarin.rc)

# QCustomPlot's package does not say that its users import its symbols from the DLL.
target_compile_definitions(velmarin_app PUBLIC QCUSTOMPLOT_USE_LIBRARY)

set(windows_package velmarin-${CMAKE_PROJECT_VERSION}-windows-x64)
add_custom_target(windows_zip
                  COMMAND ${CMAKE_SOURCE_DIR}/scripts/package-windows $<TARGET_FILE:velmarin>
                          ${VELMARIN_WINDOWS_PREFIX} ${CMAKE_BINARY_DIR}/${windows_package}
                  DEPENDS velmarin VERBATIM)
