# Sourced by the scripts: Trovelyn's own Wine prefix, set up once, and a
# Wine server kept running so that each Windows test starts quickly.
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$repo/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine_loader=/usr/lib/wine/wine64
[ -x "$wine_loader" ] || wine_loader=$(command -v wine64 || command -v wine)
wine_server=$(command -v wineserver || echo /usr/lib/wine/wineserver64)

wine_ready() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Setting up the Wine prefix in $WINEPREFIX (once, about 10 s)"
    "$wine_loader" wineboot -i </dev/null >/dev/null 2>&1 || true
    "$wine_server" -w </dev/null >/dev/null 2>&1 || true
  fi
  # Its background processes would otherwise hold the test runner's pipes open.
  "$wine_server" -p </dev/null >/dev/null 2>&1 || true
}
