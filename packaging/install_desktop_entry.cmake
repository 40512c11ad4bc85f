# Install-time part of the desktop entry: Exec= names the game by its absolute installed path,
# which is only known at install time, since `cmake --install --prefix` and CPack choose the
# prefix then. The caller sets:
#   norvane_template   the entry's template
#   norvane_work_dir   a folder of the build tree for the filled-in entry
#   norvane_entry_name file name of the installed entry (<application id>.desktop)
#   norvane_bindir     CMAKE_INSTALL_BINDIR, norvane_datadir CMAKE_INSTALL_DATADIR
#   norvane_binary     file name of the game
#   NORVANE_APP_ID, NORVANE_APP_NAME  the values the template refers to

function(norvane_install_path out dir)
    if(IS_ABSOLUTE "${dir}")
        set(path "${dir}")
    else()
        set(path "${CMAKE_INSTALL_PREFIX}/${dir}")
    endif()
    cmake_path(NORMAL_PATH path)
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

norvane_install_path(bindir "${norvane_bindir}")
norvane_install_path(applications_dir "${norvane_datadir}/applications")
cmake_path(APPEND bindir "${norvane_binary}" OUTPUT_VARIABLE exec)

# An absolute path needs no PATH lookup, so the entry works also where /usr/games is not on the
# session's PATH. Exec= is a command line: a path with characters that the desktop entry format
# reserves goes in double quotes, with its own quotes, backquotes, dollars and backslashes
# escaped; a literal percent sign is doubled.
if(exec MATCHES "=")
    message(FATAL_ERROR "The desktop entry format cannot start a program whose path contains '=': ${exec}")
endif()
if(exec MATCHES "[ \t\"'\\\\<>~|&;$*?#()`]")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\"" exec "${exec}")
    string(REPLACE "`" "\\`" exec "${exec}")
    string(REPLACE "$" "\\$" exec "${exec}")
    set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
# The value is a string of the entry file, in which a backslash is escaped once more.
string(REPLACE "\\" "\\\\" NORVANE_EXEC "${exec}")

# One folder per destination, so that a staging install and CPack running at the same time do not
# write the same file.
string(MD5 destination_key "$ENV{DESTDIR}|${applications_dir}")
set(entry "${norvane_work_dir}/desktop-entry-${destination_key}/${norvane_entry_name}")
configure_file("${norvane_template}" "${entry}" @ONLY)
file(INSTALL DESTINATION "${applications_dir}" TYPE FILE FILES "${entry}"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
