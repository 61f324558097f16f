#!/usr/bin/env bash
# Signs a release file for the updater: prints the enclosure attributes the
# feed's <item> needs (length and the Ed25519 signature, base64).
#
#   scripts/sign-update.sh [--key KEY.pem] FILE        sign FILE
#   scripts/sign-update.sh [--key KEY.pem] --public    print the public key, as
#                                                      resources/update-key.pub holds it
#   scripts/sign-update.sh --new-key KEY.pem           make a new key pair (0600)
#
# The key defaults to $CORVELLE_UPDATE_KEY. The private key never goes into
# the source tree, a build machine or CI: keep it offline with the person who
# makes releases, and sign the finished file there.
set -euo pipefail

key="${CORVELLE_UPDATE_KEY:-}"
mode=sign
file=
while [ $# -gt 0 ]; do
  case "$1" in
    --key) key="${2:?--key needs a file}"; shift 2 ;;
    --public) mode=public; shift ;;
    --new-key) mode=new; key="${2:?--new-key needs a file}"; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) file="$1"; shift ;;
  esac
done

fail() { echo "sign-update: $*" >&2; exit 1; }
command -v openssl >/dev/null || fail "openssl is needed"

if [ "$mode" = new ]; then
  [ ! -e "$key" ] || fail "$key exists; not overwritten"
  (umask 077 && openssl genpkey -algorithm ed25519 -out "$key")
  echo "private key: $key (keep it offline, never commit it)"
  mode=public
fi

[ -n "$key" ] || fail "no key: give --key KEY.pem or set CORVELLE_UPDATE_KEY"
[ -f "$key" ] || fail "no key file at $key"
if [ -n "$(find "$key" -perm /077 2>/dev/null)" ]; then
  fail "$key can be read by others: chmod 600 it first"
fi
openssl pkey -in "$key" -noout -text 2>/dev/null | grep -q 'ED25519 Private-Key' || fail "$key is not an Ed25519 private key"

if [ "$mode" = public ]; then
  openssl pkey -in "$key" -pubout -outform DER | tail -c 32 | base64 -w0
  echo
  exit 0
fi

[ -n "$file" ] || fail "no file to sign"
[ -f "$file" ] || fail "no file at $file"
signature=$(openssl pkeyutl -sign -rawin -inkey "$key" -in "$file" | base64 -w0)
[ "$(printf '%s' "$signature" | base64 -d | wc -c)" -eq 64 ] || fail "openssl gave no signature"
echo "length=\"$(stat -c %s "$file")\" sparkle:edSignature=\"$signature\""
