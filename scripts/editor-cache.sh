# Sourced: where the editor test keeps what it installs once per machine, outside the clone.
CODE_SERVER_VERSION=4.100.3
if [ -z "${EDITOR_CACHE:-}" ]; then
    if [ "$(id -u)" -eq 0 ]; then EDITOR_CACHE=/var/cache/brunavia-editor
    else EDITOR_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/brunavia-editor"; fi
fi
CODE_SERVER_DIR="$EDITOR_CACHE/code-server-$CODE_SERVER_VERSION"
CODE_SERVER="$CODE_SERVER_DIR/node_modules/.bin/code-server"
export EDITOR_CACHE CODE_SERVER_VERSION CODE_SERVER_DIR CODE_SERVER
