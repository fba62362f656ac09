# Writes the desktop launcher of one installed program with windows; the installation
# (cmake --install, from the code CMakeLists.txt installs) runs it with ZR_LAUNCHER_PROGRAM,
# ZR_LAUNCHER_NAME, ZR_LAUNCHER_COMMENT, ZR_LAUNCHER_CATEGORIES and ZR_LAUNCHER_ARGUMENTS set.
# The launcher starts the program by its full path under the prefix, quoted as the desktop entry
# format asks where the path holds a blank or another character that format reads as syntax.
set(command "${CMAKE_INSTALL_PREFIX}/bin/${ZR_LAUNCHER_PROGRAM}")
if(command MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
  foreach(special "\\" "\"" "`" "$")
    string(REPLACE "${special}" "\\${special}" command "${command}")
  endforeach()
  # The value is read as a string before it is split into arguments: its backslashes double again.
  string(REPLACE "\\" "\\\\" command "\"${command}\"")
endif()
string(REPLACE "%" "%%" command "${command}")
set(launcher "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/zorvander-${ZR_LAUNCHER_PROGRAM}.desktop")
message(STATUS "Installing: ${launcher}")
file(WRITE "${launcher}" "[Desktop Entry]
Type=Application
Name=${ZR_LAUNCHER_NAME}
Comment=${ZR_LAUNCHER_COMMENT}
Exec=${command}${ZR_LAUNCHER_ARGUMENTS}
Icon=zorvander-${ZR_LAUNCHER_PROGRAM}
Terminal=false
Categories=${ZR_LAUNCHER_CATEGORIES}
")
