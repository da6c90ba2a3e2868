#!/usr/bin/env bash
# Starts the development payment server on a free loopback port and the game against it.
# The server's purchases and signing key live in PAYDESK_DIR (default: build/paydesk-dev);
# the API key is ORB_FUNCTIONS_API_KEY, or a random one made for this run. Extra arguments go
# to the game. The server stops when the game ends.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-config.sh
cmake -S . -B build "${RELEASE_CONFIG[@]}"
cmake --build build -j "$JOBS" --target orbconquest paydesk-dev-server

dir="${PAYDESK_DIR:-build/paydesk-dev}"
mkdir -p "$dir"
rm -f "$dir/port"
export ORB_FUNCTIONS_API_KEY="${ORB_FUNCTIONS_API_KEY:-$(head -c 30 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 40)}"
export ORB_FUNCTION_NEW="${ORB_FUNCTION_NEW:-paydesknew0000000001}"
export ORB_FUNCTION_GET="${ORB_FUNCTION_GET:-paydeskget0000000001}"
export ORB_FUNCTION_CONSUME="${ORB_FUNCTION_CONSUME:-paydeskconsume000001}"

./build/tools/paydesk-dev-server/paydesk-dev-server --purchases "$dir/purchases.json" \
  --catalogue assets/Store/Catalogue.json --port-file "$dir/port" \
  --public-key-file "$dir/server.pub" --signing-key "$dir/server.key" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT

for _ in $(seq 1 500); do
  [ -s "$dir/port" ] && break
  kill -0 "$server" 2>/dev/null || { echo "paydesk-dev.sh: the payment server did not start" >&2; exit 1; }
  sleep 0.02
done
port="$(cat "$dir/port")"
export ORB_FUNCTIONS_URL="http://127.0.0.1:$port/"
export ORB_FUNCTIONS_SERVER_KEY="$(cat "$dir/server.pub")"
export ORB_PAYMENT_ORIGINS="http://127.0.0.1:$port"
echo "paydesk-dev.sh: payment server on $ORB_FUNCTIONS_URL (pages under /pay/<id>)"
./build/app/orbconquest "$@"
