# Compiler warnings and sanitizers for every target of the project.
add_library(norvane_warnings INTERFACE)
target_compile_options(norvane_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(NORVANE_WERROR)
    target_compile_options(norvane_warnings INTERFACE -Werror)
endif()

if(NORVANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
