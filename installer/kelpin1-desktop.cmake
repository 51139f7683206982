# Writes kelpin1's desktop entry at install time, when the prefix is known (it may be given to
# `cmake --install`). Set before: KV_DESKTOP_PROGRAM_DIR (the program's folder, below the
# prefix unless absolute) and KV_DESKTOP_TEMPLATE (kelpin1.desktop.in). DESTDIR stages the
# entry without entering the path it names.
if(IS_ABSOLUTE "${KV_DESKTOP_PROGRAM_DIR}")
  set(program "${KV_DESKTOP_PROGRAM_DIR}/kelpin1")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${KV_DESKTOP_PROGRAM_DIR}/kelpin1")
endif()

# A value of the string type: backslashes and control characters escaped.
function(kv_desktop_string out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  string(REPLACE "\t" "\\t" value "${value}")
  string(REPLACE "\r" "\\r" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# Exec: the program as one quoted argument, in which '"', '`', '$' and '\' take a backslash
# and '%' is doubled (it would start a field code); the whole is then a string value, whose
# escaping doubles those backslashes again (so a "$" in the prefix reads "\\$").
string(REPLACE "\\" "\\\\" argument "${program}")
string(REPLACE "\"" "\\\"" argument "${argument}")
string(REPLACE "`" "\\`" argument "${argument}")
string(REPLACE "$" "\\$" argument "${argument}")
string(REPLACE "%" "%%" argument "${argument}")
kv_desktop_string(exec "\"${argument}\"")
# TryExec: the path itself, as a string value.
kv_desktop_string(tryexec "${program}")

set(desktop "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/kelpin1.desktop")
message(STATUS "Installing: ${desktop}")
configure_file("${KV_DESKTOP_TEMPLATE}" "${desktop}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${desktop}")
