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
  # A server that stays up, and Wine's own background services started once
  # here with no output attached: started by a test instead, they would
  # inherit the test runner's pipes and hold them open for ever.
  "$wine_server" -p </dev/null >/dev/null 2>&1 || true
  "$wine_loader" wineboot </dev/null >/dev/null 2>&1 || true
}
