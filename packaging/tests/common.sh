# Helpers shared by the packaging checks.

status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

# desktop_value FILE KEY: the value of KEY in the [Desktop Entry] group (keys are matched exactly,
# so Name does not match Name[ja]).
desktop_value() {
    awk -v key="$2" '
        /^\[/ { in_group = ($0 == "[Desktop Entry]"); next }
        in_group {
            eq = index($0, "=")
            if (eq > 0 && substr($0, 1, eq - 1) == key) { print substr($0, eq + 1); exit }
        }' "$1"
}

# exec_program ENTRY: the program of the entry's Exec= command line, its quoting undone.
exec_program() {
    local exec
    exec=$(desktop_value "$1" Exec)
    exec=${exec//\\\\/\\} # string-level escape of the entry file
    exec=${exec//%%/%}
    if [[ $exec == \"* ]]; then
        exec=${exec#\"}
        exec=${exec%%\"*} # (paths with escaped quotes do not occur here)
        exec=$(printf '%s' "$exec" | sed -e 's/\\\([\\"`$]\)/\1/g')
    else
        exec=${exec%% *}
    fi
    printf '%s\n' "$exec"
}
